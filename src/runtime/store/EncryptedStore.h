#pragma once
// The application's encrypted key-value store: byte arrays under string keys that outlive the
// run. `EncryptedStore::main()` is the process-wide store; tests put a fake in its place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class IEncryptedStore {
  public:
    virtual ~IEncryptedStore() = default;

    /// The bytes last written under `key`, or nothing when none were.
    virtual std::optional<std::vector<std::uint8_t>> getItem(const std::string& key) = 0;
    /// Replaces whatever `key` held.
    virtual void setItem(const std::string& key, const std::vector<std::uint8_t>& value) = 0;
    virtual void removeItem(const std::string& key) = 0;
};

/// The process-wide store: the sealed file store in the default folder, made on first use,
/// unless a replacement is set.
class EncryptedStore {
  public:
    static IEncryptedStore& main();
    /// Puts `store` in place of the default (nullptr puts the default back). The caller keeps
    /// ownership and must reset it before the replacement dies.
    static void setMain(IEncryptedStore* store);

  private:
    static inline IEncryptedStore* replacement_ = nullptr;
};

}  // namespace rt
