// The circle rule of DrawCircle: the midpoint walk of one octant from the
// top going right, (x, y) from (0, r) while x <= y, mirrored eight ways;
// points on the axes and diagonals are set once.
//
// plot(x, y) is called for each point that lies on the screen. This walk
// tests every point; DrawCircle takes faster paths that set the same
// points, and this is what they are checked against.
#pragma once

#include "platform/screen.h"

namespace glowtype {

template <class Plot>
void WalkCircle(int cx, int cy, int r, Plot&& plot) {
  if (r < 0) return;
  int x = 0, y = r;
  int d = 1 - r;  // (x + 1)^2 + y(y - 1) - r^2: below 0 keeps y for the next x
  while (x <= y) {
    const int px[] = {x, -x, x, -x, y, -y, y, -y};
    const int py[] = {y, y, -y, -y, x, x, -x, -x};
    for (int k = 0; k < 8; ++k) {
      // Skip the mirror images that coincide with one already set.
      if ((k & 1) && px[k] == 0) continue;
      if ((k & 2) && py[k] == 0) continue;
      if (k >= 4 && x == y) continue;
      const int64_t u = int64_t{cx} + px[k], v = int64_t{cy} + py[k];
      if (u >= 0 && u < kScreenWidth && v >= 0 && v < kScreenHeight) plot(static_cast<int>(u), static_cast<int>(v));
    }
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
}

}  // namespace glowtype
