/*
 * Turns the outlines of eight letters into exactly kTitleSegments short lines and packs them into
 * a word array. Each letter function builds closed contours of straight edges and arcs in letter
 * units. TitleSegmentsOnScreen lays the letters side by side, shares the segments out among the
 * pieces by length, then cuts each piece and maps the ends to slanted screen pixels. TitleArray
 * stores the result as shifted 16-bit words. Letters, contours and pieces keep their order
 * throughout, so the order in the letter functions is the order in which the lines come out.
 */
#include "title_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace glowtype::pictures {
namespace {

struct Point {
  double x, y;
};

// One piece of an outline: a straight edge to `to`, or an arc about
// `center` of `radius` from angle a0 to a1 (degrees, y downwards).
struct Piece {
  bool arc = false;
  Point to{};
  Point center{};
  double radius = 0, a0 = 0, a1 = 0;
};

struct Contour {
  Point start;
  std::vector<Piece> pieces;
};

// With y downwards the angles run clockwise on the screen: 0 is right, 90 bottom, 180 left and 270
// top.
Point OnArc(Point c, double r, double deg) {
  double a = deg * std::numbers::pi / 180.0;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

class ContourBuilder {
 public:
  explicit ContourBuilder(Point start) { c_.start = start; at_ = start; }
  ContourBuilder& line(double x, double y) {
    c_.pieces.push_back({false, {x, y}});
    at_ = {x, y};
    return *this;
  }
  // The sweep runs from a0 to a1 in either direction. a0 must be the angle of the point reached so
  // far, since the arc is cut from its own angles and a mismatch would leave a gap in the outline.
  ContourBuilder& arc(Point center, double radius, double a0, double a1) {
    Piece p;
    p.arc = true;
    p.center = center;
    p.radius = radius;
    p.a0 = a0;
    p.a1 = a1;
    // The end point is kept as for a straight edge, so that the next piece can start from it.
    p.to = OnArc(center, radius, a1);
    c_.pieces.push_back(p);
    at_ = p.to;
    return *this;
  }
  // Back to the start.
  Contour close() {
    // If the contour already ends at its start, this adds an edge of practically no length, which
    // TitleSegmentsOnScreen drops.
    line(c_.start.x, c_.start.y);
    return c_;
  }
  Contour polygon(const std::vector<Point>& points) {
    // Point 0 is skipped because the builder was started there; the list must not be empty.
    for (size_t i = 1; i < points.size(); ++i) line(points[i].x, points[i].y);
    return close();
  }

 private:
  Contour c_;
  Point at_;
};

Contour Polygon(const std::vector<Point>& points) { return ContourBuilder(points[0]).polygon(points); }

// Letter outlines in letter units: cap height 90, stroke 13.
constexpr double kH = 90, kT = 13;

struct Letter {
  double width;
  std::vector<Contour> contours;
};

Letter LetterG() {
  const double w = 54, r = w / 2, ri = r - kT;
  Point top{r, r}, bottom{r, kH - r};
  Point start = OnArc(top, r, 320);
  // One contour goes round the whole stroke: the outer side down the left to the crossbar, then
  // back along the inner side. Sweeping 320 to 180 passes over the top, 180 to 0 under the bottom,
  // and the closing edge forms the cut end of the upper arc.
  Contour c = ContourBuilder(start)
                  .arc(top, r, 320, 180)
                  .line(0, kH - r)
                  .arc(bottom, r, 180, 0)
                  .line(w, 44)
                  .line(29, 44)
                  .line(29, 56)
                  .line(w - kT, 56)
                  .line(w - kT, kH - r)
                  .arc(bottom, ri, 0, 180)
                  .line(kT, r)
                  .arc(top, ri, 180, 320)
                  .close();
  return {w, {c}};
}

Letter LetterL() { return {46, {Polygon({{0, 0}, {kT, 0}, {kT, kH - kT}, {46, kH - kT}, {46, kH}, {0, kH}})}}; }

Letter LetterO() {
  const double w = 56, r = w / 2, ri = r - kT;
  Point top{r, r}, bottom{r, kH - r};
  Contour outer = ContourBuilder({0, kH - r}).line(0, r).arc(top, r, 180, 360).line(w, kH - r).arc(bottom, r, 0, 180).close();
  Contour inner =
      ContourBuilder({kT, kH - r}).line(kT, r).arc(top, ri, 180, 360).line(w - kT, kH - r).arc(bottom, ri, 0, 180).close();
  return {w, {outer, inner}};
}

Letter LetterW() {
  return {72, {Polygon({{0, 0}, {13, 0}, {22, 62}, {31, 22}, {41, 22}, {50, 62}, {59, 0}, {72, 0},
                        {57, kH}, {44, kH}, {36, 46}, {28, kH}, {15, kH}})}};
}

Letter LetterT() {
  // The stem from 20.5 to 33.5 is 13 wide and centred on 27, half the letter's width.
  return {54, {Polygon({{0, 0}, {54, 0}, {54, kT}, {33.5, kT}, {33.5, kH}, {20.5, kH}, {20.5, kT}, {0, kT}})}};
}

Letter LetterY() {
  return {56, {Polygon({{0, 0}, {15, 0}, {28, 35}, {41, 0}, {56, 0}, {34.5, 52}, {34.5, kH}, {21.5, kH}, {21.5, 52}})}};
}

Letter LetterP() {
  const double r = 26, ri = r - kT;
  Point c{54 - r, r};
  // 450 is 90 plus a full turn, so the bowl sweeps through 360, the right side; ending at 90 would
  // send it round the left.
  Contour outer = ContourBuilder({0, 0}).line(c.x, 0).arc(c, r, 270, 450).line(kT, 2 * r).line(kT, kH).line(0, kH).close();
  Contour inner = ContourBuilder({kT, kT}).line(c.x, kT).arc(c, ri, 270, 450).line(kT, 2 * r - kT).close();
  return {54, {outer, inner}};
}

Letter LetterE() {
  return {50, {Polygon({{0, 0}, {50, 0}, {50, kT}, {kT, kT}, {kT, 38}, {42, 38}, {42, 51}, {kT, 51}, {kT, kH - kT},
                        {50, kH - kT}, {50, kH}, {0, kH}})}};
}

double PieceLength(Point from, const Piece& p) {
  if (!p.arc) return std::hypot(p.to.x - from.x, p.to.y - from.y);
  // Angle in radians times radius: the outer bowl of the P, 180 degrees at radius 26, is about
  // 81.7 units long.
  return std::abs(p.a1 - p.a0) * std::numbers::pi / 180.0 * p.radius;
}

// Where the letters stand on the screen: scale, slant and the top left.
constexpr double kScale = 1.0;
constexpr double kSlant = 0.2;  // x moves right by this much per unit up
constexpr double kLeft = 52, kTop = 52, kGap = 11;

}  // namespace

std::vector<Segment> TitleSegmentsOnScreen() {
  std::vector<Letter> letters = {LetterG(), LetterL(), LetterO(), LetterW(),
                                 LetterT(), LetterY(), LetterP(), LetterE()};
  // Every piece with its screen mapping: letter offset applied.
  struct Placed {
    Point from;
    Piece piece;
    double offsetX;
    double length;
  };
  std::vector<Placed> placed;
  double x = 0, total = 0;
  for (const Letter& letter : letters) {
    for (const Contour& contour : letter.contours) {
      Point from = contour.start;
      for (const Piece& p : contour.pieces) {
        double len = PieceLength(from, p);
        // Pieces without length are left out, since each piece kept here gets at least one segment
        // to begin with.
        if (len > 1e-9) {
          placed.push_back({from, p, x, len});
          total += len;
        }
        from = p.to;
      }
    }
    // The width is that of the upright letter: the G takes 54 + 11, so the L starts at 65.
    x += letter.width + kGap;
  }
  // Segments per piece: proportional to length, at least one (two for an
  // arc), the remainder given by the largest fractions.
  std::vector<int> counts(placed.size());
  std::vector<std::pair<double, size_t>> fractions;
  int assigned = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    // The shares add up to kTitleSegments. A share of 4.7 starts with 4 segments, and its fraction
    // 0.7 comes before a 0.2 when the rest is handed out.
    double share = placed[i].length / total * kTitleSegments;
    int minimum = placed[i].piece.arc ? 2 : 1;
    counts[i] = std::max(minimum, static_cast<int>(std::floor(share)));
    fractions.push_back({share - std::floor(share), i});
    assigned += counts[i];
  }
  std::sort(fractions.begin(), fractions.end(), [](auto a, auto b) { return a.first > b.first; });
  // Rounding down loses less than one segment per piece, so the remainder gives a piece at most
  // one more.
  for (size_t k = 0; assigned < kTitleSegments; k = (k + 1) % fractions.size()) {
    ++counts[fractions[k].second];
    ++assigned;
  }
  // Take back from the longest pieces if the minimums overshot.
  while (assigned > kTitleSegments) {
    size_t longest = 0;
    for (size_t i = 1; i < placed.size(); ++i)
      if (placed[i].length / counts[i] > placed[longest].length / counts[longest] && counts[i] > 1) longest = i;
    --counts[longest];
    --assigned;
  }

