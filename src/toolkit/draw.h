// Pixels, lines, boxes and circles. Colour values above 15 are drawn as 15.
// Every primitive puts its corners in order and clips to the screen pixel
// by pixel, giving the same pixels as the unclipped rule where those are on
// screen; nothing is ever written outside the frame.
#pragma once

#include <cstdint>

#include "toolkit/machine.h"

namespace glowtype {

// In the foreground colour of the colour state.
void GraphPSet(Machine& m, int x, int y);
int GraphPoint(const Machine& m, int x, int y);  // 0 outside the screen
void GraphLine(Machine& m, int x1, int y1, int x2, int y2);

// With the colour as an argument.
void DrawBox(Machine& m, int x1, int y1, int x2, int y2, int color);
void FillBox(Machine& m, int x1, int y1, int x2, int y2, int color);
// pattern: bit 15 for the first pixel; a 1 bit sets the pixel. 0xFFFF solid.
void DrawLine(Machine& m, int x1, int y1, int x2, int y2, int color, uint16_t pattern = 0xFFFF);
// Outline of the circle of radius r around (x, y), square pixels.
void DrawCircle(Machine& m, int x, int y, int r, int color);

}  // namespace glowtype
