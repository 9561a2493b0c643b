// Reading the text grid off the screen, and the code page 437 conversions.
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include "platform/bios_font.h"

namespace glowtype {
namespace {

// A character cell as the BIOS draws it: opaque, fg where the glyph has ink.
void PutChar(Screen& s, int row, int col, uint8_t code, uint8_t fg, uint8_t bg) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) s.at(col * 8 + x, row * 16 + y) = (kBiosFont[code][y] & (0x80 >> x)) ? fg : bg;
}

void PutText(Screen& s, int row, int col, std::string_view text, uint8_t fg, uint8_t bg) {
  for (size_t i = 0; i < text.size(); ++i) PutChar(s, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), fg, bg);
}

TEST(ScreenText, APrintedLineReadsBackInAnyColours) {
  Screen s;
  s.setGraphicsMode();
  PutText(s, 0, 0, "Hello, World!", 15, 1);
  PutText(s, 1, 10, "Press any key", 0, 7);  // dark on light
  PutText(s, 29, 70, "0123456789", 14, 4);
  const std::vector<std::string> text = ScreenText(s);
  ASSERT_EQ(text.size(), 30u);
  EXPECT_EQ(text[0], "Hello, World!" + std::string(67, ' '));
  EXPECT_EQ(ScreenTextRow(s, 1), std::string(10, ' ') + "Press any key" + std::string(57, ' '));
  EXPECT_EQ(text[29].substr(70), "0123456789");
  for (int r = 2; r < 29; ++r) EXPECT_EQ(text[r], std::string(80, ' ')) << r;
}

TEST(ScreenText, CodePage437CharactersReadAsUtf8) {
  Screen s;
  s.setGraphicsMode();
  PutText(s, 3, 0, "\xc9\xcd\xbb\x82\x9c\x10\x07\x08\xb1\xdb", 15, 0);
  // The full block is one colour: a blank. Glyph 8 is glyph 7 inverted and
  // reads as the lower code.
  const std::string expected = "╔═╗é£►••▒ ";
  EXPECT_EQ(ScreenTextRow(s, 3).substr(0, expected.size()), expected);
}

TEST(ScreenText, ACellNoGlyphDrawsReadsAsAShade) {
  Screen s;
  s.setGraphicsMode();
  PutChar(s, 5, 5, 'A', 15, 0);
  s.at(5 * 8 + 3, 5 * 16 + 15) = 15;  // one stray pixel: no glyph
  PutChar(s, 5, 6, 'B', 15, 0);
  s.at(6 * 8, 5 * 16) = 4;  // a third colour
  for (int x = 0; x < 8; ++x) s.at(7 * 8 + x, 5 * 16 + x) = 2;  // a slanted line
  EXPECT_EQ(ScreenTextRow(s, 5).substr(5, 3 * 3), "▒▒▒");
  EXPECT_EQ(ScreenTextRow(s, 30), "");
}

TEST(ScreenText, ConversionsRoundTripEveryCode) {
  for (int code = 1; code < 256; ++code) {
    const std::string c(1, static_cast<char>(code));
    const std::string utf8 = Cp437ToUtf8(c);
    EXPECT_FALSE(utf8.empty()) << code;
    EXPECT_EQ(Utf8ToCp437(utf8), c) << code;
  }
  EXPECT_EQ(Cp437ToUtf8("\x82t\xe9"), "étΘ");
  EXPECT_EQ(Utf8ToCp437("ñ"), "\xa4");
  EXPECT_EQ(Utf8ToCp437("Hello"), "Hello");
  EXPECT_EQ(Utf8ToCp437("€"), "");
  EXPECT_EQ(Utf8ToCp437("\xc3"), "");  // a cut UTF-8 character
}

}  // namespace
}  // namespace glowtype
