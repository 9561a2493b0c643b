// Graphics-mode text output: the BIOS 8x16 character set drawn opaque at a
// character-cell cursor, and the colour state shared with the line and
// pixel routines.
#pragma once

#include <string_view>

#include "toolkit/machine.h"

namespace glowtype {

inline constexpr int kTextRows = 30;
inline constexpr int kTextCols = 80;
inline constexpr int kCellHeight = 16;

// Colour state := foreground fg AND 15, background bg AND 15.
void GraphColor(Machine& m, int fg, int bg);
void GraphGetColor(const Machine& m, int& fg, int& bg);
// 1-based row 1-30, column 1-80.
void GraphLocate(Machine& m, int row, int col);
// Every byte of s is a character (a counted string); see the control codes.
void GraphPrint(Machine& m, std::string_view s);
// Text at (row, col), in the current colours or in fg on bg.
void PrintAt(Machine& m, int row, int col, std::string_view text);
void PrintAt(Machine& m, int row, int col, int fg, int bg, std::string_view text);
void GraphPrintLn(Machine& m, std::string_view s);
// Fills scan lines 0-349 with the background colour; cursor to the top left.
void GraphClearArea(Machine& m);
// BIOS scroll-up: text rows top..bottom, columns left..right up by `lines`
// rows, freed rows filled with colour fill AND 15 (the player passes
// 17 x colour, the attribute byte with the colour in both halves); only the
// low byte of each argument is used; lines 0 clears the whole window.
void ScrollWindow(Machine& m, int lines, int fill, int top, int left, int bottom, int right);

}  // namespace glowtype
