// PNG files of the screen: written through the DAC palette for captures
// and contact sheets, read back as colour indices for the background
// pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace glowtype {

// Writes the screen as an 8-bit RGB PNG (6-bit DAC values scaled to 0-255).
// Throws DiskError when the file cannot be written.
void WritePng(const Screen& screen, const std::string& path);
// Writes any width x height frame of colour indices through a palette.
void WritePngIndices(const std::vector<uint8_t>& indices, int width, int height, const Palette& palette,
                     const std::string& path);

// The screen as it is, as an indexed PNG in memory: 640x480 colour
// indices and the 16 DAC colours as its palette (a few KB for a sign).
std::string EncodeScreenPng(const Screen& screen);

// An 8-bit RGB PNG in memory of width x height pixels given as RGB triples.
std::string EncodePngRgb(const std::vector<uint8_t>& rgb, int width, int height);

// Decodes a 640x480 PNG held in memory into RGB triples. Throws DiskError
// for a file that is not a readable PNG of that size, judged by its header
// before anything is decoded.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};
RgbImage DecodePng(std::string_view bytes);

// The largest picture file read: a 640x480 PNG of 16-bit RGBA stored
// without compression is about 2.5 MB.
inline constexpr size_t kMaxPictureFileBytes = 8 << 20;

// A 640x480 PNG read as colour indices: each pixel becomes the nearest of
// the 16 standard colours. Throws DiskError for a picture that is not a
// readable 640x480 PNG.
std::vector<uint8_t> ReadPng16(std::string_view bytes);

// The standard colour nearest to an 8-bit RGB colour (the lower index on a
// tie).
uint8_t NearestStandardColor(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace glowtype
