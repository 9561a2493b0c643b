#include "web/thumbnail.h"

#include <array>
#include <memory>

#include "export/headless_run.h"
#include "platform/png.h"

namespace glowtype {

namespace {

// Each output pixel takes the colour of its 2x2 block that is rarest on
// the whole screen: the strokes of a line are always rarer than the bands
// they are drawn on, so a one-pixel stroke keeps its own colour at half
// size instead of fading into a mean with its background.
std::string HalfSizePng(const Screen& screen) {
  std::array<int64_t, 16> uses{};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ++uses[screen.at(x, y) & 15];
  const int w = kScreenWidth / 2, h = kScreenHeight / 2;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int pick = screen.at(2 * x, 2 * y) & 15;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int c = screen.at(2 * x + dx, 2 * y + dy) & 15;
          if (uses[c] < uses[pick]) pick = c;
        }
      const DacColor& d = screen.dac[pick];
      uint8_t* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = Dac8(d.red);
      out[1] = Dac8(d.green);
      out[2] = Dac8(d.blue);
    }
  return EncodePngRgb(rgb, w, h);
}

}  // namespace

namespace {

struct PlayedToEnd {
  std::unique_ptr<Screen> still;  // the screen just before the clear (none when cut short)
  Screen last;                    // the screen when the playing stopped
  int64_t ns = 0;                 // virtual time the playing took
};

PlayedToEnd PlayToEnd(const MessageBuffer& message, int lastRow, const ThumbnailSource& source) {
  FilmSource played;
  played.dir = source.folder;
  played.dataDir = source.dataDir;
  played.message = &message;
  played.lastRow = lastRow;
  auto host = std::make_unique<SimHost>(HeadlessOptions(played, 3600));
  PlayedToEnd out;
  RunHeadless(played, *host, [&] { out.still = std::make_unique<Screen>(host->screen()); });
  out.last = host->screen();
  out.ns = host->nowNs();
  return out;
}

}  // namespace

std::string MessageThumbnailPng(const MessageBuffer& message, int lastRow, const ThumbnailSource& source) {
  const PlayedToEnd played = PlayToEnd(message, lastRow, source);
  return HalfSizePng(played.still ? *played.still : played.last);
}

double MessagePlaySeconds(const MessageBuffer& message, int lastRow, const ThumbnailSource& source) {
  return static_cast<double>(PlayToEnd(message, lastRow, source).ns) / 1e9;
}

}  // namespace glowtype
