#pragma once
// Player accounts: guests, registered players and provider sign-ins, their sessions, and the
// profile that the sign-in and profile replies carry.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Clock.h"
#include "Crypto.h"
#include "Database.h"

namespace devserver {

struct NewAccount {
    std::int64_t id = 0;
    std::string username;
};

struct Registration {
    std::string name;
    std::string username;
    std::string email;
    std::string password;
};

class Accounts {
  public:
    /// Sessions last a day from the sign-in; the cookie itself lives only in the client's memory.
    static constexpr std::int64_t kSessionMs = 24 * 3600 * 1000;

    Accounts(Database& db, const Clock& clock, const Crypto& crypto);

    /// A guest with a generated unique user name, also used as the display name.
    NewAccount createGuest(std::string_view password);
    /// Throws ApiError (refused) when the user name is taken.
    NewAccount createUser(const Registration& registration);
    /// The account's id when the user name and password match.
    std::optional<std::int64_t> checkPassword(std::string_view username, std::string_view password);
    /// A provider sign-in: the account of this provider id, registered on first use.
    std::int64_t providerAccount(std::string_view playerName, std::string_view playerId,
                                 std::string_view email);

    /// Starts a session for the user and notes the sign-in time; returns the cookie's token.
    std::string startSession(std::int64_t userId);
    /// The user of a live session; none for an unknown or expired token.
    std::optional<std::int64_t> sessionUser(std::string_view token);
    /// Whether the user signed in through the API within the last `ms` milliseconds.
    bool signedInWithin(std::int64_t userId, std::int64_t ms);

    /// The user's record under the reply keys the client reads, with `time.timestamp`.
    nlohmann::json profile(std::int64_t userId);
    /// The login name of an account.
    std::string username(std::int64_t userId);
    /// The one free change of the display name; throws ApiError when it is spent or taken.
    void changeNameOnce(std::int64_t userId, std::string_view name);

  private:
    Database& db_;
    const Clock& clock_;
    const Crypto& crypto_;
};

}  // namespace devserver
