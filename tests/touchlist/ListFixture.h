#pragma once
// A list on a stage driven by hand: the main clock advanced one 20 ms tick at a time and the
// pointer scripted through the stage.

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/display/Stage.h"
#include "touchlist/TouchList.h"
#include "touchlist/TouchListItemRenderer.h"

/// A row that is pressable over its whole area and counts what the list asks of it.
class CountingRow : public TouchListItemRenderer {
  public:
    static inline int draws = 0;
    int selects = 0;
    int unselects = 0;

    void selectItem() override {
        ++selects;
        TouchListItemRenderer::selectItem();
        fillColor(0x00FF00, 0.2);  // a highlight that keeps the row pressable
    }
    void unselectItem() override {
        ++unselects;
        TouchListItemRenderer::unselectItem();
    }

  protected:
    void draw() override {
        TouchListItemRenderer::draw();
        ++draws;
        fillColor(0x000000, 0);
    }
};

class ListFixture : public testing::Test {
  protected:
    static constexpr double ROW = 36;
    static constexpr double VIEW = 310;

    void SetUp() override {
        rt::Clock::main().reset();
        CountingRow::draws = 0;
    }
    void TearDown() override {
        stage->removeChildren();
        rt::Clock::main().reset();
    }

    static std::vector<EventData> records(int count) {
        std::vector<EventData> data;
        for (int i = 0; i < count; ++i) {
            data.emplace_back(i);
        }
        return data;
    }

    /// A list of `count` records, a view 100 × `VIEW` at the stage's origin, rows `ROW` high.
    rt::Ref<TouchList> show(int count, double rowHeight = ROW, double viewHeight = VIEW) {
        list = rt::make<TouchList>();
        list->setRowHeight(rowHeight);
        list->setItemRenderer(ItemRendererClass::of<CountingRow>());
        list->setDataProvider(records(count));
        list->setSize(100, viewHeight);
        stage->addChild(list);
        return list;
    }

    void tick(int count = 1) { rt::Clock::main().advanceBy(TouchList::TICK_MS * count); }
    double offset() const { return list->list()->y(); }

    /// Offsets after each of `count` ticks.
    std::vector<double> offsets(int count) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) {
            tick();
            out.push_back(offset());
        }
        return out;
    }

    /// Press at `y`, one move to each of `moves`, release at the last.
    void drag(double y, const std::vector<double>& moves) {
        stage->pointerDown(50, y);
        for (double m : moves) {
            stage->pointerMove(50, m);
        }
        stage->pointerUp(50, moves.empty() ? y : moves.back());
    }

    std::vector<int> rowIndices() const {
        std::vector<int> out;
        for (const auto& row : list->visualListItems()) {
            out.push_back(row->index());
        }
        return out;
    }

    CountingRow* rowAt(int index) const {
        for (const auto& row : list->visualListItems()) {
            if (row->index() == index) {
                return static_cast<CountingRow*>(row.get());
            }
        }
        return nullptr;
    }

    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(320, 480);
    rt::Ref<TouchList> list;
};
