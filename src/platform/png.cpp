#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/disk_error.h"

namespace glowtype {

namespace {
uint8_t Scale6(uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); }
}  // namespace

void WritePngIndices(const std::vector<uint8_t>& indices, int width, int height, const Palette& palette,
                     const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw DiskError("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw DiskError("cannot write " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const DacColor& c = palette[indices[static_cast<size_t>(y) * width + x] & 15];
      row[x * 3] = Scale6(c.red);
      row[x * 3 + 1] = Scale6(c.green);
      row[x * 3 + 2] = Scale6(c.blue);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) throw DiskError("cannot write " + path);
}

std::string EncodePngRgb(const std::vector<uint8_t>& rgb, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) throw DiskError("cannot make a PNG");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
    throw DiskError("cannot make a PNG");
  out.resize(size);
  return out;
}

void WritePng(const Screen& screen, const std::string& path) {
  std::vector<uint8_t> indices(screen.pixels.begin(), screen.pixels.end());
  WritePngIndices(indices, kScreenWidth, kScreenHeight, screen.dac, path);
}

namespace {

// Decodes after the header is read, and only a picture of the size asked
// for: the buffer is never sized from what a file claims.
RgbImage Decode(std::string_view bytes, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw DiskError("not a PNG picture");
  if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
    png_image_free(&image);
    throw DiskError("the picture is not " + std::to_string(width) + "x" + std::to_string(height));
  }
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw DiskError("damaged PNG picture");
  }
  return out;
}

}  // namespace

RgbImage DecodePng(std::string_view bytes) { return Decode(bytes, kScreenWidth, kScreenHeight); }

uint8_t NearestStandardColor(uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = kStandardPalette[i];
    const long dr = long{red} - Scale6(c.red), dg = long{green} - Scale6(c.green), db = long{blue} - Scale6(c.blue);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

std::vector<uint8_t> ReadPng16(std::string_view bytes) {
  const RgbImage image = DecodePng(bytes);
  std::vector<uint8_t> indices(kScreenPixels);
  // A picture in the standard colours has runs of one colour: keep the
  // last lookup.
  uint32_t lastRgb = 0xFFFFFFFF;
  uint8_t lastIndex = 0;
  for (int i = 0; i < kScreenPixels; ++i) {
    const uint8_t* p = &image.rgb[static_cast<size_t>(i) * 3];
    const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (rgb != lastRgb) {
      lastRgb = rgb;
      lastIndex = NearestStandardColor(p[0], p[1], p[2]);
    }
    indices[i] = lastIndex;
  }
  return indices;
}

}  // namespace glowtype
