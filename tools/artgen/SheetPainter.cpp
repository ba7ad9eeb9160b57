/*
 * Turns one region description into painted art: paint() picks a painter by the row's kind, and
 * the painter lays its shapes through the pen in design units. What a painter needs travels in a
 * Region that lives for one paint() call, and its ground field holds the colour behind the next
 * words. Painters that put words on a coloured fill must set the ground before they call words()
 * or iconAndWords(), because the contrast check reads it there. Text that comes out too small, too
 * faint or cut off is recorded as a fault on the Typesetter while drawing carries on.
 */
#include "SheetPainter.h"

#include <algorithm>
#include <cmath>

#include "Icons.h"
#include "Palette.h"

using sheet::Icon;
using sheet::Kind;
using sheet::Tone;

namespace {

// Words keep at least this far from a button's sides.
constexpr double MARGIN = 3;
constexpr double BUTTON_RADIUS = 6;
constexpr double SMALL_RADIUS = 3;
constexpr double PANEL_RADIUS = 10;
// The tightest tracking, per unit of size, of words in a narrow region.
constexpr double TIGHT = -0.04;
// The bottom band of an up look.
constexpr double BAND = 2;

// Regions under 30 units high get the small radius: 29 gives 3, while 30 already gives 6.
double radiusFor(double h) {
    return h < 30 ? SMALL_RADIUS : BUTTON_RADIUS;
}

}  // namespace

void SheetPainter::paint(cairo_t* cr, const sheet::RegionRow& row, double scale) {
    Pen pen(cr);
    // The region keeps references to the local pen and the caller's row, so no painter may hold on
    // to it. Its ground starts as white for every row.
    Region r{pen, row, double(row.width), double(row.height), scale};
    // There is no default branch: a kind without a case here draws nothing and records no fault.
    switch (row.art.kind) {
        case Kind::bar:
            return bar(r);
        case Kind::line:
            return line(r);
        case Kind::panel:
            return panel(r);
        case Kind::stepBackground:
            return stepBackground(r);
        case Kind::countPanel:
            return countPanel(r);
        case Kind::playersPanel:
            return playersPanel(r);
        case Kind::questionPanel:
            return questionPanel(r);
        case Kind::button:
            return button(r, false);
        case Kind::whiteButton:
            return button(r, true);
        case Kind::stepper:
            return stepper(r);
        case Kind::levelButton:
            return levelButton(r);
        case Kind::answerButton:
            return answerButton(r);
        case Kind::tab:
            return tab(r);
        case Kind::textControl:
            return textControl(r);
        case Kind::label:
            return label(r);
        case Kind::title:
            return title(r);
        case Kind::logo:
            return logo(r);
        case Kind::smallLogo:
            return smallLogo(r);
        case Kind::closeButton:
            return closeButton(r);
        case Kind::cupBanner:
            return cupBanner(r);
        case Kind::cup:
            return drawCup(pen, 0, 0, r.w, r.h, row.art.number, true);
        case Kind::emptyCup:
            return drawCup(pen, 0, 0, r.w, r.h, row.art.number, false);
        case Kind::trophies:
            return trophies(r);
        case Kind::trophiesControl:
            return trophiesControl(r);
        case Kind::ringCircle:
            return ringCircle(r);
        case Kind::track:
            return track(r);
        case Kind::listRow:
            return listRow(r);
        case Kind::months:
            return months(r);
        case Kind::joker:
            return joker(r);
        case Kind::namesTitle:
            return namesTitle(r);
        case Kind::usernameTitle:
            return usernameTitle(r);
    }
}

