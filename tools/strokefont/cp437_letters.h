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
};

// The glyph of code 32..175 in Hershey units; empty for the blank and 127.
Shape ComposeGlyph(const HersheyFace& face, int code, const FaceStyle& style);

}  // namespace strokefont
