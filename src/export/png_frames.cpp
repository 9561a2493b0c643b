/*
 * Writes a screen as a 4-bit palette PNG through libpng, with the library's output and errors
 * routed through callbacks. A failed write notes its errno in PngOutput and jumps back to the
 * setjmp in WriteIndexedPng, which frees the libpng structs, closes the file and throws
 * ExportError. PngFrames only builds each frame's path and hands the screen over.
 */
#include "export/png_frames.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

#include "export/export_error.h"
#include "export/layout.h"

namespace glowtype {

// Six digits are a minimum, not a limit: 42 gives frame-000042.png and 1000000 gives
// frame-1000000.png, so names sort in frame order up to 999999.
std::string PngFrameName(int64_t k) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(k));
  return name;
}

namespace {

// Where libpng's writes go, and why the first that failed did: the error
// line says the system's reason ("no space left on device"), not libpng's
// "Write Error", and libpng prints nothing of its own.
struct PngOutput {
  std::FILE* file = nullptr;
  int error = 0;
};

void WritePng(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, out->file) != length) {
    if (out->error == 0) out->error = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}
void FlushPng(png_structp png) { std::fflush(static_cast<PngOutput*>(png_get_io_ptr(png))->file); }
// libpng requires that its error handler does not return, hence the jump.
[[noreturn]] void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

}  // namespace

void WriteIndexedPng(const Screen& screen, const std::string& path) {
  PngOutput out;
  out.file = std::fopen(path.c_str(), "wb");
  if (!out.file) throw ExportError("cannot write " + path + ": " + SystemReason(errno));
  std::FILE* f = out.file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns a second time, non-zero, when a libpng call further down fails, so this block
  // cleans up after late errors as well as failed creation.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw ExportError("cannot write " + path + (out.error != 0 ? ": " + SystemReason(out.error) : std::string()));
  }
  png_set_write_fn(png, &out, WritePng, FlushPng);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {Dac8(screen.dac[i].red), Dac8(screen.dac[i].green), Dac8(screen.dac[i].blue)};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  // Two pixels a byte, the left one in the high nibble.
  uint8_t row[kScreenWidth / 2];
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* p = &screen.pixels[static_cast<size_t>(y) * kScreenWidth];
    // Pixels 3 and 12 become the byte 0x3C.
    for (int x = 0; x < kScreenWidth / 2; ++x) row[x] = static_cast<uint8_t>((p[2 * x] & 15) << 4 | (p[2 * x + 1] & 15));
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Cleared so that no stale errno is reported. fclose flushes the last buffered bytes and can be
  // the first call to fail; ferror has to be read before it, while the stream still exists.
  errno = 0;
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) throw ExportError("cannot write " + path + ": " + SystemReason(errno != 0 ? errno : EIO));
}

void PngFrames::frame(const Screen& screen, int64_t index) {
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  WriteIndexedPng(screen, path + PngFrameName(index));
}

}  // namespace glowtype
