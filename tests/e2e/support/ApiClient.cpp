/*
 * Posts form fields to the server's /api and decodes the JSON replies, carrying the session cookie
 * from one call to the next. Seeding a guest builds on this: it registers, signs in and renames in
 * that order, as the rename needs the id that the sign-in returns. A failure at any step ends in
 * an exception.
 */
#include "e2e/support/ApiClient.h"

#include <httplib.h>

#include <stdexcept>

namespace e2e {

nlohmann::json ApiClient::post(const std::map<std::string, std::string>& fields) {
    httplib::Client client("127.0.0.1", port_);
    httplib::Params params(fields.begin(), fields.end());
    httplib::Headers headers;
    if (!cookie_.empty()) {
        headers.emplace("Cookie", cookie_);
    }
    auto reply = client.Post("/api", headers, params);
    if (!reply) {
        throw std::runtime_error("no reply from the development server");
    }
    if (reply->has_header("Set-Cookie")) {
        std::string cookie = reply->get_header_value("Set-Cookie");
        // Keeps the name and value only: "sid=abc; Path=/" becomes "sid=abc". Without a semicolon,
        // find gives npos and the whole header is kept.
        cookie_ = cookie.substr(0, cookie.find(';'));
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, so the error below can
    // quote the body.
    auto json = nlohmann::json::parse(reply->body, nullptr, false);
    if (json.is_discarded()) {
        throw std::runtime_error("the development server's reply is not JSON: " + reply->body);
    }
    return json;
}

SeededGuest ApiClient::seedGuest(const std::string& password, const std::string& displayName) {
    auto guest = post({{"action", "newGuestUser"}, {"password", password}});
    SeededGuest seeded{guest.at("values").at("username").get<std::string>(), password};
    auto login = post({{"action", "doLogin"},
                       {"username", seeded.username},
                       {"password", password},
                       {"facebook", password},
                       {"device", "0"},
                       {"version", "10001"}});
    // A reply without a code counts as 0 and so as a failure.
    if (login.value("code", 0) <= 0) {
        throw std::runtime_error("the seeded guest cannot sign in: " + login.dump());
    }
    auto id = login.at("values").at("id_user");
    auto renamed = post({{"action", "purchaseUsername"},
                         {"id_user", id.is_string() ? id.get<std::string>() : id.dump()},
                         {"username", displayName}});
    if (renamed.value("code", 0) <= 0) {
        throw std::runtime_error("the seeded guest cannot be renamed: " + renamed.dump());
    }
    return seeded;
}

}  // namespace e2e
