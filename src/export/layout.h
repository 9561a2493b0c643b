// Where the 640x480 screen goes in a frame of the output size: scaled by
// the largest whole factor that fits (nearest neighbour) and centred (to
// an even pixel), the rest black bars.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace glowtype {

struct FrameLayout {
  int width = 1280, height = 960;  // the output frame
  int scale = 2;                   // each screen pixel is scale x scale
  int left = 0, top = 0;           // the screen's top-left corner in the frame
};

// The layout of the screen in a width x height frame; scale 0 when the
// frame is smaller than the screen.
FrameLayout LayoutFor(int width, int height);

}  // namespace glowtype
