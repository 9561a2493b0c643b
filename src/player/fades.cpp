/*
 * Fades the 16 colour registers by stepping working values towards black or back and writing each
 * step to the DAC. FadeOut takes its reference from the colours now on screen, and FadeIn carries
 * on from the working values it left, so the two work as a pair over the fade table.
 * FillFadeReference puts the standard colours in as the reference instead.
 */
#include <algorithm>

#include "player/effects.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// A step moves 5% of the reference, but rounding makes 63 lose 3, not 3.15: after 20 steps 3 is
// left, and the 21st reaches 0.
constexpr int kFadeSteps = 21;

int16_t Step(int working, int reference, double direction) {
  return static_cast<int16_t>(RoundHalfEven(working + direction * reference * 0.05));
}

void ShowStep(Machine& m, const PaletteTable& palette) {
  WaitVerticalRetrace(m);
  WriteDacBlock(m, palette.data(), 0, 16);
}

}  // namespace

void FillFadeReference(FadeTable& fadeTable) {
  for (size_t c = 0; c < 16; ++c) {
    const DacColor& standard = kStandardPalette[c];
    fadeTable[c][3] = standard.red;
    fadeTable[c][4] = standard.green;
    fadeTable[c][5] = standard.blue;
  }
}

void FadeOut(Machine& m, PlayerState& p) {
  ReadDacBlock(m, p.paletteTable.data(), 0, 16);
  for (int k = 0; k < 16; ++k)
    for (int i = 0; i < 3; ++i) p.fadeTable[k][i] = p.fadeTable[k][i + 3] = p.paletteTable[3 * k + i];
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int k = 0; k < 16; ++k) {
      auto& f = p.fadeTable[k];
      bool inRange = true;
      for (int i = 0; i < 3; ++i) {
        f[i] = Step(f[i], f[i + 3], -1);
        inRange = inRange && f[i] >= 0 && f[i] <= 63;
      }
      // A colour whose step left the DAC range keeps its last values.
      if (inRange)
        for (int i = 0; i < 3; ++i) p.paletteTable[3 * k + i] = static_cast<uint8_t>(f[i]);
    }
    ShowStep(m, p.paletteTable);
  }
  // A reference of 9 moves by 0.45 and rounds back to 9 at every step, so such dark colours need
  // this last write to go black.
  const uint8_t black[3] = {0, 0, 0};
  for (int k = 0; k < 16; ++k) WriteDacBlock(m, black, k, 1);
}

void FadeIn(Machine& m, PlayerState& p) {
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int k = 0; k < 16; ++k) {
      auto& f = p.fadeTable[k];
      for (int i = 0; i < 3; ++i) {
        f[i] = std::min<int16_t>(Step(f[i], f[i + 3], +1), 63);
        // Only 0-63 may reach the DAC; a working value a fade out of an
        // unusual palette left below 0 is shown as 0.
        p.paletteTable[3 * k + i] = static_cast<uint8_t>(std::max<int16_t>(f[i], 0));
      }
    }
    ShowStep(m, p.paletteTable);
  }
}

}  // namespace glowtype
