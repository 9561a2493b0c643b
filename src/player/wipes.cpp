#include "player/effects.h"
#include "player/random_box_order.h"
#include "toolkit/draw.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// A: bars 10 pixels wide every 20 pixels going right, then the gaps
// between them coming back.
void WipeLeftRightAndBack(Machine& m, int k) {
  for (int x = 0; x <= 620; x += 20) {
    FillBox(m, x, 0, x + 10, 479, k);
    RetraceWait(m, 1);
  }
  for (int x = 629; x >= 9; x -= 20) {
    FillBox(m, x, 0, x + 10, 479, k);
    RetraceWait(m, 1);
  }
}

// B: diagonals from the top left corner.
void WipeTopLeftToBottomRight(Machine& m, int k) {
  for (int d = 0; d <= 1120; ++d) DrawLine(m, d, 0, 0, d, k);
}

// C: outlines two pixels apart growing from the line at y 240 to the
// screen edges, then shrinking back through the gaps.
void WipeBoxCenterAndBack(Machine& m, int k) {
  int x1 = 240, y1 = 240, x2 = 400, y2 = 240;
  while (x1 > -2) {
    DrawBox(m, x1, y1, x2, y2, k);
    x1 -= 2, y1 -= 2, x2 += 2, y2 += 2;
    RetraceWait(m, 1);
  }
  x1 += 1, y1 += 1, x2 -= 1, y2 -= 1;
  while (x1 < 322) {
    DrawBox(m, x1, y1, x2, y2, k);
    x1 += 2, y1 += 2, x2 -= 2, y2 -= 2;
    RetraceWait(m, 1);
  }
}

// D: bands of colours 1-8 sweeping in from the left over bands of 9-16
// from the right, then the same sweep in the wipe colour.
void WipeColoredLines(Machine& m, int k) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (int x = 0; x <= 624; x += 16) {
      for (int y = 0; y <= 448; y += 64) {
        const int c1 = pass == 1 ? y / 64 + 1 : k;
        const int c2 = pass == 1 ? y / 64 + 9 : k;
        FillBox(m, x, y, x + 15, y + 31, c1);
        FillBox(m, 624 - x, y + 32, 639 - x, y + 63, c2);
      }
    }
  }
}

// E: the 40x40 boxes in the fixed random order.
void WipeRandomBoxes(Machine& m, int k) {
  for (const BoxCorner& b : kRandomBoxOrder) {
    FillBox(m, 10 * b.u, 10 * b.v, 10 * b.u + 39, 10 * b.v + 39, k);
    RetraceWait(m, 3);
  }
}

// F: two lines through the centre turning round it; each end runs along
// an edge and turns the corner when it reaches it.
void WipeSpiral(Machine& m, int k) {
  int p1x = 320, p1y = 0, p2x = 320, p2y = 479, p3x = 0, p3y = 240, p4x = 639, p4y = 240;
  for (int i = 0; i < 560; ++i) {
    DrawLine(m, p1x, p1y, p2x, p2y, k);
    DrawLine(m, p3x, p3y, p4x, p4y, k);
    if (p1x > 0) --p1x; else ++p1y;
    if (p3y < 479) ++p3y; else ++p3x;
    if (p2x < 639) ++p2x; else --p2y;
    if (p4y > 0) --p4y; else --p4x;
  }
}

// G: vertical lines from the centre out to both edges.
void WipeCenterToEdges(Machine& m, int k) {
  for (int x = 319; x >= 0; --x) {
    DrawLine(m, x, 0, x, 479, k);
    DrawLine(m, 639 - x, 0, 639 - x, 479, k);
  }
}

}  // namespace

void RunWipe(Machine& m, char letter, int color) {
  // The primitives draw a colour above 15 as 15.
  const int k = color;
  switch (letter) {
    case 'A': WipeLeftRightAndBack(m, k); break;
    case 'B': WipeTopLeftToBottomRight(m, k); break;
    case 'C': WipeBoxCenterAndBack(m, k); break;
    case 'D': WipeColoredLines(m, k); break;
    case 'E': WipeRandomBoxes(m, k); break;
    case 'F': WipeSpiral(m, k); break;
    case 'G': WipeCenterToEdges(m, k); break;
    default: break;
  }
}

}  // namespace glowtype
