// Rasterising a TrueType face through FreeType into the interface font's
// 20 rows of 15 pixels (bit 15 the leftmost, bit 0 unused).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "step_layout.h"

namespace dfont {

using GlyphRows = std::array<uint16_t, 20>;

class RasterFace {
 public:
  // Throws std::runtime_error when the face cannot be opened.
  RasterFace(const std::string& path, int pixelSize);
  ~RasterFace();
  RasterFace(const RasterFace&) = delete;
  RasterFace& operator=(const RasterFace&) = delete;

  // The face's own advance of each code less the 2-pixel gap, 1 to 15.
  Widths NaturalWidths();
  // Code's rows drawn to occupy `width` pixels: narrowed when it is
  // narrower than the face's own, centred when it is wider.
  GlyphRows Render(int code, int width);
  // Row (1-based) of the baseline, chosen so the tallest glyph starts in
  // row 1; and the rows its deepest descender needs below it.
  int baselineRow() const { return baseline_; }
  int descentRows() const { return descent_; }

 private:
  void Load(int code, double narrowing);

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int baseline_ = 0, descent_ = 0;
};

}  // namespace dfont
