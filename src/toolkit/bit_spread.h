// Eight pixels at a time: a byte of 1-bit pixels (bit 7 the leftmost)
// spread into eight bytes in screen order, each 01h where its bit is set.
// Multiplying by a colour (or shifting by a plane number) then gives eight
// pixels' colour indices in one 64-bit word. Screen order is memory order,
// so the word is built for a little-endian machine.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace glowtype {

inline constexpr std::array<uint64_t, 256> kBitSpread = [] {
  std::array<uint64_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int i = 0; i < 8; ++i)
      if (v & (0x80 >> i)) t[v] |= uint64_t{1} << (8 * i);
  return t;
}();

// The inverse for one plane: bit `plane` of each of eight colour indices
// gathered into a byte, the first pixel in bit 7. The multiplication moves
// bit 0 of byte i to bit 63 - i without any two terms meeting.
inline uint8_t GatherPlane(uint64_t eightPixels, int plane) {
  const uint64_t bits = (eightPixels >> plane) & 0x0101010101010101ull;
  return static_cast<uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

}  // namespace glowtype
