// What every drawing primitive does once it has set its pixels.
#pragma once

#include <cstdint>

#include "toolkit/machine.h"

namespace glowtype {

// Charges the pixels a primitive set and marks the screen changed.
inline void ChargePixels(Machine& m, int64_t pixels, int64_t nsPerPixel) {
  if (pixels == 0) return;
  m.screen.touch();
  m.host.chargeDrawing(pixels * nsPerPixel);
}

}  // namespace glowtype
