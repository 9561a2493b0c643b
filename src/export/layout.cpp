#include "export/layout.h"

#include <algorithm>

namespace glowtype {

FrameLayout LayoutFor(int width, int height) {
  FrameLayout l;
  l.width = width;
  l.height = height;
  l.scale = std::max(0, std::min(width / kScreenWidth, height / kScreenHeight));
  // Even, so that a video's half-size colour planes start with the screen.
  l.left = ((width - kScreenWidth * l.scale) / 2) & ~1;
  l.top = ((height - kScreenHeight * l.scale) / 2) & ~1;
  return l;
}

}  // namespace glowtype
