#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/draw_cost.h"
#include "toolkit/draw.h"
#include "toolkit/circle_walk.h"
#include "toolkit/line_walk.h"
#include "toolkit/text.h"
#include "toolkit_fixture.h"

namespace glowtype {
namespace {

using Points = std::set<std::pair<int, int>>;

// The pixels of colour c on the screen.
Points PixelsOf(const Screen& s, int c) {
  Points out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.at(x, y) == c) out.insert({x, y});
  return out;
}

// The line rule on an unbounded plane, for comparing clipped lines with it.
Points UnclippedLine(int x1, int y1, int x2, int y2) {
  Points out;
  // Upright and level lines are filled directly, lower coordinate first. A single point also ends
  // here, as a loop of one step.
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) out.insert({x1, y});
    return out;
  }
  if (y1 == y2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) out.insert({x, y1});
    return out;
  }
  // Equal distances count as steep, so a diagonal needs no exchange of axes.
  const bool steep = std::abs(x2 - x1) <= std::abs(y2 - y1);
  // The walk below steps along y only. A flat line has its axes exchanged here, and add exchanges
  // them back.
  if (!steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  // Starting from the lower y makes the result independent of the order of the ends; otherwise
  // ties in err could be settled differently from each end.
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int step = x2 > x1 ? 1 : -1, a = std::abs(x2 - x1), b = y2 - y1;
  // The sign of err tells whether x moves on with this step. For (0,0)-(4,2), exchanged to a 2 and
  // b 4, err runs 0, -4, 0, -4, 0. The zeros move x, which gives (1,1), (2,1), (3,2), (4,2).
  int err = 2 * a - b, x = x1;
  auto add = [&](int u, int v) { out.insert(steep ? std::pair{u, v} : std::pair{v, u}); };
  add(x, y1);
  for (int y = y1 + 1; y <= y2; ++y) {
    if (err < 0) {
      err += 2 * a;
    } else {
      x += step;
      err += 2 * (a - b);
    }
    add(x, y);
  }
  return out;
}

Points OnScreen(const Points& p) {
  Points out;
  for (auto [x, y] : p)
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) out.insert({x, y});
  return out;
}

class Lines : public ToolkitTest {};

