#include "toolkit/draw.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/draw_cost.h"
#include "toolkit/draw_charge.h"
#include "toolkit/drawn_color.h"
#include "toolkit/line_walk.h"

namespace glowtype {

namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// n >= 1 pixels from p in colour c, in 16-, 8-, 4- or 1-byte stores (the
// last of each size overlapping the one before): a filled box's rows are
// short, and a call to memset for each costs more than its stores.
inline void FillRun(uint8_t* p, int n, uint8_t c) {
  if (n >= 16) {
    uint8_t block[16];
    std::memset(block, c, sizeof block);
    for (int i = 0; i + 16 < n; i += 16) std::memcpy(p + i, block, 16);
    std::memcpy(p + n - 16, block, 16);
  } else if (n >= 4) {
    const uint64_t eight = 0x0101010101010101ull * c;
    if (n >= 8) {
      std::memcpy(p, &eight, 8);
      std::memcpy(p + n - 8, &eight, 8);
    } else {
      std::memcpy(p, &eight, 4);
      std::memcpy(p + n - 4, &eight, 4);
    }
  } else {
    for (int i = 0; i < n; ++i) p[i] = c;
  }
}

// A horizontal run of row y from x1 to x2 (ordered), clipped.
int64_t Span(Screen& screen, int x1, int x2, int y, uint8_t c) {
  if (y < 0 || y >= kScreenHeight) return 0;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return 0;
  FillRun(&screen.pixels[y * kScreenWidth + x1], x2 - x1 + 1, c);
  return x2 - x1 + 1;
}

// The pixels of an on-screen line, ordered along its major axis, from p
// (its first end): b + 1 of them, the one at major step i having minor
// offset floor((2ai + b) / 2b), which is where the line rule's error term
// puts it (it steps the minor coordinate when err >= 0). The quotient is
// a multiply by the rounded-up reciprocal of 2b and a shift: exact while
// n * 2b < 2^32 for every numerator n = 2ai + b, which holds for both ends
// on the screen (b <= 639). No step depends on the one before, so the
// processor runs several at once where the error-term walk waits on its
// branch.
template <ptrdiff_t Major, ptrdiff_t Minor>
void LinePixels(uint8_t* p, int a, int b, uint8_t c) {
  const uint64_t reciprocal = ((uint64_t{1} << 32) + 2 * uint64_t(b) - 1) / (2 * uint64_t(b));
  const uint64_t step = 2 * uint64_t(a);
  auto minor = [&](uint64_t n) { return static_cast<ptrdiff_t>((n * reciprocal) >> 32) * Minor; };
  uint64_t n = uint64_t(b);
  int i = 0;
  for (; i + 4 <= b + 1; i += 4, n += 4 * step) {
    p[(i + 0) * Major + minor(n)] = c;
    p[(i + 1) * Major + minor(n + step)] = c;
    p[(i + 2) * Major + minor(n + 2 * step)] = c;
    p[(i + 3) * Major + minor(n + 3 * step)] = c;
  }
  for (; i <= b; ++i, n += step) p[i * Major + minor(n)] = c;
}

// A flat on-screen line of gentle slope as one run a row: its pixels at
// minor offset j are the major steps i with floor((2ai + b) / 2b) = j (as
// LinePixels has them), so run j + 1 begins at ceil((2j + 1)b / 2a). A run
// of four pixels and more is two stores, where LinePixels makes one a
// pixel; the effects' random lines are mostly flat.
constexpr int kRunsFrom = 4;  // b / a: runs of about this many pixels and more
template <ptrdiff_t Minor>
void LineRuns(uint8_t* p, int a, int b, uint8_t c) {
  // end = ceil((2j + 1)b / 2a) = quotient of (2j + 1)b + 2a - 1, stepped
  // by 2b a run as a quotient and remainder of 2a.
  const int divisor = 2 * a, stepQuotient = 2 * b / divisor, stepRemainder = 2 * b % divisor;
  int end = (b + divisor - 1) / divisor, remainder = (b + divisor - 1) % divisor;
  int start = 0;
  for (int j = 0; j < a; ++j, p += Minor) {
    FillRun(p + start, end - start, c);
    start = end;
    end += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++end;
    }
  }
  FillRun(p + start, b + 1 - start, c);
}

