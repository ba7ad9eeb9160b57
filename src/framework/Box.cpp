/*
 * Keeps the look of a rectangle as plain values and draws it afresh into the sprite's graphics
 * whenever one of them is changed. redraw picks the gradient or the plain path; both clear the old
 * drawing and begin a fill, then drawShape adds the outline and ends that fill.
 */
#include "framework/Box.h"

#include <numbers>

Box::Box(double width, double height, std::uint32_t backgroundColor, double alpha, double radius,
         rt::Ref<rt::BitmapData> bitmapFill)
    : width_(width),
      height_(height),
      backgroundColor_(backgroundColor),
      alpha_(alpha),
      radius_(radius),
      bitmapFill_(std::move(bitmapFill)) {
    redraw();
}

void Box::setWidth(double w) {
    width_ = w;
    redraw();
}

void Box::setHeight(double h) {
    height_ = h;
    redraw();
}

void Box::setBackgroundColor(std::uint32_t color) {
    backgroundColor_ = color;
    redraw();
}

void Box::gradientFill(std::uint32_t colorFrom, std::uint32_t colorTo, std::vector<double> alphas,
                       double rotation, std::vector<double> ratios) {
    gradient_ = true;
    colorFrom_ = colorFrom;
    colorTo_ = colorTo;
    alphas_ = std::move(alphas);
    rotation_ = rotation;
    ratios_ = std::move(ratios);
    redraw();
}

void Box::redraw() {
    // Nothing here turns the flag off again, so after gradientFill a new background colour is
    // stored but not drawn.
    if (gradient_) {
        drawGradient();
    } else {
        drawPlain();
    }
}

void Box::drawPlain() {
    auto& g = graphics();
    g.clear();
    // A bitmap wins over the colour, and alpha_ then plays no part.
    if (bitmapFill_) {
        g.beginBitmapFill(bitmapFill_, {}, true);
    } else {
        g.beginFill(backgroundColor_, alpha_);
    }
    drawShape();
}

void Box::drawGradient() {
    auto& g = graphics();
    g.clear();
    // The box is rebuilt from the current size, so the gradient follows a resize; 90 degrees
    // becomes about 1.571 radians.
    rt::Matrix box = rt::createGradientBox(width_, height_, rotation_ * std::numbers::pi / 180);
    g.beginGradientFill(rt::GradientType::LINEAR, {colorFrom_, colorTo_}, alphas_, ratios_, box,
                        rt::SpreadMethod::PAD);
    drawShape();
}

void Box::drawShape() {
    auto& g = graphics();
    if (radius_ != 0) {
        g.drawRoundRect(0, 0, width_, height_, radius_, radius_);
    } else {
        g.drawRect(0, 0, width_, height_);
    }
    g.endFill();
}
