// A host for drawing off-line: no keys, no waiting, no sound; drawing
// costs nothing. The sheets only need its screen.
#pragma once

#include "platform/host.h"

namespace sheets {

class SheetHost : public glowtype::Host {
 public:
  SheetHost();
  std::string pollKey() override;
  void waitDisplayCycles(int64_t) override {}
  void waitVerticalRetrace() override {}
  double timer() override { return 0; }
  void tone(double, double) override {}
  void chargeDrawing(int64_t) override {}
  uint32_t randomSeed() override { return 1; }
  glowtype::Screen& screen() override { return screen_; }

 private:
  glowtype::Screen screen_;
};

}  // namespace sheets
