/*
 * Holds one round's events as a fixed table of offsets and turns a round id and a table index into
 * an event with an absolute time. firstFrom() enters the timeline at a given moment, and after()
 * walks on from there, passing from a round's last entry to the first of the next round.
 */
#include "RoundSchedule.h"

#include <array>

#include "GameRules.h"

namespace devserver {
namespace {

struct Entry {
    std::int64_t offsetMs;
    RoundStep step;
    int number;
};

// Where the window of question n opens, counted from 1: question 3 starts at 40,000 ms.
constexpr std::int64_t question(int n) {
    return RoundSchedule::kQuestionMs * (n - 1);
}

// Must stay sorted by offset, as firstFrom() takes the first match and after() the next index. For
// question 2 the bots answer at 28,000 ms and the push follows at 30,000.
constexpr std::array<Entry, 13> kTimeline = {{
    {0, RoundStep::Start, 0},
    {question(1) + RoundSchedule::kBotsAnswerMs, RoundStep::BotsAnswer, 1},
    {question(1) + RoundSchedule::kQuestionPushMs, RoundStep::Question, 1},
    {question(2) + RoundSchedule::kBotsAnswerMs, RoundStep::BotsAnswer, 2},
    {question(2) + RoundSchedule::kQuestionPushMs, RoundStep::Question, 2},
    {question(3) + RoundSchedule::kBotsAnswerMs, RoundStep::BotsAnswer, 3},
    {question(3) + RoundSchedule::kQuestionPushMs, RoundStep::Question, 3},
    {question(4) + RoundSchedule::kBotsAnswerMs, RoundStep::BotsAnswer, 4},
    {question(4) + RoundSchedule::kQuestionPushMs, RoundStep::Question, 4},
    {question(5) + RoundSchedule::kBotsAnswerMs, RoundStep::BotsAnswer, 5},
    {question(5) + RoundSchedule::kQuestionPushMs, RoundStep::Question, 5},
    {RoundSchedule::kResultsMs, RoundStep::Results, 0},
    {rules::kRoundMs, RoundStep::End, 0},
}};

// Entry 10 is the push of question 5, at 90,000 ms; the results must come later.
static_assert(kTimeline[10].offsetMs < RoundSchedule::kResultsMs);

}  // namespace

RoundEvent RoundSchedule::at(std::int64_t roundId, int index) {
    const Entry& e = kTimeline[index];
    return {roundId, e.step, e.number, rules::roundStartMs(roundId) + e.offsetMs, index};
}

RoundEvent RoundSchedule::firstFrom(std::int64_t ms) {
    const std::int64_t roundId = rules::roundIdAt(ms);
    const int last = static_cast<int>(kTimeline.size()) - 1;
    // 29,000 ms into a round, this stops at the push of question 2, due at 30,000.
    for (int i = 0; i < last; ++i) {
        if (const RoundEvent event = at(roundId, i); event.atMs >= ms) {
            return event;
        }
    }
    // The end lies at the next round's start, always ahead of `ms`.
    return at(roundId, last);
}

RoundEvent RoundSchedule::after(const RoundEvent& event) {
    const int next = event.index + 1;
    return next < static_cast<int>(kTimeline.size()) ? at(event.roundId, next)
                                                     : at(event.roundId + 1, 0);
}

}  // namespace devserver
