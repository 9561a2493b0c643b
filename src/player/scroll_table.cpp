/*
 * Finds the scroll that makes room for a line by an exact match on bottom title height, line
 * position and line height.
 */
#include "player/scroll_table.h"

namespace glowtype {

namespace {

// For {0, 480, 1} one call moves rows up to 29 by three, and the line then goes to 432.
struct ScrollCase {
  int bottomRows, lineY, height;
  ScrollStep step;
};

// The first matching case applies.
constexpr ScrollCase kScrollCases[] = {
    {1, 432, 1, {true, 26, 3, 1, 384, 48}},
    {1, 432, 2, {true, 26, 6, 1, 336, 96}},
    {1, 384, 2, {true, 26, 3, 1, 336, 48}},
    {2, 384, 1, {true, 23, 3, 1, 336, 48}},
    {2, 384, 2, {true, 23, 3, 2, 288, 96}},
    {2, 336, 2, {true, 23, 3, 1, 288, 48}},
    {0, 480, 1, {true, 29, 3, 1, 432, 48}},
    {0, 480, 2, {true, 29, 6, 1, 384, 96}},
    {0, 432, 2, {true, 29, 3, 1, 384, 48}},
};

}  // namespace

ScrollStep ScrollFor(int bottomRows, int lineY, int height) {
  for (const ScrollCase& c : kScrollCases)
    if (c.bottomRows == bottomRows && c.lineY == lineY && c.height == height) return c.step;
  ScrollStep none;
  // Keeps the caller's position, where the default would be 0.
  none.newLineY = lineY;
  return none;
}

}  // namespace glowtype
