// Reading a shipped picture for the tests: the PNG file's own pixels
// (to check its colours) and the screen the program sees after running
// the picture program.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/screen.h"

namespace glowtype::testdata {

inline std::string DataDir() { return std::string(GLOWTYPE_SOURCE_DIR) + "/data"; }

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::array<uint8_t, 3>> pixels;  // row by row
};

// The PNG as 8-bit RGB, whatever its stored colour type.
inline RgbImage ReadRgbPng(const std::string& path) {
  RgbImage img;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return img;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return img;
  img.width = static_cast<int>(image.width);
  img.height = static_cast<int>(image.height);
  img.pixels.resize(buffer.size() / 3);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = {buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]};
  return img;
}

// The standard colour whose 8-bit form this is, or -1. A DAC value v may be
// widened as v * 4, v * 4 + v / 16 or v * 255 / 63; all are accepted.
inline int StandardColorOf(const std::array<uint8_t, 3>& rgb) {
  for (int c = 0; c < 16; ++c) {
    const DacColor& d = kStandardPalette[c];
    const uint8_t dac[3] = {d.red, d.green, d.blue};
    bool same = true;
    for (int k = 0; k < 3 && same; ++k) {
      int low = dac[k] * 4, high = dac[k] * 255 / 63 + 1;
      same = rgb[k] >= low && rgb[k] <= high;
    }
    if (same) return c;
  }
  return -1;
}

// The screen after "name.exe /W00 /VGA /DIS".
inline std::unique_ptr<Screen> ShownPicture(const std::string& name) {
  auto screen = std::make_unique<Screen>();
  Files files(DataDir(), "");
  RunPicture(*screen, files, name + ".exe /W00 /VGA /DIS");
  return screen;
}

struct Rect {
  int x1, y1, x2, y2;
};

// Pixels of each colour inside r.
inline std::array<int, 16> ColorCounts(const Screen& s, Rect r) {
  std::array<int, 16> counts{};
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) ++counts[s.at(x, y) & 15];
  return counts;
}

inline int Area(Rect r) { return (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1); }

}  // namespace glowtype::testdata
