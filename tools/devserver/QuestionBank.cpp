/*
 * Loads the questions from JSON and builds two indexes over them: one from an id to its place in
 * questions_, one from a level to its ids. fromFile() parses the text and passes it to fromJson(),
 * which checks each entry through parseQuestion() and then the number of questions per level. The
 * first failure ends the load with a QuestionBankError, so no partly filled bank is returned.
 */
#include "QuestionBank.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace devserver {
namespace {

// Counted in bytes of the untrimmed text, so a UTF-8 letter of two bytes counts twice.
constexpr std::size_t kMaxTextBytes = 300;

// Drops spaces and tabs at both ends and lowers the case byte by byte, so " Rome" and "rome"
// become equal; a blank text becomes empty. It serves for comparing, while the question keeps its
// text as written.
std::string folded(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    const auto end = text.find_last_not_of(" \t");
    std::string out = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

[[noreturn]] void fail(std::size_t index, const std::string& what) {
    // Entries are counted from 1 in messages: index 0 is reported as "entry 1".
    throw QuestionBankError(fmt::format("entry {}: {}", index + 1, what));
}

std::string text(const nlohmann::json& value, std::size_t index, const char* what) {
    if (!value.is_string() || folded(value.get<std::string>()).empty()) {
        fail(index, fmt::format("{} must be a non-empty text", what));
    }
    if (value.get_ref<const std::string&>().size() > kMaxTextBytes) {
        fail(index, fmt::format("{} is longer than {} bytes", what, kMaxTextBytes));
    }
    return value.get<std::string>();
}

int integer(const nlohmann::json& entry, std::size_t index, const char* key, int min, int max) {
    const auto it = entry.find(key);
    // The range is checked on the JSON value before it is turned into an int, so a huge number is
    // refused and not cut down. A number written as 2.0 is a float in JSON terms and is refused
    // too.
    if (it == entry.end() || !it->is_number_integer() || *it < min || *it > max) {
        fail(index, fmt::format("\"{}\" must be a whole number from {} to {}", key, min, max));
    }
    return it->get<int>();
}

Question parseQuestion(const nlohmann::json& entry, std::size_t index) {
    if (!entry.is_object()) {
        fail(index, "not an object");
    }
    Question q;
    q.id = integer(entry, index, "id", 1, 1'000'000'000);
    q.level = integer(entry, index, "level", 1, 6);
    q.correct = integer(entry, index, "correct", 0, 3);
    // A missing key becomes a null value, which text() refuses with the same message as a wrong
    // type.
    q.text = text(entry.value("question", nlohmann::json()), index, "\"question\"");
    const auto answers = entry.value("answers", nlohmann::json());
    if (!answers.is_array() || answers.size() != 4) {
        fail(index, "\"answers\" must list exactly four answers");
    }
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < 4; ++i) {
        q.answers[i] = text(answers[i], index, "each answer");
        // Folded, so "Yes" and "yes " count as one answer and leave fewer than four in the set.
        distinct.insert(folded(q.answers[i]));
    }
    if (distinct.size() != 4) {
        fail(index, "the four answers must differ");
    }
    return q;
}

}  // namespace

QuestionBank QuestionBank::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw QuestionBankError(fmt::format("{}: cannot be read", path));
    }
    std::ostringstream content;
    content << in.rdbuf();
    try {
        return fromJson(nlohmann::json::parse(content.str()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double is reported as out of range, not as a parse error.
        throw QuestionBankError(fmt::format("{}: not valid JSON: {}", path, e.what()));
    } catch (const QuestionBankError& e) {
        // Puts the path in front of the entry's own message, as in "path: entry 3: not an object".
        throw QuestionBankError(fmt::format("{}: {}", path, e.what()));
    }
}

QuestionBank QuestionBank::fromJson(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("questions") ||
        !document["questions"].is_array()) {
        throw QuestionBankError("the file must be an object with a \"questions\" list");
    }
    QuestionBank bank;
    const auto& list = document["questions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Question q = parseQuestion(list[i], i);
        // The size before the push is the index this question is about to get, so the id must be
        // entered ahead of the push_back below.
        if (!bank.byId_.emplace(q.id, bank.questions_.size()).second) {
            fail(i, fmt::format("the id {} is used twice", q.id));
        }
        bank.byLevel_[q.level - 1].push_back(q.id);
        bank.questions_.push_back(std::move(q));
    }
    for (int level = 1; level <= 6; ++level) {
        const auto count = bank.byLevel_[level - 1].size();
        if (count < kMinPerLevel) {
            throw QuestionBankError(fmt::format("level {} has {} questions; at least {} are needed",
                                                level, count, kMinPerLevel));
        }
    }
    return bank;
}

std::string QuestionBank::defaultPath() {
    std::error_code error;
    // Where this link cannot be read, the path fixed at build time is used.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = program.parent_path() / "data" / "questions.json";
        if (std::filesystem::exists(beside, error)) {
            return beside.string();
        }
    }
    return ZQ_DEVSERVER_QUESTIONS;
}

const Question* QuestionBank::find(int id) const {
    const auto it = byId_.find(id);
    // The pointer leads into questions_, so it must not be used after the bank is gone.
    return it == byId_.end() ? nullptr : &questions_[it->second];
}

const std::vector<int>& QuestionBank::idsOfLevel(int level) const {
    // Level 1 is slot 0. at() throws std::out_of_range for a level outside 1 to 6; level 0 wraps
    // to a huge index and is caught as well.
    return byLevel_.at(static_cast<std::size_t>(level - 1));
}

}  // namespace devserver
