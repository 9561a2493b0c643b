/*
 * Turns FreeType outlines into one-bit rows on a fixed 15 by 20 grid. The constructor measures
 * codes 33 to 126 to settle one shared baseline, and Render places each bitmap against it. Both
 * work through Load, which leaves its result in the face's single glyph slot, so the slot must be
 * read before the next Load overwrites it.
 */
#include "glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dfont {

namespace {
constexpr int kMaxWidth = 15;
constexpr int kRows = 20;
}  // namespace

RasterFace::RasterFace(const std::string& path, int pixelSize) {
  if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType did not start");
  if (FT_New_Face(library_, path.c_str(), 0, &face_)) throw std::runtime_error("cannot open " + path);
  FT_Set_Pixel_Sizes(face_, 0, pixelSize);
  int top = 0;
  for (int c = 33; c <= 126; ++c) {
    Load(c, 1.0);
    top = std::max(top, face_->glyph->bitmap_top);
    // A bitmap of 13 rows whose top stands 9 above the baseline needs 4 below it.
    descent_ = std::max(descent_, int(face_->glyph->bitmap.rows) - face_->glyph->bitmap_top);
  }
  baseline_ = top;
}

RasterFace::~RasterFace() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

void RasterFace::Load(int code, double narrowing) {
  FT_Matrix m{FT_Fixed(std::lround(narrowing * 65536)), 0, 0, 0x10000};
  FT_Set_Transform(face_, &m, nullptr);
  FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
  if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO))
    throw std::runtime_error("cannot render code " + std::to_string(code));
}

Widths RasterFace::NaturalWidths() {
  Widths w{};
  for (int c = 32; c <= 126; ++c) {
    Load(c, 1.0);
    int advance = int(std::lround(face_->glyph->advance.x / 64.0));
    w[c - 32] = std::clamp(advance - 2, 1, kMaxWidth);
  }
  return w;
}

GlyphRows RasterFace::Render(int code, int width) {
  GlyphRows rows{};
  Load(code, 1.0);
  // Taken before any narrowing, because the transform set in Load scales the advance as well as
  // the outline.
  int natural = std::clamp(int(std::lround(face_->glyph->advance.x / 64.0)) - 2, 1, kMaxWidth);
  // The ink may use one pixel of the 2-pixel gap. A glyph too wide for
  // that is narrowed as a whole; one that fits is only moved, because a
  // hinted glyph narrowed by a pixel or two loses stroke weight.
  int room = std::min(width + 1, kMaxWidth);
  int ink = int(face_->glyph->bitmap.width);
  if (ink > room) {
    Load(code, double(room) / ink);
    // Rasterising can round the ink up past the target: with room 9 and ink 12 the scale is 0.75,
    // and if 10 columns still come out, the second try aims at 8.
    if (int(face_->glyph->bitmap.width) > room) Load(code, double(room - 1) / ink);
  }
  FT_GlyphSlot g = face_->glyph;
  const FT_Bitmap& bm = g->bitmap;
  int left = std::max(0, g->bitmap_left);
  if (width > natural) left += (width - natural) / 2;
  left = std::min(left, std::max(0, room - int(bm.width)));
  for (unsigned r = 0; r < bm.rows; ++r) {
    int row = baseline_ - g->bitmap_top + int(r);  // 0-based
    if (row < 0 || row >= kRows) continue;
    const unsigned char* line = bm.buffer + r * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      int x = left + int(c);
      if (x >= kMaxWidth) break;
      // The leftmost pixel is the high bit on both sides; x 14 sets 0x0002, so bit 0 stays clear.
      if (line[c / 8] & (0x80 >> (c % 8))) rows[row] |= uint16_t(0x8000u >> x);
    }
  }
  return rows;
}

}  // namespace dfont