// Returns the fitted size even when it records a fault, so the caller can still draw and a single
// run can gather several faults.
double SheetPainter::fitChecked(Region& r, const std::string& text, Face face, double width,
                                double height, double maxSize, double tracking) {
    const double size = type_.fit(text, face, width, height, maxSize, tracking);
    const double cap = type_.capHeight(face, size);
    // fit() closes in on its limit from below, so capitals meant to be exactly the smallest height
    // can measure a hair less. The 0.01 absorbs that.
    if (cap < Typesetter::MIN_CAP - 0.01) {
        type_.addFault("region '" + std::string(r.row.name) + "': \"" + text +
                       "\" fits only with capitals " + std::to_string(cap) + " high, below " +
                       std::to_string(int(Typesetter::MIN_CAP)));
    }
    return size;
}

// Compares two flat colours only. The caller has to pass the colour that really lies under the
// words, as the painted surface is not sampled.
void SheetPainter::checkReads(Region& r, const std::string& text, std::uint32_t rgb,
                              std::uint32_t ground) {
    if (contrast::ratio(rgb, ground) < palette::READABLE) {
        type_.addFault("region '" + std::string(r.row.name) + "': \"" + text + "\" stands out " +
                       std::to_string(contrast::ratio(rgb, ground)) + ":1 from its ground");
    }
}

// Takes the ink box that draw() returns, not the layout box. A layout box may therefore reach past
// the region as long as the letters themselves stay inside.
void SheetPainter::checkInside(Region& r, const Box& ink, const std::string& text) {
    constexpr double slack = 0.01;
    if (ink.x < -slack || ink.y < -slack || ink.right() > r.w + slack ||
        ink.bottom() > r.h + slack) {
        type_.addFault("region '" + std::string(r.row.name) + "': \"" + text +
                       "\" is clipped by the region's edge");
    }
}

// Fits, checks and draws in that order. With a box 20 high and a capShare of 0.72 the text gets
// 14.4 units, or the smallest line's height if that is more, but never more than the 20 of the
// box.
void SheetPainter::words(Region& r, const std::string& text, Face face, const Box& box,
                         HAlign align, std::uint32_t rgb, double maxSize, double capShare) {
    // The capitals may take more of the height than asked where the smallest size needs it.
    const double room =
        std::min(box.height, std::max(box.height * capShare, type_.minLineHeight(face)));
    // A narrow region tightens the letters before its words would go below the smallest size.
    double tracking = 0;
    // This is a trial fit without tracking. If even the best size leaves the capitals too low, the
    // second fit below runs with tightened letters and may come out larger.
    if (type_.capHeight(face, type_.fit(text, face, box.width, room, maxSize)) <
        Typesetter::MIN_CAP) {
        tracking = TIGHT;
    }
    const double size = fitChecked(r, text, face, box.width, room, maxSize, tracking);
    checkReads(r, text, rgb, r.ground);
    // The drawing needs the same tracking as the fit, otherwise the line would be wider than the
    // width it was fitted to.
    checkInside(r, type_.draw(r.pen.cr(), text, face, size, box, align, rgb, 1, tracking), text);
}

// Without an icon this is plain centred text. With one, the text gets what the icon and gap leave
// of the width, and half of the box's height.
void SheetPainter::iconAndWords(Region& r, Icon icon, const std::string& text, const Box& box,
                                std::uint32_t rgb, double maxSize, double iconSize) {
    if (icon == Icon::none) {
        words(r, text, Face::bold, box, HAlign::centre, rgb, maxSize);
        return;
    }
    const double gap = iconSize * 0.4;
    const double size =
        fitChecked(r, text, Face::bold, box.width - iconSize - gap, box.height * 0.5, maxSize);
    checkReads(r, text, rgb, r.ground);
    const double textWidth = type_.inkWidth(text, Face::bold, size);
    // Centres icon, gap and ink as one group. In a box at x 6 and 88 wide, an icon of 16, a gap of
    // 6.4 and words 40 wide leave 25.6, so the icon starts at 18.8 and the words at 41.2, with
    // 12.8 free on both sides.
    const double left = box.x + (box.width - iconSize - gap - textWidth) / 2;
    drawIcon(r.pen, icon, left + iconSize / 2, box.y + box.height / 2, iconSize, rgb);
    // The box is exactly as wide as the measured ink, so left alignment puts the words right after
    // the gap.
    const Box textBox{left + iconSize + gap, box.y, textWidth, box.height};
    checkInside(r, type_.draw(r.pen.cr(), text, Face::bold, size, textBox, HAlign::left, rgb),
                text);
}

