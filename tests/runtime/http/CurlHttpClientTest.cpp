/*
 * Runs the curl-backed client against a real HTTP server on the loopback interface. Requests are
 * started on the test's thread and their handlers run from poll(), so the tests keep polling until
 * an Outcome has been filled in. The server answers on threads of its own, and the /slow route
 * waits there for a Gate, which lets a test decide when that reply is sent. Failures that need no
 * server, such as a refused connection, are tested with a client alone.
 */
#include "runtime/net/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

#include "LoopbackServer.h"
#include "support/Poll.h"

namespace rt {
namespace {

using namespace std::chrono_literals;

/// Holds server handlers until opened; opens itself when destroyed so the server can stop.
class Gate {
  public:
    ~Gate() { open(); }
    void open() {
        // A test may open the gate before the destructor does so again, and setting a promise's
        // value twice throws.
        if (!opened_) {
            opened_ = true;
            promise_.set_value();
        }
    }
    /// Handlers keep their own copy: the gate may be gone before a late handler runs.
    std::shared_future<void> opened() const { return future_; }

  private:
    bool opened_ = false;
    std::promise<void> promise_;
    // Taken from promise_ while the members are being initialised, so promise_ has to stay
    // declared above it.
    std::shared_future<void> future_ = promise_.get_future().share();
};

/// Polls `client` until `done` holds, for at most ten seconds of real time.
bool pollUntil(IHttpClient& client, const std::function<bool()>& done) {
    return test_support::pollUntil(done, [&client] { client.poll(); });
}

// Keeps the result of one request, whichever of the two handlers it ends in. The handlers capture
// `this`, so an Outcome must not be moved or destroyed while its request can still call them.
struct Outcome {
    std::optional<HttpReply> reply;
    std::optional<HttpFailure> failure;
    bool done() const { return reply || failure; }
    HttpReplyHandler onReply() {
        return [this](const HttpReply& r) { reply = r; };
    }
    HttpFailureHandler onFailure() {
        return [this](const HttpFailure& f) { failure = f; };
    }
};

// Sets up the routes and then starts the server, with one client per test. The order of the
// members matters when they are destroyed: the client goes first, then the gate opens, and only
// then does the server stop and join its thread. With the gate declared above the server, a
// handler still waiting in /slow could hold up that join.
class CurlHttpClientTest : public ::testing::Test {
  protected:
    CurlHttpClientTest() {
        server.server.Post("/echo-form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            for (const auto& [name, value] : req.params) {
                out += "[" + name + "]=[" + value + "]\n";
            }
            res.set_content(out, "text/plain");
        });
        server.server.Post("/echo-bytes", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, req.get_header_value("Content-Type").c_str());
        });
        server.server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the first byte is zero; without it the string would end
            // there and be empty.
            res.set_content(std::string("\x00\x01\xff\x7f", 4), "application/octet-stream");
        });
        server.server.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"code":-1,"msg":"down"})", "application/json");
        });
        server.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=s3cr3t; Path=/; HttpOnly");
            res.set_content("ok", "text/plain");
        });
        // Sends the request's Cookie header back as the body, which shows a test exactly what the
        // client sent. Without such a header the body is empty.
        server.server.Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        server.server.Get(
            "/slow", [opened = gate.opened()](const httplib::Request&, httplib::Response& res) {
                // Blocks the server's thread for this request until the gate opens. Once it is
                // open, later requests pass straight through.
                opened.wait();
                res.set_content("slow", "text/plain");
            });
        base = server.start();
    }

    // Hides the free function of the same name inside the fixture's tests, so a test that polls
    // another client has to write rt::pollUntil.
    bool pollUntil(const std::function<bool()>& done) { return rt::pollUntil(client, done); }

    test::LoopbackServer server;
    Gate gate;
    CurlHttpClient client;
    std::string base;
};

