// Reading the editor's screen by text cells: a ScreenText row is UTF-8, so
// columns are counted in characters, not bytes.
#pragma once

#include <string>

#include "support/sim_run.h"

namespace glowtype {

// n characters of a UTF-8 text row from column col (1-based).
inline std::string Cells(const std::string& row, int col, int n) {
  std::string out;
  int c = 1;
  for (size_t i = 0; i < row.size();) {
    size_t len = 1;
    const unsigned char b = static_cast<unsigned char>(row[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    if (c >= col && c < col + n) out += row.substr(i, len);
    i += len;
    ++c;
  }
  return out;
}

// The colour of a text cell (1-based row and column) when the whole cell
// is that one colour, as a blank or the cursor block is; else -1.
inline int CellColor(const SimResult& r, int row, int col) {
  const int x0 = 8 * (col - 1), y0 = 16 * (row - 1);
  const int color = r.pixel(x0, y0);
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 8; ++x)
      if (r.pixel(x, y) != color) return -1;
  return color;
}

}  // namespace glowtype
