// The server's calls turned into signals and room state, the client calls, and the room
// controller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Red5Fixture.h"

namespace red5_test {
namespace {

using rt::AmfArray;
using rt::AmfValue;

// Passes server calls to the link and checks the signals it raises, the state it changes and the
// calls it sends. In the ServerCalls tests a fake connection is already open: a call enters
// through it, the link reads the arguments and raises a signal, and the room or Game keeps the
// value. Client calls go the other way and are read back from the connection's list. Malformed
// input is mixed in with good input, to show that it is dropped without a signal.
TEST(Red5ConnIntegerOf, ReadsTheWholeNumberAtTheStartOfTheText) {
    // Text is read from its first character up to the first that does not fit, so "-12.7" gives
    // -12, while a leading space or letter gives nothing. Numbers lose their fraction toward zero,
    // so -3.9 gives -3, and wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const std::vector<std::pair<AmfValue, std::optional<int>>> cases = {
        {17, 17},
        {"17", 17},
        {-3.9, -3},
        {45678.9, 45678},
        {"+5 players", 5},
        {"-12.7", -12},
        {"0031", 31},
        {4294967297.0, 1},
        {"x1", std::nullopt},
        {" 5", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {true, std::nullopt},
        {rt::AmfNull{}, std::nullopt},
        {AmfArray{5}, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Red5Conn::integerOf(value), expected) << testing::PrintToString(value.data);
    }
}

class ServerCalls : public Red5Fixture {
  protected:
    // The base has to run first, since it installs the connection factory and the model's link
    // that connectAndOpen uses.
    void SetUp() override {
        Red5Fixture::SetUp();
        connectAndOpen();
    }
    // Delivers the call on the newest connection as if the server had sent it, and returns the
    // link's answer.
    AmfValue call(const std::string& name, std::vector<AmfValue> arguments = {}) {
        return connection().serverCall(name, std::move(arguments));
    }
};

TEST_F(ServerCalls, TimeToNextRoundCarriesWholeSecondsMillisecondsAndRound) {
    using Times = std::tuple<int, int, int>;
    std::vector<Times> heard;
    link().timeToNextRoundSignal.add(
        [&](int seconds, int millis, int round) { heard.emplace_back(seconds, millis, round); });
    // The first element is in milliseconds and is cut to whole seconds: 45678 gives 45 and "999ms"
    // gives 0. An extra element is ignored, but a missing, unreadable or null one drops the whole
    // call.
    const std::vector<std::pair<AmfArray, std::vector<Times>>> cases = {
        {{45678, 17}, {{45, 45678, 17}}},
        {{40000, "17"}, {{40, 40000, 17}}},
        {{"999ms", 2, "extra"}, {{0, 999, 2}}},
        {{45678}, {}},
        {{"soon", 17}, {}},
        {{45678, rt::AmfNull{}}, {}},
    };
    for (const auto& [o, expected] : cases) {
        // Without this a dropped call would be compared with the times of the case before.
        heard.clear();
        call("timeToNextRound", {o});
        EXPECT_EQ(heard, expected) << testing::PrintToString(AmfValue(o).data);
    }
}

TEST_F(ServerCalls, PlayersOnlineCountsOnlyFromZeroUp) {
    std::vector<int> heard;
    link().onlinePlayersUpdatedSignal.add([&](int n) { heard.push_back(n); });
    Game::onlinePlayers = 99;
    call("nPlayersUpdate", {AmfArray{-1}});
    EXPECT_EQ(Game::onlinePlayers, 99);
    call("nPlayersUpdate", {AmfArray{"12"}});
    EXPECT_EQ(Game::onlinePlayers, 12);
    call("nPlayersUpdate", {AmfArray{"many"}});
    call("nPlayersUpdate", {AmfArray{}});
    // A count of -1 still raises the signal and only fails to reach Game::onlinePlayers, whereas
    // unreadable text and an empty array raise nothing.
    EXPECT_EQ(heard, (std::vector<int>{-1, 12}));
    EXPECT_EQ(Game::onlinePlayers, 12);
}

TEST_F(ServerCalls, PlayersInTheRoomReachTheRoomAlone) {
    std::vector<int> inRoom;
    int online = 0;
    link().onlinePlayersInRoomUpdatedSignal.add([&](int n) { inRoom.push_back(n); });
    link().onlinePlayersUpdatedSignal.add([&](int) { ++online; });
    Game::onlinePlayers = 3;
    // The two counts are separate: 5 goes to the room and its own signal, while the general count
    // stays at 3 and its signal is silent.
    call("nPlayersRoomUpdate", {AmfArray{5}});
    EXPECT_EQ(room().players, 5);
    EXPECT_EQ(inRoom, std::vector<int>{5});
    EXPECT_EQ(online, 0);
    EXPECT_EQ(Game::onlinePlayers, 3);
}

TEST_F(ServerCalls, RoundSignalsReachTheRoomControllerFirst) {
    std::vector<std::string> heard;
    // The listener reads the room while the signal is going out, so "room 31/0" shows that the
    // controller had already stored the round and set the question to 0.
    link().roundStartSignal.add([&](int round) {
        heard.push_back("start " + std::to_string(round) + " room " + std::to_string(room().round) +
                        "/" + std::to_string(room().question));
    });
    link().roundQuestionSignal.add([&](int q) {
        heard.push_back("question " + std::to_string(q) + " room " +
                        std::to_string(room().question));
    });
    link().roundResultSignal.add(
        [&](int round) { heard.push_back("results " + std::to_string(round)); });
    call("roundStart", {AmfArray{31}});
    call("roundQuestion", {AmfArray{31, "4"}});
    // With no question number the call is dropped, which is why four calls leave three entries.
    call("roundQuestion", {AmfArray{31}});
    call("roundResults", {AmfArray{"31"}});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"start 31 room 31/0", "question 4 room 4", "results 31"}));
}

