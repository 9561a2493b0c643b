#include <gtest/gtest.h>

#include <string>

#include "platform/bios_font.h"
#include "platform/screen_text.h"
#include "toolkit/draw.h"
#include "toolkit/text.h"
#include "toolkit_fixture.h"

namespace glowtype {
namespace {

class Text : public ToolkitTest {
 protected:
  // Whether cell (row, col), 0-based, shows glyph `code` in fg on bg.
  bool CellShows(int row, int col, int code, int fg, int bg) const {
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b) {
        const int want = (kBiosFont[code][r] & (0x80 >> b)) ? fg : bg;
        if (m.screen.at(col * 8 + b, row * 16 + r) != want) return false;
      }
    return true;
  }
  bool CellIs(int row, int col, int color) const {
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (m.screen.at(col * 8 + b, row * 16 + r) != color) return false;
    return true;
  }
  void Cursor(int row, int col) const {
    EXPECT_EQ(m.cursorRow, row);
    EXPECT_EQ(m.cursorCol, col);
  }
};

TEST_F(Text, ColourStateMasksWithAnd15) {
  int fg = -1, bg = -1;
  GraphGetColor(m, fg, bg);
  EXPECT_EQ(fg, 7);
  EXPECT_EQ(bg, 0);
  GraphColor(m, 23, 16);
  GraphGetColor(m, fg, bg);
  EXPECT_EQ(fg, 7);
  EXPECT_EQ(bg, 0);
  GraphColor(m, 14, 1);
  GraphGetColor(m, fg, bg);
  EXPECT_EQ(fg, 14);
  EXPECT_EQ(bg, 1);
}

TEST_F(Text, GlyphsAreOpaqueAtTheCursorAndReadBack) {
  FillBox(m, 0, 0, 639, 479, 5);
  GraphLocate(m, 3, 11);
  GraphColor(m, 14, 1);
  GraphPrint(m, std::string("Hi \0\xFF", 5));
  EXPECT_TRUE(CellShows(2, 10, 'H', 14, 1));
  EXPECT_TRUE(CellShows(2, 11, 'i', 14, 1));
  // A blank, code 0 and code 255 paint the background: printing blanks erases.
  EXPECT_TRUE(CellShows(2, 12, ' ', 14, 1));
  EXPECT_TRUE(CellShows(2, 13, 0, 14, 1));
  EXPECT_TRUE(CellShows(2, 14, 255, 14, 1));
  EXPECT_TRUE(CellIs(2, 15, 5));
  Cursor(2, 15);
  EXPECT_EQ(ScreenTextRow(m.screen, 2).substr(10, 2), "Hi");
  GraphPrint(m, "");
  Cursor(2, 15);
}

TEST_F(Text, EightyCharactersEndOnTheNextRowAndScrollOnTheLast) {
  GraphLocate(m, 5, 1);
  GraphPrint(m, std::string(80, 'x'));
  Cursor(5, 0);

  GraphLocate(m, 1, 1);
  GraphPrint(m, "top");
  GraphLocate(m, 30, 1);
  GraphColor(m, 7, 2);
  GraphPrint(m, std::string(80, 'y'));
  Cursor(29, 0);
  // Everything moved up one text row; the freed row is the background.
  EXPECT_EQ(ScreenTextRow(m.screen, 0), std::string(80, ' '));
  EXPECT_EQ(ScreenTextRow(m.screen, 3), std::string(80, 'x'));
  EXPECT_EQ(ScreenTextRow(m.screen, 28), std::string(80, 'y'));
  for (int col = 0; col < 80; ++col) ASSERT_TRUE(CellIs(29, col, 2)) << col;
}

TEST_F(Text, PrintLnEndsWithANewLine) {
  GraphLocate(m, 2, 7);
  GraphPrintLn(m, "ab");
  Cursor(2, 0);
  GraphLocate(m, 30, 40);
  GraphPrintLn(m, "");
  Cursor(29, 0);
}

TEST_F(Text, TabsMoveToTheNextMultipleOfEight) {
  FillBox(m, 0, 0, 639, 479, 5);
  GraphColor(m, 7, 0);

  GraphLocate(m, 1, 4);
  GraphPrint(m, "\t");
  Cursor(0, 8);
  for (int col = 3; col < 8; ++col) EXPECT_TRUE(CellIs(0, col, 0)) << col;

  // At column 79 straight to the next row, no blank written.
  GraphLocate(m, 3, 80);
  GraphPrint(m, "\t");
  Cursor(3, 0);
  EXPECT_TRUE(CellIs(2, 79, 5));

  // At column 78 two blanks, the second of which wraps.
  GraphLocate(m, 6, 79);
  GraphPrint(m, "\t");
  Cursor(6, 0);
  EXPECT_TRUE(CellIs(5, 78, 0));
  EXPECT_TRUE(CellIs(5, 79, 0));
  EXPECT_TRUE(CellIs(6, 0, 5));
}

TEST_F(Text, CarriageReturnLineFeedAndBackspace) {
  GraphLocate(m, 4, 21);
  GraphPrint(m, "\r\n");
  Cursor(4, 0);
  GraphLocate(m, 4, 21);
  GraphPrint(m, "\n");
  Cursor(4, 20);
  GraphLocate(m, 30, 21);
  GraphPrint(m, "\n");  // scrolls, keeps the column
  Cursor(29, 20);

  FillBox(m, 0, 0, 639, 479, 5);
  GraphLocate(m, 2, 3);
  GraphPrint(m, "\b\b\b");
  Cursor(1, 0);
  EXPECT_TRUE(CellIs(1, 1, 5));  // nothing erased
  GraphPrint(m, "A\bB");
  EXPECT_TRUE(CellShows(1, 0, 'B', 7, 0));
  Cursor(1, 1);
}

TEST_F(Text, FormFeedClearsOnlyScanLines0To349) {
  FillBox(m, 0, 0, 639, 479, 5);
  GraphColor(m, 7, 3);
  GraphLocate(m, 10, 10);
  GraphPrint(m, "\f");
  Cursor(0, 0);
  for (int y = 0; y < 480; ++y) {
    const int want = y < 350 ? 3 : 5;
    ASSERT_EQ(m.screen.at(0, y), want) << y;
    ASSERT_EQ(m.screen.at(639, y), want) << y;
  }
}

TEST_F(Text, BellSoundsAToneAndLeavesTheScreen) {
  GraphLocate(m, 2, 2);
  const uint64_t changes = m.screen.changes;
  GraphPrint(m, "\a");
  ASSERT_EQ(host.tones.size(), 1u);
  EXPECT_GT(host.tones[0].freq_hz, 0);
  EXPECT_GT(host.tones[0].seconds, 0);
  EXPECT_EQ(m.screen.changes, changes);
  Cursor(1, 1);

  // Code 11 goes to the teletype too, written in colour 0 on colour 0.
  FillBox(m, 0, 0, 639, 479, 5);
  GraphColor(m, 14, 1);
  GraphPrint(m, "\v");
  EXPECT_TRUE(CellIs(1, 1, 0));
  Cursor(1, 2);
  EXPECT_EQ(host.tones.size(), 1u);
}

TEST_F(Text, OneChargeOf16MicrosecondsACharacter) {
  GraphLocate(m, 1, 1);
  GraphPrint(m, "0123456789");
  ASSERT_EQ(host.charges.size(), 1u);
  EXPECT_EQ(host.charges[0], 10 * 16000);
}

TEST_F(Text, ScrollWindowMovesTheCellsOfItsWindow) {
  for (int row = 0; row < 30; ++row) {
    GraphLocate(m, row + 1, 1);
    // 79 on the last row: an 80th character there would scroll the screen.
    GraphPrint(m, std::string(row == 29 ? 79 : 80, static_cast<char>('A' + row % 26)));
  }
  // Rows 2-5, columns 10-19 up by 2; the freed rows in colour 51 AND 15.
  ScrollWindow(m, 2, 17 * 3, 2, 10, 5, 19);
  EXPECT_EQ(ScreenTextRow(m.screen, 2).substr(8, 14), "CCEEEEEEEEEECC");
  EXPECT_EQ(ScreenTextRow(m.screen, 3).substr(10, 10), "FFFFFFFFFF");
  EXPECT_EQ(ScreenTextRow(m.screen, 1), std::string(80, 'B'));
  EXPECT_EQ(ScreenTextRow(m.screen, 6), std::string(80, 'G'));
  for (int row = 4; row <= 5; ++row)
    for (int col = 10; col <= 19; ++col) ASSERT_TRUE(CellIs(row, col, 3)) << row << "," << col;
  EXPECT_EQ(ScreenTextRow(m.screen, 4).substr(0, 10), "EEEEEEEEEE");

  // Lines 0 clears the whole window; only the low bytes count.
  ScrollWindow(m, 256, 256 + 4, 256 + 20, 256 + 0, 256 + 21, 256 + 79);
  for (int col = 0; col < 80; ++col) ASSERT_TRUE(CellIs(20, col, 4) && CellIs(21, col, 4)) << col;
  EXPECT_EQ(ScreenTextRow(m.screen, 22), std::string(80, 'W'));

  // More lines than the window has rows clear it too; a window reaching
  // past the screen stops at its edge.
  ScrollWindow(m, 9, 6, 24, 70, 26, 200);
  for (int row = 24; row <= 26; ++row)
    for (int col = 70; col < 80; ++col) ASSERT_TRUE(CellIs(row, col, 6)) << row << "," << col;
  EXPECT_EQ(ScreenTextRow(m.screen, 25).substr(0, 70), std::string(70, 'Z'));
  EXPECT_EQ(ScreenTextRow(m.screen, 27), std::string(80, 'B'));
}

}  // namespace
}  // namespace glowtype
