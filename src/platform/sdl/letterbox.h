// Where the 640x480 picture goes in a window of any size: scaled by the
// largest whole factor that fits, centred, with black bars; a window
// smaller than 640x480 gets the largest 4:3 picture that fits instead.
#pragma once

namespace glowtype {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

PictureRect FitPicture(int window_w, int window_h);

}  // namespace glowtype
