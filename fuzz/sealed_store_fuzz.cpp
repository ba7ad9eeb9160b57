// Feeds arbitrary bytes to the store's sealed-file reader. The first byte chooses how: odd, the
// rest is the file as it stands on disk; even, the rest is sealed under the store's key first,
// so that the reader of the decrypted contents gets every input too.

#include <sodium.h>
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/store/EncryptedFileStore.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zq-fuzz-store-XXXXXX").string();
        path = mkdtemp(pattern.data());
        rt::EncryptedFileStore store(path);
        store.setItem("k", {1});
        std::ifstream in(path / "store.key", std::ios::binary);
        in.read(reinterpret_cast<char*>(key.data()), key.size());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
    std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES> key{};
};

std::vector<std::uint8_t> sealed(const Folder& folder, const std::uint8_t* plain,
                                 std::size_t size) {
    static constexpr std::array<unsigned char, 4> kMagic = {'Z', 'Q', 'S', '1'};
    constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.resize(kMagic.size() + kNonce + size + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned char* nonce = out.data() + kMagic.size();
    randombytes_buf(nonce, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &written, plain, size, kMagic.data(),
                                               kMagic.size(), nullptr, nonce, folder.key.data());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    if (size == 0) {
        return 0;
    }
    const std::vector<std::uint8_t> file = data[0] % 2
                                               ? std::vector<std::uint8_t>(data + 1, data + size)
                                               : sealed(folder, data + 1, size - 1);
    {
        std::ofstream out(folder.path / "store.sealed", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    rt::EncryptedFileStore store(folder.path);
    store.getItem("k");
    store.getItem("username-guest");
    return 0;
}
