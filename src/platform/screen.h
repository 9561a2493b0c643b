// The display adapter as the program sees it: a 640x480 frame of colour
// indices, the 16 DAC colour registers and the video mode. Plain data; the
// host decides how (and whether) it is shown.
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

enum class VideoMode { Text, Graphics };

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

// One DAC register: red, green, blue, 6 bits each (0-63).
struct DacColor {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const DacColor&, const DacColor&) = default;
};

// A register's level (6 bits) as an 8-bit colour level; bits above the
// six are what the DAC would not keep.
inline uint8_t Dac8(uint8_t level6) { return static_cast<uint8_t>((level6 & 63) * 255 / 63); }

using Palette = std::array<DacColor, 16>;

// The standard 16-colour palette that setting the graphics mode loads.
extern const Palette kStandardPalette;

struct Screen {
  VideoMode mode = VideoMode::Text;
  // Colour index (0-15) of pixel (x, y) at pixels[y * 640 + x].
  std::array<uint8_t, kScreenPixels> pixels{};
  Palette dac = kStandardPalette;
  // Moves on every change of pixels, palette or mode; a host presents a
  // frame only when it moved since the last one.
  uint64_t changes = 0;

  uint8_t& at(int x, int y) { return pixels[y * kScreenWidth + x]; }
  uint8_t at(int x, int y) const { return pixels[y * kScreenWidth + x]; }
  void touch() { ++changes; }

  // Mode 12h: pixels cleared to 0, standard palette loaded.
  void setGraphicsMode();
  // The graphics mode unless it is set already (then nothing changes).
  void ensureGraphicsMode() {
    if (mode != VideoMode::Graphics) setGraphicsMode();
  }
  // The 80x25 text mode: the frame shows nothing but black.
  void setTextMode();
};

}  // namespace glowtype
