// The Twister effect: a segment between two bouncing points, the last 250
// segments kept on screen, the oldest erased as each new one is drawn.
#pragma once

#include <array>

#include "player/player_memory.h"
#include "toolkit/machine.h"

namespace glowtype {

inline constexpr int kTwisterRing = 250;

struct TwisterPoint {
  int x = 0, y = 0, dx = 0, dy = 0;
};

struct TwisterRun {
  std::array<std::array<int, 4>, kTwisterRing> ring{};  // x1, y1, x2, y2
  int color = 1;
  TwisterPoint p, q;
};

// The start of a run: colour 1, the ring cleared, two random points. The
// step counter, ring position and count carry on in the TwisterMemory.
TwisterRun StartTwister(Random& random);
// Draws the next segment (erasing the oldest once 250 are up) and moves
// the points.
void TwisterStep(Machine& m, TwisterMemory& t, TwisterRun& run);

}  // namespace glowtype
