// The question bank's checks: the shipped file passes them, and each kind of fault is named.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "QuestionBank.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

/// A valid bank: 30 questions for each level.
nlohmann::json validDocument() {
    // Ids run on from one level to the next: level 1 has 1 to 30, level 2 has 31 to 60, up to 180.
    // The tests below rely on this order when they pick entries by index.
    auto list = nlohmann::json::array();
    int id = 0;
    for (int level = 1; level <= 6; ++level) {
        for (int i = 0; i < QuestionBank::kMinPerLevel; ++i) {
            ++id;
            // A braced list whose elements are all pairs starting with a string becomes a JSON
            // object, while the four plain answers become an array. The right index, id % 4, runs
            // through 0 to 3.
            list.push_back({{"id", id},
                            {"level", level},
                            {"question", "Question " + std::to_string(id) + "?"},
                            {"answers", {"North", "South", "East", "West"}},
                            {"correct", id % 4}});
        }
    }
    return {{"questions", list}};
}

TEST(QuestionBankTest, TheShippedBankHasEnoughQuestionsOfEveryLevel) {
    const QuestionBank bank = QuestionBank::fromFile(shippedQuestionsPath());
    for (int level = 1; level <= 6; ++level) {
        EXPECT_GE(bank.idsOfLevel(level).size(), 30u) << level;
        // The list of a level and the lookup by id must agree. The assertion stops the test before
        // a null result is dereferenced.
        for (int id : bank.idsOfLevel(level)) {
            ASSERT_NE(bank.find(id), nullptr);
            EXPECT_EQ(bank.find(id)->level, level);
        }
    }
    // An unknown id is an ordinary case answered with null, not an exception.
    EXPECT_EQ(bank.find(999999), nullptr);
}

TEST(QuestionBankTest, AValidDocumentLoads) {
    const QuestionBank bank = QuestionBank::fromJson(validDocument());
    EXPECT_EQ(bank.size(), 180u);
    ASSERT_NE(bank.find(7), nullptr);
    EXPECT_EQ(bank.find(7)->answers[1], "South");
    // Question 7 has the right index 7 % 4 = 3; the bank's 180 questions are 6 levels of 30.
    EXPECT_EQ(bank.find(7)->correct, 3);
}

TEST(QuestionBankTest, EachFaultIsRefusedWithWhatIsWrong) {
    // Each case makes one change to a valid document; `message` needs to be just a part of the
    // error text, and `what` names the case when it fails.
    struct Case {
        std::string what;
        std::function<void(nlohmann::json&)> spoil;
        std::string message;
    };
    // The return type is spelled out because a deduced one would return a copy, and the changes
    // would be lost instead of reaching the document.
    const auto first = [](nlohmann::json& d) -> nlohmann::json& { return d["questions"][0]; };
    // Entries are counted from 1 in the messages, so index 5 is entry 6. Index 40 is id 41, a
    // level 2 question; moved to level 1 it leaves level 2 with 29. " north " clashes with
    // "North", so answers are compared without regard to case or outer blanks, and an answer of
    // blanks counts as empty. Text "1" and the number 1.5 are refused, not converted.
    const std::vector<Case> cases = {
        {"not an object", [](nlohmann::json& d) { d = nlohmann::json::array(); },
         "\"questions\" list"},
        {"no list", [](nlohmann::json& d) { d.erase("questions"); }, "\"questions\" list"},
        {"entry not an object", [&](nlohmann::json& d) { first(d) = 5; }, "entry 1: not an object"},
        {"level 7", [&](nlohmann::json& d) { first(d)["level"] = 7; }, "entry 1: \"level\""},
        {"level 0", [&](nlohmann::json& d) { first(d)["level"] = 0; }, "\"level\" must be"},
        {"level as text", [&](nlohmann::json& d) { first(d)["level"] = "1"; }, "\"level\""},
        {"right index 4", [&](nlohmann::json& d) { first(d)["correct"] = 4; }, "\"correct\""},
        {"right index -1", [&](nlohmann::json& d) { first(d)["correct"] = -1; }, "\"correct\""},
        {"no right index", [&](nlohmann::json& d) { first(d).erase("correct"); }, "\"correct\""},
        {"three answers", [&](nlohmann::json& d) { first(d)["answers"].erase(3); },
         "exactly four answers"},
        {"five answers", [&](nlohmann::json& d) { first(d)["answers"].push_back("Up"); },
         "exactly four answers"},
        {"same answer twice", [&](nlohmann::json& d) { first(d)["answers"][2] = " north "; },
         "must differ"},
        {"empty answer", [&](nlohmann::json& d) { first(d)["answers"][1] = "  "; }, "each answer"},
        {"answer not text", [&](nlohmann::json& d) { first(d)["answers"][1] = 3; }, "each answer"},
        {"empty question", [&](nlohmann::json& d) { first(d)["question"] = ""; }, "\"question\""},
        {"no question", [&](nlohmann::json& d) { first(d).erase("question"); }, "\"question\""},
        {"id used twice", [](nlohmann::json& d) { d["questions"][5]["id"] = 1; },
         "entry 6: the id 1 is used twice"},
        {"id with a fraction", [&](nlohmann::json& d) { first(d)["id"] = 1.5; }, "\"id\""},
        {"too few of a level", [](nlohmann::json& d) { d["questions"][40]["level"] = 1; },
         "level 2 has 29 questions; at least 30"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that one fault cannot hide behind the one before.
        nlohmann::json document = validDocument();
        c.spoil(document);
        try {
            QuestionBank::fromJson(document);
            // Reached when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run; an exception of another type would escape the loop and
            // fail the test.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const QuestionBankError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(QuestionBankTest, AnUnreadableOrBrokenFileIsNamedInTheError) {
    test_support::TempDir dir{"devserver"};
    const std::string broken = dir.file("broken.json").string();
    // The list and the object are left open, so the parser meets the end of the file too early.
    std::ofstream(broken) << "{\"questions\": [";
    // A number too large for a double is a parse error of another kind to the JSON reader.
    const std::string overflowing = dir.file("overflowing.json").string();
    std::ofstream(overflowing) << "{\"questions\": [1e5000]}";
    for (const auto& [path, message] : std::vector<std::pair<std::string, std::string>>{
             {dir.file("missing.json").string(), "cannot be read"},
             {broken, "not valid JSON"},
             {overflowing, "not valid JSON"}}) {
        try {
            QuestionBank::fromFile(path);
            ADD_FAILURE() << path;
        } catch (const QuestionBankError& e) {
            // The path must be in the message along with the reason, whether the file is missing
            // or its content is broken.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace devserver::test
