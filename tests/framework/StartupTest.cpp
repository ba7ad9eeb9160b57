/*
 * Runs start-up from launch to the login screen on a headless host and checks what it leaves
 * behind, then repeats it with damaged package files, a removed root and replaced settings.
 * Loading is spread over frames, so a test launches, pumps frames through runUntil until a
 * condition or a time limit, and then looks at the shared singletons. Output capture and the trace
 * switch are process-wide, so they are put back before an assert that could end the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/DisplayManager.h"
#include "framework/SectionFlow.h"
#include "framework/StartupFailure.h"
#include "framework/StyleManager.h"
#include "framework/TivelCore.h"
#include "framework/Trace.h"
#include "init/Launcher.h"
#include "model/MainModel.h"
#include "runtime/core/BulkLoader.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/core/Package.h"
#include "runtime/image/PictureView.h"
#include "support/TempDir.h"

namespace {

class StartupTest : public FrameworkTest {
  protected:
    void SetUp() override { startHost(360, 640); }

    /// Runs frames (uncaught errors dropped) until `done` or `limitMs` of clock time.
    bool runUntil(const std::function<bool()>& done, rt::Millis limitMs = 5000) {
        // Time advances in 16 ms frames, so the default limit allows 313 of them (run = 0, 16, ...
        // 4992). The condition is tested before a frame, which means one that already holds runs
        // none.
        for (rt::Millis run = 0; run < limitMs && !done(); run += 16) {
            Launcher::frame(host().loop(), host().loop().clock().now() + 16);
        }
        // Asked again because the loop may have ended on the limit in the very frame that made it
        // true.
        return done();
    }
    void launch() { index = Launcher::launch(stage(), {{"LAUNCHED", "yes"}}); }

    rt::Ref<Index> index;
};

TEST_F(StartupTest, TheChainReachesTheSignInScreen) {
    setTraceEnabled(true);
    testing::internal::CaptureStdout();
    launch();
    const bool reached = runUntil([] { return CORE::getCurrentSectionPath() == "login"; });
    std::string console = testing::internal::GetCapturedStdout();
    setTraceEnabled(false);
    ASSERT_TRUE(reached);
    EXPECT_NE(console.find("[ Version ] 1.0.1"), std::string::npos) << console;

    EXPECT_EQ(CORE::getSection("login")->x(), 0);  // shown in place
    EXPECT_EQ(SectionManager::flow(), SectionFlow::SWIPE);
    EXPECT_EQ(CORE::settings().getString("API_URL"), "http://127.0.0.1:8080/api");
    EXPECT_EQ(CORE::settings().getString("LAUNCHED"), "yes");
    EXPECT_TRUE(rt::NativeApplication::instance().keepAwake());
    EXPECT_TRUE(rt::NativeApplication::instance().fullScreen());
    EXPECT_FALSE(StyleManager::getFormat("loading-info").size == std::nullopt);

    MainModel& model = MainModel::instance();
    ASSERT_EQ(model.texts.size(), 40u);
    EXPECT_EQ(model.getText(34), "We couldn't process you request, please try again...");
    EXPECT_EQ(model.achivments.size(), 19u);
    rt::BulkLoader& group = CORE::globalLoader();
    EXPECT_TRUE(group.getText("toque"));
    // Both lists are in the model by now and their items are gone from the shared loader, while
    // the sound stays there.
    EXPECT_FALSE(group.hasItem("texts"));
    EXPECT_FALSE(group.hasItem("achievments"));

    auto& manager = DisplayManager::instance();
    EXPECT_EQ(CORE::getObject("back")->parent(), &manager.level(CORE::LEVEL_1));
    rt::Sprite& top = manager.level(CORE::LEVEL_4);
    ASSERT_NE(CORE::getObject("loading"), nullptr);
    // A higher child index is drawn later, so notices appear over the loading overlay.
    EXPECT_GT(top.getChildIndex(CORE::getObject("notification")),
              top.getChildIndex(CORE::getObject("loading")));
    auto* back = dynamic_cast<rt::PictureView*>(CORE::getObject("back"));
    ASSERT_NE(back, nullptr);
    // Either outcome ends the wait, so the next assert tells a failed picture from a slow one.
    ASSERT_TRUE(runUntil([&] { return back->loaded() || back->failed(); }));
    ASSERT_TRUE(back->loaded());
    EXPECT_EQ(back->bitmapData()->width(), 360);
    EXPECT_EQ(back->bitmapData()->height(), 640);
    EXPECT_FALSE(StartupFailure::stopped());
}

// A copy of the package in `dir` with one file broken or missing.
std::filesystem::path brokenPackage(const std::filesystem::path& dir, const std::string& file,
                                    const char* contents) {
    std::filesystem::copy(ZQ_PACKAGE_DIR, dir, std::filesystem::copy_options::recursive);
    // Null contents mean a missing file. Other contents replace the file whole, and the temporary
    // stream closes, and so writes out, at the end of its statement.
    if (contents) {
        std::ofstream(dir / file) << contents;
    } else {
        std::filesystem::remove(dir / file);
    }
    return dir;
}

class BrokenStartupTest
    : public StartupTest,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
  protected:
    // A member, so the copied package outlives the test body and the reset in TearDown.
    test_support::TempDir folder{"zq-broken-package"};
};

TEST_P(BrokenStartupTest, AFileThatCannotBeReadOrParsedStopsStartUp) {
    const auto& [file, contents] = GetParam();
    rt::Package::setRoot(brokenPackage(folder.path(), file, contents));
    testing::internal::CaptureStderr();
    launch();
    runUntil([] { return rt::NativeApplication::instance().exitRequested(); }, 2000);
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(StartupFailure::stopped());
    EXPECT_NE(console.find(std::string("Start-up stopped: ") + file), std::string::npos) << console;
    EXPECT_TRUE(rt::NativeApplication::instance().exitRequested());
    EXPECT_NE(rt::NativeApplication::instance().exitStatus(), 0);
    // A condition that never holds runs the full second, giving a step still waiting the chance to
    // show itself.
    runUntil([] { return false; }, 1000);
    EXPECT_FALSE(DisplayManager::exists());  // the view step never ran
    EXPECT_EQ(CORE::getCurrentSectionPath(), "");
}

// The sheet is the 2x one at the fixture's 360 by 640.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStartupTest,
    ::testing::Values(std::pair<const char*, const char*>{"config/settings.xml", "<settings><"},
                      std::pair<const char*, const char*>{"config/settings.xml", nullptr},
                      std::pair<const char*, const char*>{"assets/StyleSheet.css", nullptr},
                      std::pair<const char*, const char*>{"storage/xml/texts.xml", "<data>"},
                      std::pair<const char*, const char*>{
                          "storage/xml/texts.xml", "<data><text><value>a</value></text></data>"},
                      std::pair<const char*, const char*>{"assets/assetsHD.png", nullptr},
                      std::pair<const char*, const char*>{"assets/assetsHD.png", "not a picture"},
                      std::pair<const char*, const char*>{"storage/xml/achievments.xml", nullptr},
                      std::pair<const char*, const char*>{"storage/mp3/toque.mp3", nullptr}));

TEST_F(StartupTest, ARootGoneBeforeTheStyleSheetIsInStartsNothing) {
    launch();
    rt::WeakRef<Index> gone(index);
    stage().removeChild(index.get());
    // Stage and fixture were both holding the root; the expired weak reference proves that the
    // pending loads do not keep it alive.
    index = nullptr;
    ASSERT_TRUE(gone.expired());
    ASSERT_TRUE(runUntil([] { return StyleManager::getFormat("loading-info").size.has_value(); }));
    EXPECT_FALSE(rt::NativeApplication::instance().fullScreen());
    EXPECT_EQ(CORE::getCurrentSectionPath(), "");
}

TEST_F(StartupTest, SettingsReplacedBeforeTheirFileIsInAreLeftAlone) {
    launch();
    // The reset comes while the settings file is still being read. That read must not fill the new
    // properties, so here the wait is expected to run out.
    TivelCore::resetForTests();
    EXPECT_FALSE(runUntil([] { return TivelCore::properties().loaded(); }, 500));
}

TEST_F(StartupTest, AnErrorEscapingAHandlerIsDroppedAndTheRunGoesOn) {
    int sameFrame = 0;
    int later = 0;
    // Frame times are absolute: the frame at 16 runs the timers due at 5 and 10, and the one due
    // at 40 waits for the frame at 48. The throw at 5 must not cost the timer at 10 its turn.
    rt::Clock::main().callLater(5, [] { throw std::runtime_error("handler failed"); });
    rt::Clock::main().callLater(10, [&] { ++sameFrame; });
    rt::Clock::main().callLater(40, [&] { ++later; });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Launcher::frame(host().loop(), 16)) << "the error stays inside its own handler";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(sameFrame, 1);
    EXPECT_TRUE(Launcher::frame(host().loop(), 32));
    EXPECT_TRUE(Launcher::frame(host().loop(), 48));
    EXPECT_EQ(later, 1);
}

}  // namespace
