// Turning the frame of colour indices into the 32-bit pixels of the
// window's texture, through the 16 DAC registers as they are right now.
// Kept apart from the host so it can be measured on its own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace glowtype {

// One DAC register as 0xAARRGGBB: each 6-bit level v becomes v * 255 / 63,
// so 0 is 0, 63 is 255 and the steps between are spread evenly.
uint32_t DacToArgb(DacColor color);

// The 16 registers as ARGB, in register order.
std::array<uint32_t, 16> PaletteToArgb(const Palette& palette);

// Writes the whole 640x480 frame into out (pitch_pixels 32-bit pixels a
// row, at least 640). In text mode the frame is black: the program draws
// nothing in that mode that the window should show.
void ConvertFrame(const Screen& screen, uint32_t* out, int pitch_pixels);

}  // namespace glowtype
