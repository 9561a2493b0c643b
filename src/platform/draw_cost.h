// What drawing costs on the 486-class PC with a VGA card that the program
// was made for. Every drawing primitive charges the host this much, so that
// letter-by-letter drawing, wipes and effects keep their pace on any host.
// Tuned so that wipe G takes about 0.6 s and a 20-character stroke line
// about 6 ms.
#pragma once

#include <cstdint>

namespace glowtype::drawcost {

// GraphPSet, GraphLine, DrawLine, DrawCircle and glyph strokes, per pixel.
inline constexpr int64_t kLinePixelNs = 2000;
// FillBox, GetImage, PutImage, ScrollWindow, GraphClearArea, per pixel.
inline constexpr int64_t kBlockPixelNs = 100;
// One toolkit (8x16) character.
inline constexpr int64_t kCharNs = 16000;
// Interface-font (dfont.fnt) text: one 15-pixel row pattern.
inline constexpr int64_t kPatternRowNs = 15 * kBlockPixelNs;

}  // namespace glowtype::drawcost
