#include "framework/StagePixels.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"

namespace {

constexpr int NUDGES = 4;

/// Whether `object` has a parent that neither turns nor flattens it, and that parent's
/// transform to the stage.
bool plainParent(const rt::DisplayObject& object, rt::Matrix& toStage) {
    const rt::DisplayObject* parent = object.parent();
    if (!parent) {
        return false;
    }
    toStage = StagePixels::toStage(*parent);
    return toStage.b == 0 && toStage.c == 0 && toStage.a != 0 && toStage.d != 0;
}

}  // namespace

rt::Matrix StagePixels::toStage(const rt::DisplayObject& object) {
    std::vector<const rt::DisplayObject*> chain;
    for (const rt::DisplayObject* at = &object; at; at = at->parent()) {
        chain.push_back(at);
    }
    rt::Matrix m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        m = m.after((*it)->matrix());
    }
    return m;
}

std::optional<double> StagePixels::exact(double scale, double offset, double target) {
    const double quotient = (target - offset) / scale;
    // A product that is the difference itself stays whole when the ancestors move by whole
    // pixels; one whose sum only rounds to it does not.
    const double difference = target - offset;
    for (bool exactProduct : {true, false}) {
        double up = quotient, down = quotient;
        for (int i = 0; i <= NUDGES; ++i) {
            for (double v : {up, down}) {
                if (exactProduct ? scale * v == difference : scale * v + offset == target) {
                    return v;
                }
            }
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        }
    }
    return std::nullopt;
}

double StagePixels::solve(double scale, double offset, double target) {
    return exact(scale, offset, target).value_or((target - offset) / scale);
}

double StagePixels::nearestWhole(double scale, double offset, double v) {
    // Under a scale whose products skip some whole pixels, the nearest pixel it reaches: the
    // nearest of a fixed set, so a rising v still never goes back.
    const double at = scale * v + offset;
    const double below = std::floor(at), above = below + 1;
    const bool belowFirst = at - below <= above - at;
    const double near = belowFirst ? below : above, far = belowFirst ? above : below;
    const double step = belowFirst ? -1 : 1;
    for (double target : {near, far, near + step, far - step}) {
        if (auto local = exact(scale, offset, target)) {
            return *local;
        }
    }
    return solve(scale, offset, near);
}

double StagePixels::wholeX(const rt::DisplayObject& object, double x) {
    rt::Matrix parent;
    if (!plainParent(object, parent)) {
        return x;
    }
    return nearestWhole(parent.a, parent.tx, x);
}

double StagePixels::wholeY(const rt::DisplayObject& object, double y) {
    rt::Matrix parent;
    if (!plainParent(object, parent)) {
        return y;
    }
    return nearestWhole(parent.d, parent.ty, y);
}

double StagePixels::wholeWidth(const rt::DisplayObject& object, double width) {
    const rt::Matrix own = toStage(object);
    if (own.b != 0 || own.c != 0 || own.a == 0) {
        return width;
    }
    return nearestWhole(own.a, own.tx, width);
}

rt::TweenProperty StagePixels::x(rt::DisplayObject& object, double to) {
    return {[&object] { return object.x(); },
            [&object, to](double v) { object.setX(v == to ? to : wholeX(object, v)); }, to};
}

rt::TweenProperty StagePixels::y(rt::DisplayObject& object, double to) {
    return {[&object] { return object.y(); },
            [&object, to](double v) { object.setY(v == to ? to : wholeY(object, v)); }, to};
}
