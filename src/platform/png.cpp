/*
 * Turns screens and RGB frames into PNGs, and 640x480 PNGs back into RGB or colour indices, all
 * through libpng. Files are written row by row; PNGs in memory use the png_image calls, which are
 * asked for a size first and then fill a buffer. Reading goes from ReadPng16 through DecodePng and
 * Decode to ReadPicture, where libpng's errors during reading land and become a result. Decode
 * turns that result into a DiskError.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/disk_error.h"

namespace glowtype {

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
      // The mask keeps the index within the 16 palette entries: 18 is drawn as 2.
      const DacColor& c = palette[indices[static_cast<size_t>(y) * width + x] & 15];
      row[x * 3] = Dac8(c.red);
      row[x * 3 + 1] = Dac8(c.green);
      row[x * 3 + 2] = Dac8(c.blue);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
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
  // This call only works out the size; the second one takes it as the room in out and sets it to
  // the bytes written. A row stride of 0 means rows packed without gaps, so rgb must hold width *
  // height * 3 bytes.
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) throw DiskError("cannot make a PNG");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
    throw DiskError("cannot make a PNG");
  out.resize(size);
  return out;
}

std::string EncodeScreenPng(const Screen& screen) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // Entry i is the 8-bit colour of DAC register i, so pixels go out as plain indices: a pixel of 5
  // uses bytes 15 to 17.
  uint8_t colormap[16 * 3];
  for (int i = 0; i < 16; ++i) {
    colormap[i * 3] = Dac8(screen.dac[i].red);
    colormap[i * 3 + 1] = Dac8(screen.dac[i].green);
    colormap[i * 3 + 2] = Dac8(screen.dac[i].blue);
  }
  std::vector<uint8_t> indices(screen.pixels.begin(), screen.pixels.end());
  for (uint8_t& i : indices) i &= 15;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, indices.data(), 0, colormap))
    throw DiskError("cannot make a PNG");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, colormap))
    throw DiskError("cannot make a PNG");
  out.resize(size);
  return out;
}

void WritePng(const Screen& screen, const std::string& path) {
  std::vector<uint8_t> indices(screen.pixels.begin(), screen.pixels.end());
  WritePngIndices(indices, kScreenWidth, kScreenHeight, screen.dac, path);
}

namespace {

// libpng reads the file from memory through this.
struct MemoryReader {
  std::string_view bytes;
  size_t at = 0;
};

// libpng calls this for each piece it wants. The subtraction cannot wrap, as at never passes the
// end, and png_error does not return, so the copy runs only when count bytes are left.
void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->bytes.size() - reader->at) png_error(png, "the file ends early");
  std::memcpy(out, reader->bytes.data() + reader->at, count);
  reader->at += count;
}

// libpng's warnings (an unknown chunk, a bad gamma value) are no failure,
// and its errors are reported by the caller's DiskError: neither prints.
void IgnoreWarning(png_structp, png_const_charp) {}
// An error function must not return to libpng; during ReadPicture this jump lands at the setjmp
// there.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Frees the libpng structs however Decode is left, by return or by throw. Null pointers are fine,
// as when one could not be created.
struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

enum class ReadResult { Done, Damaged, WrongSize };

// Every libpng call that can fail: libpng's errors jump back to the setjmp
// here, and this frame holds nothing that needs destroying. The header is
// checked before anything is allocated from it.
ReadResult ReadPicture(png_structp png, png_infop info, int width, int height, RgbImage& out,
                       std::vector<png_bytep>& rows) {
  // setjmp gives 0 at first and a non-zero value when QuietError jumps back here.
  if (setjmp(png_jmpbuf(png))) return ReadResult::Damaged;
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height))
    return ReadResult::WrongSize;
  // Any colour type and depth to 8-bit RGB; transparency composed on black.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Transparency comes as an alpha channel or as a tRNS chunk, which png_set_expand turns into
  // alpha. The background step takes the alpha out again, leaving three bytes a pixel.
  if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_color_16 black{};
    png_set_background(png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  png_set_interlace_handling(png);
  // Applies the settings above, so png_get_rowbytes now reports the converted row. For 640 pixels
  // it must be 1920 bytes, or the rows would not match their places in out.rgb.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 3) return ReadResult::Damaged;
  out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  // libpng writes straight into out.rgb through these pointers, so it must not be resized before
  // the image is read. Row 2 of a 640 wide picture starts at byte 3840.
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = &out.rgb[static_cast<size_t>(y) * width * 3];
  png_read_image(png, rows.data());
  return ReadResult::Done;
}

// Decodes only a picture of the size asked for: the buffer is never sized
// from what a file claims.
RgbImage Decode(std::string_view bytes, int width, int height) {
  // out and rows live here, not in ReadPicture, because a jump out of libpng runs no destructors.
  RgbImage out;
  out.width = width;
  out.height = height;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  MemoryReader reader{bytes};
  // The size is tested first because png_sig_cmp reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
    throw DiskError("not a PNG picture");
  ReadStructs structs;
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
  if (structs.png) structs.info = png_create_info_struct(structs.png);
  if (!structs.info) throw DiskError("no memory to read a PNG picture");
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Fuzzed bytes rarely carry right checksums; without this the decoder
  // behind the checks would never be reached.
  png_set_crc_action(structs.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(structs.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  png_set_read_fn(structs.png, &reader, ReadFromMemory);
  switch (ReadPicture(structs.png, structs.info, width, height, out, rows)) {
    case ReadResult::Done: return out;
    case ReadResult::WrongSize:
      throw DiskError("the picture is not " + std::to_string(width) + "x" + std::to_string(height));
    case ReadResult::Damaged: break;
  }
  throw DiskError("damaged PNG picture");
}

}  // namespace

RgbImage DecodePng(std::string_view bytes) { return Decode(bytes, kScreenWidth, kScreenHeight); }

// Compares with each standard colour, scaled to 8 bits, by the sum of squared differences. A
// bestDistance of -1 means none was tried yet, and the strict < keeps the earlier index on a tie.
uint8_t NearestStandardColor(uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = kStandardPalette[i];
    const long dr = long{red} - Dac8(c.red), dg = long{green} - Dac8(c.green), db = long{blue} - Dac8(c.blue);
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
  // The start value of lastRgb is above 0xFFFFFF, the largest packed colour, so the first pixel is
  // always looked up and sets this.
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
