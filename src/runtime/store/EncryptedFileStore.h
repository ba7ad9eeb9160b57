#pragma once
// The encrypted store on disk: every item in one file sealed with XChaCha20-Poly1305 under a
// random key kept in a separate owner-only key file. Each write replaces the file atomically,
// and a file that cannot be opened reads as empty and is kept aside, never deleted.

#include "runtime/store/EncryptedStore.h"

#include <sodium.h>

#include <array>
#include <filesystem>
#include <map>

namespace rt {

class EncryptedFileStore : public IEncryptedStore {
  public:
    /// Keeps "store.sealed" and "store.key" in `directory`, created (owner only) when missing.
    explicit EncryptedFileStore(std::filesystem::path directory);
    /// A sealed file beyond this is not read: it reads as empty and is kept aside.
    static constexpr std::size_t kMaxStoreBytes = std::size_t{16} << 20;
    ~EncryptedFileStore() override;
    EncryptedFileStore(const EncryptedFileStore&) = delete;
    EncryptedFileStore& operator=(const EncryptedFileStore&) = delete;

    /// $ZQ_STORE_DIR when set, else $XDG_DATA_HOME/zulmo-quiz, else ~/.local/share/zulmo-quiz.
    static std::filesystem::path defaultDirectory();

    std::optional<std::vector<std::uint8_t>> getItem(const std::string& key) override;
    void setItem(const std::string& key, const std::vector<std::uint8_t>& value) override;
    void removeItem(const std::string& key) override;

    const std::filesystem::path& storePath() const { return storePath_; }
    const std::filesystem::path& keyPath() const { return keyPath_; }

  private:
    using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;
    using Items = std::map<std::string, std::vector<std::uint8_t>>;

    void load();
    std::optional<Items> open(const std::vector<std::uint8_t>& sealed, std::string& problem);
    std::optional<Key> readKey(std::string& problem) const;
    bool ensureKey();
    bool save();
    std::vector<std::uint8_t> seal(const Items& items) const;

    std::filesystem::path directory_;
    std::filesystem::path storePath_;
    std::filesystem::path keyPath_;
    bool loaded_ = false;
    bool unreadable_ = false;
    std::optional<Key> key_;
    Items items_;
};

}  // namespace rt