void SheetPainter::bar(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, 0, palette::navGray);
    r.pen.fillRoundedRect(0, r.h - 1, r.w, 1, 0, palette::strip);
}

void SheetPainter::line(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, 0, palette::strip);
}

void SheetPainter::panel(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, PANEL_RADIUS, palette::white);
    r.pen.borderRoundedRect(0, 0, r.w, r.h, PANEL_RADIUS, 1, palette::strip);
}

void SheetPainter::stepBackground(Region& r) {
    const std::uint32_t tone = palette::fill(r.row.art.tone);
    r.pen.roundedRect(0, 0, r.w, r.h, 0);
    r.pen.verticalGradient(0, r.h, tone, palette::darker(tone, 0.2));
    cairo_fill(r.pen.cr());
    // Faint pitch markings: the halfway line, the centre circle and the two boxes.
    const double cx = r.w / 2, cy = r.h / 2;
    const double a = 0.12;
    r.pen.line({0, cy}, {r.w, cy}, 2, palette::white, a);
    r.pen.circle(cx, cy, 52);
    r.pen.stroke(2, palette::white, a);
    r.pen.circle(cx, cy, 3);
    r.pen.fill(palette::white, a);
    // The two boxes mirror each other. The upper one starts at -2 and the lower one ends at r.h +
    // 2, so their outer edges fall off the surface and only three sides show.
    for (double top : {-2.0, r.h - 62}) {
        r.pen.roundedRect(cx - 80, top, 160, 64, 0);
        r.pen.stroke(2, palette::white, a);
        // The sign of top tells the two boxes apart. The inner box is 24 high, so the lower one
        // needs 40 more to end level with its 64-high outer box: 40 + 24 = 64.
        r.pen.roundedRect(cx - 36, top < 0 ? top : top + 40, 72, 24, 0);
        r.pen.stroke(2, palette::white, a);
    }
}

void SheetPainter::countPanel(Region& r) {
    const std::uint32_t tone = palette::fill(r.row.art.tone);
    r.pen.fillRoundedRect(0, 0, r.w, r.h, PANEL_RADIUS, palette::white);
    // The count shows on the lowest 50 units.
    r.pen.roundedRectSides(0, r.h - 50, r.w, 50, PANEL_RADIUS, false, true);
    r.pen.fill(palette::wordsFill(tone));
    drawIcon(r.pen, Icon::stopwatch, r.w / 2, 22, 26, tone);
}

void SheetPainter::playersPanel(Region& r) {
    const std::uint32_t tone = palette::fill(r.row.art.tone);
    // The lowest 36 units stay open: the minus and plus buttons under the panel show there.
    const double body = r.h - 36;
    r.pen.roundedRectSides(0, 0, r.w, body, PANEL_RADIUS, true, false);
    r.pen.fill(palette::white);
    // The band covers r.h - 62 to r.h - 36. The words below end at y 72 and are checked against
    // the white default, so the region must be at least 134 high to keep them off the band.
    r.pen.fillRoundedRect(0, body - 26, r.w, 26, 0, palette::wordsFill(tone));
    drawIcon(r.pen, Icon::people, r.w / 2, 28, 34, tone);
    words(r, "HOW MANY PLAYERS?", Face::bold, {MARGIN * 3, 50, r.w - 6 * MARGIN, 22},
          HAlign::centre, palette::darkBlue, 16);
}

