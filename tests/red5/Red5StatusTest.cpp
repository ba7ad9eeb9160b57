// The link's reactions to connection status codes: signals, the retry counter, serverDown, the
// delayed reconnects, the sign-in case, and the closing of older connections.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Red5Fixture.h"
#include "controllers/UserController.h"

namespace red5_test {
namespace {

using Log = std::vector<std::string>;

// One row of the table. `signingIn` is put on the user before the first step; `log` collects
// across the whole course, while `counter` and `serverDown` are compared only after the last step.
struct CourseCase {
    const char* name;
    bool signingIn;
    /// "success", "fail", "close", "reject" on the newest connection; "+N" advances the clock
    /// by N ms; "connect" and "disconnect" as the app calls them; "id N" sets the user id.
    std::vector<std::string> steps;
    /// "<ms> <what>" for signals and new connections (with their connect argument); "hide" and
    /// "notify" lines from the overlay and the message bar.
    Log log;
    int counter;
    bool serverDown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a row's name instead of a
// dump of its bytes.
void PrintTo(const CourseCase& course, std::ostream* out) {
    *out << course.name;
}

// In the first row the close at 0 schedules a reconnect for 1200, so +1199 does nothing and the
// next +1 makes it. The failures at 1200 and 2400 each schedule another 1200 ms later, without a
// signal; the one at 3600 is the last allowed, so it raises the unable signal, sets the counter
// back to 0, and +5000 brings nothing more. In rows that stop earlier the counter shows the losses
// so far: one close gives 1, and a second close after the reconnect gives 2.
const std::vector<CourseCase> kCourses = {
    {"ThreeFailedReconnectsEndInUnableToConnect",
     false,
     {"connect", "success", "close", "+1199", "+1", "fail", "+1200", "fail", "+1200", "fail",
      "+5000"},
     {"0 connect 1234", "0 connected Success false", "hide", "0 disconnected Closed",
      "1200 connect 1234", "2400 connect 1234", "3600 connect 1234", "3600 unable Failed"},
     0,
     false},
    {"AFailureAfterGivingUpStartsWithDisconnectedAgain",
     false,
     {"connect", "fail", "+1200", "fail", "+1200", "fail", "+1200", "fail", "connect", "fail",
      "+1200"},
     {"0 connect 1234", "0 disconnected Failed", "1200 connect 1234", "2400 connect 1234",
      "3600 connect 1234", "3600 unable Failed", "3600 connect 1234", "3600 disconnected Failed",
      "4800 connect 1234"},
     1,
     false},
    {"SuccessOnTheSecondReconnectReportsReconnected",
     false,
     {"connect", "success", "close", "+1200", "fail", "+1200", "success"},
     {"0 connect 1234", "0 connected Success false", "hide", "0 disconnected Closed",
      "1200 connect 1234", "2400 connect 1234", "2400 connected Success true", "hide"},
     0,
     false},
    {"RejectedThenClosedSchedulesNothing",
     false,
     {"connect", "reject", "close", "+5000", "connect", "success"},
     {"0 connect 1234", "0 serverDown Rejected", "0 disconnected Closed", "5000 connect 1234",
      "5000 connected Success true", "hide"},
     0,
     false},
    {"AfterARejectionTheNextFailureReconnectsSilently",
     false,
     {"connect", "reject", "close", "connect", "fail", "+1200"},
     {"0 connect 1234", "0 serverDown Rejected", "0 disconnected Closed", "0 connect 1234",
      "1200 connect 1234"},
     2,
     false},
    {"FailureDuringASignInRequestOnlyTellsThePlayer",
     true,
     {"connect", "fail", "+5000"},
     {"0 connect 1234", "hide", "notify " + kServerDownText + " 2 4"},
     0,
     false},
    {"ReconnectUsesTheUserIdOfThatMoment",
     false,
     {"connect", "success", "close", "id 77", "+1200"},
     {"0 connect 1234", "0 connected Success false", "hide", "0 disconnected Closed",
      "1200 connect 77"},
     1,
     false},
    {"SignOutDoesNotStopAScheduledReconnect",
     false,
     {"connect", "success", "close", "disconnect", "id -1", "+1200", "close"},
     {"0 connect 1234", "0 connected Success false", "hide", "0 disconnected Closed",
      "1200 connect -1"},
     2,
     false},
    {"OtherCodesAreIgnored",
     false,
     {"connect", "NetConnection.Connect.IdleTimeOut", "NetConnection.Call.Failed", "+5000"},
     {"0 connect 1234"},
     0,
     false},
};

class StatusCourse : public Red5Fixture, public ::testing::WithParamInterface<CourseCase> {
  protected:
    void SetUp() override {
        Red5Fixture::SetUp();
        // Copied into the handlers below, it reads the clock when a signal is raised, so the stamp
        // is the time of the signal.
        auto at = [this](const std::string& what) {
            log.push_back(std::to_string(rt::Clock::main().now()) + " " + what);
        };
        link().red5ConnectedSignal.add([at](std::string code, bool reconnected) {
            at("connected " + shortCode(code) + (reconnected ? " true" : " false"));
        });
        link().red5DisconnectedSignal.add(
            [at](std::string code) { at("disconnected " + shortCode(code)); });
        link().red5UnableToConnectSignal.add(
            [at](std::string code) { at("unable " + shortCode(code)); });
        link().red5ServerDown.add([at](std::string code) { at("serverDown " + shortCode(code)); });
    }

