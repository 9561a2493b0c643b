#include "platform/picture.h"

#include <cstdio>
#include <string>

#include "platform/png.h"

namespace glowtype {

namespace {

// The picture's name: the program name before the first blank, without
// ".exe" in any case.
std::string PictureName(std::string_view commandLine) {
  std::string name(commandLine.substr(0, commandLine.find(' ')));
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".exe") name.resize(name.size() - 4);
  }
  return name;
}

// The standard colour nearest to an 8-bit RGB value.
uint8_t NearestStandardColor(uint8_t r, uint8_t g, uint8_t b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = kStandardPalette[i];
    const long dr = r - c.red * 255 / 63, dg = g - c.green * 255 / 63, db = b - c.blue * 255 / 63;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

void RunPicture(Screen& screen, Files& files, std::string_view commandLine) {
  screen.setGraphicsMode();
  const std::string name = PictureName(commandLine) + ".png";
  try {
    const RgbImage image = DecodePng(files.readData(name));
    if (image.width != kScreenWidth || image.height != kScreenHeight) throw DiskError("picture is not 640x480");
    for (int i = 0; i < kScreenPixels; ++i)
      screen.pixels[i] = NearestStandardColor(image.rgb[i * 3], image.rgb[i * 3 + 1], image.rgb[i * 3 + 2]);
    screen.touch();
  } catch (const DiskError& e) {
    std::fprintf(stderr, "glowtype: picture %s not shown: %s\n", name.c_str(), e.what());
  }
}

}  // namespace glowtype
