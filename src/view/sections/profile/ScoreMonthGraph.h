#pragma once
// The profile's twelve-month score graph: the year and the month initials under a green curve
// of the player's monthly points. The curve sits in a container clipped by a mask that starts
// one device unit wide and widens across the screen to reveal it from left to right.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/Box.h"
#include "framework/PointM.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class CanvasControl;

class ScoreMonthGraph : public rt::Sprite {
  public:
    static constexpr int _height = 110;
    static constexpr int MONTHS = 12;
    static constexpr std::uint32_t LINE_COLOR = 0x55D364;
    static constexpr double REVEAL_DELAY = 0.5;
    static constexpr double REVEAL_SECONDS = 1;
    static inline const std::string NO_DATA = "NO DATA TO SHOW";

    /// One month's dot, in design units.
    struct Dot {
        double x;
        double y;
        double radius;
    };

    /// Draws the month strip on `canvas`; `p.y` is the graph's origin row.
    ScoreMonthGraph(CanvasControl& canvas, const PointM& p);

    /// The dots of `history` (January first) for a graph at origin row `y3` whose month strip
    /// starts at `xm`: the months up to the last non-zero one, the last dot larger when there
    /// are two or more. Empty for more than twelve entries.
    static std::vector<Dot> plot(const nlohmann::json& history, double xm, double y3);

    /// Hides the graph and rebuilds it from the player's record, then starts the reveal.
    void updateHistory();
    /// Widens the mask after a pause; a new reveal replaces a running one.
    void animateGraph();
    /// Narrows the mask at once.
    void hideGraph();
    /// Removes the curve or the message of the last rebuild.
    void clearGraph();

    const Box& graphMask() const { return *mask_; }
    const rt::TextField& yearField() const { return *year_; }
    /// The message's field while it is shown, else null.
    const rt::TextField* noDataField() const { return noData_.get(); }
    const std::vector<Dot>& dots() const { return dots_; }

  private:
    void drawCurve();

    double xm_;
    double y3_;
    bool built_ = false;
    rt::Ref<rt::Sprite> content_;
    rt::Ref<Box> mask_;
    rt::Ref<rt::TextField> year_;
    rt::Ref<rt::Shape> curve_;
    rt::Ref<rt::TextField> noData_;
    std::vector<Dot> dots_;
};
