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

// One look at the keyboard buffer (INKEY$ through the BIOS), and likewise
// one read of the BIOS clock. The hosts charge it at every poll that is
// not part of an idle poll loop (see platform/idle_polls.h).
inline constexpr int64_t kKeyTestNs = 20000;

}  // namespace glowtype::drawcost