TEST_F(Lines, SetExactlyThePixelsOfTheRule) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  const std::vector<Case> cases = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      // err exactly 0 steps the minor coordinate.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {3, 7, 3, 4, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
      {9, 2, 6, 2, {{6, 2}, {7, 2}, {8, 2}, {9, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  // GraphLine takes its colour from the state set here, whereas DrawLine is given one as an
  // argument.
  GraphColor(m, 14, 0);
  for (const Case& c : cases) {
    m.screen.pixels.fill(0);
    GraphLine(m, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(m.screen, 14), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lines, SameFromEitherEnd) {
  GraphColor(m, 2, 0);
  GraphLine(m, 10, 0, 0, 10);
  const Points forward = PixelsOf(m.screen, 2);
  EXPECT_EQ(forward.size(), 11u);
  m.screen.pixels.fill(0);
  GraphLine(m, 0, 10, 10, 0);
  EXPECT_EQ(PixelsOf(m.screen, 2), forward);

  std::srand(7);
  for (int i = 0; i < 200; ++i) {
    const int x1 = std::rand() % 640, y1 = std::rand() % 480, x2 = std::rand() % 640, y2 = std::rand() % 480;
    m.screen.pixels.fill(0);
    GraphLine(m, x1, y1, x2, y2);
    const Points ab = PixelsOf(m.screen, 2);
    m.screen.pixels.fill(0);
    GraphLine(m, x2, y2, x1, y1);
    ASSERT_EQ(PixelsOf(m.screen, 2), ab) << x1 << "," << y1 << " - " << x2 << "," << y2;
    // Agreement between the two directions alone would not catch a line that is wrong both ways,
    // so it is also held against the reference.
    ASSERT_EQ(ab, UnclippedLine(x1, y1, x2, y2));
  }
}

// Lines with both ends on the screen take a path of their own; it must set
// what the general walk sets and charge the same, for every slope: from
// each corner to every pixel of the border, short lines in every
// direction, and random lines, each drawn over the last (GraphLine and
// solid DrawLine by turns) and compared screen against screen.
TEST_F(Lines, OnScreenLinesSetWhatTheGeneralWalkSets) {
  struct Line {
    int x1, y1, x2, y2;
  };
  std::vector<Line> lines;
  // Four corners to every pixel of the four sides make 4 * 2240 = 8960 lines.
  const int corners[4][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
  for (const auto& c : corners) {
    for (int x = 0; x < kScreenWidth; ++x) lines.push_back({c[0], c[1], x, 0}), lines.push_back({c[0], c[1], x, 479});
    for (int y = 0; y < kScreenHeight; ++y) lines.push_back({c[0], c[1], 0, y}), lines.push_back({c[0], c[1], 639, y});
  }
  // The 361 offsets include 0,0, a line of a single pixel.
  for (int dx = -9; dx <= 9; ++dx)
    for (int dy = -9; dy <= 9; ++dy) lines.push_back({320, 240, 320 + dx, 240 + dy});
  // The standard fixes the sequence of mt19937, and a braced list is evaluated left to right, so
  // the same 5000 lines come up with every library.
  std::mt19937 random(12);
  for (int i = 0; i < 5000; ++i)
    lines.push_back({static_cast<int>(random() % 640), static_cast<int>(random() % 480),
                     static_cast<int>(random() % 640), static_cast<int>(random() % 480)});
  std::vector<uint8_t> expected(kScreenPixels, 0);
  m.screen.pixels.fill(0);
  int64_t pixels = 0;
  // Charges made before this point are summed first, so that only those of the lines below count
  // in the final difference.
  const int64_t charged = [&] {
    int64_t sum = 0;
    for (int64_t c : Charges()) sum += c;
    return sum;
  }();
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    // Colours run from 1 to 15 and differ from one line to the next, so a pixel left out shows
    // against both the background and the line before.
    const int colour = 1 + static_cast<int>(k % 15);
    WalkLine(l.x1, l.y1, l.x2, l.y2, [&](int x, int y, int) {
      // The index is not checked, which is fine only because both ends of every line in the list
      // are on the screen.
      expected[y * kScreenWidth + x] = static_cast<uint8_t>(colour);
      ++pixels;
    });
    if (k % 2) {
      DrawLine(m, l.x1, l.y1, l.x2, l.y2, colour);
    } else {
      GraphColor(m, colour, 0);
      GraphLine(m, l.x1, l.y1, l.x2, l.y2);
    }
    // Neither picture is cleared between lines, so the whole screen is compared after each one and
    // the message names the first line that differs.
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), m.screen.pixels.begin()))
        << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
  }
  int64_t sum = 0;
  for (int64_t c : Charges()) sum += c;
  // Pixels are counted at each visit, even where a line crosses an older one, because a redrawn
  // pixel is charged again.
  EXPECT_EQ(sum - charged, pixels * drawcost::kLinePixelNs);
}

TEST_F(Lines, ClipToTheScreenWithThePixelsOfTheWholeLine) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Four of these lines miss the screen, among them the one along row -1 and the one down column
  // 640; their expected set is empty. The one from (639,479) to (2000,900) touches a single pixel.
  const std::vector<Case> cases = {
      {-100, -50, 700, 500}, {-300, 20, 900, 37},   {650, -10, -20, 470}, {320, -1000, 321, 1000},
      {-5, 100, 700, 100},   {100, -5, 100, 600},   {-50, -50, -10, -3},  {700, 10, 900, 400},
      {639, 479, 2000, 900}, {-2000, 479, 639, 0},  {0, -1, 639, -1},     {640, 0, 640, 479},
  };
  GraphColor(m, 9, 0);
  for (const Case& c : cases) {
    m.screen.pixels.fill(0);
    GraphLine(m, c.x1, c.y1, c.x2, c.y2);
    // Starting the rule afresh at the screen's edge would lose the err built up outside and could
    // shift the steps, so the reference is clipped only after the whole line is worked out.
    EXPECT_EQ(PixelsOf(m.screen, 9), OnScreen(UnclippedLine(c.x1, c.y1, c.x2, c.y2)))
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lines, SixteenBitExtremesClipWithoutHarm) {
  GraphColor(m, 13, 0);
  // The ends lie 65535 apart, more than a 16-bit integer can hold, so the differences need wider
  // arithmetic.
  GraphLine(m, -32768, -32768, 32767, 32767);
  EXPECT_EQ(PixelsOf(m.screen, 13), OnScreen(UnclippedLine(-32768, -32768, 32767, 32767)));
  m.screen.pixels.fill(0);
  GraphLine(m, 32767, -32768, -32768, 300);
  EXPECT_EQ(PixelsOf(m.screen, 13), OnScreen(UnclippedLine(32767, -32768, -32768, 300)));
  m.screen.pixels.fill(0);
  FillBox(m, -32768, -32768, 32767, 32767, 13);
  EXPECT_EQ(PixelsOf(m.screen, 13).size(), 640u * 480u);
  m.screen.pixels.fill(0);
  // These four calls share one picture on purpose. The box's edges and both circles fall wholly
  // outside the screen, and 0x5555 sets 8 pixels in 16, which leaves 320 of the 640 in row 5.
  DrawBox(m, -32768, -32768, 32767, 32767, 13);
  DrawLine(m, 32767, 5, -32768, 5, 13, 0x5555);
  DrawCircle(m, 320, 240, 32767, 13);
  DrawCircle(m, -32768, 32767, 100, 13);
  EXPECT_EQ(PixelsOf(m.screen, 13).size(), 320u);  // only the pattern's pixels of row 5
}

TEST_F(Lines, ChargeTwoMicrosecondsAPixelInOneCharge) {
  GraphColor(m, 15, 0);
  const auto before = Charges();
  GraphLine(m, 0, 100, 639, 100);
  ASSERT_EQ(Charges().size(), before.size() + 1);
  // 640 pixels at 2000 ns each make 1,280,000 ns, entered once for the line and not once a pixel.
  EXPECT_EQ(Charges().back(), 640 * 2000);
  const uint64_t changes = m.screen.changes;
  GraphLine(m, -10, -10, -1, -5);  // wholly off the screen: nothing drawn
  EXPECT_EQ(m.screen.changes, changes);
}

TEST_F(Lines, ColoursAboveFifteenAreDrawnAsFifteen) {
  m.colorState = 0x1700;  // foreground 23, as no GraphColor would leave it
  GraphPSet(m, 1, 1);
  EXPECT_EQ(GraphPoint(m, 1, 1), 15);
  // The values tell limiting from masking: the low four bits of 200, 16 and 99 would be 8, 0 and
  // 3, not 15.
  DrawLine(m, 0, 5, 9, 5, 200);
  FillBox(m, 0, 10, 3, 12, 16);
  DrawBox(m, 20, 20, 30, 30, 99);
  EXPECT_EQ(GraphPoint(m, 4, 5), 15);
  EXPECT_EQ(GraphPoint(m, 2, 11), 15);
  EXPECT_EQ(GraphPoint(m, 20, 25), 15);
}

TEST_F(Lines, PointReadsBackTheForegroundAndZeroOffScreen) {
  GraphColor(m, 12, 3);
  GraphPSet(m, 639, 479);
  EXPECT_EQ(GraphPoint(m, 639, 479), 12);
  GraphPSet(m, 640, 0);  // off the screen: nothing written
  GraphPSet(m, -1, 0);
  // Rows lie one after another in the pixel array, so an unchecked write to (640, 0) would land at
  // the start of row 1 and raise this count.
  EXPECT_EQ(PixelsOf(m.screen, 12).size(), 1u);
  EXPECT_EQ(GraphPoint(m, -1, 5), 0);
  EXPECT_EQ(GraphPoint(m, 5, 480), 0);
}

TEST_F(Lines, PatternStartsAgainAtEveryLineAndStaysAlignedWhenClipped) {
  DrawLine(m, 0, 0, 19, 0, 4, 0xA000);  // bits 15 and 13: pixels 0 and 2 of each 16
  // The first line is 20 pixels long. Were the pattern carried over, this one would begin at its
  // fifth bit and not repeat columns 0, 2, 16 and 18.
  DrawLine(m, 0, 1, 19, 1, 4, 0xA000);
  for (int y = 0; y < 2; ++y) {
    std::vector<int> set;
    for (int x = 0; x < 20; ++x)
      if (m.screen.at(x, y) == 4) set.push_back(x);
    EXPECT_EQ(set, (std::vector<int>{0, 2, 16, 18})) << "row " << y;
  }
  // A 0 bit leaves the pixel as it was.
  EXPECT_EQ(m.screen.at(1, 0), 0);
  // The first pixel of the line is off the screen; the pattern still
  // counts it.
  DrawLine(m, -1, 5, 20, 5, 6, 0x8000);
  EXPECT_EQ(PixelsOf(m.screen, 6), (Points{{15, 5}}));
  // Corners in order: drawn from its left end whichever end comes first.
  DrawLine(m, 19, 7, 0, 7, 7, 0x8000);
  EXPECT_EQ(PixelsOf(m.screen, 7), (Points{{0, 7}, {16, 7}}));
}

TEST_F(Lines, BoxesOrderTheirCornersAndClip) {
  FillBox(m, 10, 12, 5, 8, 3);
  // Both corners belong to the box: columns 5 to 10 and rows 8 to 12 give 6 by 5.
  EXPECT_EQ(PixelsOf(m.screen, 3).size(), 6u * 5u);
  EXPECT_EQ(m.screen.at(5, 8), 3);
  EXPECT_EQ(m.screen.at(10, 12), 3);

  FillBox(m, -5, -5, 2, 1, 5);
  EXPECT_EQ(PixelsOf(m.screen, 5).size(), 3u * 2u);
  FillBox(m, 630, 470, 700, 600, 6);
  EXPECT_EQ(PixelsOf(m.screen, 6).size(), 10u * 10u);

  m.screen.pixels.fill(0);
  DrawBox(m, 30, 25, 20, 20, 8);
  Points edges;
  for (int x = 20; x <= 30; ++x) edges.insert({x, 20}), edges.insert({x, 25});
  for (int y = 20; y <= 25; ++y) edges.insert({20, y}), edges.insert({30, y});
  EXPECT_EQ(PixelsOf(m.screen, 8), edges);

  m.screen.pixels.fill(0);
  DrawBox(m, 600, 470, 700, 500, 8);
  Points clipped;
  // Only the top and left edges are expected. The right and bottom ones lie at 700 and 500 and
  // must vanish, not be pulled in to the border of the screen.
  for (int x = 600; x <= 639; ++x) clipped.insert({x, 470});
  for (int y = 470; y <= 479; ++y) clipped.insert({600, y});
  EXPECT_EQ(PixelsOf(m.screen, 8), clipped);

  // A whole-screen FillBox is one charge of 0.1 us a pixel.
  const auto before = Charges().size();
  FillBox(m, 0, 0, 639, 479, 0);
  ASSERT_EQ(Charges().size(), before + 1);
  EXPECT_EQ(Charges().back(), 640 * 480 * 100);
}

// Boxes and filled boxes clip once and fill their rows in wide stores;
// each must set the pixels of the rule (every pixel of the rectangle, or
// of its edges, that is on the screen) and charge one per pixel set: every
// width 0-40 and some wide ones, at lefts on, near and off the edges,
// heights 0-3 and 200, corners given either way round.
TEST_F(Lines, BoxesSetThePixelsOfTheRule) {
  const int lefts[] = {-45, -17, -1, 0, 1, 3, 300, 599, 615, 623, 624, 638, 639, 640};
  const int widths[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 212, 639, 700};
  const int tops[] = {-300, -2, 0, 100, 477, 479};
  const int heights[] = {0, 1, 2, 3, 200};
  std::vector<uint8_t> expected(kScreenPixels, 0);
  m.screen.pixels.fill(0);
  int k = 0;
  for (int left : lefts)
    for (int width : widths)
      for (int top : tops)
        for (int height : heights) {
          const bool filled = k % 2 == 0;
          const int colour = 1 + k++ % 15;
          const int x1 = left, x2 = left + width, y1 = top, y2 = top + height;
          int64_t pixels = 0;
          for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y)
            for (int x = std::max(x1, 0); x <= std::min(x2, kScreenWidth - 1); ++x)
              if (filled || x == x1 || x == x2 || y == y1 || y == y2) {
                expected[y * kScreenWidth + x] = static_cast<uint8_t>(colour);
                ++pixels;
              }
          const size_t charges = Charges().size();
          if (filled)
            FillBox(m, x2, y1, x1, y2, colour);
          else
            DrawBox(m, x1, y2, x2, y1, colour);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(), m.screen.pixels.begin()))
              << (filled ? "filled " : "") << "box " << x1 << "," << y1 << " - " << x2 << "," << y2;
          const int64_t charged = Charges().size() > charges ? Charges().back() : 0;
          ASSERT_EQ(charged, pixels * (filled ? drawcost::kBlockPixelNs : drawcost::kLinePixelNs))
              << (filled ? "filled " : "") << "box " << x1 << "," << y1 << " - " << x2 << "," << y2;
        }
}

