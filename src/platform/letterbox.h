// Where the 640x480 picture goes on an output of any size, centred with
// black bars, by the Scaling rule (platform/window_options.h).
// A rotation of 90 or 270 degrees turns the picture on its side first, so
// it is fitted as a 3:4 one.
#pragma once

#include "platform/window_options.h"

namespace glowtype {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The rectangle the (turned) picture covers on a w x h output.
PictureRect FitPicture(int out_w, int out_h, Scaling scaling, int rotation);

// True when a rotation of this many degrees lays the picture on its side.
inline bool Sideways(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace glowtype
