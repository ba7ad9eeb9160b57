/*
 * Keeps a map of byte arrays in memory and mirrors it to one authenticated, encrypted file. The
 * first getItem(), setItem() or removeItem() runs load(), which reads the file, fetches the key,
 * decrypts and parses; later reads are answered from items_ alone. Changes go the other way
 * through save(), which makes sure of a key, seals the whole map and swaps the file. Read failures
 * travel up as text in `problem`; load() turns them into unreadable_, which makes the next save()
 * rename the old file before writing.
 */
#include "runtime/store/EncryptedFileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace rt {

namespace fs = std::filesystem;

namespace {

// Leads the sealed file and is also passed as additional data when sealing and opening, so the tag
// covers it along with the ciphertext.
constexpr std::array<unsigned char, 4> kMagic = {'Z', 'Q', 'S', '1'};
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void warn(const std::string& text) {
    fmt::print(stderr, "Encrypted store: {}\n", text);
}

// Reads errno, so callers run it before close() or unlink() can overwrite the value.
std::string systemError(const char* what, const fs::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// Well above the 32 bytes of a key, so a file of the wrong length is still read and readKey() can
// report it as damaged.
constexpr std::size_t kMaxKeyBytes = 4096;

/// Reads the whole file; nothing when it does not exist, `problem` set when it cannot be read
/// or holds more than `maxBytes`.
std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path, std::string& problem,
                                                  std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves `problem` empty, which is how load() tells a first run from a
        // store it could not read.
        if (errno != ENOENT) {
            problem = systemError("cannot open", path);
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> chunk;
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = systemError("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        // Checked before the chunk is appended, so the vector never holds more than maxBytes; a
        // file of exactly that size is accepted.
        if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            problem = fmt::format("larger than {} bytes", maxBytes);
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
    }
    ::close(fd);
    return bytes;
}

// One write() may take fewer bytes than offered, so the loop goes on from `done`; an empty vector
// succeeds without writing.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/// Writes an owner-only temporary file, flushes it to disk and renames it over `path`, so a
/// crash leaves either the old file or the new one, never a mix.
bool replaceFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Sits in the same folder as `path`, because rename() cannot move a file across file systems.
    const fs::path temporary = path.string() + ".tmp";
    ::unlink(temporary.c_str());  // a leftover of an interrupted write
    // O_EXCL refuses a name that already exists, so the bytes go into a file created here with
    // mode 0600.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        warn(systemError("cannot create", temporary));
        return false;
    }
    // The contents must reach the disk before the rename does, or a crash could leave the final
    // name on an incomplete file.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        warn(systemError("cannot write", temporary));
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // close() can still report a delayed write error, and at this point the old file is untouched.
    if (::close(fd) != 0) {
        warn(systemError("cannot write", temporary));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        warn(systemError("cannot replace", path));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is flushed too.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so failing to open the folder does not change the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

/// Renames `path` to the first free "<path>.unreadable[-N]" so nothing is lost.
bool moveAside(const fs::path& path) {
    // Tries the bare suffix first, then "-1" up to "-999".
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = path.string() + ".unreadable" + (n ? "-" + std::to_string(n) : "");
        std::error_code error;
        if (fs::exists(aside, error)) {
            continue;
        }
        // ENOENT means the file is already gone; its name is free, which is all the callers need.
        if (::rename(path.c_str(), aside.c_str()) == 0 || errno == ENOENT) {
            return true;
        }
        warn(systemError("cannot move aside", path));
        return false;
    }
    warn("no free name to move " + path.string() + " aside");
    return false;
}

// Writes the low 32 bits, lowest byte first: 300 becomes 2C 01 00 00.
void putLength(std::vector<std::uint8_t>& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    }
}