void SheetPainter::questionPanel(Region& r) {
    const Tone tone = r.row.art.tone;
    // The question's words lie on it in the mode's ink.
    r.pen.fillRoundedRect(0, 0, r.w, r.h, PANEL_RADIUS, palette::wordsFill(palette::fill(tone)));
    r.pen.roundedRectSides(0, 0, r.w, 26, PANEL_RADIUS, true, false);
    r.pen.fill(palette::wordsPressed(palette::fill(tone)));
}

// The shade covers the full height and the face is laid over it, 2 units shorter, which leaves the
// bottom band. A pressed button skips the face, so the shade becomes the ground for its words.
void SheetPainter::button(Region& r, bool white) {
    const sheet::Art& art = r.row.art;
    const double radius = radiusFor(r.h);
    const std::uint32_t tone = palette::fill(art.tone);
    const std::uint32_t face = white ? palette::white : palette::wordsFill(tone);
    // A white button has the same shade up and down; its pressed look comes from the missing face
    // and the shifted content.
    const std::uint32_t shade =
        white ? palette::strip
              : (art.down ? palette::wordsPressed(tone) : palette::darker(face, 0.15));
    const std::uint32_t ink = white ? palette::darkBlue : palette::wordsInk(tone);
    r.pen.fillRoundedRect(0, 0, r.w, r.h, radius, shade);
    r.ground = shade;
    if (!art.down) {
        r.pen.fillRoundedRect(0, 0, r.w, r.h - BAND, radius, face);
        r.ground = face;
    }
    // The content drops by one unit when pressed, so the two looks differ in position as well as
    // in colour.
    const double shift = art.down ? 1 : 0;
    const Box content{MARGIN * 2, shift, r.w - MARGIN * 4, r.h - BAND};
    // The size limit follows the height up to 50 units, where 0.36 of it reaches 18: a button 40
    // high allows 14.4 and gets an icon of 16.
    iconAndWords(r, art.icon, art.text, content, ink, std::min(18.0, r.h * 0.36), r.h * 0.4);
}

void SheetPainter::stepper(Region& r) {
    const sheet::Art& art = r.row.art;
    const std::uint32_t tone = palette::fill(art.tone);
    const std::uint32_t face = palette::wordsFill(tone);
    const std::uint32_t shade =
        art.down ? palette::wordsPressed(tone) : palette::darker(face, 0.15);
    // Square on top, where it meets the panel's band above it.
    r.pen.roundedRectSides(0, 0, r.w, r.h, BUTTON_RADIUS, false, true);
    r.pen.fill(shade);
    if (!art.down) {
        r.pen.roundedRectSides(0, 0, r.w, r.h - BAND, BUTTON_RADIUS, false, true);
        r.pen.fill(face);
    }
    // The sign stands toward the outer side; the count shows between the two buttons.
    const double x = art.icon == Icon::minus ? r.w * 0.3 : r.w * 0.7;
    // Centres the sign on the face without the bottom band. At a height of 36 it stands at 17, or
    // at 18 when pressed.
    const double y = (r.h - BAND) / 2 + (art.down ? 1 : 0);
    drawIcon(r.pen, art.icon, x, y, 26, palette::wordsInk(palette::fill(art.tone)), 3.5);
}

