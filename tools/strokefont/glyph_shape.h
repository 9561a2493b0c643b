// Glyph outlines as polylines in Hershey units (y downward, baseline of the
// faces at y 9, capitals from y -12), and the few operations the composed
// letters need.
#pragma once

#include <vector>

namespace strokefont {

struct Pt {
  double x = 0, y = 0;
};

using Polyline = std::vector<Pt>;

struct Shape {
  std::vector<Polyline> lines;
};

struct Bounds {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool empty = true;
  double cx() const { return (x0 + x1) / 2; }
  double cy() const { return (y0 + y1) / 2; }
  double width() const { return x1 - x0; }
};

Bounds InkBounds(const Shape& s);

// p' = origin + (p - origin) * (sx, sy)
Shape Scaled(const Shape& s, Pt origin, double sx, double sy);
Shape Moved(const Shape& s, double dx, double dy);
// Half a turn about centre.
Shape Turned(const Shape& s, Pt centre);
// x += (pivotY - y) * slant: leans the top to the right.
Shape Slanted(const Shape& s, double pivotY, double slant);
void Append(Shape& to, const Shape& from);

// A shape of one or more polylines given as point lists.
Shape MakeShape(std::vector<Polyline> lines);

}  // namespace strokefont
