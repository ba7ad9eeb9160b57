/*
 * Plays one client against the test server and keeps what comes back: status codes from the status
 * handler, server calls from onServerCall. The waiting methods note a count, send something, then
 * let the server poll until a callback has raised that count. Tests read the records directly or
 * through pushes(), which drops the answers that sync() asked for.
 */
#include "TestClient.h"

#include <fmt/core.h>

namespace devserver::test {

std::string describe(const std::string& name, const rt::AmfArray& values) {
    std::string text = name + " [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const rt::AmfValue& v = values[i];
        text += i > 0 ? ", " : "";
        // The cast drops a fraction, so 2.7 prints as 2; a value with neither number nor text
        // prints as "?".
        text += v.isNumber() ? fmt::format("{}", static_cast<std::int64_t>(v.numberOr(0)))
                             : "\"" + v.stringOr("?") + "\"";
    }
    return text + "]";
}

TestClient::TestClient(GameTestServer& server)
    : server_(server), connection_(rt::make<rt::RtmpConnection>(server.context, clientClock_)) {
    connection_->setClient(this);
    connection_->setStatusHandler(
        [this](const rt::RtmpStatus& status) { statuses.push_back(status.code); });
}

std::string TestClient::connect(const rt::AmfValue& argument, const std::string& app) {
    // Marks where the next status will land, so a client used twice returns the first status of
    // this attempt: with two already kept, the result is statuses[2].
    const std::size_t before = statuses.size();
    connection_->connect(server_.url(app), {argument});
    if (!server_.pollUntil([&] { return statuses.size() > before; })) {
        return "no status";
    }
    return statuses[before];
}

bool TestClient::connectAs(std::int64_t userId) {
    return connect(static_cast<double>(userId)) == rt::RtmpStatus::kConnectSuccess;
}

void TestClient::call(const std::string& name, std::vector<rt::AmfValue> arguments) {
    connection_->call(name, std::move(arguments));
}

rt::AmfArray TestClient::sync() {
    const int before = answers_;
    call("getTimeToNextRound", {1});
    // Counting answers rather than comparing them lets two equal answers in a row both end the
    // wait; a lost connection ends it too.
    if (!server_.pollUntil([&] { return answers_ > before || !connection_->connected(); })) {
        return {};
    }
    return lastAnswer_;
}

std::vector<std::string> TestClient::pushes() const {
    std::vector<std::string> out;
    for (const Received& r : received) {
        if (r.name != "timeToNextRound") {
            out.push_back(describe(r.name, r.values));
        }
    }
    return out;
}

rt::AmfValue TestClient::onServerCall(const std::string& name,
                                      const std::vector<rt::AmfValue>& arguments) {
    // Only the first argument is kept, and only if it is an array; otherwise the call is recorded
    // with an empty one.
    const rt::AmfArray* values = arguments.empty() ? nullptr : arguments[0].as<rt::AmfArray>();
    received.push_back({name, values ? *values : rt::AmfArray{}, server_.clock.nowMs()});
    if (name == "timeToNextRound") {
        ++answers_;
        lastAnswer_ = received.back().values;
    }
    return rt::AmfNull{};
}

}  // namespace devserver::test
