#pragma once
// A filled rectangle (plain colour, tiled bitmap or linear gradient, optionally rounded) whose
// size and colour setters redraw it; width() and height() are the sizes set, not the bounds.

#include <cstdint>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"

class Box : public rt::Sprite {
  public:
    Box(double width, double height, std::uint32_t backgroundColor, double alpha = 1,
        double radius = 0, rt::Ref<rt::BitmapData> bitmapFill = nullptr);

    double width() const { return width_; }
    double height() const { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t color);

    double radius() const { return radius_; }

    /// Switches to a two-colour linear gradient; rotation in degrees, ratios from 0 to 255.
    void gradientFill(std::uint32_t colorFrom, std::uint32_t colorTo,
                      std::vector<double> alphas = {1, 1}, double rotation = 0,
                      std::vector<double> ratios = {0, 255});

  private:
    void redraw();
    void drawPlain();
    void drawGradient();
    void drawShape();

    double width_;
    double height_;
    std::uint32_t backgroundColor_;
    double alpha_;
    double radius_;
    rt::Ref<rt::BitmapData> bitmapFill_;
    bool gradient_ = false;
    std::uint32_t colorFrom_ = 0;
    std::uint32_t colorTo_ = 0;
    std::vector<double> alphas_;
    double rotation_ = 0;
    std::vector<double> ratios_;
};
