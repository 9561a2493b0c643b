// The order in which the random-boxes wipe paints the 40x40 boxes of the
// screen: 193 corners (x, y) in tens of pixels, the box at (0, 0) twice.
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

inline constexpr int kRandomBoxCount = 193;

struct BoxCorner {
  uint8_t u, v;
};

extern const std::array<BoxCorner, kRandomBoxCount> kRandomBoxOrder;

}  // namespace glowtype
