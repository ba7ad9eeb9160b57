#pragma once
// Test double of the encrypted store: items in memory, with a count of writes so tests can see
// that something was (or was not) stored.

#include "runtime/store/EncryptedStore.h"

#include <map>

namespace rt {

class FakeEncryptedStore : public IEncryptedStore {
  public:
    std::optional<std::vector<std::uint8_t>> getItem(const std::string& key) override {
        const auto found = items.find(key);
        if (found == items.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void setItem(const std::string& key, const std::vector<std::uint8_t>& value) override {
        items[key] = value;
        ++writes;
    }
    void removeItem(const std::string& key) override {
        items.erase(key);
        ++writes;
    }

    /// The stored bytes of `key` as text, or "" when absent.
    std::string text(const std::string& key) const {
        const auto found = items.find(key);
        return found == items.end() ? "" : std::string(found->second.begin(), found->second.end());
    }

    std::map<std::string, std::vector<std::uint8_t>> items;
    int writes = 0;
};

}  // namespace rt
