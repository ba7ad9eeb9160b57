#pragma once
// A client of the test server that posts forms to the API like the game does, with a random
// `r` query value, and keeps the session cookie in memory as the game's HTTP layer does.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace devserver::test {

/// A reply as the server sent it; the views read it the way the game does.
struct HttpReply {
    int status = 0;
    nlohmann::json body;
    std::string setCookie;

    /// The game's reading of `values` (ZulmoEvent's view).
    nlohmann::json values() const;
    /// The game's reading of success (ZulmoEvent's view): a code above 0, or no code.
    bool success() const;
};

class TestPlayer {
  public:
    explicit TestPlayer(int port) : port_(port) {}

    /// Posts `action` with the fields; the body must be JSON.
    HttpReply call(const std::string& action, const httplib::Params& fields = {});
    /// Posts a raw body with a content type.
    HttpReply raw(const std::string& body, const std::string& contentType);

    /// A new guest account signed in; returns its id.
    std::int64_t signInAsGuest(const std::string& password = "pw4guest");
    /// Signs in with a user name and password; returns the reply.
    HttpReply signIn(const std::string& username, const std::string& password, int device = 0);

    std::int64_t id = 0;
    std::string username;
    std::string cookie;  // "zq_session=..." or empty

  private:
    HttpReply finish(const httplib::Result& result);
    int port_;
};

}  // namespace devserver::test
