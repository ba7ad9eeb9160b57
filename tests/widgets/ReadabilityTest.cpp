// Text reads: every style's capitals are at least 8 pixels high at 320x480, the smallest
// screen, and styled text stands out from what lies behind it.

#include <regex>
#include <string>

#include "framework/Colors.h"
#include "framework/TextFieldMobile.h"
#include "runtime/core/Package.h"
#include "support/Contrast.h"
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
        {"percentagem", Colors::green},       {"percentagem", Colors::blue},
        {"percentagem", Colors::red},         {"percentagem", Colors::navGray},
        {"circleValue", Colors::white},        // the games played, inside the green circle
        {"online-users", Colors::green},       // the home's player count, on its green badge
        {"scores-answers", Colors::darkBlue},  // the ranking rows' badges, on the disc
        {"scores-level", Colors::darkBlue},   {"notification", Colors::navGray},
    };
    for (const Case& c : cases) {
        const std::uint32_t text = StyleManager::getFormat(c.style).color.value_or(0);
        EXPECT_GE(test_support::contrast(text, c.ground), 4.5)
            << c.style << std::hex << " on " << c.ground;
    }
}

}  // namespace
}  // namespace widgets_test