// Positions are fixed from the top. The dots reach down to 74 when pressed (70 + 1 + 3), so the
// region must be at least that high.
void SheetPainter::levelButton(Region& r) {
    const sheet::Art& art = r.row.art;
    std::uint32_t ink = palette::darkBlue;
    if (art.down) {
        // Only the pressed look changes the ground; the other look is filled with white, which the
        // region already has as its default.
        r.ground = palette::wordsFill(palette::fill(art.tone));
        r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, r.ground);
        ink = palette::wordsInk(palette::fill(art.tone));
    } else {
        r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, palette::white);
        r.pen.borderRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, 2, palette::darkBlue);
    }
    const double shift = art.down ? 1 : 0;
    words(r, "LEVEL", Face::bold, {MARGIN, 9 + shift, r.w - 2 * MARGIN, 11}, HAlign::centre, ink,
          12);
    // The limit of 60 is generous, so the box's height of 32 or its width normally decides the
    // digit's size.
    words(r, std::to_string(art.number), Face::bold, {MARGIN, 25 + shift, r.w - 2 * MARGIN, 32},
          HAlign::centre, ink, 60);
    const double spacing = 10;
    // Centres the row of dots, one for each level. For level 3 the first stands 10 left of the
    // middle, giving -10, 0 and +10; for level 1 the offset is zero.
    const double first = r.w / 2 - (art.number - 1) * spacing / 2;
    for (int i = 0; i < art.number; ++i) {
        r.pen.circle(first + i * spacing, 70 + shift, 3);
        r.pen.fill(art.down ? ink : palette::green);
    }
}

void SheetPainter::answerButton(Region& r) {
    const bool down = r.row.art.down;
    r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS,
                          down ? palette::paleGreen : palette::white);
    r.pen.borderRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, 1,
                            down ? palette::green : palette::gray);
}

void SheetPainter::tab(Region& r) {
    const sheet::Art& art = r.row.art;
    // The ink is derived from the ground, so the ground has to be settled first. It also serves as
    // the fill for the pressed tab.
    r.ground = art.down ? palette::wordsFill(palette::green) : palette::navGray;
    const std::uint32_t ink = palette::wordsInk(r.ground);
    if (art.down) {
        r.pen.fillRoundedRect(1, 1, r.w - 2, r.h - 2, SMALL_RADIUS, r.ground);
    } else {
        r.pen.fillRoundedRect(1, 1, r.w - 2, r.h - 2, SMALL_RADIUS, palette::navGray);
        r.pen.borderRoundedRect(1, 1, r.w - 2, r.h - 2, SMALL_RADIUS, 1, palette::strip);
    }
    const double shift = art.down ? 1 : 0;
    // The words' place follows from the icon's size: a tab 40 high has an icon of 16.8, so its
    // words start at 24.8 and their box ends at 34.8, or one lower when pressed.
    const double iconSize = std::min(20.0, r.h * 0.42);
    const double iconTop = 5;
    drawIcon(r.pen, art.icon, r.w / 2, iconTop + iconSize / 2 + shift, iconSize, ink);
    // The text pointer is read without a null test. A tab with only an icon needs an empty string,
    // not a null pointer.
    if (*art.text) {
        const double top = iconTop + iconSize + 3;
        words(r, art.text, Face::bold, {MARGIN + 1, top + shift, r.w - 2 * MARGIN - 2, 10},
              HAlign::centre, ink, 12);
    }
}

// The back icon leads its words; any other icon follows them. The icon is a square as high as the
// region, so a control 80 by 16 leaves 61 units for text, starting at 19 after a back icon and at
// 0 otherwise.
void SheetPainter::textControl(Region& r) {
    const sheet::Art& art = r.row.art;
    const double iconSize = r.h;
    const bool iconFirst = art.icon == Icon::back;
    const double textWidth = r.w - iconSize - 3;
    const Box textBox{iconFirst ? iconSize + 3 : 0, 0, textWidth, r.h};
    words(r, art.text, Face::bold, textBox, iconFirst ? HAlign::left : HAlign::right,
          palette::darkBlue, 14);
    drawIcon(r.pen, art.icon, iconFirst ? iconSize / 2 : r.w - iconSize / 2, r.h / 2, iconSize,
             palette::darkBlue);
}

// Paints no background, so the contrast check takes white as the colour the label will lie on. The
// box is inset by one unit at the sides because draw() sets the ink, not the letter's side
// bearing, against its edge.
void SheetPainter::label(Region& r) {
    const sheet::Art& art = r.row.art;
    // One line keeps a little air above and below its capitals where the region is tall enough;
    // two lines fill the height.
    const double capShare = splitLines(art.text).size() > 1 ? 1 : 0.72;
    words(r, art.text, Face::bold, {1, 0, r.w - 2, r.h},
          art.centred ? HAlign::centre : HAlign::left, palette::darkBlue, 14, capShare);
}

