// The colour index a primitive actually writes for a colour argument:
// values above 15 are drawn as 15; a negative value keeps its low four
// bits, as the VGA's write mode 2 would take them.
#pragma once

#include <cstdint>

namespace glowtype {

inline uint8_t DrawnColor(int color) { return static_cast<uint8_t>(color > 15 ? 15 : color & 15); }

}  // namespace glowtype