  auto toScreen = [](Point p, double offsetX) {
    // The slant grows with the height above the baseline: the top left corner of the first letter,
    // (0, 0), moves right by 90 * 0.2 = 18 and lands on (70, 52), while (0, 90) stays at (52,
    // 142).
    double sx = kLeft + (offsetX + p.x + (kH - p.y) * kSlant) * kScale;
    double sy = kTop + p.y * kScale;
    return std::pair<int, int>{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
  };
  std::vector<Segment> segments;
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& pl = placed[i];
    auto pointAt = [&](double t) {
      if (!pl.piece.arc) return Point{pl.from.x + (pl.piece.to.x - pl.from.x) * t, pl.from.y + (pl.piece.to.y - pl.from.y) * t};
      // Equal steps of t are equal steps of angle, so the chords of one arc are equally long
      // before rounding.
      return OnArc(pl.piece.center, pl.piece.radius, pl.piece.a0 + (pl.piece.a1 - pl.piece.a0) * t);
    };
    for (int k = 0; k < counts[i]; ++k) {
      auto [x1, y1] = toScreen(pointAt(static_cast<double>(k) / counts[i]), pl.offsetX);
      // The end of step k is computed from the same fraction as the start of step k + 1, so both
      // round to the same pixel and the line stays joined.
      auto [x2, y2] = toScreen(pointAt(static_cast<double>(k + 1) / counts[i]), pl.offsetX);
      segments.push_back({x1, y1, x2, y2});
    }
  }
  // TitleArray indexes exactly kTitleSegments entries, so any other count must not get through.
  if (segments.size() != kTitleSegments) throw std::logic_error("title drawing: wrong number of segments");
  return segments;
}

std::vector<int16_t> TitleArray() {
  std::vector<int16_t> words(kTitleArrayWords, 0);
  std::vector<Segment> segments = TitleSegmentsOnScreen();
  for (int k = 1; k <= kTitleSegments; ++k) {
    const Segment& s = segments[k - 1];
    // Segment k takes words 4k - 3 to 4k: the first fills words 1 to 4 and word 0 stays zero. The
    // shift is taken off here, so a reader of the words must add it back to get screen positions.
    words[4 * k - 3] = static_cast<int16_t>(s.x1 - kTitleShiftX);
    words[4 * k - 2] = static_cast<int16_t>(s.y1 - kTitleShiftY);
    words[4 * k - 1] = static_cast<int16_t>(s.x2 - kTitleShiftX);
    words[4 * k] = static_cast<int16_t>(s.y2 - kTitleShiftY);
  }
  return words;
}

}  // namespace glowtype::pictures
