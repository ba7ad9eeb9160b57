/*
 * Wraps libsodium for password hashes, random tokens, digests and uniform draws. Hashing and
 * verifying a password each hold a HashSlot, which waits on a process-wide semaphore and maintains
 * the running and peak counts. Construct a Crypto before using the static functions, because its
 * constructor runs sodium_init, which the library expects first.
 */
#include "Crypto.h"

#include <sodium.h>

#include <array>
#include <atomic>
#include <semaphore>
#include <stdexcept>

namespace devserver {
namespace {

template <std::size_t N>
std::string toHex(const std::array<unsigned char, N>& bytes) {
    // sodium_bin2hex also writes a terminating NUL, so 32 bytes need 65 characters; pop_back then
    // leaves the 64 digits.
    std::string hex(N * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

std::atomic<std::ptrdiff_t> runningHashes = 0;
std::atomic<std::ptrdiff_t> mostRunningHashes = 0;

/// Holds one of the process's hashing slots while it lives.
class HashSlot {
  public:
    HashSlot() {
        slots().acquire();
        const std::ptrdiff_t running = ++runningHashes;
        std::ptrdiff_t most = mostRunningHashes.load();
        // A failed exchange reloads `most`, so the loop ends once the peak is at least `running`;
        // a thread that counted 2 cannot overwrite a peak of 3.
        while (running > most && !mostRunningHashes.compare_exchange_weak(most, running)) {
        }
    }
    ~HashSlot() {
        // Counting down before the release, and up after the acquire, keeps the count from
        // exceeding the number of slots.
        --runningHashes;
        slots().release();
    }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;

  private:
    static std::counting_semaphore<>& slots() {
        static std::counting_semaphore<> slots(Crypto::kConcurrentHashes);
        return slots;
    }
};

}  // namespace

PasswordCost PasswordCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

Crypto::Crypto(PasswordCost cost) : cost_(cost) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not start");
    }
}

std::string Crypto::hashPassword(std::string_view password) const {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    const HashSlot slot;
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), cost_.ops, cost_.memory) !=
        0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return out.data();
}

bool Crypto::verifyPassword(const std::string& hash, std::string_view password) const {
    const HashSlot slot;
    // The hash string carries its own salt and cost, so cost_ is not needed and hashes made at
    // another cost still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::ptrdiff_t Crypto::mostConcurrentHashes() {
    return mostRunningHashes.load();
}

std::string Crypto::randomToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes);
}

std::string Crypto::digest(std::string_view text) {
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return toHex(out);
}

std::uint32_t Crypto::uniform(std::uint32_t upper) {
    return randombytes_uniform(upper);
}

}  // namespace devserver
