#pragma once
// Draws one sheet region's art from its description, in design units, at any scale: the
// caller's context is the region's own surface with the scale applied.

#include <cairo.h>

#include <string>

#include "Palette.h"
#include "Pen.h"
#include "Typesetter.h"
#include "init/resources/RegionTable.h"

class SheetPainter {
  public:
    explicit SheetPainter(const Typesetter& type) : type_(type) {}

    void paint(cairo_t* cr, const sheet::RegionRow& row, double scale);

  private:
    struct Region {
        Pen& pen;
        const sheet::RegionRow& row;
        double w, h, scale;
        // What lies behind the words being drawn.
        std::uint32_t ground = palette::white;
    };

    /// Words sized to `box` (at most `maxSize`, their capitals at most `capShare` of its
    /// height) and centred in it, checked against the smallest size and the region's edges.
    void words(Region& r, const std::string& text, Face face, const Box& box, HAlign align,
               std::uint32_t rgb, double maxSize, double capShare = 1);
    double fitChecked(Region& r, const std::string& text, Face face, double width, double height,
                      double maxSize, double tracking = 0);
    void checkInside(Region& r, const Box& ink, const std::string& text);
    void checkReads(Region& r, const std::string& text, std::uint32_t rgb, std::uint32_t ground);

    void bar(Region& r);
    void line(Region& r);
    void panel(Region& r);
    void stepBackground(Region& r);
    void countPanel(Region& r);
    void playersPanel(Region& r);
    void questionPanel(Region& r);
    void button(Region& r, bool white);
    void stepper(Region& r);
    void levelButton(Region& r);
    void answerButton(Region& r);
    void tab(Region& r);
    void textControl(Region& r);
    void label(Region& r);
    void title(Region& r);
    void logo(Region& r);
    void smallLogo(Region& r);
    void closeButton(Region& r);
    void cupBanner(Region& r);
    void trophies(Region& r);
    void trophiesControl(Region& r);
    void ringCircle(Region& r);
    void track(Region& r);
    void listRow(Region& r);
    void months(Region& r);
    void joker(Region& r);
    void namesTitle(Region& r);
    void usernameTitle(Region& r);
    /// An icon followed by words, centred as one group in `box`.
    void iconAndWords(Region& r, sheet::Icon icon, const std::string& text, const Box& box,
                      std::uint32_t rgb, double maxSize, double iconSize);

    const Typesetter& type_;
};
