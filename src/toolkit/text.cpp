#include "toolkit/text.h"

#include <algorithm>
#include <cstring>

#include "platform/bios_font.h"
#include "platform/draw_cost.h"
#include "toolkit/bit_spread.h"
#include "toolkit/drawn_color.h"

namespace glowtype {

namespace {

constexpr int kLastRow = kTextRows - 1;
constexpr int kClearAreaLines = 350;  // the first 28 000 bytes of a plane
constexpr double kBellFreqHz = 800.0;
constexpr double kBellSeconds = 0.25;

// The drawing cost of one GraphPrint call, charged once at its end.
struct PrintCost {
  int64_t ns = 0;
};

// Paints the 8x16 cell (row, col) with glyph `code`: set bits in fg, clear
// bits in bg. Pixels off the frame are skipped, so a cursor placed outside
// the screen draws only what lands on it.
void DrawGlyph(Screen& screen, int row, int col, int code, uint8_t fg, uint8_t bg) {
  const auto& glyph = kBiosFont[static_cast<uint8_t>(code)];
  const int x0 = col * 8;
  const int y0 = row * kCellHeight;
  if (x0 >= 0 && x0 + 8 <= kScreenWidth && y0 >= 0 && y0 + kCellHeight <= kScreenHeight) {
    uint8_t* p = &screen.pixels[y0 * kScreenWidth + x0];
    for (int r = 0; r < kCellHeight; ++r, p += kScreenWidth) {
      // Each scan line of the cell is one 8-byte store.
      const uint64_t ones = kBitSpread[glyph[r]];
      Store8(p, ones * fg | (kBitSpread[0xFF] - ones) * bg);
    }
    return;
  }
  for (int r = 0; r < kCellHeight; ++r) {
    const int y = y0 + r;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int b = 0; b < 8; ++b) {
      const int x = x0 + b;
      if (x < 0 || x >= kScreenWidth) continue;
      screen.at(x, y) = (glyph[r] & (0x80u >> b)) ? fg : bg;
    }
  }
}

// Moves the text-cell window up by `lines` rows and fills the freed rows;
// lines 0 (or as many as the window has) clears it. Returns the pixels
// touched. Rows and columns are clamped to the screen.
int64_t ScrollCells(Screen& screen, int lines, uint8_t fill, int top, int left, int bottom, int right) {
  bottom = std::min(bottom, kLastRow);
  right = std::min(right, kTextCols - 1);
  if (top > bottom || left > right) return 0;
  const int rows = bottom - top + 1;
  if (lines == 0 || lines > rows) lines = rows;
  const int x0 = left * 8;
  const int width = (right - left + 1) * 8;
  const int yTop = top * kCellHeight;
  const int yBottom = (bottom + 1) * kCellHeight;  // one past the window
  const int shift = lines * kCellHeight;
  for (int y = yTop; y + shift < yBottom; ++y)
    std::memcpy(&screen.pixels[y * kScreenWidth + x0], &screen.pixels[(y + shift) * kScreenWidth + x0], width);
  for (int y = std::max(yTop, yBottom - shift); y < yBottom; ++y)
    std::memset(&screen.pixels[y * kScreenWidth + x0], fill, width);
  return static_cast<int64_t>(width) * (yBottom - yTop);
}

// New line: column 0, next row; past the last row the whole screen
// scrolls up one text row, the freed row filled with `fill`.
void NewLine(Machine& m, uint8_t fill, PrintCost& cost) {
  m.cursorCol = 0;
  if (m.cursorRow + 1 > kLastRow) {
    cost.ns += ScrollCells(m.screen, 1, fill, 0, 0, kLastRow, kTextCols - 1) * drawcost::kBlockPixelNs;
    m.screen.touch();
    m.cursorRow = kLastRow;
  } else {
    ++m.cursorRow;
  }
}

// A glyph at the cursor, then the cursor one cell on (new line at 80).
void PutGlyph(Machine& m, int code, uint8_t fg, uint8_t bg, uint8_t scrollFill, PrintCost& cost) {
  DrawGlyph(m.screen, m.cursorRow, m.cursorCol, code, fg, bg);
  m.screen.touch();
  cost.ns += drawcost::kCharNs;
  if (++m.cursorCol >= kTextCols) NewLine(m, scrollFill, cost);
}

// The BIOS teletype service with colour 0: the bell sounds the speaker;
// any other code (11 here) is written in colour 0 on colour 0, which
// leaves a black cell, and the cursor moves on as for a glyph, a scroll
// filling with colour 0.
void Teletype(Machine& m, int code, PrintCost& cost) {
  if (code == 7) {
    m.host.tone(kBellFreqHz, kBellSeconds);
    return;
  }
  PutGlyph(m, code, 0, 0, 0, cost);
}

void ClearArea(Machine& m, PrintCost& cost) {
  std::memset(m.screen.pixels.data(), DrawnColor(m.background()), kClearAreaLines * kScreenWidth);
  m.screen.touch();
  cost.ns += int64_t{kClearAreaLines} * kScreenWidth * drawcost::kBlockPixelNs;
  m.cursorRow = 0;
  m.cursorCol = 0;
}

void OutputChar(Machine& m, int code, PrintCost& cost) {
  const uint8_t fg = DrawnColor(m.foreground());
  const uint8_t bg = DrawnColor(m.background());
  switch (code) {
    case 7:
    case 11:
      Teletype(m, code, cost);
      break;
    case 8:
      if (m.cursorCol > 0) --m.cursorCol;
      break;
    case 9:
      if (m.cursorCol + 1 >= kTextCols) {
        NewLine(m, bg, cost);
      } else {
        // Blanks through this same output, so the last one may wrap.
        const int blanks = 8 - (m.cursorCol & 7);
        for (int i = 0; i < blanks; ++i) OutputChar(m, ' ', cost);
      }
      break;
    case 10: {
      const int col = m.cursorCol;
      NewLine(m, bg, cost);
      m.cursorCol = col;
      break;
    }
    case 12:
      ClearArea(m, cost);
      break;
    case 13:
      m.cursorCol = 0;
      break;
    default:
      PutGlyph(m, code, fg, bg, bg, cost);
      break;
  }
}

}  // namespace

