#pragma once
// The football questions the rounds and the training draw from, loaded from a JSON file and
// checked as a whole before the server starts.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace devserver {

struct Question {
    int id = 0;
    int level = 0;
    std::string text;
    std::array<std::string, 4> answers;
    int correct = 0;
};

class QuestionBankError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class QuestionBank {
  public:
    static constexpr int kMinPerLevel = 30;

    /// Reads and validates the file; throws QuestionBankError saying what is wrong and where.
    static QuestionBank fromFile(const std::string& path);
    /// Validates a parsed document of the form {"questions": [{id, level, question, answers,
    /// correct}, ...]}.
    static QuestionBank fromJson(const nlohmann::json& document);
    /// The bank next to the program (the build copies it there), else the one in the sources.
    static std::string defaultPath();

    const Question* find(int id) const;
    /// Ids of the questions of a level (1 to 6), in file order.
    const std::vector<int>& idsOfLevel(int level) const;
    std::size_t size() const { return questions_.size(); }

  private:
    std::vector<Question> questions_;
    std::unordered_map<int, std::size_t> byId_;
    std::array<std::vector<int>, 6> byLevel_;
};

}  // namespace devserver