TEST_F(CurlHttpClientTest, FormFieldsAreEscapedAndDecodedByTheServer) {
    Outcome outcome;
    // The names and values hold characters that have a meaning in form encoding, such as &, =, +
    // and %. Any of them sent unescaped would split a field or come back changed.
    client.postForm(base + "/echo-form",
                    {{"action", "doLogin"},
                     {"odd name&=", "a&b=c+d e%20"},
                     {"text", "Zürich ñ \xF0\x9F\x99\x82"},
                     {"empty", ""}},
                    outcome.onReply(), outcome.onFailure());
    EXPECT_FALSE(outcome.done()) << "handlers run only from poll()";
    // A request counts as pending from the moment it is started, before any poll.
    EXPECT_EQ(client.pendingCount(), 1u);

    ASSERT_TRUE(pollUntil([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->status, 200);
    // The server lists the fields sorted by name, as httplib keeps them in a multimap. That is why
    // "empty", sent last, comes second.
    EXPECT_EQ(outcome.reply->text(),
              "[action]=[doLogin]\n"
              "[empty]=[]\n"
              "[odd name&=]=[a&b=c+d e%20]\n"
              "[text]=[Zürich ñ \xF0\x9F\x99\x82]\n");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, RawBytesGoWithTheirContentTypeAndGetReturnsBytes) {
    // The zero bytes at the start and in the middle would cut the body short if its length were
    // ever taken from a terminator.
    const std::vector<std::uint8_t> payload = {0x00, 0x03, 0x00, 0xff, 0x10};
    Outcome posted;
    Outcome fetched;
    client.postBytes(base + "/echo-bytes", payload, "application/x-amf", posted.onReply(),
                     posted.onFailure());
    client.get(base + "/bytes", fetched.onReply(), fetched.onFailure());

    // Both requests are under way at once, and the same polling loop completes them in whichever
    // order they end.
    ASSERT_TRUE(pollUntil([&] { return posted.done() && fetched.done(); }));
    ASSERT_TRUE(posted.reply);
    EXPECT_EQ(posted.reply->body, payload);
    ASSERT_TRUE(fetched.reply);
    EXPECT_EQ(fetched.reply->body, (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
}

TEST_F(CurlHttpClientTest, ErrorStatusWithBodyIsAReply) {
    Outcome outcome;
    client.postForm(base + "/broken", {{"action", "x"}}, outcome.onReply(), outcome.onFailure());
    ASSERT_TRUE(pollUntil([&] { return outcome.done(); }));
    // A status of 500 is still a complete HTTP exchange, so it arrives through the reply handler
    // with its status and body intact.
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->status, 500);
    EXPECT_EQ(outcome.reply->text(), R"({"code":-1,"msg":"down"})");
}

TEST_F(CurlHttpClientTest, CookieSetByOneReplyGoesWithTheNextRequest) {
    Outcome login;
    client.get(base + "/login", login.onReply(), login.onFailure());
    ASSERT_TRUE(pollUntil([&] { return login.done(); }));

    Outcome whoami;
    client.get(base + "/whoami", whoami.onReply(), whoami.onFailure());
    ASSERT_TRUE(pollUntil([&] { return whoami.done(); }));
    ASSERT_TRUE(whoami.reply);
    // Only the name and value go back to the server; the Path and HttpOnly attributes stay with
    // the client.
    EXPECT_EQ(whoami.reply->text(), "session=s3cr3t");
}

TEST_F(CurlHttpClientTest, CookiesAreNotSharedBetweenClients) {
    Outcome login;
    client.get(base + "/login", login.onReply(), login.onFailure());
    ASSERT_TRUE(pollUntil([&] { return login.done(); }));

    CurlHttpClient other;
    Outcome whoami;
    other.get(base + "/whoami", whoami.onReply(), whoami.onFailure());
    // The fixture's own pollUntil would drive `client` only, and the request of `other` would
    // never finish.
    ASSERT_TRUE(rt::pollUntil(other, [&] { return whoami.done(); }));
    ASSERT_TRUE(whoami.reply);
    EXPECT_EQ(whoami.reply->text(), "");
}

TEST_F(CurlHttpClientTest, RequestsCompleteIndependentlyInCompletionOrder) {
    std::vector<std::string> order;
    auto record = [&](const HttpReply& reply) { order.push_back(reply.text()); };
    auto unexpected = [](const HttpFailure& f) { ADD_FAILURE() << f.message; };
    // Started first but held at the gate, so the reply to the second request has to overtake it.
    client.get(base + "/slow", record, unexpected);
    client.get(
        base + "/bytes", [&](const HttpReply&) { order.push_back("fast"); }, unexpected);

    ASSERT_TRUE(pollUntil([&] { return order.size() == 1; }));
    EXPECT_EQ(order, std::vector<std::string>{"fast"});
    // The slow request is still counted while the fast one has already been delivered and removed.
    EXPECT_EQ(client.pendingCount(), 1u);

    gate.open();
    ASSERT_TRUE(pollUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, CancelledRequestRunsNoHandler) {
    bool called = false;
    const HttpRequestId slow = client.get(
        base + "/slow", [&](const HttpReply&) { called = true; },
        [&](const HttpFailure&) { called = true; });
    client.poll();
    // Cancelling removes the request at once: the count falls to 0 without another poll, and
    // neither the reply nor the failure handler is told.
    client.cancel(slow);
    EXPECT_EQ(client.pendingCount(), 0u);
    gate.open();

    // The gate is open now, so the server is free to answer the cancelled request. Polling a
    // second request to its end gives a stray handler the chance to run and be noticed.
    Outcome later;
    client.get(base + "/bytes", later.onReply(), later.onFailure());
    ASSERT_TRUE(pollUntil([&] { return later.done(); }));
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, HandlerMayStartTheNextRequest) {
    Outcome second;
    client.get(
        base + "/login",
        [&](const HttpReply&) {
            // This runs inside poll(), so the client must accept a new request while it is
            // delivering a reply. The cookie from /login has to be stored by then, since /whoami
            // is expected to see it.
            client.get(base + "/whoami", second.onReply(), second.onFailure());
        },
        [](const HttpFailure& f) { ADD_FAILURE() << f.message; });
    ASSERT_TRUE(pollUntil([&] { return second.done(); }));
    ASSERT_TRUE(second.reply);
    EXPECT_EQ(second.reply->text(), "session=s3cr3t");
}

/// A port on 127.0.0.1 that is bound but not listening, so connecting is refused.
class RefusingPort {
  public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port is left at zero, which makes bind() pick a free one; getsockname() then reads
        // back which it was. The socket stays open until the destructor, so the port cannot be
        // given to a listener meanwhile.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

// Starts a request through `send`, polls until it ends and returns its failure. The Outcome lives
// in this function, so `send` must attach its handlers to the one it is given. The checks are
// EXPECT because ASSERT works only in functions returning void; for the same reason a missing
// failure becomes a default one instead of an access to an empty optional.
HttpFailure runToFailure(CurlHttpClient& client, const std::function<void(Outcome&)>& send) {
    Outcome outcome;
    send(outcome);
    EXPECT_TRUE(pollUntil(client, [&] { return outcome.done(); }));
    EXPECT_TRUE(outcome.failure) << "expected a failure";
    EXPECT_FALSE(outcome.reply);
    EXPECT_EQ(client.pendingCount(), 0u);
    return outcome.failure.value_or(HttpFailure{});
}

TEST(CurlHttpClientFailureTest, ConnectionRefused) {
    RefusingPort port;
    CurlHttpClient client;
    const HttpFailure failure = runToFailure(client, [&](Outcome& outcome) {
        client.postForm("http://127.0.0.1:" + std::to_string(port.port()) + "/api",
                        {{"action", "getTime"}}, outcome.onReply(), outcome.onFailure());
    });
    EXPECT_EQ(failure.kind, HttpFailureKind::Connection);
    EXPECT_FALSE(failure.message.empty());
}

TEST(CurlHttpClientFailureTest, NonHttpAddressIsRefused) {
    CurlHttpClient client;
    const HttpFailure failure = runToFailure(client, [&](Outcome& outcome) {
        // An address with another scheme is reported through the failure handler like any other
        // failed request and leaves nothing pending.
        client.get("file:///etc/passwd", outcome.onReply(), outcome.onFailure());
    });
    EXPECT_EQ(failure.kind, HttpFailureKind::InvalidRequest);
}

// A handler that throws costs only its own reply: the others that ended in the same poll are
// still delivered.
TEST_F(CurlHttpClientTest, AThrowingHandlerDoesNotLoseTheOtherReplies) {
    Outcome second;
    client.get(
        base + "/slow", [](const HttpReply&) { throw std::runtime_error("broken handler"); },
        [](const HttpFailure&) {});
    client.get(base + "/slow", second.onReply(), second.onFailure());
    // Polling for a while lets both requests reach the server and wait there, so that opening the
    // gate releases the two replies together.
    test_support::pollFor(300ms, [this] { client.poll(); });
    gate.open();
    // Both replies arrive before the next poll reads them.
    test_support::pollFor(300ms, [] {});
    // Text written to stderr during these polls is captured and dropped, which keeps it out of the
    // test's output.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(pollUntil([&] { return second.done(); }));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(second.reply);
    EXPECT_EQ(second.reply->body, std::vector<std::uint8_t>({'s', 'l', 'o', 'w'}));
    EXPECT_EQ(client.pendingCount(), 0u);
}

// The screens' own waits run on the clock; a server that never answers is given up on only at
// the last guard, two minutes of that clock after the request.
TEST_F(CurlHttpClientTest, ASilentServerIsGivenUpOnlyAtTheLastGuard) {
    Clock clock;
    // The time limit follows the clock passed in, so the test covers two minutes without waiting
    // for them.
    CurlHttpClient patient(CurlHttpClient::Options{.clock = &clock});
    Outcome outcome;
    patient.get(base + "/slow", outcome.onReply(), outcome.onFailure());
    test_support::pollFor(300ms, [&patient] { patient.poll(); });
    // One millisecond short of the limit, the request must still be pending. At exactly 120000 it
    // fails, so the limit itself already counts as too late.
    clock.advanceTo(119999);
    patient.poll();
    EXPECT_FALSE(outcome.done()) << "no time-out of its own before the guard";
    EXPECT_EQ(patient.pendingCount(), 1u);
    clock.advanceTo(120000);
    patient.poll();
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, HttpFailureKind::Timeout);
    EXPECT_EQ(patient.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, OversizedReplyIsAnIoFailure) {
    // The route sends four bytes, one more than is allowed here.
    CurlHttpClient strict(CurlHttpClient::Options{.maxBodyBytes = 3});
    const HttpFailure failure = runToFailure(strict, [&](Outcome& outcome) {
        strict.get(base + "/bytes", outcome.onReply(), outcome.onFailure());
    });
    EXPECT_EQ(failure.kind, HttpFailureKind::Io);
}

}  // namespace
}  // namespace rt
