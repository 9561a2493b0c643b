// The glyphs of one stroke font before they are fitted into the cell: the
// ASCII codes straight from the Hershey face, and the code-page-437
// letters and signs 128-175 composed from its letters plus accent strokes.
#pragma once

#include "glyph_shape.h"
#include "hershey_face.h"

namespace strokefont {

struct FaceStyle {
  // Accents and added marks are drawn doubled in heavy faces so that
  // they carry the same weight as the letters.
  int markWeight = 1;
  // Adds flat typewriter serifs to the ends of stems (see SlabSerifs).
  bool slabSerifs = false;
};

// The face with a short flat serif across every stroke end that lies on
// the cap, x-height, base or descender line and meets it steeply: the
// even-weight slab serifs of a typewriter.
Shape SlabSerifs(const Shape& glyph, int markWeight);

// The glyph of code 32..175 in Hershey units; empty for the blank and 127.
Shape ComposeGlyph(const HersheyFace& face, int code, const FaceStyle& style);

}  // namespace strokefont
