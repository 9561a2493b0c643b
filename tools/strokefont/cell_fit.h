// Fitting a glyph into the program's character cell: x in pixels 1-30 of
// the 32-pixel cell, y in font units from the glyph origin, the Hershey
// baseline at y 35 (just above the player's underline at 37-39), capitals
// from about y 7 and descenders down to about y 45.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "glyph_shape.h"

namespace strokefont {

struct Stroke {
  int16_t x1, y1, x2, y2;
};

struct CellFit {
  double scale = 4.0 / 3.0;      // Hershey units to pixels above the baseline
  double belowScale = 4.0 / 3.0;  // and below it (script faces reach deeper)
  double aboveCapScale = 4.0 / 3.0;  // and above the cap line (brackets, accents)
  double maxInkWidth = 27;        // wider glyphs are narrowed to this
};

// The fit of a face whose glyphs reach from Hershey y minY to maxY: the
// deepest descender ends at y 45 or above, the highest stroke at y 3 or
// below (the setup screen's sample box starts 2 pixels under its origin).
CellFit FitForFace(double minY, double maxY);

// The strokes of a glyph in cell coordinates, in drawing order: each
// polyline becomes its consecutive segments; points that round onto the
// one before are dropped, and a polyline that shrinks to one point keeps
// a single dot.
std::vector<Stroke> FitGlyph(const Shape& glyph, const CellFit& fit);

}  // namespace strokefont