    // Keeps what follows the last dot: "NetConnection.Connect.IdleTimeOut" gives "IdleTimeOut".
    // Without a dot, rfind returns npos, npos + 1 wraps to 0, and the whole text is kept.
    static std::string shortCode(const std::string& code) {
        return code.substr(code.rfind('.') + 1);
    }

    // Tries the exact words first, then the prefixes. Whatever is left goes to the newest
    // connection as a status code, so a misspelt step is reported to the link instead of failing
    // here.
    void run(const std::string& step) {
        if (step == "connect") {
            link().connect();
        } else if (step == "disconnect") {
            link().disconnect();
        } else if (step.starts_with("id ")) {
            user().id = std::stoi(step.substr(3));
        } else if (step.starts_with("+")) {
            // Calls that fall due run inside advanceBy, so a reconnect has been made by the time
            // the step returns.
            rt::Clock::main().advanceBy(std::stoi(step.substr(1)));
        } else {
            connection().report(statusCode(step));
        }
    }

    /// The code a step names; any other step is a code itself.
    static std::string statusCode(const std::string& step) {
        static const std::map<std::string, std::string> codes = {
            {"success", rt::RtmpStatus::kConnectSuccess},
            {"fail", rt::RtmpStatus::kConnectFailed},
            {"close", rt::RtmpStatus::kConnectClosed},
            {"reject", rt::RtmpStatus::kConnectRejected},
        };
        const auto found = codes.find(step);
        return found != codes.end() ? found->second : step;
    }

    /// Logs the connections made since the last call, with their connect argument.
    void noteNewConnections() {
        // `seen_` is kept between calls, so a connection is logged once. The stamp is the clock at
        // the end of the step, not the moment of creation: a reconnect due at 1200 would be logged
        // as 5000 if one +5000 step passed over it, so the courses stop exactly on the due times.
        for (; seen_ < connections.count(); ++seen_) {
            const rt::FakeRtmpConnection& made = connections.at(seen_);
            ASSERT_EQ(made.url(), kRed5Url);
            // Must hold before element 0 is read below. A failed ASSERT leaves only this helper,
            // not the course.
            ASSERT_EQ(made.connectArguments().size(), 1u);
            log.push_back(std::to_string(rt::Clock::main().now()) + " connect " +
                          std::to_string(static_cast<int>(made.connectArguments()[0].numberOr(0))));
        }
    }

