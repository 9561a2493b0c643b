/*
 * Fits the screen picture into an output: it takes the picture's width and height after rotation,
 * picks a size by the scaling rule and centres the result.
 */
#include "platform/letterbox.h"

#include <algorithm>

#include "platform/screen.h"

namespace glowtype {

PictureRect FitPicture(int out_w, int out_h, Scaling scaling, int rotation) {
  if (out_w <= 0 || out_h <= 0) return {};
  if (scaling == Scaling::Stretch) return {0, 0, out_w, out_h};
  // The picture's own width and height as it lies on the output.
  const int pic_w = Sideways(rotation) ? kScreenHeight : kScreenWidth;
  const int pic_h = Sideways(rotation) ? kScreenWidth : kScreenHeight;
  int w, h;
  const int factor = std::min(out_w / pic_w, out_h / pic_h);
  // A 1920x1080 output gives factor min(3, 2) = 2, so 1280x960 at (320, 60). An output smaller
  // than the picture gives 0 and is fitted by its shape instead.
  if (scaling == Scaling::Integer && factor >= 1) {
    w = pic_w * factor;
    h = pic_h * factor;
  } else if (static_cast<long>(out_w) * pic_h <= static_cast<long>(out_h) * pic_w) {  // narrower than the picture
    w = out_w;
    h = static_cast<int>(static_cast<long>(out_w) * pic_h / pic_w);
  } else {
    h = out_h;
    w = static_cast<int>(static_cast<long>(out_h) * pic_w / pic_h);
  }
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace glowtype