void SheetPainter::title(Region& r) {
    // The underline keeps clear of the region's last units, which a list below may cover.
    words(r, r.row.art.text, Face::bold, {MARGIN, 0, r.w - 2 * MARGIN, r.h - 10}, HAlign::centre,
          palette::darkBlue, 22);
    // The underline takes r.h - 8 to r.h - 5, two units under the words' box, and leaves the last
    // five free.
    r.pen.fillRoundedRect(r.w / 2 - 14, r.h - 8, 28, 3, 1.5, palette::green);
}

// Laid out at fixed heights: the ball from 6 to 122, the first word's box from 132 to 176 and the
// pill from 186 to 226. The region must therefore be at least 226 high.
void SheetPainter::logo(Region& r) {
    drawFootball(r.pen, r.w / 2, 64, 58, palette::darkBlue);
    words(r, "ZULMO", Face::bold, {MARGIN, 132, r.w - 2 * MARGIN, 44}, HAlign::centre,
          palette::darkBlue, 64);
    // This word bypasses words() because the pill's width depends on the fitted size, and the pill
    // must be painted before the letters that lie on it.
    const double size = fitChecked(r, "QUIZ", Face::bold, r.w, 22, 30);
    // The 36 extra units leave 18 on each side of the ink.
    const double pill = type_.inkWidth("QUIZ", Face::bold, size) + 36;
    r.pen.fillRoundedRect((r.w - pill) / 2, 186, pill, 40, 20, palette::green);
    checkInside(r,
                type_.draw(r.pen.cr(), "QUIZ", Face::bold, size, {0, 186, r.w, 40}, HAlign::centre,
                           palette::wordsInk(palette::green)),
                "QUIZ");
}

// Sets two words in different colours on one line. They must share a size, so the size is searched
// here for both together instead of with fit().
void SheetPainter::smallLogo(Region& r) {
    const double ball = r.h / 2;
    drawFootball(r.pen, ball, r.h / 2, ball - 0.5, palette::darkBlue);
    const double left = r.h + 4;
    const double available = r.w - left - 1;
    double size = 16;
    auto width = [&](double s) {
        return type_.inkWidth("ZULMO", Face::bold, s) + s * 0.3 +
               type_.inkWidth("QUIZ", Face::bold, s);
    };
    // Only the width steers this search. If the words still do not fit when the smallest size is
    // reached, or if they are too tall, checkInside() records it.
    while (size > Typesetter::MIN_SIZE && width(size) > available) {
        size -= 0.25;
    }
    const Box box{left, 0, available, r.h};
    const Box first =
        type_.draw(r.pen.cr(), "ZULMO", Face::bold, size, box, HAlign::left, palette::darkBlue);
    // Starts from the ink edge of the first word, so that word has to be drawn first. The box may
    // run past the region, which does no harm because left alignment ignores its width.
    const Box second =
        type_.draw(r.pen.cr(), "QUIZ", Face::bold, size,
                   {first.right() + size * 0.3, 0, available, r.h}, HAlign::left, palette::green);
    checkInside(r, first, "ZULMO");
    checkInside(r, second, "QUIZ");
}

void SheetPainter::closeButton(Region& r) {
    const bool down = r.row.art.down;
    r.pen.circle(r.w / 2, r.h / 2, r.w / 2);
    const std::uint32_t fill = down ? palette::green : palette::darkBlue;
    r.pen.fill(fill);
    // Both coordinates come from the width, so the cross is centred only in a square region.
    const double a = r.w * 0.33, b = r.w * 0.67;
    r.pen.line({a, a}, {b, b}, 2, palette::wordsInk(fill));
    r.pen.line({b, a}, {a, b}, 2, palette::wordsInk(fill));
}

