// Text reads: every style's capitals are at least 8 pixels high at 320x480, the smallest
// screen, and styled text stands out from what lies behind it.

#include <regex>
#include <string>

#include "framework/Colors.h"
#include "framework/Contrast.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "runtime/core/Package.h"
#include "runtime/image/Picture.h"
#include "support/Golden.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

class ReadabilityTest : public WidgetFixture {};

/// The selectors of the packaged style sheet, in order.
std::vector<std::string> styleNames() {
    const std::string sheet = rt::Package::readText("assets/StyleSheet.css").value_or("");
    static const std::regex selector(R"(^([A-Za-z][\w-]*) \{)", std::regex::multiline);
    std::vector<std::string> names;
    for (std::sregex_iterator it(sheet.begin(), sheet.end(), selector), end; it != end; ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

/// The height in pixels of the black ink on white within `box`: each pixel row counts by its
/// darkest pixel, so smoothed edges count by how much of them is covered.
double inkHeight(const rt::BitmapData& frame, const rt::Rect& box) {
    double height = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y) {
        int darkest = 0xFF;
        for (int x = int(box.x); x < int(box.x + box.width); ++x) {
            darkest = std::min<int>(darkest, frame.getPixel(x, y) & 0xFF);
        }
        height += (0xFF - darkest) / 255.0;
    }
    return height;
}

TEST_F(ReadabilityTest, EveryStylesCapitalsAreAtLeastEightPixelsHighOnTheSmallestScreen) {
    const std::vector<std::string> names = styleNames();
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        stage->removeChildren();
        auto field = TextFieldMobile::setText(stage.get(), name, "H", 100, 60, 10, 10);
        rt::TextFormat black;
        black.color = Colors::black;
        field->setTextFormat(black);
        const auto frame = renderStage(*stage);
        EXPECT_GE(inkHeight(*frame, field->getBounds(stage.get())), 8);
    }
}

// Styles whose colour is the sheet's own, on what lies behind them.
TEST_F(ReadabilityTest, StyledTextReadsOnWhatLiesBehindIt) {
    struct Case {
        const char* style;
        std::uint32_t ground;
    };
    const Case cases[] = {
        // the timer bar's words, on each mode's fill and on the empty track
        {"percentagem", Colors::green},
        {"percentagem", Colors::blue},
        {"percentagem", Colors::red},
        {"percentagem", Colors::navGray},
        {"circleValue", Colors::white},        // the games played, inside the green circle
        {"online-users", Colors::green},       // the home's player count, on its green badge
        {"scores-answers", Colors::darkBlue},  // the ranking rows' badges, on the disc
        {"scores-level", Colors::darkBlue},
        {"notification", Colors::navGray},
        // greyed fields and notes on white
        {"profileNoEditFields", Colors::white},
        {"scoreMonthGraphNoData", Colors::white},
        // an answer on its button and on the right and wrong highlights
        {"answer", Colors::white},
        {"answer", Colors::green},
        {"answer", Colors::greenR},
        // the sign-up button's word on its plain up and down fills
        {"button", Colors::btnUp},
        {"button", Colors::btnDown},
    };
    for (const Case& c : cases) {
        const std::uint32_t text = StyleManager::getFormat(c.style).color.value_or(0);
        EXPECT_GE(contrast::ratio(text, c.ground), 4.5)
            << c.style << std::hex << " on " << c.ground;
    }
}

// The status fills keep white words: the notification's words are large and bold (14 points,
// about 18.7 pixels), where 3:1 reads, and so read on the error fill.
TEST_F(ReadabilityTest, NotificationWordsAreLargeAndBoldSoWhiteReadsOnTheErrorFill) {
    const rt::TextFormat format = StyleManager::getFormat("notification");
    EXPECT_GE(format.size.value_or(0), 18.7);
    EXPECT_NE(format.font.value_or("").find("Bold"), std::string::npos);
    EXPECT_GE(contrast::ratio(Colors::white, Colors::notifyError), 3);
}

// Styles drawn over the sheet's coloured art, in every mode's colouring: the colour of the art
// where the words lie, one point inside the region.
TEST_F(ReadabilityTest, StyledTextReadsOnTheSheetArtBehindIt) {
    const auto sheet = rt::Picture::load(rt::Package::path(R::SHEET_1X));
    ASSERT_TRUE(sheet);
    struct Case {
        const char* style;
        const rt::Rect& art;
        int x, y;
    };
    const Case cases[] = {
        // the question panel: its number and id on the top band, the question below
        {"question-number", R::questionBackground, 20, 13},
        {"question-id", R::questionBackgroundBlue, 270, 13},
        {"question", R::questionBackground, 20, 100},
        {"question", R::questionBackgroundBlue, 20, 100},
        {"question", R::questionBackgroundPurple, 20, 100},
        // the count-down's seconds on the count panel's band
        {"countDownTimer", R::warmupPopCount, 20, 140},
        {"countDownTimer", R::warmupPopBlue, 20, 140},
        {"countDownTimer", R::warmupPurplePopCount, 20, 140},
    };
    for (const Case& c : cases) {
        const std::uint32_t text = StyleManager::getFormat(c.style).color.value_or(0);
        const std::uint32_t ground =
            sheet->getPixel32(int(c.art.x) + c.x, int(c.art.y) + c.y) & 0xFFFFFF;
        EXPECT_GE(contrast::ratio(text, ground), 4.5)
            << c.style << " on " << R::nameOf(c.art) << std::hex << " (" << ground << ")";
    }
}

}  // namespace
}  // namespace widgets_test
