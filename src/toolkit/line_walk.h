// The line rule shared by GraphLine and DrawLine: vertical, horizontal,
// then Bresenham stepping in the major axis with its ends ordered first,
// so the line from A to B sets the same pixels as the line from B to A.
// With err exactly 0 the minor coordinate steps.
//
// plot(x, y, i) is called for the pixels that lie on the screen, in order
// along the ordered line; i is the pixel's place on the whole line (0 for
// the first end) so that a pattern stays aligned when the line is clipped.
// The walk skips ahead to the screen and stops where the line leaves it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/screen.h"

namespace glowtype {

template <class Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  if (x1 == x2) {
    if (x1 < 0 || x1 >= kScreenWidth) return;
    if (y1 > y2) std::swap(y1, y2);
    const int from = std::max(y1, 0), to = std::min(y2, kScreenHeight - 1);
    for (int y = from; y <= to; ++y) plot(x1, y, y - y1);
    return;
  }
  if (y1 == y2) {
    if (y1 < 0 || y1 >= kScreenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    const int from = std::max(x1, 0), to = std::min(x2, kScreenWidth - 1);
    for (int x = from; x <= to; ++x) plot(x, y1, x - x1);
    return;
  }
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
  if (dx <= dy) {
    // Steep: one pixel per y.
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int xstep = x2 > x1 ? 1 : -1;
    const int64_t a = dx, b = int64_t{y2} - y1;
    int64_t err = 2 * a - b;
    int x = x1, y = y1;
    if (y >= 0 && y < kScreenHeight && x >= 0 && x < kScreenWidth) plot(x, y, 0);
    for (int64_t i = 1; i <= b; ++i) {
      ++y;
      if (err < 0) {
        err += 2 * a;
      } else {
        x += xstep;
        err += 2 * (a - b);
      }
      if (y < 0) continue;
      if (y >= kScreenHeight) break;
      if (x >= 0 && x < kScreenWidth) plot(x, y, static_cast<int>(i));
    }
    return;
  }
  // Flat: one pixel per x.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int ystep = y2 > y1 ? 1 : -1;
  const int64_t a = dy, b = int64_t{x2} - x1;
  int64_t err = 2 * a - b;
  int x = x1, y = y1;
  if (y >= 0 && y < kScreenHeight && x >= 0 && x < kScreenWidth) plot(x, y, 0);
  for (int64_t i = 1; i <= b; ++i) {
    ++x;
    if (err < 0) {
      err += 2 * a;
    } else {
      y += ystep;
      err += 2 * (a - b);
    }
    if (x < 0) continue;
    if (x >= kScreenWidth) break;
    if (y >= 0 && y < kScreenHeight) plot(x, y, static_cast<int>(i));
  }
}

}  // namespace glowtype
