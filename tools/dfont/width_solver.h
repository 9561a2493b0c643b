// Chooses the stored advance widths: as near to the face's own as can be
// while every landing of the step layout is exact and every clearance is
// kept.
#pragma once

#include "step_layout.h"

namespace dfont {

struct Solution {
  Widths widths{};
  int missedLandings = 0;   // pixels off, summed
  int collisions = 0;       // clearances not kept
};

// natural: the face's widths; max: the widest a stored width may be.
Solution SolveWidths(const Widths& natural, const Layout& layout, int maxWidth);

}  // namespace dfont
