/*
 * Draws panels, wells, key caps and text on a Machine, with later calls painting over earlier
 * ones. The frames rest on Bevel, and a key cap is a raised panel with small lettering centred by
 * its measured width. BIOS and small text set single pixels from bitmaps, while stroke text scales
 * groups of line ends read from a font's word array. Ink and Advance serve both the measuring and
 * the drawing of stroke text, so a title centred by its width lands where expected.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/bios_font.h"
#include "small_font.h"
#include "toolkit/draw.h"
#include "toolkit/text.h"

namespace glowtype::pictures {

void Bevel(Machine& m, Box b, int depth, bool raised) {
  int lit = raised ? colors::kLight : colors::kShade;
  int shade = raised ? colors::kShade : colors::kLight;
  // Each pass moves one pixel inwards. The shaded lines come last and so own the bottom left and
  // top right corner pixels.
  for (int i = 0; i < depth; ++i) {
    DrawLine(m, b.x1 + i, b.y1 + i, b.x2 - i, b.y1 + i, lit);
    DrawLine(m, b.x1 + i, b.y1 + i, b.x1 + i, b.y2 - i, lit);
    DrawLine(m, b.x1 + i, b.y2 - i, b.x2 - i, b.y2 - i, shade);
    DrawLine(m, b.x2 - i, b.y1 + i, b.x2 - i, b.y2 - i, shade);
  }
}

void RaisedPanel(Machine& m, Box b, int face, int depth) {
  DrawBox(m, b.x1, b.y1, b.x2, b.y2, colors::kBlack);
  // The black line takes the outermost pixels of b, so face and bevel start one pixel in. The
  // bevel must follow the fill, which would cover it.
  Box in = b.grown(-1);
  FillBox(m, in.x1, in.y1, in.x2, in.y2, face);
  Bevel(m, in, depth, true);
}

void Well(Machine& m, Box inside, int depth, int fill) {
  // The bevel fills exactly the ring between the two boxes: an inside starting at (64, 194) with
  // depth 2 gets a frame starting at (62, 192).
  Box outer = inside.grown(depth);
  Bevel(m, outer, depth, false);
  FillBox(m, inside.x1, inside.y1, inside.x2, inside.y2, fill);
}

void PixelText(Machine& m, int x, int y, std::string_view text, int color) {
  GraphColor(m, color, 0);
  // Unsigned, so that codes from 128 up index the font table instead of turning negative.
  for (unsigned char c : text) {
    const auto& glyph = kBiosFont[c];
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 8; ++col) {
        // The top bit of a glyph row is its leftmost pixel.
        if (glyph[row] & (0x80 >> col)) GraphPSet(m, x + col, y + row);
      }
    }
    x += 8;
  }
}

void ShadowText(Machine& m, int x, int y, std::string_view text, int color, int shadow) {
  PixelText(m, x + 1, y + 1, text, shadow);
  PixelText(m, x, y, text, color);
}

void CellText(Machine& m, int row, int col, std::string_view text, int fg, int bg) {
  GraphLocate(m, row, col);
  GraphColor(m, fg, bg);
  GraphPrint(m, text);
}

static const std::vector<std::string>& NeedSmallGlyph(char c) {
  const auto& rows = SmallGlyph(c);
  // The callers take a glyph's width from rows[0], so a missing glyph has to stop here.
  if (rows.empty()) throw std::runtime_error(std::string("no small glyph for '") + c + "'");
  return rows;
}

int SmallTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += static_cast<int>(NeedSmallGlyph(c)[0].size()) + 1;
  return text.empty() ? 0 : width - 1;
}

void SmallText(Machine& m, int x, int y, std::string_view text, int color) {
  GraphColor(m, color, 0);
  for (char c : text) {
    const auto& rows = NeedSmallGlyph(c);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t k = 0; k < rows[r].size(); ++k) {
        if (rows[r][k] == '#') GraphPSet(m, x + static_cast<int>(k), y + static_cast<int>(r));
      }
    }
    x += static_cast<int>(rows[0].size()) + 1;
  }
}

void KeyCap(Machine& m, int x, int y, int width, std::string_view label) {
  Box cap{x, y, x + width - 1, y + kCapHeight - 1};
  RaisedPanel(m, cap, colors::kGrey, 1);
  // A darker skirt along the bottom, as on a real key.
  DrawLine(m, cap.x1 + 1, cap.y2 - 2, cap.x2 - 1, cap.y2 - 2, colors::kDarkGrey);
  // An odd spare pixel goes to the left: a label 10 wide on a cap 23 wide starts at x + 7 and
  // leaves 6 on the right.
  int textX = x + (width - SmallTextWidth(label) + 1) / 2;
  SmallText(m, textX, y + 4, label, colors::kBlack);
}

namespace {

struct GlyphInk {
  int minX = 0, maxX = 0;
  bool any = false;
};

// The stroke groups of code c: [first, last] word numbers of group starts.
bool StrokeRange(const StrokeFontArray& font, int code, int& first, int& last) {
  // The table holds two words per code from 33 up: code 65 has its pair at base + 64 and base +
  // 65.
  int table = font.base + 2 * (code - 33);
  if (table < 0 || table + 1 >= kStrokeFontWords) return false;
  first = font.words[table];
  last = font.words[table + 1];
  // A group is four words, so reading the last one reaches last + 3, which must still lie inside
  // the array.
  return first >= 0 && last + 3 < kStrokeFontWords;
}

GlyphInk Ink(const StrokeFontArray& font, int code) {
  GlyphInk ink;
  int first = 0, last = -1;
  if (code <= 32 || !StrokeRange(font, code, first, last)) return ink;
  for (int i = first; i <= last; i += 4) {
    // Words 0 and 2 of a group are the x values of its two ends; y plays no part in spacing.
    for (int x : {font.words[i], font.words[i + 2]}) {
      if (!ink.any) ink = {x, x, true};
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
    }
  }
  return ink;
}

int Advance(const GlyphInk& ink, StrokeStyle style) {
  // A space, or a code without strokes, has no ink to measure and moves on by 11 scaled units,
  // with no spacing added.
  if (!ink.any) return static_cast<int>(std::lround(11 * style.scale));
  // Ink 20 units wide at scale 0.72 with spacing 2 and weight 2 gives 14 + 2 + 1 = 17; the last 1
  // makes room for the thickened stroke.
  return static_cast<int>(std::lround((ink.maxX - ink.minX) * style.scale)) + style.spacing + (style.weight > 1);
}

}  // namespace

int StrokeTextWidth(const StrokeFontArray& font, std::string_view text, StrokeStyle style) {
  int width = 0;
  for (unsigned char c : text) width += Advance(Ink(font, c), style);
  return text.empty() ? 0 : width - style.spacing;
}

void StrokeText(Machine& m, const StrokeFontArray& font, int x, int y, std::string_view text, int color,
                StrokeStyle style) {
  GraphColor(m, color, 0);
  auto at = [&](int origin, int v) { return origin + static_cast<int>(std::lround(v * style.scale)); };
  for (unsigned char c : text) {
    GlyphInk ink = Ink(font, c);
    int first = 0, last = -1;
    if (ink.any && StrokeRange(font, c, first, last)) {
      // Puts the leftmost ink exactly on x, because at() rounds the same product again: minX 5 at
      // scale 0.72 takes off 4 here and adds 4 there.
      int cellX = x - static_cast<int>(std::lround(ink.minX * style.scale));
      for (int i = first; i <= last; i += 4) {
        int x1 = at(cellX, font.words[i]), y1 = at(y, font.words[i + 1]);
        int x2 = at(cellX, font.words[i + 2]), y2 = at(y, font.words[i + 3]);
        GraphLine(m, x1, y1, x2, y2);
        if (style.weight >= 2) GraphLine(m, x1 + 1, y1, x2 + 1, y2);
        if (style.weight >= 3) {
          GraphLine(m, x1, y1 + 1, x2, y2 + 1);
          GraphLine(m, x1 + 1, y1 + 1, x2 + 1, y2 + 1);
        }
      }
    }
    x += Advance(ink, style);
  }
}

StrokeFontArray LoadStrokeFont(Files& files, int fontNumber) {
  StrokeFontArray font;
  LoadFontFile(files, fontNumber, font);
  return font;
}

}  // namespace glowtype::pictures
