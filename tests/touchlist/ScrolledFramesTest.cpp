// A scrolled ranking list is drawn from what changed since the last frame: every frame must
// still be exactly what drawing the whole stage gives.

#include <functional>
#include <string>
#include <vector>

#include "RowFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Compositor.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"

namespace {

struct Backdrop {
    const char* name;
    /// Puts what lies under the list on the stage.
    std::function<void(rt::Stage&)> add;
};

class ScrolledFrames : public RowFixture {
  protected:
    void TearDown() override {
        if (stage) {
            stage->removeChildren();
        }
        RowFixture::TearDown();
    }

    void show(int f, const Backdrop& backdrop) {
        useScale(f);
        rt::Clock::main().reset();
        stage = rt::make<rt::Stage>(320 * f, 480 * f);
        backdrop.add(*stage);
        // Names whose glyphs touch and overlap (kerned pairs, ligatures) as well as plain ones.
        const char* names[] = {"Player", "AVA Tjörn", "Wyffi Lôu", "Tárrago",
                               "VAWY",   "Åsa Øy",    "fjord ffl", "LT.YT"};
        std::vector<EventData> data;
        for (int i = 0; i < 40; ++i) {
            std::string name = names[i % 8] + (" " + std::to_string(i));
            auto record = i % 3 == 0 ? roundRecord(300 + i, i + 1, name, 400 - i * 7, i % 5, 5)
                                     : tableRecord(100 + i, i + 1, 40 - i, name, 250000 - i * 1735);
            if (i == 7) {
                own(record);
            }
            data.emplace_back(record);
        }
        list = rt::make<ZulmoList>(std::move(data), ItemRendererClass::of<RankListItemRender>(),
                                   PointM(10, 20, 300, 440));
        stage->addChild(list);
    }

    /// One frame with the content at `y` (design units), checked against a full drawing.
    void frameAt(double y, const std::string& what) {
        list->list()->setY(y * Device::f);
        rt::Clock::main().advanceBy(TouchList::TICK_MS);
        stage->runFrameEvents();
        compositor.render(*stage);
        ASSERT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << what;
    }

    rt::Ref<rt::Stage> stage;
    rt::Ref<ZulmoList> list;
    rt::Compositor compositor;
};

rt::Ref<rt::Shape> panel(double x, double y, double w, double h, std::uint32_t color,
                         double alpha) {
    auto shape = rt::make<rt::Shape>();
    shape->setPosition(x, y);
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    return shape;
}

const Backdrop BACKDROPS[] = {
    {"the stage's background", [](rt::Stage&) {}},
    {"a panel ending inside the view",
     [](rt::Stage& stage) {
         double f = Device::f;
         stage.addChild(panel(0, 0, 320 * f, 300 * f, 0x204060, 1));
         stage.addChild(panel(30 * f, 120 * f, 200 * f, 61.5 * f, 0xFFCC00, 0.5));
     }},
    {"a picture",
     [](rt::Stage& stage) {
         double f = Device::f;
         auto image = rt::make<rt::BitmapData>(int(320 * f), int(480 * f), false, 0xFF102030);
         for (int band = 0; band < 24; ++band) {
             image->fillRect({0, band * 20 * f, 320 * f, 10 * f}, 0xFF000000u | (band * 0x0A0B0C));
         }
         stage.addChild(rt::make<rt::Bitmap>(image));
     }},
};

}  // namespace

TEST_F(ScrolledFrames, EveryScrolledFrameIsTheFullDrawing) {
    // Whole steps, fractional offsets, steps of whole units between fractional offsets, a
    // jump of more than the view, and the way back past rows that were recycled.
    const double offsets[] = {-18,  -36,  -54,  -55.5, -73.5, -91.5, -92, -110,
                              -400, -418, -417, -399,  -363,  -345,  -9,  0};
    for (int f : {1, 2}) {
        for (const Backdrop& backdrop : BACKDROPS) {
            show(f, backdrop);
            compositor.invalidate();
            compositor.render(*stage);
            for (double y : offsets) {
                std::string what = std::string(backdrop.name) + " at f " + std::to_string(f) +
                                   ", y " + std::to_string(y);
                frameAt(y, what);
                if (HasFatalFailure()) {
                    return;
                }
            }
            stage->removeChildren();
        }
    }
}
