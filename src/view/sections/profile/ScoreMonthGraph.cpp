/*
 * Plots a player's monthly scores as a line with dots, scaled so that the best month reaches the
 * top of the curve's band. The constructor sets up the parts that stay: the month strip goes
 * straight on the canvas, while the year goes into content_, the container under the mask.
 * updateHistory() then fills content_ with a curve or a message and starts the reveal. Geometry is
 * kept in design units and multiplied by Device::f at the point of drawing.
 */
#include "view/sections/profile/ScoreMonthGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "model/Utils.h"
#include "view/components/Motion.h"

namespace {

// Design units from the origin row.
constexpr int BASE_LINE = 80;
constexpr int CURVE_HEIGHT = 60;
constexpr int YEAR_Y = 84;
constexpr int YEAR_WIDTH = 295;
constexpr int YEAR_HEIGHT = 42;
constexpr int STRIP_Y = 100;
constexpr int MASK_Y = -40;
constexpr int MASK_HEIGHT = 160;
// The first month's centre from the strip's edge, and the step between months.
constexpr int FIRST_MONTH = 5;
// The twelfth month's centre lands at 5 + 25 * 11 = 280 from the strip's edge.
constexpr int MONTH_STEP = 25;
constexpr double LINE_WIDTH = 2;
constexpr double DOT_RADIUS = 4;
constexpr double LAST_DOT_RADIUS = 6;
// The message stands in the middle of the curve's band.
constexpr int NO_DATA_Y = 40;
constexpr int NO_DATA_HEIGHT = 20;

// Entries that are not numbers count as no points.
double entryAt(const nlohmann::json& history, std::size_t i) {
    const nlohmann::json& entry = history[i];
    return entry.is_number() ? entry.get<double>() : 0;
}

}  // namespace

// `p.y` is divided by the device scale here, so y3_ can be added to the design-unit constants
// above.
ScoreMonthGraph::ScoreMonthGraph(CanvasControl& canvas, const PointM& p)
    : xm_((CORE::stageWidthDef() - R::meses.width) / 2),
      y3_(p.y / Device::f),
      content_(rt::make<rt::Sprite>()),
      mask_(rt::make<Box>(1, MASK_HEIGHT * Device::f, Colors::white)) {
    addChild(content_);
    const int year = DeviceClock::year(Utils::TIME());
    year_ =
        TextFieldMobile::setTextRect(content_.get(), "scoreMonthGraphYear", std::to_string(year),
                                     PointM(xm_, y3_ + YEAR_Y).setR(YEAR_WIDTH, YEAR_HEIGHT));
    canvas.drawSheetP(PointM(xm_, y3_ + STRIP_Y), R::meses);
    mask_->setY((y3_ + MASK_Y) * Device::f);
    // The mask is a child of this sprite, as content_ is, so both share one coordinate space.
    addChild(mask_);
    content_->setMask(mask_);
}

// With 50, 0, 200, 0 the scale m is 200 and drawn is 3: the dots stand at xm + 5, 30 and 55 and at
// y3 + 65, 80 and 20. The trailing zero gets no dot, but the zero between two scoring months does.
std::vector<ScoreMonthGraph::Dot> ScoreMonthGraph::plot(const nlohmann::json& history, double xm,
                                                        double y3) {
    if (!history.is_array() || history.size() > MONTHS) {
        return {};
    }
    double largest = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const double entry = entryAt(history, i);
        largest = std::max(largest, entry);
        if (entry != 0) {
            drawn = i + 1;
        }
    }
    const double m = std::trunc(largest);
    std::vector<Dot> dots;
    for (std::size_t i = 0; i < drawn; ++i) {
        // A history of fractions below one point has no scale: it lies on the base line.
        const double share = m > 0 ? entryAt(history, i) / m : 0;
        dots.push_back({xm + FIRST_MONTH + MONTH_STEP * static_cast<double>(i),
                        y3 + BASE_LINE - CURVE_HEIGHT * share, DOT_RADIUS});
    }
    if (dots.size() >= 2) {
        dots.back().radius = LAST_DOT_RADIUS;
    }
    return dots;
}

void ScoreMonthGraph::updateHistory() {
    // The mask narrows before the old curve goes, so the rebuild happens out of sight.
    hideGraph();
    clearGraph();
    built_ = true;
    const nlohmann::json& history = MainModel::instance().userModel->scoreHistory;
    // An empty or non-array history takes the other branch: plot() gives no dots and an empty
    // shape is added, without a message.
    if (history.is_array() && history.size() > MONTHS) {
        noData_ = TextFieldMobile::setTextRect(
            content_.get(), "scoreMonthGraphNoData", NO_DATA,
            PointM(xm_, y3_ + NO_DATA_Y).setR(R::meses.width, NO_DATA_HEIGHT));
    } else {
        dots_ = plot(history, xm_, y3_);
        drawCurve();
    }
    animateGraph();
}

void ScoreMonthGraph::drawCurve() {
    const double f = Device::f;
    curve_ = rt::make<rt::Shape>();
    rt::Graphics& g = curve_->graphics();
    if (dots_.size() >= 2) {
        g.lineStyle(LINE_WIDTH * f, LINE_COLOR);
        g.moveTo(dots_.front().x * f, dots_.front().y * f);
        for (const Dot& dot : dots_) {
            g.lineTo(dot.x * f, dot.y * f);
        }
        // Clearing the line style keeps the stroke off the circles filled next.
        g.lineStyle();
    }
    for (const Dot& dot : dots_) {
        g.beginFill(LINE_COLOR);
        g.drawCircle(dot.x * f, dot.y * f, dot.radius * f);
        g.endFill();
    }
    content_->addChild(curve_);
}

void ScoreMonthGraph::clearGraph() {
    if (curve_) {
        content_->removeChild(curve_.get());
        curve_ = nullptr;
    }
    if (noData_) {
        content_->removeChild(noData_.get());
        noData_ = nullptr;
    }
    dots_.clear();
}

void ScoreMonthGraph::animateGraph() {
    Motion::kill(*mask_);
    mask_->setWidth(1);
    // Before the first updateHistory() there is nothing to reveal, so the mask stays narrow.
    if (built_) {
        Motion::reveal(*mask_, CORE::stageWidthDevice(), REVEAL_SECONDS, {.delay = REVEAL_DELAY});
    }
}

void ScoreMonthGraph::hideGraph() {
    Motion::kill(*mask_);
    mask_->setWidth(1);
}