// The line rule for a line whose ends are both on the screen (so all of
// it is) and differ in x: no clipping tests.
int64_t OnScreenLine(Screen& screen, int x1, int y1, int x2, int y2, uint8_t c) {
  const bool steep = std::abs(x2 - x1) <= std::abs(y2 - y1);
  // Order the ends along the major axis.
  if (steep ? y1 > y2 : x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int a = steep ? std::abs(x2 - x1) : std::abs(y2 - y1);
  const int b = steep ? y2 - y1 : x2 - x1;
  uint8_t* p = &screen.pixels[y1 * kScreenWidth + x1];
  if (steep) {
    if (x2 > x1) LinePixels<kScreenWidth, 1>(p, a, b, c);
    else LinePixels<kScreenWidth, -1>(p, a, b, c);
  } else if (b >= kRunsFrom * a) {
    if (y2 > y1) LineRuns<kScreenWidth>(p, a, b, c);
    else LineRuns<-kScreenWidth>(p, a, b, c);
  } else {
    if (y2 > y1) LinePixels<1, kScreenWidth>(p, a, b, c);
    else LinePixels<1, -kScreenWidth>(p, a, b, c);
  }
  return int64_t{b} + 1;
}

// Sets every pixel of the line in colour c; returns how many it set.
int64_t SolidLine(Screen& screen, int x1, int y1, int x2, int y2, uint8_t c) {
  // A horizontal line sets the same pixels as one run of the row.
  if (y1 == y2 && x1 != x2) return Span(screen, std::min(x1, x2), std::max(x1, x2), y1, c);
  if (x1 != x2 && OnScreen(x1, y1) && OnScreen(x2, y2)) return OnScreenLine(screen, x1, y1, x2, y2, c);
  int64_t count = 0;
  uint8_t* pixels = screen.pixels.data();
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int) {
    pixels[y * kScreenWidth + x] = c;
    ++count;
  });
  return count;
}

}  // namespace

void GraphPSet(Machine& m, int x, int y) {
  if (!OnScreen(x, y)) return;
  m.screen.at(x, y) = DrawnColor(m.foreground());
  ChargePixels(m, 1, drawcost::kLinePixelNs);
}

int GraphPoint(const Machine& m, int x, int y) { return OnScreen(x, y) ? m.screen.at(x, y) & 15 : 0; }

void GraphLine(Machine& m, int x1, int y1, int x2, int y2) {
  ChargePixels(m, SolidLine(m.screen, x1, y1, x2, y2, DrawnColor(m.foreground())), drawcost::kLinePixelNs);
}

void DrawBox(Machine& m, int x1, int y1, int x2, int y2, int color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const uint8_t c = DrawnColor(color);
  int64_t count = Span(m.screen, x1, x2, y1, c);
  if (y2 != y1) count += Span(m.screen, x1, x2, y2, c);
  // The side edges between the top and bottom rows.
  if (y2 - y1 >= 2) {
    count += SolidLine(m.screen, x1, y1 + 1, x1, y2 - 1, c);
    if (x2 != x1) count += SolidLine(m.screen, x2, y1 + 1, x2, y2 - 1, c);
  }
  ChargePixels(m, count, drawcost::kLinePixelNs);
}

void FillBox(Machine& m, int x1, int y1, int x2, int y2, int color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const uint8_t c = DrawnColor(color);
  // Clipped once; whole rows are one run.
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const int width = x2 - x1 + 1, rows = y2 - y1 + 1;
  uint8_t* p = &m.screen.pixels[y1 * kScreenWidth + x1];
  if (width == kScreenWidth)
    std::memset(p, c, size_t{kScreenWidth} * rows);
  else
    for (int r = 0; r < rows; ++r, p += kScreenWidth) FillRun(p, width, c);
  ChargePixels(m, int64_t{width} * rows, drawcost::kBlockPixelNs);
}

void DrawLine(Machine& m, int x1, int y1, int x2, int y2, int color, uint16_t pattern) {
  const uint8_t c = DrawnColor(color);
  // A solid line sets what GraphLine sets (the one line rule), on its
  // faster paths; the effects draw many long ones.
  if (pattern == 0xFFFF) {
    ChargePixels(m, SolidLine(m.screen, x1, y1, x2, y2, c), drawcost::kLinePixelNs);
    return;
  }
  int64_t count = 0;
  uint8_t* pixels = m.screen.pixels.data();
  // Bit 15 for the first pixel of the line, starting again at every line.
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int i) {
    if (pattern & (0x8000u >> (i & 15))) {
      pixels[y * kScreenWidth + x] = c;
      ++count;
    }
  });
  ChargePixels(m, count, drawcost::kLinePixelNs);
}

}  // namespace glowtype
