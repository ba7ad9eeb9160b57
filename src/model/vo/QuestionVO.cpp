/*
 * Turns one JSON question into fields, plain quotes included, and scores the answer later stored
 * in it. Values that are not truthy leave the defaults.
 */
#include "model/vo/QuestionVO.h"

#include <algorithm>
#include <cmath>

#include "model/ReplyValue.h"

namespace {

/// Replaces the first `from` in `text`; later ones stay as the server sent them.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

std::string plainQuotes(std::string text) {
    replaceFirst(text, "\u2026", "...");
    replaceFirst(text, "\u201C", "\"");
    replaceFirst(text, "\u201D", "\"");
    replaceFirst(text, "\u2019", "'");
    return text;
}

}  // namespace

QuestionVO::QuestionVO(const nlohmann::json& obj) {
    // When both keys hold a value the later one wins; the level below follows the same rule.
    for (const char* key : {"id", "id_question"}) {
        if (const auto* value = ReplyValue::truthyMember(obj, key)) {
            id = ReplyValue::toInt(*value);
        }
    }
    // Keys count from 0 but fields from 1: "answer0" fills a1 and "answer3" fills a4.
    std::string* answers[] = {&a1, &a2, &a3, &a4};
    for (int i = 0; i < 4; ++i) {
        if (const auto* value = ReplyValue::truthyMember(obj, "answer" + std::to_string(i))) {
            *answers[i] = ReplyValue::toText(*value);
        }
    }
    for (const char* key : {"level", "difficulty"}) {
        if (const auto* value = ReplyValue::truthyMember(obj, key)) {
            level = ReplyValue::parseInt(*value);
        }
    }
    if (const auto* value = ReplyValue::truthyMember(obj, "correct_answer")) {
        correct = ReplyValue::parseInt(*value);
    }
    if (const auto* value = ReplyValue::truthyMember(obj, "question")) {
        question = plainQuotes(ReplyValue::toText(*value));
    }
}

int QuestionVO::points() const {
    if (!isCorrect()) {
        return 0;
    }
    // The first 0.4 s cost nothing. Level 3 answered after 2.4 s: late is 2.0, 3.32 floors to 3,
    // giving 30 - 3 = 27.
    const double late = std::max(answerTime - 0.4, 0.0);
    return level * 10 - static_cast<int>(std::floor(late * 1.66));
}
