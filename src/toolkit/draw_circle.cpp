// DrawCircle on paths that set what WalkCircle sets without testing each
// point: a circle wholly on the screen stores its eight points a step; a
// partly visible one works out, for each octant, the stretch of the walk
// that lies on the screen and stores only that.
//
// The walk's y at column x (0 <= x <= y) is the largest y with
// y(y - 1) < r^2 - x^2, since the walk keeps y for the next x exactly
// while (x + 1)^2 + y(y - 1) - r^2 < 0 and y never drops by two in the
// octant. So y(x) >= t exactly when x^2 < r^2 - t(t - 1), which turns a
// range of y on the screen into a range of x by one square root.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/draw_cost.h"
#include "toolkit/circle_walk.h"
#include "toolkit/draw.h"
#include "toolkit/draw_charge.h"
#include "toolkit/drawn_color.h"

namespace glowtype {

namespace {

// Above this radius the general walk draws (no caller draws one so big).
constexpr int kFastRadius = 4096;
constexpr int kOctantSteps = kFastRadius * 3 / 4 + 2;  // > r / sqrt(2) + 1

// floor(sqrt(n)) for 0 <= n < 2^52: the rounded root of such an n never
// reaches the next whole number (it lies at least 1 / (2 sqrt(n) + 2)
// below it, far more than half a step of a double there).
int64_t SquareRootFloor(int64_t n) { return static_cast<int64_t>(std::sqrt(static_cast<double>(n))); }

// The walk's y at column x (x <= y): the largest y with y(y - 1) < m,
// m = r^2 - x^2, that is (2y - 1)^2 < 4m + 1, 2y - 1 <= floor(sqrt(4m)).
int OctantY(int64_t r2, int64_t x) { return static_cast<int>((SquareRootFloor(4 * (r2 - x * x)) + 1) / 2); }

// The last column of the walk: the largest x with x <= y(x), that is
// with x^2 < r^2 - x(x - 1), 2x^2 - x < r^2, (4x - 1)^2 < 8r^2 + 1.
int OctantEnd(int64_t r2) { return static_cast<int>((SquareRootFloor(8 * r2) + 1) / 4); }

// Steps (x, y, d) of the walk to the next column.
inline void Step(int& x, int& y, int& d) {
  ++x;
  const int down = d >= 0;
  y -= down;
  d += 2 * x + 1 - 2 * y * down;
}

// The columns of an octant, 0..end, whose y lies in [yLow, yHigh]: y
// falls as x grows, y(x) >= t exactly while x^2 < r^2 - t(t - 1), and
// every y lies in [end, r]. Worked out without branches (both ends'
// roots are taken, and kept or not), since whether a circle crosses an
// edge is anybody's guess.
struct Columns {
  int64_t lo, hi;
};
Columns ColumnsWithY(int64_t r2, int64_t r, int64_t end, int64_t yLow, int64_t yHigh) {
  int64_t lo = 0, hi = end;
  // y(x) >= yLow: needs x^2 < m, and no x at all when m <= 0.
  const int64_t m = r2 - yLow * (yLow - 1);
  const int64_t below = m <= 0 ? -1 : std::min(hi, SquareRootFloor(std::max<int64_t>(m - 1, 0)));
  hi = yLow <= end ? hi : below;
  // y(x) <= yHigh: y(x) >= yHigh + 1 while x^2 < n.
  const int64_t n = r2 - (yHigh + 1) * yHigh;
  const int64_t from = n > 0 ? SquareRootFloor(std::max<int64_t>(n - 1, 0)) + 1 : 0;
  lo = yHigh >= r ? lo : std::max(lo, from);
  hi = yHigh < 0 ? -1 : hi;
  return {lo, hi};
}

// The walk's y for the columns first..last into ys (with room for
// kChains - 1 more). The walk waits on its own last step, so it is cut
// into kChains stretches, each started from its y, stepped side by side.
constexpr int kChains = 4;
struct Walk {
  int x, y, d;
  Walk(int64_t r2, int from) : x(from), y(OctantY(r2, from)), d((x + 1) * (x + 1) + y * (y - 1) - static_cast<int>(r2)) {}
  int16_t next() {
    const int16_t at = static_cast<int16_t>(y);
    Step(x, y, d);
    return at;
  }
};
void WalkColumns(int64_t r2, int first, int last, int16_t* ys) {
  const int length = (last - first + kChains) / kChains;
  // A stretch past the end fills slots no octant reads.
  Walk a(r2, first), b(r2, std::min(first + length, last)), c(r2, std::min(first + 2 * length, last)),
      d(r2, std::min(first + 3 * length, last));
  int16_t *pa = ys, *pb = ys + length, *pc = ys + 2 * length, *pd = ys + 3 * length;
  for (int i = 0; i < length; ++i) {
    pa[i] = a.next();
    pb[i] = b.next();
    pc[i] = c.next();
    pd[i] = d.next();
  }
}

// The walk's y for the columns first..last into ys, worked out for each
// column on its own, so the vector units take several columns at once:
// OctantY in single precision. Up to kFloatRadius every value on the way
// is a whole number below 2^22, exact in a float, and the rounded root of
// a whole n < 2^22 never reaches the next whole number (it lies at least
// 1 / 4096 below it, where half a step of a float is 1 / 16384). The
// vector and scalar roots are both correctly rounded, so every build gets
// the same y. The processor's widest vectors are chosen when the program
// starts (AVX-512 takes sixteen columns a step, AVX2 eight, SSE2 four).
constexpr int kFloatRadius = 1024;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void ClosedColumns(int r2, int first, int last, int16_t* ys) {
  const float r2Times4 = static_cast<float>(4 * r2);
  for (int i = 0; i <= last - first; ++i) {
    const float x = static_cast<float>(first + i);
    ys[i] = static_cast<int16_t>((static_cast<int>(std::sqrt(r2Times4 - 4.0f * x * x)) + 1) >> 1);
  }
}

// The points of the octants in Active (bit k for octant k) at the
// columns [from, to), y of column x at ys[x].
template <unsigned Active>
void StoreStretch(uint8_t* centre, const int16_t* ys, ptrdiff_t from, ptrdiff_t to, uint8_t c) {
  constexpr ptrdiff_t W = kScreenWidth;
  for (ptrdiff_t x = from; x < to; ++x) {
    const ptrdiff_t y = ys[x], xr = W * x, yr = W * y;
    if constexpr ((Active & 1) != 0) centre[yr + x] = c;
    if constexpr ((Active & 2) != 0) centre[yr - x] = c;
    if constexpr ((Active & 4) != 0) centre[-yr + x] = c;
    if constexpr ((Active & 8) != 0) centre[-yr - x] = c;
    if constexpr ((Active & 16) != 0) centre[xr + y] = c;
    if constexpr ((Active & 32) != 0) centre[xr - y] = c;
    if constexpr ((Active & 64) != 0) centre[-xr + y] = c;
    if constexpr ((Active & 128) != 0) centre[-xr - y] = c;
  }
}

using StoreStretchFn = void (*)(uint8_t*, const int16_t*, ptrdiff_t, ptrdiff_t, uint8_t);
template <size_t... Masks>
constexpr std::array<StoreStretchFn, sizeof...(Masks)> StretchTable(std::index_sequence<Masks...>) {
  return {&StoreStretch<static_cast<unsigned>(Masks)>...};
}
constexpr auto kStoreStretch = StretchTable(std::make_index_sequence<256>{});

// Every point of the walk has x^2 + y^2 + y >= r^2 (the walk steps y down
// only while that holds for y - 1), so none lies nearer the centre than
// r^2 - r: a screen whose corners are all nearer holds no point.
bool ScreenInside(int64_t cx, int64_t cy, int64_t r) {
  const int64_t dx = std::max(cx, kScreenWidth - 1 - cx), dy = std::max(cy, kScreenHeight - 1 - cy);
  return dx * dx + dy * dy < r * r - r;
}

// A circle wholly on the screen (r >= 1).
int64_t WholeCircle(uint8_t* pixels, int cx, int cy, int r, uint8_t c) {
  constexpr int W = kScreenWidth;
  uint8_t* centre = pixels + cy * W + cx;
  int x = 0, y = r, d = 1 - r;
  bool diagonal = false;
  // Every mirror image is stored; those that coincide (on the axes at
  // x = 0, on the diagonals where x = y) are stored twice in the same
  // colour and counted once.
  for (; x <= y; Step(x, y, d)) {
    diagonal = x == y;
    centre[y * W + x] = c;
    centre[y * W - x] = c;
    centre[-y * W + x] = c;
    centre[-y * W - x] = c;
    centre[x * W + y] = c;
    centre[x * W - y] = c;
    centre[-x * W + y] = c;
    centre[-x * W - y] = c;
  }
  return int64_t{8} * x - 4 - (diagonal ? 4 : 0);
}

// A circle partly on the screen (1 <= r <= kFastRadius). Octant k has
// its points at (cx + sx * x, cy + sy * y) for k < 4 and at
// (cx + sx * y, cy + sy * x) for k >= 4, sx negative for odd k and sy for
// k & 2; the skipped mirror images are left out of the octants' ranges.
int64_t PartCircle(uint8_t* pixels, int cx, int cy, int r, uint8_t c) {
  const int64_t r2 = int64_t{r} * r;
  const int64_t end = OctantEnd(r2);
  // y(end) = end unless y(end) >= end + 1, that is end^2 < r^2 - (end + 1)end.
  const bool diagonal = 2 * end * end + end >= r2;
  // The y ranges on the screen of the octants that move their y along
  // rows below and above the centre (0 and 1, 2 and 3) and along columns
  // right and left of it (4 and 6, 5 and 7).
  constexpr int64_t kBottom = kScreenHeight - 1, kRight = kScreenWidth - 1;
  const Columns sides[4] = {ColumnsWithY(r2, r, end, -cy, kBottom - cy), ColumnsWithY(r2, r, end, cy - kBottom, cy),
                            ColumnsWithY(r2, r, end, -cx, kRight - cx), ColumnsWithY(r2, r, end, cx - kRight, cx)};
  int64_t lo[8], hi[8];
  int64_t first = end + 1, last = -1;
  for (int k = 0; k < 8; ++k) {
    const bool swapped = k >= 4;
    const int sx = (k & 1) ? -1 : 1, sy = (k & 2) ? -1 : 1;
    // The coordinate the column moves, with its sign.
    const int64_t along = swapped ? cy : cx;
    const int alongSign = swapped ? sy : sx;
    const int64_t alongLimit = (swapped ? kScreenHeight : kScreenWidth) - 1;
    const Columns& side = sides[swapped ? 2 + (k & 1) : (k & 2) >> 1];
    int64_t a = std::max<int64_t>(side.lo, ((k & 1) && !swapped) || ((k & 2) && swapped) ? 1 : 0);
    int64_t b = std::min(side.hi, swapped && diagonal ? end - 1 : end);
    // 0 <= along + alongSign * x <= alongLimit.
    if (alongSign > 0) {
      a = std::max(a, -along);
      b = std::min(b, alongLimit - along);
    } else {
      a = std::max(a, along - alongLimit);
      b = std::min(b, along);
    }
    lo[k] = a;
    hi[k] = b;
    if (a <= b) {
      first = std::min(first, a);
      last = std::max(last, b);
    }
  }
  if (first > last) return 0;
  std::array<int16_t, kOctantSteps + kChains> ys;
  if (r <= kFloatRadius)
    ClosedColumns(static_cast<int>(r2), static_cast<int>(first), static_cast<int>(last), ys.data());
  else
    WalkColumns(r2, static_cast<int>(first), static_cast<int>(last), ys.data());
  uint8_t* centre = pixels + (ptrdiff_t{cy} * kScreenWidth + cx);
  // The columns cut where an octant's stretch begins or ends; between two
  // cuts the same octants are on the screen and one loop stores them all.
  int64_t count = 0;
  for (int k = 0; k < 8; ++k) {
    if (lo[k] > hi[k])
      lo[k] = last + 1;  // never on the screen, never a cut
    else
      count += hi[k] - lo[k] + 1;
  }
  const int16_t* ysAt = ys.data() - first;
  for (int64_t from = first; from <= last;) {
    unsigned active = 0;
    int64_t to = last + 1;
    for (int k = 0; k < 8; ++k) {
      const bool on = lo[k] <= from && from <= hi[k];
      active |= static_cast<unsigned>(on) << k;
      to = std::min(to, on ? hi[k] + 1 : lo[k] > from ? lo[k] : to);
    }
    kStoreStretch[active](centre, ysAt, from, to, c);
    from = to;
  }
  return count;
}

}  // namespace

void DrawCircle(Machine& m, int cx, int cy, int r, int color) {
  if (r < 0) return;
  const uint8_t c = DrawnColor(color);
  uint8_t* pixels = m.screen.pixels.data();
  int64_t count = 0;
  if (r == 0) {
    if (cx >= 0 && cx < kScreenWidth && cy >= 0 && cy < kScreenHeight) {
      pixels[cy * kScreenWidth + cx] = c;
      count = 1;
    }
  } else if (cx >= r && cx < kScreenWidth - r && cy >= r && cy < kScreenHeight - r) {
    count = WholeCircle(pixels, cx, cy, r, c);
  } else if (ScreenInside(cx, cy, r)) {
    // Nothing to set.
  } else if (r <= kFastRadius) {
    count = PartCircle(pixels, cx, cy, r, c);
  } else {
    WalkCircle(cx, cy, r, [&](int x, int y) {
      pixels[y * kScreenWidth + x] = c;
      ++count;
    });
  }
  ChargePixels(m, count, drawcost::kLinePixelNs);
}

}  // namespace glowtype
