// A Hershey face in the .jhf text form of hershey-fonts-data: one glyph a
// line for the codes 32 to 126 in order. Each line: a 5-column glyph
// number, a 3-column vertex count, then pairs of characters, each
// coordinate being the character's code minus 'R'; the first pair holds the
// left and right margins and " R" lifts the pen.
#pragma once

#include <array>
#include <string>

#include "glyph_shape.h"

namespace strokefont {

struct HersheyFace {
  std::array<Shape, 95> glyphs;  // codes 32..126
  const Shape& operator[](int code) const { return glyphs.at(code - 32); }
};

// Throws std::runtime_error when the file is missing or not a face.
HersheyFace ReadHersheyFace(const std::string& path);

}  // namespace strokefont