// Layout: the item count, then for each item the key length, key, value length and value. One item
// "a" holding two bytes takes 4 + 4 + 1 + 4 + 2 = 15 bytes. With lengths in front, keys and values
// may contain any byte, zero included.
std::vector<std::uint8_t> serialize(const std::map<std::string, std::vector<std::uint8_t>>& items) {
    std::vector<std::uint8_t> out;
    putLength(out, items.size());
    for (const auto& [key, value] : items) {
        putLength(out, key.size());
        out.insert(out.end(), key.begin(), key.end());
        putLength(out, value.size());
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

/// Reads back the fields serialize() writes; every read fails instead of running past the end.
class FieldReader {
  public:
    explicit FieldReader(const std::vector<std::uint8_t>& in) : in_(in) {}

    bool length(std::size_t& out) {
        // at_ never passes the end, so this unsigned subtraction cannot wrap.
        if (in_.size() - at_ < 4) {
            return false;
        }
        out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            out |= static_cast<std::size_t>(in_[at_++]) << shift;
        }
        return true;
    }
    bool bytes(std::vector<std::uint8_t>& out) {
        std::size_t count = 0;
        // Compares the count with what is left instead of adding it to at_, so a huge length
        // cannot overflow the check.
        if (!length(count) || in_.size() - at_ < count) {
            return false;
        }
        out.assign(in_.begin() + at_, in_.begin() + at_ + count);
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == in_.size(); }

  private:
    // Only a reference: the vector must outlive the reader.
    const std::vector<std::uint8_t>& in_;
    std::size_t at_ = 0;
};

/// The items serialize() wrote; nothing when the bytes are not exactly that.
std::optional<std::map<std::string, std::vector<std::uint8_t>>> deserialize(
    const std::vector<std::uint8_t>& in) {
    FieldReader reader(in);
    std::size_t count = 0;
    if (!reader.length(count)) {
        return std::nullopt;
    }
    std::map<std::string, std::vector<std::uint8_t>> items;
    // Nothing is reserved from `count`; a count larger than the data supports ends at the first
    // failed read.
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> value;
        if (!reader.bytes(key) || !reader.bytes(value)) {
            return std::nullopt;
        }
        items.emplace(std::string(key.begin(), key.end()), std::move(value));
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return items;
}

}  // namespace

