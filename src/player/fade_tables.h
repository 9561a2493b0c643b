// The working copy of the 16 colour registers and the fade state.
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

// 16 registers x (red, green, blue), DAC values 0-63.
using PaletteTable = std::array<uint8_t, 48>;
// Per colour: columns 0-2 working red, green, blue; 3-5 reference.
using FadeTable = std::array<std::array<int16_t, 6>, 16>;

}  // namespace glowtype