TEST_F(Lines, CircleIsSymmetricAndOnItsRadius) {
  DrawCircle(m, 100, 100, 0, 1);
  EXPECT_EQ(PixelsOf(m.screen, 1), (Points{{100, 100}}));
  DrawCircle(m, 200, 200, 1, 2);
  EXPECT_EQ(PixelsOf(m.screen, 2), (Points{{200, 199}, {200, 201}, {199, 200}, {201, 200}}));

  m.screen.pixels.fill(0);
  const int r = 37;
  DrawCircle(m, 300, 240, r, 11);
  const Points ring = PixelsOf(m.screen, 11);
  for (auto [x, y] : ring) {
    const int dx = x - 300, dy = y - 240;
    const int d2 = dx * dx + dy * dy;
    EXPECT_LE(std::abs(d2 - r * r), 2 * r) << dx << "," << dy;  // within half a pixel of the radius
    // The three mirror images, left to right, top to bottom and across the diagonal, together give
    // all eight-way symmetry.
    EXPECT_TRUE(ring.count({300 - dx, y}) && ring.count({x, 240 - dy}) && ring.count({300 + dy, 240 + dx}));
  }
  // Closed: every column across the circle has a pixel above and below.
  for (int dx = -r; dx <= r; ++dx) {
    int hits = 0;
    for (int y = 240 - r; y <= 240 + r; ++y) hits += ring.count({300 + dx, y});
    // The outermost columns may hold just the one pixel where the circle turns; every column
    // between them needs at least two.
    EXPECT_GE(hits, dx == -r || dx == r ? 1 : 2) << dx;
  }

  // Clipped at the corner: only the quarter on the screen.
  m.screen.pixels.fill(0);
  DrawCircle(m, 0, 0, 20, 5);
  for (auto [x, y] : PixelsOf(m.screen, 5)) EXPECT_LE(std::abs(x * x + y * y - 400), 40);
  // The loop above passes on an empty set, so this makes sure that something was drawn.
  EXPECT_FALSE(PixelsOf(m.screen, 5).empty());
}

