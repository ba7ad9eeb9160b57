#pragma once
// The timeline of every round on the server's clock: the pushes to the room and the moments
// the simulated players answer, as events that follow one another across rounds.

#include <cstdint>

namespace devserver {

enum class RoundStep { Start, BotsAnswer, Question, Results, End };

struct RoundEvent {
    std::int64_t roundId = 0;
    RoundStep step = RoundStep::Start;
    int number = 0;  // the question, for BotsAnswer and Question
    std::int64_t atMs = 0;
    int index = 0;  // place in the round's timeline
    bool operator==(const RoundEvent&) const = default;
};

class RoundSchedule {
  public:
    static constexpr int kQuestions = 5;
    static constexpr std::int64_t kQuestionMs = 20'000;
    /// A question's push comes in the middle of its window, after the bots answered it.
    static constexpr std::int64_t kQuestionPushMs = 10'000;
    static constexpr std::int64_t kBotsAnswerMs = 8'000;
    static constexpr std::int64_t kResultsMs = 100'000;

    /// The first event at or after `ms`; at a round boundary, the new round's start.
    static RoundEvent firstFrom(std::int64_t ms);
    /// The event that follows `event`; a round's end comes just before the next one's start.
    static RoundEvent after(const RoundEvent& event);

  private:
    static RoundEvent at(std::int64_t roundId, int index);
};

}  // namespace devserver
