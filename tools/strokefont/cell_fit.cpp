/*
 * Maps glyphs from Hershey units into the character cell in two stages. FitForFace derives the
 * vertical scales from the extent of a whole face; FitGlyph applies them to one glyph, narrows it
 * if needed and rounds to whole cell units. Sharing one CellFit across a face keeps baseline and
 * cap line at the same height in its glyphs.
 */
#include "cell_fit.h"

#include <algorithm>
#include <cmath>

namespace strokefont {

namespace {
constexpr double kHersheyBaseline = 9;
constexpr double kCellBaseline = 35;
constexpr double kDeepest = 45;
constexpr double kHighest = 3;
constexpr double kHersheyCapLine = -12;
constexpr double kCellCentre = 15.5;
}  // namespace

CellFit FitForFace(double minY, double maxY) {
  CellFit fit;
  double depth = maxY - kHersheyBaseline;
  // A maxY of 21 gives depth 12 and a scale of 10 / 12 = 0.83; at 16 the default 4 / 3 stands.
  if (depth > 0) fit.belowScale = std::min(fit.scale, (kDeepest - kCellBaseline) / depth);
  double capCell = kCellBaseline + (kHersheyCapLine - kHersheyBaseline) * fit.scale;
  double height = kHersheyCapLine - minY;
  if (height > 0) fit.aboveCapScale = std::min(fit.scale, (capCell - kHighest) / height);
  return fit;
}

std::vector<Stroke> FitGlyph(const Shape& glyph, const CellFit& fit) {
  std::vector<Stroke> strokes;
  Bounds b = InkBounds(glyph);
  if (b.empty) return strokes;
  double sx = fit.scale;
  // Narrows x alone: ink 24 units wide would take 32 pixels, so sx becomes 27 / 24 = 1.125.
  if (b.width() * sx > fit.maxInkWidth) sx = fit.maxInkWidth / b.width();
  auto cell = [&](Pt p) {
    double dy = p.y - kHersheyBaseline;
    double y = kCellBaseline + dy * (dy > 0 ? fit.belowScale : fit.scale);
    // At the cap line both formulas agree (y 7 at the default scale), so a stroke crossing it
    // stays joined.
    if (p.y < kHersheyCapLine)
      y = kCellBaseline + (kHersheyCapLine - kHersheyBaseline) * fit.scale + (p.y - kHersheyCapLine) * fit.aboveCapScale;
    double x = kCellCentre + (p.x - b.cx()) * sx;
    return std::array<int16_t, 2>{int16_t(std::lround(x)), int16_t(std::lround(y))};
  };
  for (const Polyline& line : glyph.lines) {
    std::vector<std::array<int16_t, 2>> pts;
    for (const Pt& p : line) {
      auto c = cell(p);
      if (pts.empty() || pts.back() != c) pts.push_back(c);
    }
    if (pts.empty()) continue;
    if (pts.size() == 1) {
      strokes.push_back({pts[0][0], pts[0][1], pts[0][0], pts[0][1]});
      continue;
    }
    for (size_t i = 1; i < pts.size(); ++i)
      strokes.push_back({pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]});
  }
  return strokes;
}

}  // namespace strokefont
