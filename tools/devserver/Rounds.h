#pragma once
// Online rounds: each round id has a set of 30 questions (five per level, one per question
// number); players answer them, see the standings, and the round is settled at its end.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "Clock.h"
#include "Database.h"
#include "QuestionBank.h"

namespace devserver {

struct RoundQuestion {
    int level = 0;
    int number = 0;  // 1 to 5: the question of the round it is asked as
    int questionId = 0;
};

struct Answer {
    int questionId = 0;
    int level = 0;
    double seconds = 0;
    bool correct = false;
};

struct AnswerResult {
    bool saved = false;  // false when this question number was already answered
    int points = 0;      // the points of the answer that counts
};

class Rounds {
  public:
    Rounds(Database& db, const QuestionBank& bank, const Clock& clock);

    /// The round running now by the clock.
    std::int64_t currentRoundId() const;
    /// Draws the round's question set unless it has one; the round clock calls it at each start.
    void open(std::int64_t roundId);
    /// The set, by level then number; throws ApiError for a round that has not started.
    std::vector<RoundQuestion> questions(std::int64_t roundId);

    /// Saves an answer to a question of the running round: one per player and question number,
    /// later ones ignored. Throws ApiError for a question outside the round or a settled round.
    AnswerResult saveAnswer(std::int64_t userId, const Answer& answer);
    /// Spends one of the player's jokers in the running round; returns the jokers left.
    std::int64_t useJoker(std::int64_t userId);

    /// Rows {id, name, score, bonus, joker, answers, correct_answers}, best first: the live
    /// standings while the round runs, the settled results (bonus included) afterwards.
    nlohmann::json ranking(std::int64_t roundId, int limit);
    /// {my_score, leader_score, promotion_zone} of the round so far.
    nlohmann::json points(std::int64_t roundId, std::int64_t userId);

    /// Adds the round to the players' scores, months, games, answers, trophies and bonuses.
    /// Runs once per round; returns false when the round was settled before.
    bool settle(std::int64_t roundId);

  private:
    Database& db_;
    const QuestionBank& bank_;
    const Clock& clock_;
};

}  // namespace devserver
