/*
 * Checks the packaged XML data and the two ways it becomes records. DataInitializer::entries turns
 * the matching children of a root element into a list of ResourceVO, where an entry's position
 * matters as well as its id; AbstractVO::parseXML fills the fields a record declares. The
 * packaged-file tests go through one helper that reads, parses and extracts, while the others
 * parse small inline documents to reach missing and malformed values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <pugixml.hpp>

#include "framework/AbstractVO.h"
#include "framework/XMLLoader.h"
#include "init/DataInitializer.h"
#include "runtime/core/Package.h"

namespace {

// Sets the package root itself, as these tests have no fixture. A missing or malformed file
// records a failure and gives an empty list, so callers check the size or ids they expect.
std::vector<ResourceVO> packaged(const std::string& file, const char* element) {
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
    auto text = rt::Package::readText(file);
    EXPECT_TRUE(text) << file;
    std::string error;
    // An unreadable file is parsed as empty text, so the test goes on to report the failure
    // instead of reading an empty optional.
    auto document = XMLLoader::parse(text.value_or(""), error);
    EXPECT_TRUE(document) << error;
    return document ? DataInitializer::entries(document->document_element(), element)
                    : std::vector<ResourceVO>{};
}

TEST(DataFiles, TextsHoldFortyEntriesWithTheShownOnesAtTheirPositions) {
    auto texts = packaged("storage/xml/texts.xml", "text");
    // Must stop the test on failure, because the loops below index up to position 39.
    ASSERT_EQ(texts.size(), 40u);
    // Keys are positions in the list, counted from 0, not the id elements. Positions left out here
    // are checked below just for being non-empty.
    const std::map<int, std::string> shown = {
        {0, ""},
        {1, "Hi! Come join me at Zulmo Quiz!"},
        {2, "First, you must login at Game Center!"},
        {3, "First, you must login at Google Play!"},
        {6, "Server is down, please try again!"},
        {7, "Server connection was lost!"},
        {8, "You have been disconnected, attempting to reconnect!"},
        {10, "Logged in as Guest!"},
        {11, "Login details are incorrect! Try again!"},
        {12, "No Jokers available!"},
        {19, "Available Soon!"},
        {22, "There are some issues with server connection!"},
        {26, "You went out of the round!"},
        {27, "Accessing your Google Play account"},
        {29, "Accessing as a Guest User"},
        {30, "Fetching your question"},
        {32, "Fetching data"},
        {33, "Setting up round"},
        {34, "We couldn't process you request, please try again..."},
        {36, "Long press to share your score..."},
        {39, "You can change your username once for free in your profile!"},
    };
    for (const auto& [position, text] : shown) {
        EXPECT_EQ(texts[position].value, text) << "position " << position;
    }
    // Starts at 1 because the entry at position 0 is empty on purpose, as the table above expects.
    for (int position = 1; position < 40; ++position) {
        EXPECT_FALSE(texts[position].value.empty()) << "position " << position;
    }
}

TEST(DataFiles, AchievementsHoldTheNineteenNumbers) {
    auto achievements = packaged("storage/xml/achievments.xml", "achiev");
    std::vector<int> ids;
    for (const auto& entry : achievements) {
        ids.push_back(entry.id);
        EXPECT_FALSE(entry.value.empty()) << entry.id;
    }
    // Ids come in groups with gaps, so an id is not a position: id 11 sits at index 5 and id 36 at
    // index 18, the two checked below.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                     35, 36}));
    EXPECT_EQ(achievements[5].desc, "ACHIEV_INC_01");
    EXPECT_EQ(achievements[18].desc, "ACHIEV_ANS_06");
}

TEST(DataFiles, MissingChildrenKeepPositionsAndDefaults) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<data>
        <text><id>4</id><desc>first</desc><value>one</value></text>
        <text><id>5</id></text>
        <text><value>three</value></text>
        <achiev><id>none</id><desc>d</desc><value>v</value></achiev>
        <achiev><id>12abc</id><value>w</value></achiev></data>)"));
    // Entries lacking children are kept, not skipped. The second text has just an id, yet holds
    // position 1, so "three" stays at position 2; its missing id reads as 0 and its missing desc
    // as empty.
    auto texts = DataInitializer::entries(document.document_element(), "text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].value, "");
    EXPECT_EQ(texts[1].id, 5);
    EXPECT_EQ(texts[2].value, "three");
    EXPECT_EQ(texts[2].id, 0);
    EXPECT_EQ(texts[2].desc, "");
    auto achievements = DataInitializer::entries(document.document_element(), "achiev");
    ASSERT_EQ(achievements.size(), 2u);
    // Ids are read from their leading digits: "none" has none and gives 0, "12abc" gives 12.
    EXPECT_EQ(achievements[0].id, 0);
    EXPECT_EQ(achievements[1].id, 12);
}

// A record of every field type, to check the conversions of the declared-field mapping.
class EveryTypeVO : public AbstractVO {
  public:
    // The starting values differ from what an empty element yields (0, NaN, false and empty text),
    // so a field that parseXML left untouched would fail the last case.
    int number = -1;
    double real = -1;
    bool flag = true;
    std::string text = "unset";

  protected:
    // Pairs each element name with a pointer to this object's own member; the pointer's type
    // selects the conversion, and the result is written through it.
    std::vector<Field> declaredFields() override {
        return {{"n", &number}, {"r", &real}, {"b", &flag}, {"t", &text}};
    }
};

TEST(DataFiles, FieldsConvertByTheirDeclaredType) {
    struct Case {
        const char* xml;
        int number;
        double real;  // NaN for "not a number"
        bool flag;
        const char* text;
    };
    const double nan = std::nan("");
    // Unreadable integers become 0 and unreadable reals NaN. The flag is true for the exact text
    // "true"; "True" and "1" both give false. Missing elements convert like unreadable ones, so
    // old values do not survive.
    const Case cases[] = {
        {"<e><n>42</n><r>2.5</r><b>true</b><t>hello</t></e>", 42, 2.5, true, "hello"},
        {"<e><n>-7</n><r>1e3</r><b>True</b><t></t></e>", -7, 1000, false, ""},
        {"<e><n>x9</n><r>abc</r><b>1</b></e>", 0, nan, false, ""},
        {"<e/>", 0, nan, false, ""},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml));
        EveryTypeVO record;
        record.parseXML(document.document_element());
        EXPECT_EQ(record.number, c.number) << c.xml;
        // NaN is unequal even to itself, so an equality check could not pass here.
        if (std::isnan(c.real)) {
            EXPECT_TRUE(std::isnan(record.real)) << c.xml;
        } else {
            EXPECT_DOUBLE_EQ(record.real, c.real) << c.xml;
        }
        EXPECT_EQ(record.flag, c.flag) << c.xml;
        EXPECT_EQ(record.text, c.text) << c.xml;
    }
}

}  // namespace
