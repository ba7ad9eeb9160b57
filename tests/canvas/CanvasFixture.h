#pragma once
// A canvas on a stage at a chosen factor, with pressing helpers, solid test images and a log of
// the handlers that ran.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CanvasControl.h"
#include "framework/Device.h"
#include "init/resources/R.h"
#include "runtime/core/Package.h"
#include "runtime/display/Stage.h"
#include "support/ProcessReset.h"

class CanvasFixture : public ::testing::Test {
  public:
    static constexpr std::uint32_t RED = 0xFFFF0000;
    static constexpr std::uint32_t GREEN = 0xFF00FF00;
    static constexpr std::uint32_t BLUE = 0xFF0000FF;
    static constexpr std::uint32_t GREY = 0xFF808080;
    static constexpr std::uint32_t CLEAR = 0x00000000;

    void SetUp() override { useFactor(1); }
    void TearDown() override { test_support::resetProcessState(); }

    /// A stage `stageWidth` by `stageHeight` holding a new canvas `width` by `height` at (0, 0).
    void useFactor(int f, int width = 60, int height = 60, int stageWidth = 100,
                   int stageHeight = 100) {
        test_support::resetProcessState();
        Device::f = f;
        stage = rt::make<rt::Stage>(stageWidth, stageHeight);
        canvas = rt::make<CanvasControl>(width, height);
        stage->addChild(canvas);
    }

    static rt::Ref<rt::BitmapData> solid(int w, int h, std::uint32_t argb) {
        return rt::make<rt::BitmapData>(w, h, true, argb);
    }
    /// `argb` with a transparent right half.
    static rt::Ref<rt::BitmapData> halfSolid(int w, int h, std::uint32_t argb) {
        auto image = solid(w, h, argb);
        image->fillRect({w / 2.0, 0, w / 2.0, double(h)}, 0);
        return image;
    }

    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    std::uint32_t pixel(int x, int y, int layer = 0) {
        return canvas->layer(layer).pixels().getPixel32(x, y);
    }

    /// A handler that logs its name and what it was given.
    CanvasHandler logs(const std::string& name) {
        return [this, name](const EventData& data) { log.push_back(name + describe(data)); };
    }
    static std::string describe(const EventData& data) {
        if (std::holds_alternative<std::monostate>(data)) {
            return "()";
        }
        if (const int* i = std::get_if<int>(&data)) {
            return "(" + std::to_string(*i) + ")";
        }
        if (const std::string* s = std::get_if<std::string>(&data)) {
            return "('" + *s + "')";
        }
        if (const nlohmann::json* j = std::get_if<nlohmann::json>(&data)) {
            return "(" + j->dump() + ")";
        }
        if (const double* d = std::get_if<double>(&data)) {
            return "(" + std::to_string(*d) + ")";
        }
        return "(other)";
    }

    rt::Ref<rt::Stage> stage;
    rt::Ref<CanvasControl> canvas;
    std::vector<std::string> log;
};