// DrawCircle takes paths of its own for circles wholly and partly on the
// screen; each must set what the general walk sets and charge the same:
// every radius 0-400 at centres on, near and off the screen's edges and
// corners, then larger ones that pass the corners. Each circle is drawn on
// a clear screen, its walk's points are checked and cleared, and the
// screen must then be clear again.
TEST_F(Lines, CirclesSetWhatTheGeneralWalkSets) {
  const int xs[] = {-401, -1, 0, 1, 37, 320, 602, 638, 639, 640, 1040};
  const int ys[] = {-401, -1, 0, 1, 240, 478, 479, 480, 880};
  struct Circle {
    int x, y, r;
  };
  std::vector<Circle> circles;
  for (int x : xs)
    for (int y : ys)
      for (int r = 0; r <= 400; ++r) circles.push_back({x, y, r});
  std::mt19937 random(25);
  for (int i = 0; i < 3000; ++i)
    circles.push_back({static_cast<int>(random() % 640), static_cast<int>(random() % 480),
                       static_cast<int>(random() % 1200)});
  const std::vector<uint8_t> clear(kScreenPixels, 0);
  m.screen.pixels.fill(0);
  for (size_t k = 0; k < circles.size(); ++k) {
    const Circle& c = circles[k];
    const uint8_t colour = static_cast<uint8_t>(1 + k % 15);
    const size_t charges = Charges().size();
    DrawCircle(m, c.x, c.y, c.r, colour);
    int64_t points = 0;
    bool same = true;
    WalkCircle(c.x, c.y, c.r, [&](int x, int y) {
      uint8_t& p = m.screen.pixels[y * kScreenWidth + x];
      same = same && p == colour;
      ++points;
      p = 0;
    });
    ASSERT_TRUE(same && std::equal(clear.begin(), clear.end(), m.screen.pixels.begin()))
        << "circle at " << c.x << "," << c.y << " radius " << c.r;
    const int64_t charged = Charges().size() > charges ? Charges().back() : 0;
    ASSERT_EQ(charged, points * drawcost::kLinePixelNs) << "circle at " << c.x << "," << c.y << " radius " << c.r;
  }
}

}  // namespace
}  // namespace glowtype
