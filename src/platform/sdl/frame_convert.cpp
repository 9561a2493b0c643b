#include "platform/sdl/frame_convert.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace glowtype {

uint32_t DacToArgb(DacColor color) {
  return 0xFF000000u | uint32_t{Dac8(color.red)} << 16 | uint32_t{Dac8(color.green)} << 8 | Dac8(color.blue);
}

std::array<uint32_t, 16> PaletteToArgb(const Palette& palette) {
  std::array<uint32_t, 16> argb{};
  for (size_t i = 0; i < palette.size(); ++i) argb[i] = DacToArgb(palette[i]);
  return argb;
}

void ConvertFrame(const Screen& screen, uint32_t* out, int pitch_pixels) {
  if (screen.mode == VideoMode::Text) {
    for (int y = 0; y < kScreenHeight; ++y)
      std::fill_n(out + static_cast<size_t>(y) * pitch_pixels, kScreenWidth, 0xFF000000u);
    return;
  }
  // Two pixels at a time through a table of all 256 pairs: half the
  // look-ups and 8-byte stores, about twice as fast as one by one.
  const std::array<uint32_t, 16> argb = PaletteToArgb(screen.dac);
  std::array<uint64_t, 256> pairs;
  // Pair i holds pixel i & 15 on the left, i >> 4 on the right, in
  // memory order.
  for (unsigned i = 0; i < 256; ++i) {
    const uint64_t left = argb[i & 15], right = argb[i >> 4];
    pairs[i] = std::endian::native == std::endian::little ? right << 32 | left : left << 32 | right;
  }
  const uint8_t* src = screen.pixels.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch_pixels;
    for (int x = 0; x < kScreenWidth; x += 2) {
      const uint64_t two = pairs[(src[x] & 15) | (src[x + 1] & 15) << 4];
      std::memcpy(row + x, &two, sizeof two);
    }
    src += kScreenWidth;
  }
}

}  // namespace glowtype
