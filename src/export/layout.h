// Where the 640x480 screen goes in a frame of the output size, by the
// presenter's rules (platform/letterbox.h): sharp, the largest 4:3 picture
// that fits, or integer, the largest whole factor; turned by a rotation;
// centred (to an even pixel), the rest black bars. A picture that is the
// screen upright at a whole factor is "exact": each screen pixel a
// scale x scale block, which the writers copy fastest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/letterbox.h"
#include "platform/screen.h"

namespace glowtype {

struct FrameLayout {
  int width = 1280, height = 960;  // the output frame
  int scale = 2;                   // exact: each screen pixel is scale x scale; else 0
  int left = 0, top = 0;           // the picture's top-left corner in the frame
  int pictureWidth = 1280, pictureHeight = 960;  // the picture as it lies in the frame
  int rotation = 0;                              // clockwise: 0, 90, 180 or 270
  bool exact() const { return scale >= 1; }
};

// The layout of the screen in a width x height frame; the picture is
// empty (and scale 0) when the frame is smaller than the screen as it lies
// (480x640 turned on its side).
FrameLayout LayoutFor(int width, int height, Scaling scaling = Scaling::Integer, int rotation = 0);

// For a picture that is not exact: the screen pixel each picture pixel
// shows (the nearest of the sharp scaler's steps, as a palette picture
// cannot blend), as offset(x, y) = across[x] + down[y] into the screen's
// pixels, and which screen coordinate each picture axis follows.
struct PictureMap {
  std::vector<int> across, down;  // pictureWidth and pictureHeight entries
  // The screen coordinate each picture x and y follows: a column and a
  // row, or (sideways, turned on its side) a row and a column.
  std::vector<int> xFollows, yFollows;
  bool sideways = false;
  // The picture columns (or rows) whose screen coordinate lies in [lo, hi]:
  // [first, last], empty when first > last.
  static void Span(const std::vector<int>& follows, int lo, int hi, int& first, int& last);
};
PictureMap MapPicture(const FrameLayout& layout);

}  // namespace glowtype
