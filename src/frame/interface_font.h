// dfont.fnt, the proportional bitmap font of the show-setup step texts:
// words (n - 32) x 20 + 1 .. + 20 are the 20 rows of code n (bit 15 the
// leftmost pixel), word n + 1869 its advance width without the 2-pixel gap.
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

inline constexpr int kInterfaceFontWords = 2045;

struct InterfaceFont {
  std::array<int16_t, kInterfaceFontWords> words{};
};

}  // namespace glowtype