void GraphColor(Machine& m, int fg, int bg) {
  m.colorState = static_cast<uint16_t>(((fg & 15) << 8) | (bg & 15));
}

void GraphGetColor(const Machine& m, int& fg, int& bg) {
  fg = m.foreground() & 15;
  bg = m.background() & 15;
}

void GraphLocate(Machine& m, int row, int col) {
  m.cursorRow = row - 1;
  m.cursorCol = col - 1;
}

void GraphPrint(Machine& m, std::string_view s) {
  PrintCost cost;
  for (char c : s) OutputChar(m, static_cast<unsigned char>(c), cost);
  if (cost.ns > 0) m.host.chargeDrawing(cost.ns);
}

void GraphPrintLn(Machine& m, std::string_view s) {
  PrintCost cost;
  for (char c : s) OutputChar(m, static_cast<unsigned char>(c), cost);
  NewLine(m, DrawnColor(m.background()), cost);
  if (cost.ns > 0) m.host.chargeDrawing(cost.ns);
}

void GraphClearArea(Machine& m) {
  PrintCost cost;
  ClearArea(m, cost);
  m.host.chargeDrawing(cost.ns);
}

void ScrollWindow(Machine& m, int lines, int fill, int top, int left, int bottom, int right) {
  const int64_t pixels = ScrollCells(m.screen, lines & 0xFF, static_cast<uint8_t>(fill & 15), top & 0xFF,
                                     left & 0xFF, bottom & 0xFF, right & 0xFF);
  if (pixels == 0) return;
  m.screen.touch();
  m.host.chargeDrawing(pixels * drawcost::kBlockPixelNs);
}

void PrintAt(Machine& m, int row, int col, std::string_view text) {
  GraphLocate(m, row, col);
  GraphPrint(m, text);
}

void PrintAt(Machine& m, int row, int col, int fg, int bg, std::string_view text) {
  GraphColor(m, fg, bg);
  PrintAt(m, row, col, text);
}

}  // namespace glowtype
