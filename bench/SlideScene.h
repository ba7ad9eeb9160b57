/*
 * Builds one display tree and composites it a single time, so that a caller holding a Slide starts
 * from a scene that is already drawn. The constructor loads the fonts, adds three bitmaps from
 * back to front with the text above them, puts the sprite on the stage and renders. Moving that
 * one sprite shifts all four layers together.
 */
#pragma once
// The full-stage slide scene the render benchmarks share: at 720 by 1280, three full-screen
// bitmap layers (an opaque background, transparent art in bands) and 48 text fields on one
// sprite that moves.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/raster/Fonts.h"
#include "runtime/render/Compositor.h"

namespace slide {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr double STEP = 4;  // pixels per frame
// The cast comes first so that the whole product is computed as size_t: 720 * 1280 * 4 = 3,686,400
// bytes.
constexpr std::size_t FRAME_BYTES = std::size_t(WIDTH) * HEIGHT * 4;

inline std::filesystem::path packageDir() {
    // The variable wins when set. Otherwise the path follows from the executable's own place, two
    // levels up: x/bench/run gives x/package. This relies on Linux's /proc, and canonical throws
    // if the link cannot be resolved.
    if (const char* dir = std::getenv("ZQ_PACKAGE_DIR")) {
        return dir;
    }
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
}

/// A full-screen layer: an opaque background, or transparent art in bands.
inline rt::Ref<rt::BitmapData> layer(int index) {
    auto image = rt::make<rt::BitmapData>(WIDTH, HEIGHT, true, index == 0 ? 0xFF323A45 : 0);
    for (int band = 0; band < 16; ++band) {
        // The sum stays within 24 bits, so it never carries into the alpha byte: the largest,
        // index 2 and band 15, is 0xABE798.
        std::uint32_t color = 0xC0000000u | std::uint32_t(0x14B9D6 + band * 0x050A0F * index);
        image->fillRect({40.0 * index, 80.0 * band + 10 * index, WIDTH - 80.0 * index, 50},
                        index == 0 ? 0xFF556375 : color);
    }
    return image;
}

inline rt::Ref<rt::Sprite> textLayer() {
    auto texts = rt::make<rt::Sprite>();
    rt::TextFormat format;
    format.size = 28;
    format.color = 0xFFFFFF;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto field = rt::make<rt::TextField>();
            rt::TextFormat f = format;
            f.bold = column == 1;
            field->setDefaultTextFormat(f);
            field->setAutoSize(rt::TextFieldAutoSize::LEFT);
            field->setText(column == 0 ? "Player " + std::to_string(row + 1) : "12,345 pts");
            field->setPosition(40 + column * 440, 20 + row * 52);
            texts->addChild(field);
        }
    }
    return texts;
}

struct Slide {
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(WIDTH, HEIGHT);
    rt::Ref<rt::Sprite> screen = rt::make<rt::Sprite>();
    rt::Compositor compositor;

    Slide() {
        // Being static, the load happens once per process, however many slides are made, and
        // before the first text layer is built.
        static bool fonts = rt::Fonts::load((packageDir() / "fonts").string()) > 0;
        (void)fonts;
        for (int i = 0; i < 3; ++i) {
            screen->addChild(rt::make<rt::Bitmap>(layer(i)));
        }
        screen->addChild(textLayer());
        stage->addChild(screen);
        compositor.render(*stage);
    }
};

}  // namespace slide