EncryptedFileStore::EncryptedFileStore(fs::path directory)
    : directory_(std::move(directory)),
      storePath_(directory_ / "store.sealed"),
      keyPath_(directory_ / "store.key") {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

EncryptedFileStore::~EncryptedFileStore() {
    if (key_) {
        // Unlike a plain memset on memory about to be released, this wipe is not optimised away.
        sodium_memzero(key_->data(), key_->size());
    }
}

fs::path EncryptedFileStore::defaultDirectory() {
    const char* storeDir = std::getenv("ZQ_STORE_DIR");
    // An empty variable counts as unset.
    if (storeDir && *storeDir) {
        return storeDir;
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') {  // relative values are invalid and ignored
        return fs::path(dataHome) / "zulmo-quiz";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        // Without HOME the user database decides, and without an entry there the current folder is
        // the base.
        home = user ? user->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / "zulmo-quiz";
}

std::optional<std::vector<std::uint8_t>> EncryptedFileStore::getItem(const std::string& key) {
    load();
    const auto found = items_.find(key);
    if (found == items_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void EncryptedFileStore::setItem(const std::string& key, const std::vector<std::uint8_t>& value) {
    // Loading comes first; otherwise save() would replace the file with a map that lacks the items
    // already on disk.
    load();
    items_[key] = value;
    save();
}

void EncryptedFileStore::removeItem(const std::string& key) {
    load();
    // Removing an absent key leaves the file as it is.
    if (items_.erase(key) > 0) {
        save();
    }
}

void EncryptedFileStore::load() {
    if (loaded_) {
        return;
    }
    // Set before reading, so a failed load is not repeated and cannot later replace items set in
    // the meantime.
    loaded_ = true;
    std::string problem;
    const auto sealed = readFile(storePath_, problem, kMaxStoreBytes);
    if (sealed) {
        if (auto items = open(*sealed, problem)) {
            items_ = std::move(*items);
            return;
        }
    }
    if (!problem.empty()) {
        unreadable_ = true;
        warn(fmt::format("{} cannot be read ({}); it reads as empty and is kept aside",
                         storePath_.string(), problem));
    }
}

std::optional<EncryptedFileStore::Items> EncryptedFileStore::open(
    const std::vector<std::uint8_t>& sealed, std::string& problem) {
    // Stays in key_ even if decryption fails below, so the next save() goes on with the same key
    // file.
    key_ = readKey(problem);
    if (!key_) {
        return std::nullopt;
    }
    // The smallest accepted size is 4 + 24 + 16 = 44 bytes, which keeps the length subtractions
    // below from wrapping.
    if (sealed.size() < kMagic.size() + kNonceBytes + kTagBytes ||
        !std::equal(kMagic.begin(), kMagic.end(), sealed.begin())) {
        problem = "not a sealed store";
        return std::nullopt;
    }
    const unsigned char* nonce = sealed.data() + kMagic.size();
    const unsigned char* cipher = nonce + kNonceBytes;
    const std::size_t cipherLength = sealed.size() - kMagic.size() - kNonceBytes;
    // An empty store is 48 bytes: 20 remain after magic and nonce, and taking off the tag leaves
    // the 4-byte item count.
    std::vector<std::uint8_t> plain(cipherLength - kTagBytes);
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainLength, nullptr, cipher,
                                                   cipherLength, kMagic.data(), kMagic.size(),
                                                   nonce, key_->data()) != 0) {
        problem = "damaged, or sealed under another key";
        return std::nullopt;
    }
    auto items = deserialize(plain);
    // Wipes the serialized copy; the parsed items live on in the map.
    sodium_memzero(plain.data(), plain.size());
    if (!items) {
        problem = "malformed contents";
    }
    return items;
}

std::optional<EncryptedFileStore::Key> EncryptedFileStore::readKey(std::string& problem) const {
    const auto bytes = readFile(keyPath_, problem, kMaxKeyBytes);
    if (!bytes) {
        // Here a missing file is a problem too: without this text load() would take a sealed store
        // that lost its key for a first run.
        if (problem.empty()) {
            problem = "its key file is missing";
        }
        return std::nullopt;
    }
    if (bytes->size() != Key().size()) {
        problem = "its key file is damaged";
        return std::nullopt;
    }
    Key key;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

// Takes the key from memory, then from disk, and only then makes a new one.
bool EncryptedFileStore::ensureKey() {
    if (key_) {
        return true;
    }
    std::string problem;
    key_ = readKey(problem);
    if (key_) {
        return true;
    }
    // A key file that is present but unusable is renamed rather than overwritten.
    if (fs::exists(keyPath_) && !moveAside(keyPath_)) {
        return false;
    }
    Key key;
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    const bool written = replaceFile(keyPath_, std::vector<std::uint8_t>(key.begin(), key.end()));
    // Adopted only once it is on disk; a store sealed under an unsaved key could not be opened in
    // the next run.
    if (written) {
        key_ = key;
    }
    sodium_memzero(key.data(), key.size());
    return written;
}

bool EncryptedFileStore::save() {
    std::error_code error;
    if (!fs::exists(directory_, error)) {
        fs::create_directories(directory_, error);
        // Narrows only a folder that was missing; an existing one keeps its permissions.
        fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    // The move waits for the first save, so merely reading leaves the disk untouched.
    if (unreadable_) {
        if (!moveAside(storePath_)) {
            return false;  // never overwrite a store that might still be recovered
        }
        unreadable_ = false;
    }
    // seal() dereferences key_, so ensureKey() has to succeed first.
    return ensureKey() && replaceFile(storePath_, seal(items_));
}

std::vector<std::uint8_t> EncryptedFileStore::seal(const Items& items) const {
    std::vector<std::uint8_t> plain = serialize(items);
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.resize(kMagic.size() + kNonceBytes + plain.size() + kTagBytes);
    unsigned char* nonce = out.data() + kMagic.size();
    // Every seal draws a new nonce, since one must not repeat under the same key; 24 bytes are
    // long enough to pick at random.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long cipherLength = 0;
    // Writes the ciphertext and tag straight behind the nonce, filling exactly the space reserved
    // by resize().
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, &cipherLength, plain.data(),
                                               plain.size(), kMagic.data(), kMagic.size(), nullptr,
                                               nonce, key_->data());
    sodium_memzero(plain.data(), plain.size());
    return out;
}

}  // namespace rt
