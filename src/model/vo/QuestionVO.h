#pragma once
// One quiz question: its text, four answers, level and right answer, and once shown, the answer
// the player gave, the time taken and the points earned.

#include <nlohmann/json.hpp>
#include <string>

class QuestionVO {
  public:
    explicit QuestionVO(const nlohmann::json& obj);

    /// The answer given is the right one.
    bool isCorrect() const { return answerGiven == correct; }
    /// Full `level` × 10 within 0.4 s, 1.66 points less per further second; 0 when wrong.
    int points() const;

    int id = 0;
    std::string question;
    std::string a1;
    std::string a2;
    std::string a3;
    std::string a4;
    int level = 0;
    /// Index 0-3 of the right answer.
    int correct = 0;
    /// Seconds the player took.
    double answerTime = 0;
    /// Index of the chosen answer, -1 when the time ran out.
    int answerGiven = 0;
};
