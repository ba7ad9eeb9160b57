#pragma once
// The art's line icons (2-unit strokes on a 24-unit grid scaled to a box), the football of the
// logo and the cups.

#include <cstdint>

#include "Pen.h"
#include "init/resources/SheetArt.h"

/// Draws `icon` centred on (cx, cy) in a square `size` units wide.
void drawIcon(Pen& pen, sheet::Icon icon, double cx, double cy, double size, std::uint32_t rgb,
              double strokeWidth = 2);

/// A football of radius r: white, its pentagons in `ink`, outlined in `ink`.
void drawFootball(Pen& pen, double cx, double cy, double r, std::uint32_t ink);

/// A cup inside the box (x, y, w, h). design 1 is the game cup, 2 the month cup (a star on its
/// bowl). Won: gold with a darker outline; not won: a grey outline.
void drawCup(Pen& pen, double x, double y, double w, double h, int design, bool won);
