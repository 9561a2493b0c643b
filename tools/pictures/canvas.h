// A machine for drawing pictures off line: a host that never waits and
// never reads a key, with its screen in the 640x480 16-colour mode, so that
// the picture generators draw with the program's own toolkit.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "toolkit/machine.h"

namespace glowtype::pictures {

class CanvasHost : public Host {
 public:
  std::string pollKey() override { return ""; }
  void waitDisplayCycles(int64_t) override {}
  void waitVerticalRetrace() override {}
  double timer() override { return 0.0; }
  void tone(double, double) override {}
  void chargeDrawing(int64_t) override {}
  uint32_t randomSeed() override { return 1; }
  Screen& screen() override { return screen_; }

 private:
  Screen screen_;
};

// Host, files and machine together. dataDir is where the stroke fonts are
// read from.
struct Canvas {
  explicit Canvas(const std::string& dataDir);

  CanvasHost host;
  Files files;
  Machine m;

  // Graphics mode, standard palette, every pixel `color`.
  void clear(int color);
};

}  // namespace glowtype::pictures
