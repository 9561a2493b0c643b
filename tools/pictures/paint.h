// The drawing idioms the pictures share: bevelled panels and wells, text
// at any pixel position in the BIOS font, a small key-cap lettering, key
// caps, and stroke-font titles at any size. All drawing goes through the
// program's toolkit (FillBox, DrawBox, GraphLine, GraphPrint ...).
#pragma once

#include <string_view>

#include "player/stroke_font.h"
#include "toolkit/machine.h"

namespace glowtype::pictures {

// The colour scheme of every picture.
namespace colors {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                     kGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                     kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
inline constexpr int kDesk = kBlue;         // background of every screen
inline constexpr int kPanelFace = kGrey;    // raised panels
inline constexpr int kLight = kWhite;       // lit bevel edge
inline constexpr int kShade = kDarkGrey;    // shaded bevel edge
}  // namespace colors

struct Box {
  int x1, y1, x2, y2;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  Box grown(int d) const { return {x1 - d, y1 - d, x2 + d, y2 + d}; }
};

// Bevel edges of `depth` pixels inside box: lit top and left, shaded
// bottom and right for a raised look (swapped for sunken).
void Bevel(Machine& m, Box b, int depth, bool raised);
// A raised panel: face filled, bevel of `depth`, a black line around.
void RaisedPanel(Machine& m, Box b, int face, int depth = 2);
// A black well whose inside is `inside`, framed by a sunken bevel of
// `depth` pixels outside it (so the inside stays free for the program).
void Well(Machine& m, Box inside, int depth = 2, int fill = 0);

// BIOS 8x16 text at pixel (x, y), transparent (only glyph pixels drawn).
void PixelText(Machine& m, int x, int y, std::string_view text, int color);
// The same, with a one-pixel shadow below right in `shadow`.
void ShadowText(Machine& m, int x, int y, std::string_view text, int color, int shadow);
inline int PixelTextWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }
// Opaque text on the text grid (row, column 1-based), as the program prints.
void CellText(Machine& m, int row, int col, std::string_view text, int fg, int bg);

// The small lettering of key caps: 7 pixels high (descenders two more),
// proportional. Codes 24-27 are the arrows up, down, right, left.
void SmallText(Machine& m, int x, int y, std::string_view text, int color);
int SmallTextWidth(std::string_view text);

// A key cap 17 pixels high with its top left at (x, y) and the label
// centred in the small lettering.
inline constexpr int kCapHeight = 17;
void KeyCap(Machine& m, int x, int y, int width, std::string_view label);

// Stroke-font text scaled by `scale` in both directions, characters set by
// their own ink width plus `spacing` pixels; (x, y) is the glyph origin.
// weight 1 draws each stroke once, 2 thickens it by a pixel to the right,
// 3 also by a pixel down.
struct StrokeStyle {
  double scale = 1.0;
  int spacing = 3;
  int weight = 1;
};
void StrokeText(Machine& m, const StrokeFontArray& font, int x, int y, std::string_view text, int color,
                StrokeStyle style);
int StrokeTextWidth(const StrokeFontArray& font, std::string_view text, StrokeStyle style);
// Loads font 1-5 from the data directory of the canvas.
StrokeFontArray LoadStrokeFont(Files& files, int fontNumber);

}  // namespace glowtype::pictures
