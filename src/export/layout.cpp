#include "export/layout.h"

#include <algorithm>

namespace glowtype {

FrameLayout LayoutFor(int width, int height) {
  FrameLayout l;
  l.width = width;
  l.height = height;
  l.scale = std::max(0, std::min(width / kScreenWidth, height / kScreenHeight));
  l.left = (width - kScreenWidth * l.scale) / 2;
  l.top = (height - kScreenHeight * l.scale) / 2;
  return l;
}

}  // namespace glowtype
