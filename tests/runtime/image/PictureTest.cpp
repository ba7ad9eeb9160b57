#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Clock.h"
#include "runtime/image/Picture.h"
#include "runtime/image/PictureView.h"

using namespace rt;

namespace {

std::string tempPath(const std::string& name) {
    auto dir = std::filesystem::path(ZQ_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Left half red, right half blue.
Ref<BitmapData> halves(int w, int h) {
    auto image = make<BitmapData>(w, h, true, 0xFFFF0000);
    image->fillRect({w / 2.0, 0, w / 2.0, double(h)}, 0xFF0000FF);
    return image;
}

class PictureViewTest : public testing::Test {
  protected:
    void SetUp() override {
        Clock::main().reset();
        path = tempPath("view.png");
        ASSERT_TRUE(Picture::savePng(*halves(100, 50), path));
    }
    void TearDown() override {
        PictureView::setLoader({});
        Clock::main().reset();
    }
    std::string path;
};

}  // namespace

TEST(Picture, PngRoundTripsExactly) {
    auto image = make<BitmapData>(3, 2, true, 0);
    image->setPixel32(0, 0, 0xFF102030);
    image->setPixel32(1, 0, 0x80FF0000);
    image->setPixel32(2, 1, 0xFFFFFFFF);
    std::string path = tempPath("roundtrip.png");
    ASSERT_TRUE(Picture::savePng(*image, path));
    auto bytes = readFile(path);
    for (const auto& loaded : {Picture::load(path), Picture::decode(bytes)}) {
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->width(), 3);
        ASSERT_EQ(loaded->height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(loaded->getPixel32(x, y), image->getPixel32(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(Picture, DecodesJpeg) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFF20A040);
    std::string path = tempPath("picture.jpg");
    ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 95), 0);
    SDL_FreeSurface(surface);
    auto image = Picture::decode(readFile(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 16);
    std::uint32_t p = image->getPixel32(8, 4);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 0xA0, 6);
}

TEST(Picture, BadInputGivesNothing) {
    std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(Picture::decode(junk));
    EXPECT_FALSE(Picture::decode({}));
    EXPECT_FALSE(Picture::load(tempPath("missing.png")));
    EXPECT_FALSE(Picture::savePng(*halves(2, 2), "/no/such/folder/x.png"));
    // A PNG cut short: a whole header, then the pixels end.
    std::string whole = tempPath("whole.png"), cut = tempPath("cut.png");
    ASSERT_TRUE(Picture::savePng(*halves(64, 64), whole));
    auto bytes = readFile(whole);
    bytes.resize(bytes.size() / 2);
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_FALSE(Picture::decode(bytes));
    EXPECT_FALSE(Picture::load(cut));
}

TEST(Picture, FitKeepsTheAspectInsideTheBox) {
    struct Case {
        int sw, sh, bw, bh, w, h;
    };
    for (const Case& c : {Case{100, 50, 40, 40, 40, 20}, Case{50, 100, 40, 40, 20, 40},
                          Case{10, 10, 37, 37, 37, 37}, Case{300, 100, 60, 60, 60, 20}}) {
        auto fitted = Picture::fit(*halves(c.sw, c.sh), c.bw, c.bh);
        EXPECT_EQ(fitted->width(), c.w);
        EXPECT_EQ(fitted->height(), c.h);
    }
    auto fitted = Picture::fit(*halves(100, 50), 40, 40);
    EXPECT_EQ(fitted->getPixel32(2, 10), 0xFFFF0000u);
    EXPECT_EQ(fitted->getPixel32(37, 10), 0xFF0000FFu);
}

TEST(Picture, CoverFillsTheBoxCentredAndCutsTheOverflow) {
    // 100 by 50 scaled by 0.8 to 80 by 40; 20 columns cut on each side.
    auto source = halves(100, 50);
    source->fillRect({0, 0, 20, 50}, 0xFF00FF00);  // lies wholly in the cut part
    auto covered = Picture::cover(*source, 40, 40);
    ASSERT_EQ(covered->width(), 40);
    ASSERT_EQ(covered->height(), 40);
    EXPECT_EQ(covered->getPixel32(0, 20), 0xFFFF0000u);
    EXPECT_EQ(covered->getPixel32(39, 20), 0xFF0000FFu);
    EXPECT_EQ(covered->getPixel32(0, 0) >> 24, 0xFFu);
    EXPECT_EQ(covered->getPixel32(39, 39) >> 24, 0xFFu);
}

TEST_F(PictureViewTest, LoadsLaterAndAnnouncesCompletion) {
    auto view = make<PictureView>();
    int complete = 0;
    view->addListener(Event::COMPLETE, [&](Event&) { ++complete; });
    view->load(path, PictureScale::FIT, 40, 40);
    EXPECT_TRUE(view->loading());
    EXPECT_FALSE(view->loaded());
    EXPECT_EQ(complete, 0) << "never inside load()";
    Clock::main().advanceBy(1);
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(view->loaded());
    EXPECT_FALSE(view->loading());
    EXPECT_EQ(view->bitmapData()->width(), 40);
    EXPECT_EQ(view->bitmapData()->height(), 20);
    EXPECT_DOUBLE_EQ(view->width(), 40);
}

TEST_F(PictureViewTest, FailuresAnnounceAnError) {
    for (const std::string& source :
         {tempPath("missing.png"), std::string("https://example.org/a.png"),
          tempPath("../test-pictures")}) {
        auto view = make<PictureView>();
        int errors = 0, complete = 0;
        view->addListener(PictureView::IO_ERROR, [&](Event&) { ++errors; });
        view->addListener(Event::COMPLETE, [&](Event&) { ++complete; });
        view->load(source);
        Clock::main().advanceBy(1);
        EXPECT_EQ(errors, 1) << source;
        EXPECT_EQ(complete, 0);
        EXPECT_TRUE(view->failed());
        EXPECT_FALSE(view->loaded());
    }
}

TEST_F(PictureViewTest, TheLoaderIsReplaceableAndLoadsCanBeDropped) {
    std::vector<std::string> asked;
    std::function<void(PictureView::Bytes)> pending;
    int cancelled = 0;
    PictureView::setLoader(
        [&](const std::string& source, std::function<void(PictureView::Bytes)> done) {
            asked.push_back(source);
            pending = std::move(done);
            return std::function<void()>([&] { ++cancelled; });
        });
    auto view = make<PictureView>();
    view->load("https://example.org/avatar.png", PictureScale::COVER, 10, 10);
    view->load("https://example.org/other.png", PictureScale::COVER, 10, 10);
    EXPECT_EQ(cancelled, 1) << "a new load drops the running one";
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "https://example.org/other.png");
    int complete = 0;
    view->addListener(Event::COMPLETE, [&](Event&) { ++complete; });
    pending(readFile(path));
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(view->bitmapData()->width(), 10);

    // A view destroyed before its picture arrives is never called.
    auto gone = make<PictureView>();
    gone->load("https://example.org/late.png");
    auto late = pending;
    gone = nullptr;
    EXPECT_EQ(cancelled, 2);
    late(readFile(path));
}

TEST_F(PictureViewTest, ShowsAnImageInMemoryAtOnce) {
    auto view = make<PictureView>();
    view->show(halves(20, 10), PictureScale::FIT, 10, 10);
    EXPECT_TRUE(view->loaded());
    EXPECT_EQ(view->bitmapData()->height(), 5);
}
