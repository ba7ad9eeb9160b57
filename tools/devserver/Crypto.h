#pragma once
// Everything secret or random, on libsodium: password hashes, session tokens, token digests
// for storage, and uniform draws for question sets and guest names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

/// The work factor of crypto_pwhash_str: interactive for the server, minimal for tests.
struct PasswordCost {
    unsigned long long ops;
    std::size_t memory;
    static PasswordCost interactive();
    static PasswordCost minimal();
};

class Crypto {
  public:
    /// Each hash takes the cost's memory (64 MiB interactive): at most this many run at once
    /// in the process; the others wait for one to finish.
    static constexpr std::ptrdiff_t kConcurrentHashes = 4;

    /// Throws std::runtime_error when libsodium cannot start.
    explicit Crypto(PasswordCost cost);

    std::string hashPassword(std::string_view password) const;
    bool verifyPassword(const std::string& hash, std::string_view password) const;
    /// The most hashes that ran at once so far in the process.
    static std::ptrdiff_t mostConcurrentHashes();

    /// 32 random bytes as 64 hex digits.
    static std::string randomToken();
    /// BLAKE2b-256 of the text as hex: what is stored in place of a token or a provider id.
    static std::string digest(std::string_view text);
    /// A uniform draw from 0 to upper - 1.
    static std::uint32_t uniform(std::uint32_t upper);

  private:
    PasswordCost cost_;
};

}  // namespace devserver
