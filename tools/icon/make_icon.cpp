// The program's icon: a little sign, a "G" in the stroke font lit yellow
// on a blue band with a red underline, drawn on the simulated screen with
// the toolkit and written at 64, 128 and 256 pixels (each pixel of the
// 64-pixel drawing a block, as the dots of a sign).
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/png.h"
#include "platform/sim/sim_host.h"
#include "player/stroke_font.h"
#include "toolkit/draw.h"
#include "toolkit/machine.h"
#include "toolkit/text.h"

namespace {

using namespace glowtype;

constexpr int kSize = 64;

void DrawIcon(Machine& m, const StrokeFontArray& font) {
  FillBox(m, 0, 0, kSize - 1, kSize - 1, 0);
  DrawBox(m, 1, 5, kSize - 2, kSize - 6, 8);  // the sign's frame
  FillBox(m, 3, 7, kSize - 4, kSize - 8, 1);  // the band
  GraphColor(m, 14, 1);
  // The glyph's strokes span x cell+6..+26 and y origin+7..+35; drawn
  // twice a pixel apart for a bolder stroke.
  DrawGlyph(m, font, 'G', 15, 7, 1);
  DrawGlyph(m, font, 'G', 16, 7, 1);
  FillBox(m, 18, 47, 45, 48, 12);  // the underline
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon <data folder> <output folder>\n");
    return 2;
  }
  try {
    SimOptions options;
    options.maxSeconds = std::numeric_limits<double>::infinity();
    SimHost host(options);
    host.screen().setGraphicsMode();
    Files files(".", argv[1]);
    Machine m(host, files);
    StrokeFontArray font;
    LoadFontFile(files, 3, font);
    DrawIcon(m, font);
    for (int scale : {1, 2, 4}) {
      const int n = kSize * scale;
      std::vector<uint8_t> pixels(static_cast<size_t>(n) * n);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) pixels[static_cast<size_t>(y) * n + x] = host.screen().at(x / scale, y / scale);
      const std::string dir = std::string(argv[2]) + "/" + std::to_string(n) + "x" + std::to_string(n);
      std::filesystem::create_directories(dir);
      WritePngIndices(pixels, n, n, host.screen().dac, dir + "/glowtype.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
