// Screens slide on whole stage pixels: every frame of a slide puts the screen's origin on a
// whole pixel, half a pixel at most from the eased curve, never backwards, and the slide ends
// exactly where it goes, on a screen whose content is scaled as on the phones.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/SectionFlow.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Ease.h"

namespace {

template <int N>
class Sliding : public Section {
  protected:
    void onTransitionIn() override { slideIn(); }
    void onTransitionOut() override { slideOut(); }
};

struct Size {
    int width, height;
};

class WholePixelSlideTest : public FrameworkTest, public testing::WithParamInterface<Size> {
  protected:
    void SetUp() override {
        startHost(GetParam().width, GetParam().height);
        CORE::declareSection<Sliding<0>>(CORE::LEVEL_2, "home");
        CORE::declareSection<Sliding<1>>(CORE::LEVEL_2, "profile");
        SectionManager::setFlow(SectionFlow::SWIPE);
        CORE::gotoSection("home", SectionDirection::NORMAL);
        host().step(600);
    }

    struct Slide {
        const Section* section;
        double from, to;
    };

    /// Runs the slides started just now frame by frame, checking each screen at each frame.
    void expectWholeEasedSteps(const std::vector<Slide>& slides) {
        const rt::Millis start = rt::Clock::main().now();
        std::vector<double> last;
        for (const Slide& slide : slides) {
            last.push_back(slide.from);
        }
        for (int frame = 1; rt::Clock::main().now() - start < 600; ++frame) {
            host().step(17);
            const double t = std::min(1.0, double(rt::Clock::main().now() - start) / 500);
            for (std::size_t i = 0; i < slides.size(); ++i) {
                const Slide& s = slides[i];
                const double eased =
                    s.from + (s.to - s.from) * rt::applyEase(rt::Ease::CubicOut, t);
                const double x = s.section->localToGlobal({0, 0}).x;
                EXPECT_EQ(x, std::round(x)) << "frame " << frame << " screen " << i;
                EXPECT_LE(std::abs(x - eased), 0.5) << "frame " << frame << " screen " << i;
                EXPECT_GE((x - last[i]) * (s.to - s.from), 0)
                    << "frame " << frame << " screen " << i;
                last[i] = x;
            }
        }
        for (const Slide& s : slides) {
            EXPECT_EQ(s.section->x(), s.to);
        }
    }
};

TEST_P(WholePixelSlideTest, BothScreensMoveOnWholePixels) {
    const double width = stage().stageWidth();
    ASSERT_NE(Device::ratio, 1);
    Section* home = CORE::getSection("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    Section* profile = CORE::getSection("profile");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(profile, nullptr);
    expectWholeEasedSteps({{profile, width, 0}, {home, 0, -width}});
    CORE::gotoSection("home", SectionDirection::RIGHT);
    expectWholeEasedSteps({{home, -width, 0}, {profile, 0, width}});
}

INSTANTIATE_TEST_SUITE_P(Screens, WholePixelSlideTest,
                         testing::Values(Size{720, 1280}, Size{1080, 1920}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
