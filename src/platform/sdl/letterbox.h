// Where the 640x480 picture goes on an output of any size, centred with
// black bars, by one of three rules:
//   sharp    the largest 4:3 rectangle that fits, at any factor
//   integer  the largest whole factor that fits (below 1x: the largest
//            4:3 rectangle, never nothing)
//   stretch  the whole output, aspect ignored
// A rotation of 90 or 270 degrees turns the picture on its side first, so
// it is fitted as a 3:4 one.
#pragma once

namespace glowtype {

enum class Scaling { Sharp, Integer, Stretch };

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The rectangle the (turned) picture covers on a w x h output.
PictureRect FitPicture(int out_w, int out_h, Scaling scaling, int rotation);

// True when a rotation of this many degrees lays the picture on its side.
inline bool Sideways(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace glowtype
