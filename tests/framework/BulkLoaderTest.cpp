/*
 * Checks group loading of package files against a clock the test moves by hand, so nothing arrives
 * until advanceBy runs. The fixture points the package root at the test package; each loading test
 * then queues files, registers listeners, starts the group and advances the clock, in that order.
 * The last two tests also read through Package directly, to pin down which paths and sizes it
 * accepts.
 */
#include <gtest/gtest.h>

#include "runtime/core/BulkLoader.h"
#include "runtime/core/Package.h"

namespace {

class BulkLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::Package::setRoot(ZQ_PACKAGE_DIR); }
    rt::Clock clock;
};

TEST_F(BulkLoaderTest, FilesArriveOnALaterTickWithOneCompletion) {
    auto group = rt::make<rt::BulkLoader>("group", clock);
    group->add("storage/xml/texts.xml", "texts");
    group->add("config/settings.xml", "settings");
    int completes = 0;
    group->addListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    group->start();
    // A second start must not load again: the count below stays at one completion for two files
    // and two starts.
    group->start();
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(group->getText("texts"));
    // Even a step of 0 ms counts as a tick and delivers the files.
    clock.advanceBy(0);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(group->isFinished());
    EXPECT_NE(group->getText("texts")->find("<data>"), std::string::npos);
    EXPECT_TRUE(group->remove("texts"));
    // A removed key is gone, so removing it again answers false, while the other file stays
    // readable.
    EXPECT_FALSE(group->remove("texts"));
    EXPECT_FALSE(group->getText("texts"));
    EXPECT_TRUE(group->getText("settings"));
}

TEST_F(BulkLoaderTest, AMissingFileGivesOneErrorAndNoCompletion) {
    auto group = rt::make<rt::BulkLoader>("group", clock);
    group->add("storage/xml/none.xml", "none");
    int completes = 0, errors = 0;
    group->addListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    group->addListener(rt::BulkLoader::ERROR, [&](rt::Event&) { ++errors; });
    group->start();
    clock.advanceBy(1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(group->errorPath(), "storage/xml/none.xml");
}

TEST_F(BulkLoaderTest, GroupsAreFoundByNameWhileTheyLive) {
    {
        auto group = rt::make<rt::BulkLoader>("named", clock);
        EXPECT_EQ(rt::BulkLoader::getLoader("named"), group.get());
        // Names are unique among living loaders. The inner scope then drops the last reference,
        // and the null lookup shows that the name registry does not keep a loader alive.
        EXPECT_THROW(rt::make<rt::BulkLoader>("named", clock), std::logic_error);
    }
    EXPECT_EQ(rt::BulkLoader::getLoader("named"), nullptr);
}

TEST_F(BulkLoaderTest, PackagePathsStayInsideThePackage) {
    EXPECT_EQ(rt::Package::path("config/settings.xml"),
              std::string(ZQ_PACKAGE_DIR) + "/config/settings.xml");
    // A refused path becomes an empty string rather than an exception: parent steps, absolute
    // paths, a climb hidden in the middle and the empty path.
    for (const char* outside : {"../secret", "/etc/passwd", "config/../../x", ""}) {
        EXPECT_EQ(rt::Package::path(outside), "") << outside;
        EXPECT_FALSE(rt::Package::readText(outside)) << outside;
    }
    EXPECT_FALSE(rt::Package::readText("config"));  // a folder is not a file
}

TEST_F(BulkLoaderTest, AFileOverItsLimitIsAnErrorWithAConsoleLine) {
    const std::size_t size = rt::Package::readText("config/settings.xml")->size();
    // The limit is inclusive: a file of exactly size bytes is read, while size - 1 below refuses
    // it.
    EXPECT_TRUE(rt::Package::readText("config/settings.xml", size));
    auto group = rt::make<rt::BulkLoader>("group", clock);
    group->add("config/settings.xml", "settings", size - 1);
    int errors = 0;
    group->addListener(rt::BulkLoader::ERROR, [&](rt::Event&) { ++errors; });
    group->start();
    ::testing::internal::CaptureStderr();
    // Capturing began after start(), so the expected line must be written during this tick.
    clock.advanceBy(0);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(console, "Package: config/settings.xml is larger than " + std::to_string(size - 1) +
                           " bytes; not read\n");
}

}  // namespace
