#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "runtime/core/Clock.h"
#include "runtime/image/Picture.h"
#include "runtime/image/PictureView.h"
#include "support/TempDir.h"

using namespace rt;

namespace {

using test_support::TempDir;

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A JPEG of `w` by `h` pixels of one colour.
std::vector<std::uint8_t> jpegOf(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be set before the compressor is created, because creation already
    // reports its errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and grows it as
    // needed. It stays the caller's to free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality comes
    // after, since this call would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row is enough, as the picture has a single colour and the same row can be written for
    // each scanline.
    std::vector<std::uint8_t> line;
    for (int x = 0; x < w; ++x) {
        line.insert(line.end(), {r, g, b});
    }
    // The library advances next_scanline as rows are written, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after the compression is finished. The bytes are copied
    // out before the buffer is freed, as destroying the compressor does not free it.
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

/// Pixels of every colour and alpha, so any difference in scaling shows.
Ref<BitmapData> noise(int w, int h) {
    // A fixed seed gives the same pixels on each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    auto image = make<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = random();
            // About one pixel in five keeps its random alpha and the rest are made opaque. In row
            // 0 these are columns 0, 5, 10 and so on; in row 1 they shift to 3, 8, 13.
            image->setPixel32(x, y, (y * 7 + x) % 5 == 0 ? p : p | 0xFF000000u);
        }
    }
    return image;
}

/// Left half red, right half blue.
Ref<BitmapData> halves(int w, int h) {
    auto image = make<BitmapData>(w, h, true, 0xFFFF0000);
    image->fillRect({w / 2.0, 0, w / 2.0, double(h)}, 0xFF0000FF);
    return image;
}

// Gives each view test a 100 by 50 picture on disk and a main clock that starts afresh, so no
// timer from an earlier test fires in this one.
class PictureViewTest : public testing::Test {
  protected:
    void SetUp() override {
        Clock::main().reset();
        path = (dir / "view.png").string();
        ASSERT_TRUE(Picture::savePng(*halves(100, 50), path));
    }
    void TearDown() override {
        // The loader is shared by all views, and a test's loader captures that test's locals by
        // reference, so it must not outlive the test.
        PictureView::setLoader({});
        Clock::main().reset();
    }
    TempDir dir{"zq-pictures"};
    std::string path;
};

}  // namespace

TEST(Picture, PngRoundTripsExactly) {
    auto image = make<BitmapData>(3, 2, true, 0);
    image->setPixel32(0, 0, 0xFF102030);
    // A half-transparent pixel shows that colour and alpha both survive unchanged. The pixels left
    // unset are compared too and must stay fully transparent.
    image->setPixel32(1, 0, 0x80FF0000);
    image->setPixel32(2, 1, 0xFFFFFFFF);
    TempDir dir("zq-pictures");
    std::string path = (dir / "roundtrip.png").string();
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
    auto bytes = jpegOf(16, 8, 0x20, 0xA0, 0x40);
    TempDir dir("zq-pictures");
    std::string path = (dir / "picture.jpg").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const auto& image : {Picture::decode(bytes), Picture::load(path)}) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 16);
        EXPECT_EQ(image->height(), 8);
        std::uint32_t p = image->getPixel32(8, 4);
        EXPECT_EQ(p >> 24, 0xFFu);
        // JPEG is lossy, so each colour channel may be off by up to 6, while alpha must be exactly
        // opaque.
        EXPECT_NEAR(int(p >> 16 & 0xFF), 0x20, 6);
        EXPECT_NEAR(int(p >> 8 & 0xFF), 0xA0, 6);
        EXPECT_NEAR(int(p & 0xFF), 0x40, 6);
    }
    // The smaller of 8/16 and 8/8 is the scale, 0.5, so the result is 8 by 4 and not the full box.
    auto fitted = Picture::decode(bytes, {PictureScale::FIT, 8, 8});
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->width(), 8);
    EXPECT_EQ(fitted->height(), 4);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(Picture::decode(bytes)) << "a JPEG cut short";
}

