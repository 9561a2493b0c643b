/*
 * Measures and transforms polyline shapes. The transforms pass a point function to Mapped, which
 * builds a new shape with the same lines and point order, so the input stays unchanged; Append
 * alone modifies its argument.
 */
#include "glyph_shape.h"

#include <algorithm>

namespace strokefont {

Bounds InkBounds(const Shape& s) {
  Bounds b;
  for (const Polyline& line : s.lines) {
    for (const Pt& p : line) {
      if (b.empty) {
        // The first point replaces the default box, otherwise its zeros would count as ink. A
        // shape without points keeps empty set, which callers must test before using the numbers.
        b = {p.x, p.x, p.y, p.y, false};
        continue;
      }
      b.x0 = std::min(b.x0, p.x);
      b.x1 = std::max(b.x1, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.y1 = std::max(b.y1, p.y);
    }
  }
  return b;
}

namespace {
template <typename F>
Shape Mapped(const Shape& s, F f) {
  Shape out;
  for (const Polyline& line : s.lines) {
    Polyline l;
    for (const Pt& p : line) l.push_back(f(p));
    out.lines.push_back(l);
  }
  return out;
}
}  // namespace

Shape Scaled(const Shape& s, Pt o, double sx, double sy) {
  return Mapped(s, [&](Pt p) { return Pt{o.x + (p.x - o.x) * sx, o.y + (p.y - o.y) * sy}; });
}

Shape Moved(const Shape& s, double dx, double dy) {
  return Mapped(s, [&](Pt p) { return Pt{p.x + dx, p.y + dy}; });
}

Shape Turned(const Shape& s, Pt c) {
  return Mapped(s, [&](Pt p) { return Pt{2 * c.x - p.x, 2 * c.y - p.y}; });
}

Shape Slanted(const Shape& s, double pivotY, double slant) {
  // With y downward, points above the pivot move right: pivot 9, y -12 and slant 0.2 shift x by
  // 4.2.
  return Mapped(s, [&](Pt p) { return Pt{p.x + (pivotY - p.y) * slant, p.y}; });
}

void Append(Shape& to, const Shape& from) {
  to.lines.insert(to.lines.end(), from.lines.begin(), from.lines.end());
}

Shape MakeShape(std::vector<Polyline> lines) { return Shape{std::move(lines)}; }

}  // namespace strokefont
