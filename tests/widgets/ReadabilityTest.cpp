// Text reads at the smallest screen: every style's capitals are at least 8 pixels high at
// 320x480, and the timer bar's words read on each mode's fill and on the empty track.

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

TEST_F(ReadabilityTest, TheTimerBarsWordsReadOnEachModesFillAndOnTheEmptyTrack) {
    const std::uint32_t words = StyleManager::getFormat("percentagem").color.value_or(0);
    for (std::uint32_t ground : {Colors::green, Colors::blue, Colors::red, Colors::navGray}) {
        EXPECT_GE(test_support::contrast(words, ground), 4.5) << std::hex << ground;
    }
}

}  // namespace
}  // namespace widgets_test