  private:
    std::size_t seen_ = 0;
};

TEST_P(StatusCourse, FollowsTheReconnectRule) {
    const CourseCase& course = GetParam();
    user().userLogingIn = course.signingIn;
    for (const std::string& step : course.steps) {
        SCOPED_TRACE(step);
        run(step);
        noteNewConnections();
    }
    EXPECT_EQ(log, course.log);
    EXPECT_EQ(link().retryCount(), course.counter);
    EXPECT_EQ(link().serverDown(), course.serverDown);
    // Holds for the sign-in row too: its failure has to clear the flag that was set before the
    // first step.
    EXPECT_FALSE(user().userLogingIn);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Courses, StatusCourse, ::testing::ValuesIn(kCourses),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller that made the player goes before the link that reads it.
TEST_F(Red5Fixture, TheLinkStillReadsThePlayerOnceTheUserControllerIsGone) {
    // Set while the controller still exists; the failure below must take the sign-in path, which
    // shows that the flag is still read after the controller has gone.
    user().userLogingIn = true;
    MainModel::instance().userController = nullptr;
    MainModel::instance().userModel = nullptr;
    link().connect();
    EXPECT_EQ(connection().connectArguments(), std::vector<rt::AmfValue>{1234});
    connection().fail();
    EXPECT_EQ(log, (std::vector<std::string>{"hide", "notify " + kServerDownText + " 2 4"}));
}

TEST_F(Red5Fixture, FailedReconnectsDropTheirConnectionAtOnce) {
    connectAndOpen();
    connection().closeFromServer();
    EXPECT_TRUE(connections.destroyed(0));
    link().getUsers();
    rt::Clock::main().advanceBy(1200);
    ASSERT_EQ(connections.count(), 2u);
    connection().succeed();
    // The call made while the reconnect waited went nowhere, and is not sent later.
    EXPECT_TRUE(connection().calls().empty());
    EXPECT_TRUE(connection().hasStatusHandler());
    EXPECT_EQ(connection().client(), &link());
}

// A connection whose close reports Closed, as a platform connection might.
class LoudConnection : public rt::FakeRtmpConnection {
  public:
    explicit LoudConnection(Log& log) : log_(log) {}
    ~LoudConnection() override { log_.push_back("destroyed"); }
    // Reports Closed before returning, so a link that still had its handler attached would take
    // its own close for a lost connection, raise the disconnected signal and schedule a reconnect.
    void close() override {
        log_.push_back("close");
        FakeRtmpConnection::close();
        report(rt::RtmpStatus::kConnectClosed);
    }

  private:
    Log& log_;
};

class LoudConnections : public Red5Fixture {
  protected:
    void SetUp() override {
        Red5Fixture::SetUp();
        Red5Conn::setConnectionFactory([this] {
            log.push_back("made");
            auto made = rt::make<LoudConnection>(log);
            // Taken before the move empties `made`. It owns nothing and dangles once the link
            // drops that connection.
            newest = made.get();
            return rt::Ref<rt::IRtmpConnection>(std::move(made));
        });
        link().red5DisconnectedSignal.add([this](std::string) { log.push_back("disconnected"); });
    }
    LoudConnection* newest = nullptr;
};

TEST_F(LoudConnections, DisconnectDetachesBeforeClosing) {
    link().connect();
    newest->succeed();
    link().disconnect();
    link().disconnect();
    link().updateStatus(1);
    // Well past the 1200 ms delay: a reconnect scheduled by mistake would add "made" to the log.
    rt::Clock::main().advanceBy(5000);
    EXPECT_EQ(log, (Log{"made", "hide", "close", "destroyed"}));
    EXPECT_EQ(link().retryCount(), 0);
}

TEST_F(LoudConnections, ConnectClosesAnOlderOpenConnectionFirst) {
    link().connect();
    newest->succeed();
    link().connect();
    // The old connection is closed and destroyed before the factory is asked for the new one, and
    // no "disconnected" comes between.
    EXPECT_EQ(log, (Log{"made", "hide", "close", "destroyed", "made"}));
    EXPECT_EQ(newest->connectCount(), 1);
}

TEST_F(Red5Fixture, AListenerMayReplaceTheConnectionWhileItsStatusIsHandled) {
    // The sign-in screen's handlers may sign in again at once; the new connection must stay.
    link().red5DisconnectedSignal.add([this](std::string) { link().connect(); });
    connectAndOpen();
    connection().closeFromServer();
    ASSERT_EQ(connections.count(), 2u);
    EXPECT_TRUE(connections.destroyed(0));
    EXPECT_TRUE(connection().hasStatusHandler());
    rt::Clock::main().advanceBy(1200);
    // The rule still scheduled its reconnect, which replaces that connection in turn.
    EXPECT_EQ(connections.count(), 3u);
    EXPECT_TRUE(connections.destroyed(1));
}

}  // namespace
}  // namespace red5_test
