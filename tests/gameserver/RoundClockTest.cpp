// The round timeline and the clock that runs it, without a network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRules.h"
#include "GameTestServer.h"
#include "ManualClock.h"
#include "RoundClock.h"
#include "ScaledClock.h"

namespace devserver::test {
namespace {

// Checks the order and timing of round events by turning each one into a short text and comparing
// lists of these texts. The schedule tests ask RoundSchedule directly which event comes first from
// a moment and which follows it. The clock tests set a ManualClock by hand and call poll(), which
// hands due events and missed round ids to callbacks that store them. Setting the clock alone
// fires nothing, so each change of time needs a poll() before its effects can be checked.
const std::int64_t kStart = rules::roundStartMs(kFirstRound);

std::string nameOf(RoundStep step) {
    switch (step) {
        case RoundStep::Start:
            return "start";
        case RoundStep::BotsAnswer:
            return "bots";
        case RoundStep::Question:
            return "question";
        case RoundStep::Results:
            return "results";
        case RoundStep::End:
            return "end";
    }
    return "?";
}

/// "round+offset step n" with the round counted from kFirstRound and the offset in seconds
/// from that round's start.
std::string describe(const RoundEvent& e) {
    // Measured from the start of the event's own round, so an end reads "0+120 end" although round
    // 1 starts at that same millisecond.
    const std::int64_t offset = e.atMs - rules::roundStartMs(e.roundId);
    return std::to_string(e.roundId - kFirstRound) + "+" + std::to_string(offset / 1000) + " " +
           nameOf(e.step) + (e.number > 0 ? " " + std::to_string(e.number) : "");
}

// The clock starts one millisecond before kStart, so the first event due is the end of round -1.
// The members are initialised in the order declared: the clock must stay above the RoundClock
// built on it.
class RoundClockTest : public ::testing::Test {
  protected:
    std::vector<std::string> fired;
    std::vector<std::int64_t> missed;
    ManualClock clock{kStart - 1};
    RoundClock rounds{clock,
                      {[this](const RoundEvent& e) { fired.push_back(describe(e)); },
                       [this](std::int64_t id) { missed.push_back(id - kFirstRound); }}};
};

TEST(RoundScheduleTest, ARoundRunsItsStepsOnTheTwentySecondGrid) {
    std::vector<std::string> timeline;
    // Two events share the millisecond kStart, and firstFrom picks the start of round 0, not the
    // end of round -1.
    RoundEvent e = RoundSchedule::firstFrom(kStart);
    // A round has 13 events (start, five bot steps, five questions, results, end); the 14th shows
    // that after() crosses into the next round.
    for (int i = 0; i < 14; ++i, e = RoundSchedule::after(e)) {
        timeline.push_back(describe(e));
    }
    EXPECT_EQ(timeline,
              (std::vector<std::string>{
                  "0+0 start", "0+8 bots 1", "0+10 question 1", "0+28 bots 2", "0+30 question 2",
                  "0+48 bots 3", "0+50 question 3", "0+68 bots 4", "0+70 question 4", "0+88 bots 5",
                  "0+90 question 5", "0+100 results", "0+120 end", "1+0 start"}));
}

TEST(RoundScheduleTest, TheFirstEventFromAMomentIsTheNextOneOnTheGrid) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0+0 start"},        {1, "0+8 bots 1"},          {10'000, "0+10 question 1"},
        {10'001, "0+28 bots 2"}, {100'000, "0+100 results"}, {100'001, "0+120 end"},
        {119'999, "0+120 end"},  {120'000, "1+0 start"},
    };
    for (const auto& [offset, expected] : cases) {
        EXPECT_EQ(describe(RoundSchedule::firstFrom(kStart + offset)), expected) << offset;
    }
}

TEST_F(RoundClockTest, EventsComeDueInOrderAndOnlyOnce) {
    EXPECT_EQ(rounds.poll(), 0);
    EXPECT_EQ(rounds.nextDueMs(), kStart);
    // Due by now are the end of round -1, the start, and the bots at 8 s; the question at 10 s is
    // one millisecond away.
    clock.set(kStart + 9'999);
    EXPECT_EQ(rounds.poll(), 3);
    EXPECT_EQ(rounds.poll(), 0);
    clock.set(kStart + 10'000);
    rounds.poll();
    EXPECT_EQ(fired, (std::vector<std::string>{"-1+120 end", "0+0 start", "0+8 bots 1",
                                               "0+10 question 1"}));
}

TEST_F(RoundClockTest, AStepOfLessThanARoundStillHandsOverEveryEvent) {
    clock.set(kStart + 119'999);
    rounds.poll();
    ASSERT_EQ(fired.size(), 13u);
    EXPECT_EQ(fired.back(), "0+100 results");
    EXPECT_TRUE(missed.empty());
}

TEST_F(RoundClockTest, AJumpPastWholeRoundsSkipsThemAndReportsTheirMissingResults) {
    clock.set(kStart + 40'000);
    rounds.poll();
    fired.clear();
    // Round 0 counts as missed because the last poll was at 40 s, before its results at 100 s.
    // Round 3's own start is skipped as well, so its next event is the bots at 8 s.
    clock.set(rules::roundStartMs(kFirstRound + 3) + 5'000);
    rounds.poll();
    EXPECT_EQ(missed, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_TRUE(fired.empty());
    clock.set(rules::roundStartMs(kFirstRound + 3) + 8'000);
    rounds.poll();
    EXPECT_EQ(fired, (std::vector<std::string>{"3+8 bots 1"}));
}

TEST_F(RoundClockTest, AJumpIntoTheLastSecondsOfARoundReportsThatRoundToo) {
    // At 110 s the results of round 2, due at 100 s, have already passed.
    clock.set(rules::roundStartMs(kFirstRound + 2) + 110'000);
    rounds.poll();
    EXPECT_EQ(missed, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(RoundClockTest, AVeryLongJumpReportsOnlyTheLatestRounds) {
    // Rounds 0 to 999 lose their results here; the cap keeps the newest, so the list still ends at
    // 999.
    clock.set(rules::roundStartMs(kFirstRound + 1000) + 1);
    rounds.poll();
    ASSERT_EQ(missed.size(), static_cast<std::size_t>(RoundClock::kMaxMissedRounds));
    EXPECT_EQ(missed.back(), 999);
}

TEST(ScaledClockTest, StartsARoundAtOnceAndRunsTheTimelineNTimesFaster) {
    ManualClock wall{kStart - 30'000};
    ScaledClock fast{wall, 20};
    EXPECT_EQ(fast.nowMs(), kStart) << "the round after the present one, straight away";
    std::vector<std::string> fired;
    RoundClock rounds{fast, {[&](const RoundEvent& e) { fired.push_back(describe(e)); }, {}}};
    rounds.poll();
    ASSERT_EQ(fired, (std::vector<std::string>{"0+0 start"}));
    wall.advance(500);  // ten seconds of the round in half a real second
    rounds.poll();
    EXPECT_EQ(fired.back(), "0+10 question 1");
    // 5,500 ms times 20 is 110 s, which with the first 10 s makes exactly one round.
    wall.advance(5'500);  // the rest of the round
    rounds.poll();
    ASSERT_EQ(fired.size(), 14u);
    EXPECT_EQ(fired.back(), "1+0 start");
    EXPECT_EQ(fast.nowMs(), kStart + 120'000);
}

}  // namespace
}  // namespace devserver::test
