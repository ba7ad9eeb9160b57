/*
 * Checks how the framework measures a screen and tells device kinds apart from the host's OS
 * string and pixel size. The table-driven test starts a host for each row and compares the scale
 * factors and design sizes with worked values. The other test fills in the host info itself and
 * runs the detection directly. The detected values are shared by the whole process, so that test
 * resets them before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "runtime/host/HostInfo.h"
#include "support/ProcessReset.h"

namespace {

// In each row fratio is f times ratio, the design size is the pixel size divided by fratio, and
// ratioPercent is height / width / 1.5, which is 1 for a 2:3 screen. For 720x1280, f 2 and ratio
// 1.125 give fratio 2.25 and a design size of 320 by about 568.9.
struct Screen {
    const char* os;
    int width;
    int height;
    int f;
    double ratio;
    double fratio;
    double ratioPercent;
    double designWidth;
    double designHeight;
    std::vector<std::pair<int, int>> extras;  // parts, expected extra(parts)
};

void PrintTo(const Screen& c, std::ostream* out) {
    *out << c.os << "_" << c.width << "x" << c.height;
}

// The fixture already brings the test base class, so the parameter comes through the interface
// alone; TestWithParam would add a second base.
class DeviceTest : public FrameworkTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(DeviceTest, MeasuresTheScreen) {
    const Screen& s = GetParam();
    startHost(s.width, s.height, s.os);
    EXPECT_EQ(Device::f, s.f);
    EXPECT_NEAR(Device::ratio, s.ratio, 1e-9);
    EXPECT_NEAR(Device::fratio, s.fratio, 1e-9);
    EXPECT_NEAR(Device::ratioPercent, s.ratioPercent, 1e-9);
    EXPECT_NEAR(CORE::stageWidthDef(), s.designWidth, 1e-6);
    EXPECT_NEAR(CORE::stageHeightDef(), s.designHeight, 1e-6);
    // This width is divided by ratio without f, so it is f times the design width: 1536 / (2048 /
    // 960) is 720, against 360.
    EXPECT_NEAR(CORE::stageWidthDevice(), s.width / s.ratio, 1e-6);
    // Larger part counts expect the one-part value divided and rounded down, as 11 gives 5, 3, 2
    // and 1 for 2, 3, 4 and 9 parts. A row with no extras checks nothing here.
    for (const auto& [parts, expected] : s.extras) {
        EXPECT_EQ(Device::extra(parts), expected) << "parts " << parts;
    }
}

// With f 2, ratio is the smaller of width / 640 and height / 960: 750x1334 is limited by its
// width, 800x1100 by its height. The 321-pixel row sits just past the step from f 1 to f 2. Design
// heights near 569 expect extras of 11, 0 or 88, so height alone does not settle them.
INSTANTIATE_TEST_SUITE_P(
    Screens, DeviceTest,
    ::testing::Values(Screen{"Linux", 320, 480, 1, 1, 1, 1, 320, 480, {{1, 0}}},
                      Screen{"Linux", 321, 480, 2, 0.5, 1, 480.0 / 321 / 1.5, 321, 480, {}},
                      Screen{"iPhone5,2",
                             640,
                             1136,
                             2,
                             1,
                             2,
                             1136.0 / 640 / 1.5,
                             320,
                             568,
                             {{1, 11}, {2, 5}, {3, 3}, {4, 2}, {9, 1}}},
                      Screen{"iPad3,4",
                             1536,
                             2048,
                             2,
                             2048.0 / 960,
                             2 * 2048.0 / 960,
                             2048.0 / 1536 / 1.5,
                             360,
                             480,
                             {{1, 1}, {2, 0}}},
                      Screen{"iPhone OS 9",
                             750,
                             1334,
                             2,
                             750.0 / 640,
                             2 * 750.0 / 640,
                             1334.0 / 750 / 1.5,
                             320,
                             1334 / (2 * 750.0 / 640),
                             {{1, 0}, {2, 0}, {9, 0}}},
                      Screen{"Linux 3.4",
                             720,
                             1280,
                             2,
                             1.125,
                             2.25,
                             1280.0 / 720 / 1.5,
                             320,
                             1280 / 2.25,
                             {{1, 88}, {2, 44}, {9, 9}}},
                      Screen{"Linux",
                             800,
                             1100,
                             2,
                             1100.0 / 960,
                             2 * 1100.0 / 960,
                             1100.0 / 800 / 1.5,
                             800 / (2 * 1100.0 / 960),
                             480,
                             {{1, 0}, {2, 0}, {9, 0}}},
                      Screen{
                          "Linux", 480, 800, 2, 0.75, 1.5, 800.0 / 480 / 1.5, 320, 800 / 1.5, {}}));

TEST(DeviceKind, LinuxMeansAndroidAndEverythingElseIos) {
    test_support::resetProcessState();
    EXPECT_FALSE(Device::android());
    EXPECT_EQ(Device::f, 0);
    struct Case {
        const char* os;
        bool android;
        bool ipad;
        bool iphonePlus;
    };
    for (const Case& c :
         {Case{"Linux 3.4.0", true, false, false}, Case{"iPhone OS 8 iPad4,1", false, true, false},
          Case{"iPhone5,1", false, false, true}, Case{"Windows 10", false, false, false}}) {
        // The checks below read what detectDevice derives from this entry, so it must be set
        // first.
        rt::HostInfo::current() = {c.os, 640, 960};
        Device::detectDevice();
        EXPECT_EQ(Device::android(), c.android) << c.os;
        EXPECT_EQ(Device::ios(), !c.android) << c.os;
        EXPECT_EQ(Device::IPAD(), c.ipad) << c.os;
        EXPECT_EQ(Device::IPHONE_PLUS(), c.iphonePlus) << c.os;
    }
    test_support::resetProcessState();
}

}  // namespace