TEST_F(ServerCalls, QuietCallsMalformedCallsAndUnknownNamesRaiseNothing) {
    int raised = 0;
    // Takes any arguments, so one counter fits signals with different parameter lists.
    auto count = [&](auto...) { ++raised; };
    link().roundStartSignal.add(count);
    link().roundQuestionSignal.add(count);
    link().roundResultSignal.add(count);
    link().onlinePlayersUpdatedSignal.add(count);
    link().onlinePlayersInRoomUpdatedSignal.add(count);
    link().timeToNextRoundSignal.add(count);
    link().red5DoubleLoginSignal.add(count);
    for (const char* name : {"roundEnd", "messageFromPlayer", "onBWDone", "somethingNew"}) {
        EXPECT_EQ(call(name, {AmfArray{1, 2}}), AmfValue(rt::AmfNull{})) << name;
    }
    // Three wrong shapes follow: no argument at all, a bare number where an array belongs, and an
    // object whose key "0" only resembles an array.
    call("roundStart");
    call("roundStart", {31});
    call("nPlayersUpdate", {rt::AmfObject{"", {{"0", 5}}}});
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(room().round, -1);

    // The one call here that must raise a signal, which also shows that the counter is connected.
    call("doubleLogin");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(call("onBWCheck"), AmfValue(0));
}

TEST_F(ServerCalls, ClientCallsCarryTheRoom) {
    // The room id goes out as it stands, -1 before a sign-in and 3 after signInRoom(3), and an
    // explicit argument of 2 takes its place. signInRoom without an argument means room 1.
    link().getTimeToNextRound();
    room().signInRoom(3);
    link().getTimeToNextRound();
    link().getTimeToNextRound(2);
    link().getUsers();
    room().signInRoom();
    using Call = std::pair<std::string, std::vector<AmfValue>>;
    std::vector<Call> sent;
    for (const auto& made : connection().calls()) {
        sent.emplace_back(made.name, made.arguments);
    }
    EXPECT_EQ(sent, (std::vector<Call>{{"getTimeToNextRound", {-1}},
                                       {"updateStatus", {3}},
                                       {"getTimeToNextRound", {3}},
                                       {"getTimeToNextRound", {2}},
                                       {"getUsers", {}},
                                       {"updateStatus", {1}}}));
    EXPECT_EQ(room().id, 1);
}

TEST_F(ServerCalls, SigningOffTheRoomTellsTheServerAndForgetsTheRoom) {
    room().signInRoom(2);
    call("nPlayersRoomUpdate", {AmfArray{5}});
    call("roundStart", {AmfArray{31}});
    call("roundQuestion", {AmfArray{31, 3}});
    room().signOffRoom();
    // The sign-in sent updateStatus with 2 as the first call, so the sign-off's updateStatus with
    // 0 is the second.
    ASSERT_EQ(connection().calls().size(), 2u);
    EXPECT_EQ(connection().calls()[1].name, "updateStatus");
    EXPECT_EQ(connection().calls()[1].arguments, std::vector<AmfValue>{0});
    EXPECT_EQ(std::make_tuple(room().id, room().players, room().round, room().question),
              std::make_tuple(-1, 0, -1, -1));
}

TEST_F(Red5Fixture, ClientCallsWithoutAnOpenConnectionAreDropped) {
    link().updateStatus(1);  // no connection yet
    link().connect();
    link().getUsers();  // still connecting
    // Only the second call is counted, because at the first there was no connection object to
    // count it.
    EXPECT_EQ(connection().droppedCalls(), 1);
    connection().succeed();
    link().disconnect();
    link().getUsers();
    EXPECT_TRUE(connections.destroyed(0));
}

TEST_F(Red5Fixture, TheRoomStartsEmptyAndNeedsTheLink) {
    EXPECT_EQ(std::make_tuple(room().id, room().players, room().round, room().question),
              std::make_tuple(-1, 0, -1, -1));
    // Constructing a controller with no link must throw and not give one that cannot hear the
    // server.
    MainModel::ROOM = nullptr;
    MainModel::RED5 = nullptr;
    EXPECT_THROW(RoomController(), std::logic_error);
}

}  // namespace
}  // namespace red5_test
