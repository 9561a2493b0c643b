#include "export/layout.h"

#include <algorithm>

#include "platform/sharp_scale.h"

namespace glowtype {

FrameLayout LayoutFor(int width, int height, Scaling scaling, int rotation) {
  FrameLayout l;
  l.width = width;
  l.height = height;
  l.rotation = rotation;
  // The screen at its own size must fit, as it lies: on its side, 480 wide.
  const bool sideways = Sideways(rotation);
  if (width < (sideways ? kScreenHeight : kScreenWidth) || height < (sideways ? kScreenWidth : kScreenHeight)) {
    l.scale = l.pictureWidth = l.pictureHeight = 0;
    return l;
  }
  const PictureRect r = FitPicture(width, height, scaling, rotation);
  l.pictureWidth = r.w;
  l.pictureHeight = r.h;
  const bool whole = r.w % kScreenWidth == 0 && r.h == r.w / kScreenWidth * kScreenHeight;
  l.scale = rotation == 0 && whole ? r.w / kScreenWidth : 0;
  // Even, so that a video's half-size colour planes start with the picture.
  l.left = ((width - r.w) / 2) & ~1;
  l.top = ((height - r.h) / 2) & ~1;
  return l;
}

void PictureMap::Span(const std::vector<int>& follows, int lo, int hi, int& first, int& last) {
  first = static_cast<int>(follows.size());
  last = -1;
  for (int i = 0; i < static_cast<int>(follows.size()); ++i)
    if (follows[i] >= lo && follows[i] <= hi) {
      first = std::min(first, i);
      last = i;
    }
}

PictureMap MapPicture(const FrameLayout& l) {
  PictureMap m;
  const bool sideways = Sideways(l.rotation);
  // The picture's own width and height before it is turned.
  const int pw = sideways ? l.pictureHeight : l.pictureWidth, ph = sideways ? l.pictureWidth : l.pictureHeight;
  auto nearest = [](const std::vector<ScaleStep>& steps) {
    std::vector<int> at(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) at[i] = steps[i].at + (steps[i].weight >= 128 ? 1 : 0);
    return at;
  };
  const std::vector<int> col = nearest(SharpSteps(pw, kScreenWidth)), row = nearest(SharpSteps(ph, kScreenHeight));
  m.xFollows.resize(static_cast<size_t>(l.pictureWidth));
  m.yFollows.resize(static_cast<size_t>(l.pictureHeight));
  m.sideways = sideways;
  // Output (x, y) shows the upright picture's (x, y) at 0, (pw-1-x, ph-1-y)
  // at 180, (y, ph-1-x) at 90 and (pw-1-y, x) at 270.
  for (int x = 0; x < l.pictureWidth; ++x) {
    switch (l.rotation) {
      case 90: m.xFollows[x] = row[ph - 1 - x]; break;
      case 180: m.xFollows[x] = col[pw - 1 - x]; break;
      case 270: m.xFollows[x] = row[x]; break;
      default: m.xFollows[x] = col[x]; break;
    }
  }
  for (int y = 0; y < l.pictureHeight; ++y) {
    switch (l.rotation) {
      case 90: m.yFollows[y] = col[y]; break;
      case 180: m.yFollows[y] = row[ph - 1 - y]; break;
      case 270: m.yFollows[y] = col[pw - 1 - y]; break;
      default: m.yFollows[y] = row[y]; break;
    }
  }
  // xFollows / yFollows hold a screen column or row, whichever the axis follows.
  m.across.resize(m.xFollows.size());
  m.down.resize(m.yFollows.size());
  for (size_t x = 0; x < m.across.size(); ++x) m.across[x] = sideways ? m.xFollows[x] * kScreenWidth : m.xFollows[x];
  for (size_t y = 0; y < m.down.size(); ++y) m.down[y] = sideways ? m.yFollows[y] : m.yFollows[y] * kScreenWidth;
  return m;
}

}  // namespace glowtype