// The cups occupy 12 to 32 from either side and the words start at 44, which leaves 12 units
// between them.
void SheetPainter::cupBanner(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, palette::darkBlue);
    r.ground = palette::darkBlue;
    const double cupW = 20, cupH = 30;
    drawCup(r.pen, 12, (r.h - cupH) / 2, cupW, cupH, 1, true);
    drawCup(r.pen, r.w - 12 - cupW, (r.h - cupH) / 2, cupW, cupH, 1, true);
    words(r, r.row.art.text, Face::bold, {44, 0, r.w - 88, r.h}, HAlign::centre, palette::white,
          22);
}

void SheetPainter::trophies(Region& r) {
    const double cx = r.w / 2;
    // A laurel branch on each side of the cup: a stem on an arc, leaves along it.
    for (int side : {-1, 1}) {
        // The angle starts at the bottom of an ellipse: t = 0 is the lowest point at y 65, a
        // quarter turn is the widest at 44 from the middle, and a half turn is the top at y 9. The
        // side mirrors it.
        auto at = [&](double t) { return Pt{cx + side * 44 * std::sin(t), 37 + 28 * std::cos(t)}; };
        cairo_t* cr = r.pen.cr();
        // With the path cleared there is no current point, so cairo treats the first line_to as a
        // move_to.
        cairo_new_path(cr);
        for (double t = 0.45; t <= 2.6; t += 0.05) {
            const Pt p = at(t);
            cairo_line_to(cr, p.x, p.y);
        }
        r.pen.stroke(1.4, palette::greenDark);
        int leaf = 0;
        // Steps of 0.28 from 0.6 give seven places, the last at 2.28, since the next would be
        // 2.56.
        for (double t = 0.6; t <= 2.55; t += 0.28, ++leaf) {
            const Pt p = at(t);
            // This is the direction of the arc's derivative at t, so the leaves point along the
            // stem toward its upper end.
            const double angle = std::atan2(-28 * std::sin(t), side * 44 * std::cos(t));
            for (int out : {-1, 1}) {
                r.pen.save();
                r.pen.translate(p.x, p.y);
                cairo_rotate(cr, angle + out * 0.55);
                // Moves the centre one radius outward, so that the leaf's base, not its middle,
                // sits on the stem. The scale then makes it 10 long and 4.2 wide.
                r.pen.translate(5, 0);
                cairo_scale(cr, 1, 0.42);
                r.pen.circle(0, 0, 5);
                r.pen.restore();
                // The fill comes after the restore: the path keeps its squeezed shape, as cairo
                // does not save paths with the state. The two leaves of a pair differ in colour,
                // and the order swaps at the next pair.
                r.pen.fill((leaf + (out > 0)) % 2 ? palette::green : palette::greenDark);
            }
        }
    }
    drawCup(r.pen, cx - 20, 5, 40, 60, 1, true);
}

void SheetPainter::trophiesControl(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, palette::white);
    r.pen.borderRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, 1, palette::strip);
    // The two counts stand left of their cups (at x 0 and 41).
    drawCup(r.pen, 18, 6, 15, 22, 1, true);
    drawCup(r.pen, 57, 3, 10, 16, 2, true);
    words(r, "TROPHIES", Face::bold, {MARGIN, 30, r.w - 2 * MARGIN, 15}, HAlign::centre,
          palette::darkBlue, 12);
}

