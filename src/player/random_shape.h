// The six random values of the drawing effects.
#pragma once

#include "toolkit/random.h"

namespace glowtype {

struct RandomShapeValues {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0, color = 0, r = 0;
};

// Drawn in this order: x1, x2 (0-639), y1, y2 (0-479), colour (0-16, 16
// drawn as 15), radius (0-639).
RandomShapeValues RandomShape(Random& random);

}  // namespace glowtype
