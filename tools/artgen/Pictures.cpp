/*
 * Lists the packaged pictures, each as a path, a size and a function that draws it later on a
 * Cairo context. Nothing is drawn while the list is built, and nearly every function holds the
 * `this` pointer, so the Pictures object must outlive the list. The drawing methods mix Pen calls
 * with direct Cairo calls on one context, so they share its current path and clip: a path left
 * behind would join the next shape. Words are sized and drawn through `type_`, which also collects
 * the faults of words that do not fit.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>

#include "Icons.h"
#include "Palette.h"
#include "Pen.h"
#include "init/resources/PackagedArt.h"

namespace {

constexpr int AVATAR_SIZE = 240;
constexpr int MODE_WIDTH = 300;
constexpr int MODE_HEIGHT = 280;
constexpr int PLUS_WIDTH = 84;
constexpr int PLUS_HEIGHT = 64;

// Skin and hair tones of the faces.
constexpr std::uint32_t SKIN[] = {0xF5D3B3, 0xD9A37E, 0xA8714D, 0x7A4A2E};
constexpr std::uint32_t HAIR_DARK = 0x2B2420;
constexpr std::uint32_t HAIR_BROWN = 0x6B4226;

struct Portrait {
    std::uint32_t background;
    std::uint32_t skin;
    std::uint32_t hair;
    std::uint32_t shirt;
    int hairStyle;  // 0 short, 1 curly, 2 ponytail, 3 shaved with a headband, 4 beard
};

// `stripes` also decides how the number is shown: dark blue on a white panel when striped, white
// straight on `body` when plain. A plain jersey therefore needs a body on which white can be seen.
struct Jersey {
    std::uint32_t background;
    std::uint32_t body;
    std::uint32_t trim;
    int number;
    bool stripes;
};

// Paints from back to front. The ponytail and the curls come before the head, which covers their
// inner parts; the cap of hair, headband and beard come after it, to lie on top.
void face(Pen& pen, const Portrait& f) {
    const double c = AVATAR_SIZE / 2.0;
    // Shoulders in the shirt's colour, then the neck and the head.
    pen.roundedRect(c - 86, 176, 172, 120, 60);
    pen.fill(f.shirt);
    pen.roundedRect(c - 18, 140, 36, 44, 12);
    pen.fill(palette::darker(f.skin, 0.08));
    if (f.hairStyle == 2) {
        pen.circle(c + 58, 84, 26);
        pen.fill(f.hair);
    }
    if (f.hairStyle == 1) {
        for (int i = 0; i < 9; ++i) {
            // Cairo's y axis points down, so angles from pi to 2 pi run over the top of the head:
            // curl 0 is at the left, curl 4 at the crown and curl 8 at the right.
            const double a = M_PI + i * M_PI / 8;
            pen.circle(c + 52 * std::cos(a), 98 + 50 * std::sin(a), 20);
            pen.fill(f.hair);
        }
    }
    pen.circle(c, 100, 54);
    pen.fill(f.skin);
    if (f.hairStyle == 0 || f.hairStyle == 2 || f.hairStyle == 4) {
        cairo_new_sub_path(pen.cr());
        // The radius is 2 more than the head's 54, so no rim of skin shows above the hair. The
        // curve then runs back from right to left as the fringe.
        cairo_arc(pen.cr(), c, 100, 56, M_PI * 1.05, M_PI * 1.95);
        cairo_curve_to(pen.cr(), c + 40, 70, c - 20, 58, c - 54, 88);
        cairo_close_path(pen.cr());
        pen.fill(f.hair);
    }
    if (f.hairStyle == 3) {
        pen.roundedRect(c - 55, 66, 110, 14, 7);
        pen.fill(palette::white);
    }
    if (f.hairStyle == 4) {
        cairo_new_sub_path(pen.cr());
        cairo_arc(pen.cr(), c, 100, 55, M_PI * 0.05, M_PI * 0.95);
        cairo_curve_to(pen.cr(), c - 30, 128, c + 30, 128, c + 55, 105);
        cairo_close_path(pen.cr());
        pen.fill(f.hair);
    }
    pen.circle(c - 19, 98, 6);
    pen.fill(palette::darkBlue);
    pen.circle(c + 19, 98, 6);
    pen.fill(palette::darkBlue);
    cairo_new_sub_path(pen.cr());
    cairo_arc(pen.cr(), c, 112, 20, M_PI * 0.2, M_PI * 0.8);
    // The mouth reaches down to 112 + 20 = 132, which is within the beard, so it is white there to
    // stay visible.
    pen.stroke(6, f.hairStyle == 4 ? palette::white : palette::darkBlue);
}

// Adds the outline to the current path and paints nothing; the caller decides whether to fill,
// clip or stroke it. The corners mirror each other about the middle.
void jerseyShape(Pen& pen) {
    const double c = AVATAR_SIZE / 2.0;
    pen.polygon({{c - 40, 44},
                 {c - 96, 76},
                 {c - 80, 124},
                 {c - 58, 114},
                 {c - 58, 206},
                 {c + 58, 206},
                 {c + 58, 114},
                 {c + 80, 124},
                 {c + 96, 76},
                 {c + 40, 44}});
}

}  // namespace

std::vector<Picture> Pictures::all() const {
    std::vector<Picture> pictures;
    pictures.push_back(
        {PackagedArt::BACKGROUND, 1080, 1920, [this](cairo_t* cr) { background(cr, 1080, 1920); }});
    for (int i = 0; i < PackagedArt::AVATAR_COUNT; ++i) {
        pictures.push_back({PackagedArt::avatar(i), AVATAR_SIZE, AVATAR_SIZE,
                            [this, i](cairo_t* cr) { avatar(cr, i); }});
    }
    // The order must match the tones and names in modePicture(), which picks them by the same
    // number from 1 to 3.
    const std::string modes[] = {PackagedArt::PLAY_PASS, PackagedArt::PLAY_GAME,
                                 PackagedArt::WARM_UP};
    for (int mode = 1; mode <= 3; ++mode) {
        pictures.push_back({modes[mode - 1], MODE_WIDTH, MODE_HEIGHT,
                            [this, mode](cairo_t* cr) { modePicture(cr, mode); }});
    }
    pictures.push_back({PackagedArt::LIST_PLUS, PLUS_WIDTH, PLUS_HEIGHT,
                        [this](cairo_t* cr) { listPlus(cr, false); }});
    pictures.push_back({PackagedArt::LIST_PLUS_DOWN, PLUS_WIDTH, PLUS_HEIGHT,
                        [this](cairo_t* cr) { listPlus(cr, true); }});
    pictures.push_back({PackagedArt::EMPTY, 64, 64, [](cairo_t*) {}});
    for (int i = 0; i < PackagedArt::LOADER_FRAMES; ++i) {
        pictures.push_back({PackagedArt::loaderFrame(i), PackagedArt::LOADER_SIZE,
                            PackagedArt::LOADER_SIZE,
                            [this, i](cairo_t* cr) { loaderFrame(cr, i); }});
    }
    return pictures;
}

void Pictures::fittedWords(cairo_t* cr, const std::string& text, const Box& box, std::uint32_t rgb,
                           double maxSize) const {
    const double size = type_.fit(text, Face::bold, box.width, box.height, maxSize);
    // A size that is too small is noted as a fault and the words are still drawn, so drawing
    // carries on.
    if (size < Typesetter::MIN_SIZE) {
        type_.addFault("picture words \"" + text + "\" do not fit");
    }
    type_.draw(cr, text, Face::bold, size, box, HAlign::centre, rgb);
}

void Pictures::background(cairo_t* cr, int w, int h) const {
    Pen pen(cr);
    // A soft tint of the dark blue above, of the green below: light enough for dark words.
    pen.roundedRect(0, 0, w, h, 0);
    pen.verticalGradient(0, h, 0xDCE3EA, 0xD3ECD8);
    cairo_fill(cr);
    // Mown stripes and the pitch's lines, faint.
    const int bands = 12;
    // Every second band is tinted: at a height of 1920 each is 160 high, and the tinted ones start
    // at 0, 320 and so on to 1600.
    for (int i = 0; i < bands; i += 2) {
        pen.roundedRect(0, double(h) * i / bands, w, double(h) / bands, 0);
        pen.fill(palette::white, 0.10);
    }
    const double a = 0.55, lw = 6, m = 70;
    const double cx = w / 2.0, cy = h / 2.0;
    pen.roundedRect(m, m, w - 2 * m, h - 2 * m, 0);
    pen.stroke(lw, palette::white, a);
    pen.line({m, cy}, {w - m, cy}, lw, palette::white, a);
    pen.circle(cx, cy, 190);
    pen.stroke(lw, palette::white, a);
    pen.circle(cx, cy, 10);
    pen.fill(palette::white, a);
    // Draws each end of the pitch from its own goal line; `dir` points from that line toward the
    // middle.
    for (int side : {0, 1}) {
        const double edge = side ? h - m : m;
        const double dir = side ? -1 : 1;
        const double box = 360, small = 130;
        pen.roundedRect(cx - 330, side ? edge - box : edge, 660, box, 0);
        pen.stroke(lw, palette::white, a);
        pen.roundedRect(cx - 150, side ? edge - small : edge, 300, small, 0);
        pen.stroke(lw, palette::white, a);
        pen.circle(cx, edge + dir * 250, 9);
        pen.fill(palette::white, a);
        cairo_new_sub_path(cr);
        if (side) {
            // Runs backwards through -pi/2, the side facing the middle; cairo_arc would take the
            // long way round. The ends lie 190 × sin(0.205 pi), about 114, from the spot, so 364
            // from the goal line, just clear of the box's 360.
            cairo_arc_negative(cr, cx, edge - 250, 190, -M_PI * 0.205, -M_PI * 0.795);
        } else {
            cairo_arc(cr, cx, edge + 250, 190, M_PI * 0.205, M_PI * 0.795);
        }
        pen.stroke(lw, palette::white, a);
    }
}

void Pictures::avatar(cairo_t* cr, int index) const {
    Pen pen(cr);
    const double c = AVATAR_SIZE / 2.0;
    static const Portrait faces[] = {
        {palette::green, SKIN[0], HAIR_DARK, palette::darkBlue, 0},
        {palette::purple, SKIN[1], HAIR_DARK, palette::white, 1},
        {palette::blue, SKIN[3], HAIR_DARK, palette::green, 3},
        {palette::error, SKIN[0], palette::gold, palette::blue, 2},
        {palette::darkBlue, SKIN[2], HAIR_BROWN, palette::red, 4},
    };
    static const Jersey jerseys[] = {
        {palette::blue, palette::white, palette::green, 7, true},
        {palette::green, palette::darkBlue, palette::white, 10, false},
        {palette::darkBlue, palette::red, palette::white, 9, true},
        {palette::gold, palette::purple, palette::white, 1, false},
    };
    // All that follows is clipped to the circle, so the square grounds and the shoulders are cut
    // round. The matching restore at the end lifts the clip.
    pen.save();
    pen.circle(c, c, c);
    cairo_clip(cr);
    if (index == 0) {
        // The default: a plain figure for a player who has chosen nothing.
        pen.roundedRect(0, 0, AVATAR_SIZE, AVATAR_SIZE, 0);
        pen.fill(palette::navGray);
        pen.circle(c, 96, 44);
        pen.fill(palette::gray);
        pen.roundedRect(c - 80, 160, 160, 120, 60);
        pen.fill(palette::gray);
    } else if (index % 2 == 1) {
        // Odd indices are faces: 1 gives the first, 9 the fifth, and 11 starts again. The 5 must
        // follow the table's length, as must the 4 for the jerseys.
        const Portrait& f = faces[(index / 2) % 5];
        pen.roundedRect(0, 0, AVATAR_SIZE, AVATAR_SIZE, 0);
        pen.fill(f.background);
        face(pen, f);
    } else {
        // Even indices from 2 are jerseys: 2 gives the first, 8 the fourth, 10 the first again.
        // Index 0 has to be caught earlier, since it would give -1 here.
        const Jersey& j = jerseys[(index / 2 - 1) % 4];
        pen.roundedRect(0, 0, AVATAR_SIZE, AVATAR_SIZE, 0);
        pen.fill(j.background);
        jerseyShape(pen);
        // The path is kept because the stripes use it as their clip. A plain jersey has to drop it
        // instead, or the outline would be added to it a second time.
        pen.fillPreserve(j.body);
        if (j.stripes) {
            pen.save();
            cairo_clip(cr);
            // Gives three stripes, at x 70, 110 and 150, within a body that spans 62 to 178.
            for (double x = c - 50; x < c + 60; x += 40) {
                pen.roundedRect(x, 30, 18, 190, 0);
                pen.fill(j.trim);
            }
            pen.restore();
        } else {
            cairo_new_path(cr);
        }
        // The outline waits until the stripes' clip is gone, as that clip would hide the outer
        // half of the stroke.
        jerseyShape(pen);
        pen.stroke(5, palette::darker(j.body, 0.25));
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, 44, 24, 0, M_PI);
        pen.stroke(8, j.trim == palette::white && !j.stripes ? palette::white : palette::darkBlue);
        const std::uint32_t ink = j.stripes ? palette::darkBlue : palette::white;
        pen.roundedRect(c - 36, 96, 72, 80, 14);
        if (j.stripes) {
            pen.fill(palette::white);
        } else {
            // Clears the unused panel so that it does not become part of what the number's drawing
            // adds.
            cairo_new_path(cr);
        }
        fittedWords(cr, std::to_string(j.number), {c - 34, 104, 68, 64}, ink, 90);
    }
    pen.restore();
}

void Pictures::modePicture(cairo_t* cr, int mode) const {
    Pen pen(cr);
    const sheet::Tone tones[] = {sheet::Tone::blue, sheet::Tone::green, sheet::Tone::purple};
    const char* const names[] = {"PASS & PLAY", "PLAY ONLINE", "WARM UP"};
    const std::uint32_t tone = palette::fill(tones[mode - 1]);
    // Lighter above, the words' own fill below, where the name lies.
    const std::uint32_t base = palette::wordsFill(tone);
    pen.roundedRect(0, 0, MODE_WIDTH, MODE_HEIGHT, 28);
    // The caption lies low, where the shade is near `base`. Anything above is lighter, which only
    // helps the dark-blue ink that all three tones get.
    pen.verticalGradient(0, MODE_HEIGHT, palette::lighter(base, 0.18), base);
    cairo_fill(cr);
    pen.circle(MODE_WIDTH - 40, 40, 90);
    pen.fill(palette::white, 0.08);
    pen.circle(30, MODE_HEIGHT - 20, 70);
    pen.fill(palette::white, 0.06);
    const double cx = MODE_WIDTH / 2.0, cy = 104;
    if (mode == 2) {
        drawFootball(pen, cx, cy, 70, palette::darkBlue);
    } else {
        pen.circle(cx, cy, 72);
        pen.fill(palette::white, 0.95);
        drawIcon(pen, mode == 1 ? sheet::Icon::people : sheet::Icon::stopwatch, cx, cy, 96, tone,
                 9);
    }
    // The three names at one size, the size the longest allows.
    const Box caption{24, 196, MODE_WIDTH - 48, 46};
    // Takes the smallest of the sizes that fit the three names, so the captions match across
    // pictures drawn separately.
    double size = 60;
    for (const char* name : names) {
        size = std::min(size, type_.fit(name, Face::bold, caption.width, caption.height, 60));
    }
    fittedWords(cr, names[mode - 1], caption, palette::wordsInk(tone), size);
}

void Pictures::listPlus(cairo_t* cr, bool down) const {
    Pen pen(cr);
    const double cx = PLUS_WIDTH / 2.0, cy = PLUS_HEIGHT / 2.0, r = 26;
    if (down) {
        pen.circle(cx, cy, r);
        pen.fill(palette::green);
        pen.polyline({{cx - 11, cy + 1}, {cx - 3, cy + 9}, {cx + 12, cy - 8}}, 6, palette::white);
    } else {
        // The radius of 24 plus half of the 4-wide stroke makes 26, so both states have the same
        // outer size.
        pen.circle(cx, cy, r - 2);
        pen.fillPreserve(palette::white);
        pen.stroke(4, palette::green);
        drawIcon(pen, sheet::Icon::plus, cx, cy, 30, palette::green, 6);
    }
}

void Pictures::loaderFrame(cairo_t* cr, int frame) const {
    Pen pen(cr);
    const int dots = PackagedArt::LOADER_FRAMES;
    const double c = PackagedArt::LOADER_SIZE / 2.0;
    for (int i = 0; i < dots; ++i) {
        // The lead dot is full; the ones behind it fade.
        const int behind = (frame - i + dots) % dots;
        const double alpha = std::max(0.15, 1.0 - behind / 7.0);
        // Dot 0 is at the top and the angles grow clockwise, so the lead dot moves clockwise from
        // frame to frame.
        const double a = -M_PI / 2 + i * 2 * M_PI / dots;
        pen.circle(c + 38 * std::cos(a), c + 38 * std::sin(a), 8);
        pen.fill(palette::green, alpha);
    }
}
