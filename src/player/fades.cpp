#include <algorithm>

#include "player/effects.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

constexpr int kFadeSteps = 21;

int16_t Step(int working, int reference, double direction) {
  return static_cast<int16_t>(RoundHalfEven(working + direction * reference * 0.05));
}

void ShowStep(Glowtype& g) {
  WaitVerticalRetrace(g.m);
  WriteDacBlock(g.m, g.paletteTable.data(), 0, 16);
}

}  // namespace

void FadeOut(Glowtype& g) {
  ReadDacBlock(g.m, g.paletteTable.data(), 0, 16);
  for (int k = 0; k < 16; ++k)
    for (int i = 0; i < 3; ++i) g.fadeTable[k][i] = g.fadeTable[k][i + 3] = g.paletteTable[3 * k + i];
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int k = 0; k < 16; ++k) {
      auto& f = g.fadeTable[k];
      bool inRange = true;
      for (int i = 0; i < 3; ++i) {
        f[i] = Step(f[i], f[i + 3], -1);
        inRange = inRange && f[i] >= 0 && f[i] <= 63;
      }
      // A colour whose step left the DAC range keeps its last values.
      if (inRange)
        for (int i = 0; i < 3; ++i) g.paletteTable[3 * k + i] = static_cast<uint8_t>(f[i]);
    }
    ShowStep(g);
  }
  const uint8_t black[3] = {0, 0, 0};
  for (int k = 0; k < 16; ++k) WriteDacBlock(g.m, black, k, 1);
}

void FadeIn(Glowtype& g) {
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int k = 0; k < 16; ++k) {
      auto& f = g.fadeTable[k];
      for (int i = 0; i < 3; ++i) {
        f[i] = std::min<int16_t>(Step(f[i], f[i + 3], +1), 63);
        // Only 0-63 may reach the DAC; a working value a fade out of an
        // unusual palette left below 0 is shown as 0.
        g.paletteTable[3 * k + i] = static_cast<uint8_t>(std::max<int16_t>(f[i], 0));
      }
    }
    ShowStep(g);
  }
}

}  // namespace glowtype
