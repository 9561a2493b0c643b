/*
 * Centres the picture at the largest whole factor that fits, or below 1x as the largest 4:3
 * rectangle.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>

#include "platform/screen.h"

namespace glowtype {

PictureRect FitPicture(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  int w, h;
  // For 1920x1080, min(3, 2) = 2 gives 1280x960 at (320, 60).
  const int factor = std::min(window_w / kScreenWidth, window_h / kScreenHeight);
  if (factor >= 1) {
    w = kScreenWidth * factor;
    h = kScreenHeight * factor;
  } else if (window_w * 3 <= window_h * 4) {  // narrower than 4:3
    w = window_w;
    h = window_w * 3 / 4;
  } else {
    h = window_h;
    w = window_h * 4 / 3;
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

}  // namespace glowtype
