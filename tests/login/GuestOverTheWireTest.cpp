// A guest signs in over the real wire: the real HTTP client against a loopback API server, the
// link's real RTMP connection against the loopback RTMP peer, and the sealed store on disk,
// kept from one run to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "LoginFixture.h"
#include "runtime/http/LoopbackServer.h"
#include "runtime/net/CurlHttpClient.h"
#include "runtime/net/NetLoop.h"
#include "runtime/store/EncryptedFileStore.h"
#include "support/Poll.h"
#include "support/RtmpTestPeer.h"
#include "support/TempDir.h"

namespace login_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// What the API server saw of one request.
struct Seen {
    std::string action;
    std::string username;
    std::string password;
};

class GuestOverTheWireTest : public LoginFixture {
  protected:
    void SetUp() override {
        server_.server.set_keep_alive_max_count(1);
        server_.server.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(answer(req).dump(), "application/json");
        });
        apiUrl_ = server_.start() + "/api";
        rt::HttpClient::setMain(&curl_);
        Red5Conn::setConnectionFactory({});
    }

    void TearDown() override {
        LoginFixture::TearDown();
        // Lets the peer see the link's socket close before it goes.
        for (int i = 0; i < 2000; ++i) {
            rt::NetLoop::poll();
        }
        rt::EncryptedStore::setMain(nullptr);
    }

    /// A run of the game on this device: a fresh process would open the store anew.
    void startRun() {
        disk_ = std::make_unique<rt::EncryptedFileStore>(folder_);
        rt::EncryptedStore::setMain(disk_.get());
        start({.apiUrl = apiUrl_, .red5Url = peer_.url(), .remoteUrl = ""});
        settle();
    }

    /// Polls the network until `done`, for at most ten seconds of real time.
    bool pollUntil(const std::function<bool()>& done) {
        return test_support::pollUntil(done, [] {
            rt::HttpClient::main().poll();
            rt::NetLoop::poll();
        });
    }
    bool wentHome() {
        return pollUntil([this] { return !navigator.moves.empty(); });
    }

    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::string sealedFile() const {
        std::ifstream in(disk_->storePath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    rt::RtmpTestPeer peer_{rt::NetLoop::context(), rt::Clock::main()};

  private:
    /// The server side of a guest account: registration hands out a name; a sign-in with the
    /// registered pair succeeds, any other is refused as incorrect.
    json answer(const httplib::Request& req) {
        httplib::Params body;
        httplib::detail::parse_query_text(req.body, body);
        const auto field = [&](const std::string& name) {
            const auto found = body.find(name);
            return found == body.end() ? std::string() : found->second;
        };
        std::lock_guard lock(mutex_);
        seen_.push_back({field("action"), field("username"), field("password")});
        if (field("action") == "newGuestUser") {
            password_ = field("password");
            return {{"code", 1}, {"values", {{"username", "guest4711"}}}};
        }
        if (field("username") == "guest4711" && field("password") == password_) {
            return {
                {"code", 1},
                {"values", {{"id_user", 321}, {"username", "guest4711"}, {"password", password_}}}};
        }
        return {{"code", 0}};
    }

    test_support::TempDir dir_{"login-wire", test_support::storeRoot()};
    fs::path folder_ = dir_ / "zulmo-quiz";
    rt::test::LoopbackServer server_;
    std::string apiUrl_;
    rt::CurlHttpClient curl_;
    std::unique_ptr<rt::EncryptedFileStore> disk_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::string password_;
};

TEST_F(GuestOverTheWireTest, AGuestSignsInAndTheNextRunSignsInAgainFromTheSealedStore) {
    startRun();
    pressGuest();
    ASSERT_TRUE(wentHome());
    EXPECT_EQ(navigator.moves.front(), std::make_pair(std::string("home"), SectionDirection::LEFT));
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].action, "newGuestUser");
    const std::string password = seen()[0].password;
    EXPECT_EQ(seen()[1].action, "doLogin");
    EXPECT_EQ(seen()[1].username, "guest4711");
    EXPECT_EQ(seen()[1].password, password);
    ASSERT_EQ(peer_.connects().size(), 1u);
    EXPECT_EQ(peer_.connects()[0].arguments, std::vector<rt::AmfValue>{321});
    const std::string sealed = sealedFile();
    EXPECT_EQ(sealed.find("guest4711"), std::string::npos);
    EXPECT_EQ(sealed.find(password), std::string::npos);

    // The next start finds the guest and the type in the store and signs in by itself.
    navigator.moves.clear();
    startRun();
    ASSERT_TRUE(wentHome());
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[2].action, "doLogin");
    EXPECT_EQ(seen()[2].username, "guest4711");
    EXPECT_EQ(seen()[2].password, password);
    EXPECT_EQ(peer_.connects().size(), 2u);
}

}  // namespace
}  // namespace login_test
