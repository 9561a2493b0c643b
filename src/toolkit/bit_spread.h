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

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

}  // namespace glowtype
