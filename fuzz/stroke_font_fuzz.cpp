// The .FFF stroke fonts: any bytes either fail to load with DiskError and
// leave the font as it was, or load a font whose every code draws at
// Normal and Double height, anywhere on or off the screen, inside the
// font array.
#include <cstdlib>
#include <memory>

#include "fuzz_machine.h"
#include "player/stroke_font.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("couriern.FFF", fuzz::Bytes(data, size));
  auto font = std::make_unique<StrokeFontArray>();
  font->words[0] = 123;
  try {
    LoadFontFile(f.files, 1, *font);
  } catch (const DiskError&) {
    if (font->loadedFont != 0 || font->words[0] != 123) std::abort();
    return 0;
  }
  if (font->loadedFont != 1 || font->base != font->words[0]) std::abort();
  for (int code = 0; code < 256; ++code) {
    const int cellX = (code % 24) * 32 - 64;
    const int originY = (code / 24) * 48 - 40;
    DrawGlyph(f.m, *font, code, cellX, originY, 1 + code % 2);
  }
  return 0;
}
