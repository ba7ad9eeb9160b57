/*
 * Every request opens a fresh client on the loopback port, and every reply passes through finish,
 * which checks the JSON and stores the session cookie for the next call to send. Signing in is an
 * ordinary call whose successful reply also fills id and username. A lost connection or a body
 * that is not JSON is recorded as a test failure without stopping the test.
 */
#include "TestPlayer.h"

#include <gtest/gtest.h>

#include <random>

#include "events/ZulmoEvent.h"

namespace devserver::test {
namespace {

// The generator is static with a fixed seed, so successive requests get different values while
// each run of the program repeats the same sequence.
std::string apiTarget() {
    static std::mt19937 random(7);
    return "/api?r=" + std::to_string(std::uniform_real_distribution<double>(0, 1)(random));
}

}  // namespace

nlohmann::json HttpReply::values() const {
    return ZulmoEvent("reply", body).values();
}

bool HttpReply::success() const {
    return ZulmoEvent("reply", body).SUCCESS();
}

HttpReply TestPlayer::call(const std::string& action, const httplib::Params& fields) {
    httplib::Params form = fields;
    // Params is a multimap, so an "action" already in the fields would be sent beside this one,
    // not replaced by it.
    form.emplace("action", action);
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    if (!cookie.empty()) {
        headers.emplace("Cookie", cookie);
    }
    return finish(client.Post(apiTarget(), headers, form));
}

// Sends no cookie, yet a cookie in the reply is still stored by finish.
HttpReply TestPlayer::raw(const std::string& body, const std::string& contentType) {
    httplib::Client client("127.0.0.1", port_);
    return finish(client.Post(apiTarget(), body, contentType.c_str()));
}

HttpReply TestPlayer::finish(const httplib::Result& result) {
    HttpReply reply;
    // Without a reply the caller gets status 0 and a null body.
    if (!result) {
        ADD_FAILURE() << "no HTTP reply: " << httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    // With exceptions off, a malformed body gives a discarded value that the next check reports.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    EXPECT_FALSE(reply.body.is_discarded()) << "not JSON: " << result->body;
    reply.setCookie = result->get_header_value("Set-Cookie");
    if (!reply.setCookie.empty()) {
        // "zq_session=abc; Path=/" is kept as "zq_session=abc"; with no semicolon find gives npos
        // and the whole value stays. A reply that sets no cookie leaves the earlier one in use.
        cookie = reply.setCookie.substr(0, reply.setCookie.find(';'));
    }
    return reply;
}

std::int64_t TestPlayer::signInAsGuest(const std::string& password) {
    const HttpReply guest = call("newGuestUser", {{"password", password}});
    username = guest.values()["username"].get<std::string>();
    const HttpReply login = signIn(username, password);
    EXPECT_EQ(login.body["code"], 1) << login.body.dump();
    return id;
}

HttpReply TestPlayer::signIn(const std::string& name, const std::string& password, int device) {
    HttpReply reply = call("doLogin", {{"username", name},
                                       {"password", password},
                                       {"facebook", password},
                                       {"email", ""},
                                       {"device", std::to_string(device)},
                                       {"ios", "0"},
                                       {"android", "1"},
                                       {"version", "10001"}});
    // A missing code counts as 0, and a refused sign-in leaves the previous id and username in
    // place.
    if (reply.body.value("code", 0) == 1) {
        id = reply.values()["id_user"].get<std::int64_t>();
        username = reply.values()["username"].get<std::string>();
    }
    return reply;
}

}  // namespace devserver::test
