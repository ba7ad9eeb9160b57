/*
 * Writes a question bank as JSON: 180 questions whose ids run from 1 across six levels, all with
 * the same answers.
 */
#include "e2e/support/QuestionBankFile.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace e2e {

std::filesystem::path writeQuestionBank(const std::filesystem::path& file) {
    auto list = nlohmann::json::array();
    int id = 1;
    for (int level = 1; level <= 6; ++level) {
        for (int i = 0; i < 30; ++i) {
            list.push_back(
                {{"id", id++},
                 {"level", level},
                 {"question", fmt::format("Which club won the league in year {}?", 1990 + level)},
                 {"answers", {"Porto", "Benfica", "Braga", "Sporting"}},
                 {"correct", kRightAnswer}});
        }
    }
    // The unnamed stream closes as this statement ends, so the text is in the file before the
    // caller uses it.
    std::ofstream(file) << nlohmann::json{{"questions", list}}.dump();
    return file;
}

}  // namespace e2e