TEST(Picture, AScaledDecodingGivesThePixelsOfScalingTheWholePicture) {
    // Rows are drawn in bands as they arrive where the scale lies on the drawing's fixed-point
    // grid (the first three: the game's background at 720 by 1280, 320 by 480 and a cut
    // upscale), else the picture is drawn whole; every box must match one drawing of the whole
    // picture, down and up, cut and fitted, with fractional edges.
    struct Case {
        // The source is w by h and the box it must go into is bw by bh.
        PictureScale scale;
        int w, h, bw, bh;
    };
    TempDir dir("zq-pictures");
    // Covering takes the larger ratio. In the second case 80/270 (0.296) beats 120/480 (0.25), so
    // the 480 rows become about 142 and the overflow above 120 is cut.
    for (const Case& c :
         {Case{PictureScale::COVER, 270, 480, 180, 320},
          Case{PictureScale::COVER, 270, 480, 80, 120},
          Case{PictureScale::COVER, 270, 480, 320, 480},
          Case{PictureScale::COVER, 270, 480, 300, 300},
          Case{PictureScale::COVER, 90, 700, 41, 333},
          Case{PictureScale::COVER, 120, 200, 250, 410},
          Case{PictureScale::FIT, 270, 480, 100, 100}, Case{PictureScale::FIT, 300, 611, 37, 91},
          Case{PictureScale::FIT, 64, 129, 200, 300}}) {
        auto source = noise(c.w, c.h);
        std::string path = (dir / "noise.png").string();
        ASSERT_TRUE(Picture::savePng(*source, path));
        auto bytes = readFile(path);
        auto whole = Picture::decode(bytes);
        ASSERT_TRUE(whole);
        // The reference is built in two steps, decoding at full size and then scaling, and the
        // decoder's one-step result is compared with it.
        auto expected = c.scale == PictureScale::FIT ? Picture::fit(*whole, c.bw, c.bh)
                                                     : Picture::cover(*whole, c.bw, c.bh);
        auto banded = Picture::decode(bytes, {c.scale, c.bw, c.bh});
        ASSERT_TRUE(banded);
        ASSERT_EQ(banded->width(), expected->width());
        ASSERT_EQ(banded->height(), expected->height());
        // Differences are counted and checked once, so a bad case gives one message with its sizes
        // instead of thousands.
        int differing = 0;
        for (int y = 0; y < expected->height(); ++y) {
            for (int x = 0; x < expected->width(); ++x) {
                differing += banded->getPixel32(x, y) != expected->getPixel32(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " into " << c.bw << "x" << c.bh;
    }
}

TEST(Picture, ReleasedRowsReadAsTransparentAndTheOthersStay) {
    auto image = make<BitmapData>(1000, 40, true, 0xFF336699);
    // The range includes its start and excludes its end: rows 3 to 36 are released, and row 37
    // keeps its colour. The rows checked below sit on both sides of each edge.
    image->beginSurfaceChange().releaseRows(3, 37);
    image->endSurfaceChange();
    for (int y : {0, 2, 37, 39}) {
        EXPECT_EQ(image->getPixel32(999, y), 0xFF336699u) << y;
    }
    for (int y : {3, 4, 20, 36}) {
        EXPECT_EQ(image->getPixel32(0, y), 0u) << y;
        EXPECT_EQ(image->getPixel32(999, y), 0u) << y;
    }
}

TEST(Picture, APictureTooLargeToHoldIsRefused) {
    // Whole pictures of 20,000 pixels a side, or 25 million in all, and a JPEG whose header
    // claims 20,000 rows: refused before any pixel is made.
    TempDir dir("zq-pictures");
    // Each size breaks one limit alone: 20,000 by 1 has few pixels but a long side, and 5,000 by
    // 5,000 has modest sides but 25 million pixels.
    for (auto [w, h] : {std::pair{20000u, 1u}, std::pair{5000u, 5000u}}) {
        std::string path = (dir / "huge.png").string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // At 8 bits of grey a pixel is one byte, so a row takes w bytes. The same row is written h
        // times, which keeps memory small and still makes a complete file, so the refusal cannot
        // come from missing data.
        std::vector<png_byte> row(w, 0x80);
        for (png_uint_32 y = 0; y < h; ++y) {
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Closing flushes the buffered output; the reads below need the whole file on disk.
        std::fclose(file);
        EXPECT_FALSE(Picture::load(path)) << w << "x" << h;
        EXPECT_FALSE(Picture::decode(readFile(path))) << w << "x" << h;
    }
    auto jpeg = jpegOf(8, 8, 0, 0, 0);
    // The frame header's height and width follow its marker, length and precision.
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    // Counting from the marker, bytes 0 and 1 are the marker, 2 and 3 the length, 4 the precision,
    // and 5 and 6 the height with its high byte first. Only the height is changed, so the width
    // stays 8.
    auto frame =
        std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
    ASSERT_NE(frame, jpeg.end());
    frame[5] = 0x4E;  // height 0x4E20 = 20,000
    frame[6] = 0x20;
    EXPECT_FALSE(Picture::decode(jpeg));
}

TEST(Picture, BadInputGivesNothing) {
    TempDir dir("zq-pictures");
    std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(Picture::decode(junk));
    EXPECT_FALSE(Picture::decode({}));
    EXPECT_FALSE(Picture::load((dir / "missing.png").string()));
    // Saving into a folder that does not exist reports false; the folder is not created.
    EXPECT_FALSE(Picture::savePng(*halves(2, 2), "/no/such/folder/x.png"));
    // A PNG cut short: a whole header, then the pixels end.
    std::string whole = (dir / "whole.png").string(), cut = (dir / "cut.png").string();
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
        // Source size, box size, then the expected result size.
        int sw, sh, bw, bh, w, h;
    };
    // The smaller ratio wins: 100 by 50 into 40 by 40 scales by 0.4 to 40 by 20. The third case
    // shows that a small picture is also enlarged, from 10 to 37.
    for (const Case& c : {Case{100, 50, 40, 40, 40, 20}, Case{50, 100, 40, 40, 20, 40},
                          Case{10, 10, 37, 37, 37, 37}, Case{300, 100, 60, 60, 60, 20}}) {
        auto fitted = Picture::fit(*halves(c.sw, c.sh), c.bw, c.bh);
        EXPECT_EQ(fitted->width(), c.w);
        EXPECT_EQ(fitted->height(), c.h);
    }
    auto fitted = Picture::fit(*halves(100, 50), 40, 40);
    // The samples lie near the outer edges, well away from column 20, where red and blue meet and
    // may blend.
    EXPECT_EQ(fitted->getPixel32(2, 10), 0xFFFF0000u);
    EXPECT_EQ(fitted->getPixel32(37, 10), 0xFF0000FFu);
}

TEST(Picture, CoverFillsTheBoxCentredAndCutsTheOverflow) {
    // 100 by 50 scaled by 0.8 to 80 by 40; 20 columns cut on each side.
    auto source = halves(100, 50);
    // Scaled by 0.8, these 20 columns become the first 16 of 80, inside the 20 that are cut. Any
    // green at the left edge would mean the picture was not centred.
    source->fillRect({0, 0, 20, 50}, 0xFF00FF00);  // lies wholly in the cut part
    auto covered = Picture::cover(*source, 40, 40);
    ASSERT_EQ(covered->width(), 40);
    ASSERT_EQ(covered->height(), 40);
    EXPECT_EQ(covered->getPixel32(0, 20), 0xFFFF0000u);
    EXPECT_EQ(covered->getPixel32(39, 20), 0xFF0000FFu);
    // Opaque corners show that the picture reaches the edges of the box without a transparent
    // border.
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
    // The load finishes on a clock step, so a listener added after load() but before this step
    // would still hear the result.
    Clock::main().advanceBy(1);
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(view->loading());
    ASSERT_TRUE(view->loaded());
    EXPECT_EQ(view->bitmapData()->width(), 40);
    EXPECT_EQ(view->bitmapData()->height(), 20);
    EXPECT_DOUBLE_EQ(view->width(), 40);
}

TEST_F(PictureViewTest, FailuresAnnounceAnError) {
    // A file that is not there, a web address with no test loader set, and a folder in place of a
    // file must end alike: one error, no completion.
    for (const std::string& source :
         {(dir / "missing.png").string(), std::string("https://example.org/a.png"),
          dir.path().string()}) {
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
    // A loader receives the source and a callback for the bytes, and returns a function that the
    // view calls to drop the load. Keeping the callback in pending lets the test choose when the
    // bytes arrive; a later load overwrites it.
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
    // The bytes are handled inside this call, so the picture is ready without advancing the clock.
    pending(readFile(path));
    EXPECT_EQ(complete, 1);
    ASSERT_TRUE(view->loaded());
    EXPECT_EQ(view->bitmapData()->width(), 10);

    // A view destroyed before its picture arrives is never called.
    auto gone = make<PictureView>();
    gone->load("https://example.org/late.png");
    auto late = pending;
    gone = nullptr;
    // The count was 1 from the replaced load. The completed load added nothing, and destroying the
    // view with a load still running adds one.
    EXPECT_EQ(cancelled, 2);
    // Calling the callback after its view is gone must be harmless, because a loader may deliver
    // even after it was told to cancel.
    late(readFile(path));
}

TEST_F(PictureViewTest, ShowsAnImageInMemoryAtOnce) {
    auto view = make<PictureView>();
    // No clock step is needed here. The 20 by 10 picture is scaled by 0.5 to 10 by 5.
    view->show(halves(20, 10), PictureScale::FIT, 10, 10);
    ASSERT_TRUE(view->loaded());
    EXPECT_EQ(view->bitmapData()->height(), 5);
}
