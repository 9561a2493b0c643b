// The BIOS ROM's 8x16 character set in code page 437 order: 256 glyphs of
// 16 bytes, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

extern const std::array<std::array<uint8_t, 16>, 256> kBiosFont;

}  // namespace glowtype
