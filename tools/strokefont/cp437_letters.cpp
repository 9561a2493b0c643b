/*
 * Builds the shape of one character code in Hershey units, where y grows downwards. ComposeGlyph
 * turns away codes that have no ink, Letter takes ASCII from the face apart from the caret, and
 * Composed assembles the higher codes from face glyphs, accents and hand-placed strokes. The
 * helpers measure ink with InkBounds and place the next part relative to it, so a part must have
 * its final size before anything is attached. Slab serifs come last, on the finished shape.
 */
#include "cp437_letters.h"

#include <cctype>
#include <cmath>

namespace strokefont {

namespace {

// Must stay equal to kHersheyBaseline in cell_fit.cpp, which maps this y to the cell's baseline.
constexpr double kBaseline = 9;
// Capitals that carry an accent are lowered to this top so that the
// accent still fits above them inside the band.
constexpr double kAccentedCapitalTop = -8;

enum class Mark { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

// Thickens by adding a copy 0.75 units to the right, so near-vertical strokes gain the most and
// horizontal ones just get longer. Below weight 2 the shape passes through as it is.
Shape Weighted(Shape s, const FaceStyle& style) {
  if (style.markWeight < 2) return s;
  Shape out = s;
  Append(out, Moved(s, 0.75, 0));
  return out;
}

// A square outline of half-width r; the first corner is repeated at the end to close it.
Shape Dot(double cx, double cy, double r) {
  return MakeShape({{{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}, {cx - r, cy - r}}});
}

// The accent over ink whose top is at `top` and centre at cx (cedilla:
// under the baseline).
Shape AccentShape(Mark mark, double cx, double top, const FaceStyle& style) {
  // Smaller y is higher, so this leaves a gap of 1.5 units above the ink.
  double g = top - 1.5;  // the accent's lowest y
  switch (mark) {
    case Mark::Acute:
      return Weighted(MakeShape({{{cx - 1.5, g}, {cx + 2.0, g - 4.0}}}), style);
    case Mark::Grave:
      return Weighted(MakeShape({{{cx + 1.5, g}, {cx - 2.0, g - 4.0}}}), style);
    case Mark::Circumflex:
      return Weighted(MakeShape({{{cx - 3.5, g}, {cx, g - 3.5}, {cx + 3.5, g}}}), style);
    case Mark::Diaeresis: {
      // The dots bypass Weighted; a heavy face gets larger squares instead of doubled ones.
      double r = style.markWeight > 1 ? 1.1 : 0.8;
      Shape s = Dot(cx - 3, g - 1.5, r);
      Append(s, Dot(cx + 3, g - 1.5, r));
      return s;
    }
    case Mark::Ring: {
      Shape s;
      Polyline ring;
      // Thirteen points in steps of 30 degrees: the last falls on the first and closes the ring.
      // Its lowest point is g - 2.4 + 2.2, just above g.
      for (int i = 0; i <= 12; ++i) {
        double a = i * M_PI / 6;
        ring.push_back({cx + 2.2 * std::cos(a), g - 2.4 + 2.2 * std::sin(a)});
      }
      s.lines.push_back(ring);
      return s;
    }
    case Mark::Tilde:
      return Weighted(
          MakeShape({{{cx - 4, g - 0.5}, {cx - 2.5, g - 2.5}, {cx - 1, g - 2.5}, {cx + 1, g - 1}, {cx + 2.5, g - 1},
                      {cx + 4, g - 3}}}),
          style);
    case Mark::Cedilla:
      // Ignores top and hangs from the baseline at 9 down to 14.1.
      return Weighted(MakeShape({{{cx + 0.5, kBaseline}, {cx - 0.5, kBaseline + 2}, {cx + 1.5, kBaseline + 2.3},
                                  {cx + 2.5, kBaseline + 3.3}, {cx + 2, kBaseline + 4.6}, {cx, kBaseline + 5.1},
                                  {cx - 2, kBaseline + 4.7}}}),
                      style);
  }
  return {};
}

// Lowers a capital (or anything reaching above kAccentedCapitalTop) about
// the baseline so that an accent fits above it.
Shape Lowered(const Shape& s) {
  Bounds b = InkBounds(s);
  if (b.empty || b.y0 >= kAccentedCapitalTop) return s;
  // A capital with its top at -12 gets k = 17 / 21 = 0.81, which puts the top at -8 while the
  // baseline stays put. The width is kept.
  double k = (kBaseline - kAccentedCapitalTop) / (kBaseline - b.y0);
  return Scaled(s, {b.cx(), kBaseline}, 1.0, k);
}

// The letter i without its dot: the strokes that lie wholly above the
// x-height go.
Shape Dotless(const HersheyFace& face) {
  double xTop = InkBounds(face['x']).y0;
  Shape out;
  for (const Polyline& line : face['i'].lines) {
    Shape one{{line}};
    // Tests the bottom of each polyline, so a stem that merely starts higher survives whole. The
    // dot has to be a polyline of its own to be dropped; the 0.5 spares strokes lying on the
    // x-height.
    if (InkBounds(one).y1 < xTop - 0.5) continue;
    out.lines.push_back(line);
  }
  return out;
}

Shape Accented(const Shape& base, Mark mark, const FaceStyle& style) {
  // A cedilla needs no room above, so its base keeps full height. The bounds are taken after
  // lowering, so that the accent sits on the new top.
  Shape s = mark == Mark::Cedilla ? base : Lowered(base);
  Bounds b = InkBounds(s);
  Append(s, AccentShape(mark, b.cx(), b.y0, style));
  return s;
}

// Places b right of a, overlapping by `overlap` units.
Shape SideBySide(const Shape& a, const Shape& b, double overlap) {
  // With a ending at x 7, b starting at -6 and an overlap of 1.5, b moves by 11.5 and starts at
  // 5.5.
  Bounds ba = InkBounds(a), bb = InkBounds(b);
  Shape s = a;
  Append(s, Moved(b, ba.x1 - overlap - bb.x0, 0));
  return s;
}

// A copy scaled by k about its ink centre and moved so that its ink box
// has its bottom at `bottom` and its centre at cx.
Shape Small(const Shape& s, double k, double cx, double bottom) {
  Bounds b = InkBounds(s);
  // The pivot is the bottom centre of the ink, which scaling leaves in place, so the move below
  // can use the bounds of the unscaled shape.
  Shape t = Scaled(s, {b.cx(), b.y1}, k, k);
  return Moved(t, cx - b.cx(), bottom - b.y1);
}

// The numerator stands on y -3 left of the bar and the denominator on the baseline right of it,
// both at half size and centred 5 units from the middle.
Shape Fraction(const HersheyFace& face, char denominator, const FaceStyle& style) {
  Shape s = Small(face['1'], 0.5, -5, -3);
  Append(s, Small(face[denominator], 0.5, 5, kBaseline));
  Append(s, Weighted(MakeShape({{{5, -12}, {-5, kBaseline}}}), style));
  return s;
}

Shape Guillemets(const HersheyFace& face, char c) {
  // Two small angles side by side, centred on the middle of the x-height.
  Shape one = Small(face[c], 0.55, 0, 5.5);
  Bounds b = InkBounds(one);
  // Shifting each copy by 0.55 of its width puts the centres 1.1 widths apart, leaving a gap of a
  // tenth of a width.
  Shape s = Moved(one, -b.width() * 0.55, 0);
  Append(s, Moved(one, b.width() * 0.55, 0));
  return s;
}

Shape Ordinal(const HersheyFace& face, char c, const FaceStyle& style) {
  Shape s = Small(face[c], 0.6, 0, -4);
  // Measured before the rule is added, so the rule spans exactly the letter's ink.
  Bounds b = InkBounds(s);
  Append(s, Weighted(MakeShape({{{b.x0, -1.5}, {b.x1, -1.5}}}), style));
  return s;
}

Shape Composed(const HersheyFace& face, int code, const FaceStyle& style) {
  auto acc = [&](char base, Mark m) { return Accented(face[base], m, style); };
  // An accent above i takes the place of the dot, so the dot has to go first.
  auto dotlessI = [&](Mark m) { return Accented(Dotless(face), m, style); };
  switch (code) {
    case 128: return acc('C', Mark::Cedilla);
    case 129: return acc('u', Mark::Diaeresis);
    case 130: return acc('e', Mark::Acute);
    case 131: return acc('a', Mark::Circumflex);
    case 132: return acc('a', Mark::Diaeresis);
    case 133: return acc('a', Mark::Grave);
    case 134: return acc('a', Mark::Ring);
    case 135: return acc('c', Mark::Cedilla);
    case 136: return acc('e', Mark::Circumflex);
    case 137: return acc('e', Mark::Diaeresis);
    case 138: return acc('e', Mark::Grave);
    case 139: return dotlessI(Mark::Diaeresis);
    case 140: return dotlessI(Mark::Circumflex);
    case 141: return dotlessI(Mark::Grave);
    case 142: return acc('A', Mark::Diaeresis);
    case 143: return acc('A', Mark::Ring);
    case 144: return acc('E', Mark::Acute);
    case 145: return SideBySide(face['a'], face['e'], 1.5);
    case 146: {
      // An E whose stem leans out into the left leg of an A, with the A's bar.
      Shape e = face['E'];
      Bounds b = InkBounds(e);
      Shape s = e;
      // The leg may run far left of the E, because FitGlyph later centres the ink and narrows it
      // if it is too wide.
      double foot = b.x0 - b.width() * 0.9;
      Append(s, Weighted(MakeShape({{{b.x0, b.y0}, {foot, kBaseline}}, {{(b.x0 + foot) / 2, 2}, {b.x0, 2}}}), style));
      return s;
    }
    case 147: return acc('o', Mark::Circumflex);
    case 148: return acc('o', Mark::Diaeresis);
    case 149: return acc('o', Mark::Grave);
    case 150: return acc('u', Mark::Circumflex);
    case 151: return acc('u', Mark::Grave);
    case 152: return acc('y', Mark::Diaeresis);
    case 153: return acc('O', Mark::Diaeresis);
    case 154: return acc('U', Mark::Diaeresis);
    case 155: {
      Shape s = face['c'];
      Bounds b = InkBounds(s);
      Append(s, Weighted(MakeShape({{{b.cx(), b.y0 - 3}, {b.cx(), b.y1 + 3}}}), style));
      return s;
    }
    // Drawn from fixed points, so this sign has the same form in every face and varies only in
    // weight.
    case 156:
      return Weighted(MakeShape({{{5, -8.5}, {4.5, -10.5}, {3, -11.8}, {0.5, -12}, {-1.5, -11}, {-2.5, -9},
                                  {-2.5, -5}, {-2, -1}, {-2.5, 3}, {-4, 6.5}, {-6, kBaseline}, {-3.5, 8},
                                  {-1, 8}, {2, kBaseline}, {4, kBaseline}, {6, 7.5}},
                                 {{-6, -1}, {3, -1}}}),
                      style);
    case 157: {
      Shape s = face['Y'];
      Bounds b = InkBounds(s);
      double h = b.width() * 0.32;
      Append(s, Weighted(MakeShape({{{b.cx() - h, 0.5}, {b.cx() + h, 0.5}}, {{b.cx() - h, 4}, {b.cx() + h, 4}}}),
                         style));
      return s;
    }
    case 158: {
      Shape p = face['P'];
      Bounds b = InkBounds(p);
      // P is narrowed to three quarters about its left edge; SideBySide then measures the narrowed
      // ink, so the t closes up to it.
      return SideBySide(Scaled(p, {b.x0, kBaseline}, 0.75, 1), face['t'], 0.5);
    }
    case 159:
      return Weighted(MakeShape({{{6, -10}, {5, -11.5}, {3, -12}, {1.2, -11}, {0.3, -8}, {-1, 4}, {-1.8, 10},
                                  {-3, 13}, {-5, 14}, {-6.5, 13}},
                                 {{-3.5, -4}, {4, -4}}}),
                      style);
    case 160: return acc('a', Mark::Acute);
    case 161: return dotlessI(Mark::Acute);
    case 162: return acc('o', Mark::Acute);
    case 163: return acc('u', Mark::Acute);
    case 164: return acc('n', Mark::Tilde);
    case 165: return acc('N', Mark::Tilde);
    case 166: return Ordinal(face, 'a', style);
    case 167: return Ordinal(face, 'o', style);
    case 168: {
      Bounds b = InkBounds(face['?']);
      return Turned(face['?'], {b.cx(), 2});
    }
    case 169: return Weighted(MakeShape({{{-7, 4}, {-7, -1}, {7, -1}}}), style);
    case 170: return Weighted(MakeShape({{{-7, -1}, {7, -1}, {7, 4}}}), style);
    case 171: return Fraction(face, '2', style);
    case 172: return Fraction(face, '4', style);
    case 173: {
      Bounds b = InkBounds(face['!']);
      return Turned(face['!'], {b.cx(), 2});
    }
    case 174: return Guillemets(face, '<');
    case 175: return Guillemets(face, '>');
  }
  return {};
}

// The faces' own ^ is an arrow in some of them: every font gets a caret.
Shape Caret(const FaceStyle& style) {
  return Weighted(MakeShape({{{-4.5, -6}, {0, -11.5}, {4.5, -6}}}), style);
}

Shape Letter(const HersheyFace& face, int code, const FaceStyle& style) {
  // Must come before the face lookup, which would return the face's own glyph.
  if (code == '^') return Caret(style);
  if (code < 127) return face[code];
  return Composed(face, code, style);
}

}  // namespace

Shape SlabSerifs(const Shape& glyph, int markWeight) {
  static constexpr double kLines[] = {-12, -5, kBaseline, 16};
  constexpr double kHalf = 2.5;
  Shape out = glyph;
  // The neighbouring point next gives the direction in which the stroke leaves its end.
  auto serif = [&](Pt end, Pt next) {
    double dx = next.x - end.x, dy = next.y - end.y;
    // Leaving by dx 3, dy 4 is too flat, since 4 < 6; dx 1, dy 4 passes. The test for zero dy
    // catches two equal points, which the first test lets through.
    if (std::abs(dy) < 2 * std::abs(dx) || dy == 0) return;
    for (double line : kLines) {
      // The match is nearly exact, so a capital lowered to -8 for its accent gets no serif at the
      // top, while its feet at 9 still do.
      if (std::abs(end.y - line) > 0.01) continue;
      // Points from the end into the stem: on the baseline the stem rises, dy is negative and the
      // second line lies above the first.
      double inward = dy > 0 ? 0.75 : -0.75;
      out.lines.push_back({{end.x - kHalf, end.y}, {end.x + kHalf, end.y}});
      if (markWeight > 1) out.lines.push_back({{end.x + kHalf, end.y + inward}, {end.x - kHalf, end.y + inward}});
    }
  };
  // Walks the input while the serifs go to out, so added serifs never grow serifs of their own.
  for (const Polyline& line : glyph.lines) {
    // A single point has no direction and no neighbour to read.
    if (line.size() < 2) continue;
    serif(line.front(), line[1]);
    serif(line.back(), line[line.size() - 2]);
  }
  return out;
}

Shape ComposeGlyph(const HersheyFace& face, int code, const FaceStyle& style) {
  // An empty shape gives no strokes in FitGlyph. The upper limit also keeps isalnum below within
  // the range it accepts.
  if (code <= 32 || code == 127 || code > 175) return {};
  Shape s = Letter(face, code, style);
  // Serifs belong to letters and digits; the t's top is a point, not a stem.
  bool serifed = (std::isalnum(code) || code >= 128) && code != 't';
  return style.slabSerifs && serifed ? SlabSerifs(s, style.markWeight) : s;
}

}  // namespace strokefont