void SheetPainter::ringCircle(Region& r) {
    // The ring charts beside it (games won, correct answers) are this thick in device units:
    // outer radius half the width, inner radius less a fifth of that times the factor.
    const double f = r.scale;
    // The radii are cut to whole device units, as the charts need, so they are worked out scaled
    // and divided by the factor again for drawing.
    const int outer = int(r.w * f / 2);
    // With a width of 60 and a factor of 2 the outer radius is 60 and the inner one int(60 - 24) =
    // 36. The factor counts twice here, so the hole shrinks as it grows and is gone at 5.
    const int inner = int(r.w * f / 2 - outer / 5.0 * f);
    // One device unit is taken off at each edge of the ring: in the example above green runs from
    // 59 down to 37.
    r.pen.circle(r.w / 2, r.h / 2, (outer - 1) / f);
    r.pen.fill(palette::green);
    r.pen.circle(r.w / 2, r.h / 2, (inner + 1) / f);
    r.pen.fill(palette::white);
}

void SheetPainter::track(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, 0, palette::navGray);
    r.pen.borderRoundedRect(0, 0, r.w, r.h, 0, 1, palette::strip);
}

void SheetPainter::listRow(Region& r) {
    r.pen.fillRoundedRect(0, 0, r.w, r.h, SMALL_RADIUS, palette::white);
    r.pen.borderRoundedRect(0, 0, r.w, r.h, SMALL_RADIUS, 1, palette::strip);
}

void SheetPainter::months(Region& r) {
    static const char* const initials[] = {"J", "F", "M", "A", "M", "J",
                                           "J", "A", "S", "O", "N", "D"};
    // One size, fitted to the M, serves all twelve letters so that the row looks even.
    const double size = fitChecked(r, "M", Face::bold, 16, r.h * 0.75, 12);
    for (int i = 0; i < 12; ++i) {
        // Letters are centred at 5, 30, 55 and so on up to 280. The first box starts at -3,
        // outside the region, which is fine while its letter's ink is at most 10 wide.
        const Box box{5 + 25.0 * i - 8, 0, 16, r.h};
        checkInside(r,
                    type_.draw(r.pen.cr(), initials[i], Face::bold, size, box, HAlign::centre,
                               palette::darkBlue),
                    initials[i]);
    }
}

// Has the same face over a darker bottom band as an unpressed button, but ignores the down flag.
void SheetPainter::joker(Region& r) {
    const sheet::Art& art = r.row.art;
    const std::uint32_t tone = palette::fill(art.tone);
    r.ground = palette::wordsFill(tone);
    r.pen.fillRoundedRect(0, 0, r.w, r.h, BUTTON_RADIUS, palette::darker(r.ground, 0.15));
    r.pen.fillRoundedRect(0, 0, r.w, r.h - BAND, BUTTON_RADIUS, r.ground);
    words(r, art.text, Face::bold, {MARGIN, 0, r.w - 2 * MARGIN, r.h - BAND}, HAlign::centre,
          palette::wordsInk(tone), 17);
}

void SheetPainter::namesTitle(Region& r) {
    const std::uint32_t tone = palette::fill(r.row.art.tone);
    r.pen.circle(r.w / 2, 30, 27);
    r.pen.fill(tone);
    drawIcon(r.pen, Icon::people, r.w / 2, 30, 32, palette::white);
    words(r, "WHO IS PLAYING?", Face::bold, {MARGIN, 66, r.w - 2 * MARGIN, 18}, HAlign::centre,
          palette::darkBlue, 24);
    words(r, "Type the name of each player", Face::regular, {MARGIN, 96, r.w - 2 * MARGIN, 11},
          HAlign::centre, palette::darkBlue, 14);
}

// The disc spans x 2 to 50, so the words start at 58 and end one margin short of the right edge.
void SheetPainter::usernameTitle(Region& r) {
    r.pen.circle(26, r.h / 2, 24);
    r.pen.fill(palette::green);
    drawIcon(r.pen, Icon::pencil, 26, r.h / 2, 24, palette::white);
    words(r, "CHANGE YOUR", Face::bold, {58, 10, r.w - 58 - MARGIN, 11}, HAlign::left,
          palette::darkBlue, 16);
    words(r, "USERNAME", Face::bold, {58, 27, r.w - 58 - MARGIN, 22}, HAlign::left,
          palette::darkBlue, 34);
}
