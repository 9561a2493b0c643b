/*
 * Checks the rules for a single message line of at most 20 characters: how leading pad characters
 * carry its justification, how its colours step, what the special lines contain and which pixels
 * the text covers. Most tests run a table of inputs and expected results through one function, and
 * a few also sweep a whole range of values. The line functions change a MessageLine in place, both
 * its text and its numbered attributes, so the tests work on fresh lines or copies. Pads builds
 * the padded texts on both sides of the comparisons.
 */
#include "editor/line_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace glowtype {
namespace {

// The pad character is not the blank: blanks typed at the start of a line count as text, pads do
// not.
std::string Pads(size_t n) { return std::string(n, kPadChar); }

struct JustifyCase {
  std::string in;
  int justify;
  std::string out;
};

TEST(JustifyText, PadsCarryTheJustification) {
  // Old pads are dropped first, then the free space is counted from 20. HELLO leaves 15, so right
  // takes 15 pads and centre takes 7, the half rounded down. No pads are added behind the text. An
  // empty line still gets 10 or 20, which is how it keeps its justification.
  const JustifyCase cases[] = {
      {"", 1, ""},
      {"", 2, Pads(10)},
      {"", 3, Pads(20)},
      {"HELLO", 2, Pads(7) + "HELLO"},
      {"HELLO", 3, Pads(15) + "HELLO"},
      {"HELLO!", 2, Pads(7) + "HELLO!"},  // INT(14 / 2)
      {"HELLO", 1, "HELLO"},
      {Pads(15) + "HELLO", 1, "HELLO"},           // right to left: all pads go
      {Pads(7) + "HELLO", 3, Pads(15) + "HELLO"},  // centre to right: pads added
      {Pads(15) + "HELLO", 2, Pads(7) + "HELLO"},
      {Pads(20), 1, ""},
      {Pads(10), 3, Pads(20)},
      {"ABCDEFGHIJKLMNOPQRST", 2, "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRS", 2, "ABCDEFGHIJKLMNOPQRS"},  // INT(1 / 2) = 0
      {" HI ", 2, Pads(8) + " HI "},                      // blanks belong to the text
  };
  for (const auto& c : cases) EXPECT_EQ(JustifyText(c.in, c.justify), c.out) << c.in.size() << " j" << c.justify;
}

TEST(ColorSteps, TextAndScreenNeverEqual) {
  // {value, other, editor step, master screen step}
  const int cases[][4] = {
      {14, 15, 0, 0},   // 15 is taken: wrap to 0
      {0, 15, 1, 1},
      {15, 0, 1, 1},    // wraps to 0, which is taken
      {3, 4, 5, 5},
      {3, 9, 4, 4},
      {15, 15, 0, 0},
      {13, 14, 15, 15},
  };
  // The same numbers serve text and screen colours, so each pair of functions must treat value and
  // other alike. From 3 with 4 taken the step goes on to 5.
  for (const auto& c : cases) {
    EXPECT_EQ(NextTextColor(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(NextScreenColor(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(MasterNextTextColor(c[0], c[1]), c[3]) << c[0] << "," << c[1];
    EXPECT_EQ(MasterNextScreenColor(c[0], c[1]), c[3]) << c[0] << "," << c[1];
  }
  // Tries all 240 pairs of different colours: a step may neither land on the screen colour nor
  // leave 0 to 15.
  for (int t = 0; t < 16; ++t)
    for (int s = 0; s < 16; ++s) {
      if (s == t) continue;
      for (int next : {NextTextColor(t, s), MasterNextTextColor(t, s)}) {
        EXPECT_NE(next, s);
        EXPECT_GE(next, 0);
        EXPECT_LE(next, 15);
      }
    }
}

TEST(PauseLabel, TwentyCharactersForEveryForm) {
  // The dashes make up for the length of the number and for SECOND or SECONDS: 1 has three on both
  // sides, 45 has two and two, 100 has two and one.
  const std::pair<int, std::string> cases[] = {
      {0, "---PAUSE 0 SECONDS--"},  {1, "---PAUSE 1 SECOND---"},   {5, "---PAUSE 5 SECONDS--"},
      {7, "---PAUSE 7 SECONDS--"},  {10, "--PAUSE 10 SECONDS--"},  {45, "--PAUSE 45 SECONDS--"},
      {99, "--PAUSE 99 SECONDS--"}, {100, "--PAUSE 100 SECONDS-"}, {120, "--PAUSE 120 SECONDS-"},
      {999, "--PAUSE 999 SECONDS-"},
  };
  for (const auto& [n, label] : cases) EXPECT_EQ(PauseLabel(n), label);
  for (int n = 0; n <= 999; ++n) EXPECT_EQ(PauseLabel(n).size(), 20u) << n;
}

TEST(SpecialLines, AttributesAndKeptValues) {
  MessageLine line;
  line.text = "HELLO";
  // Filled with 7, a value none of the expected tables contains, so that an attribute left unset
  // by mistake shows. The font gets 3 to tell a kept font from a reset one.
  for (int a = 1; a <= 17; ++a) line.attr[a] = 7;
  line.attr[kFont] = 3;

  MessageLine pause = line;
  MakePauseLine(pause, 45);
  EXPECT_EQ(pause.text, "--PAUSE 45 SECONDS--");
  // Entry 0 is only there to make the positions match the attribute numbers; the loop starts at 1.
  // Attribute 7 marks the pause, 9 holds its 45 seconds, and 17 still has the font of the line.
  const int pauseAttrs[18] = {0, 0, 15, 0, 1, 1, 1, 1, 0, 45, 0, 0, 0, 0, 0, 1, 1, 3};
  for (int a = 1; a <= 17; ++a) EXPECT_EQ(pause.attr[a], pauseAttrs[a]) << a;

  MessageLine clear = line;
  MakeClearLine(clear);
  EXPECT_EQ(clear.text, "----CLEAR SCREEN----");
  // Here attribute 8 is set in place of 7, and the seconds are 0.
  const int clearAttrs[18] = {0, 0, 15, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 3};
  for (int a = 1; a <= 17; ++a) EXPECT_EQ(clear.attr[a], clearAttrs[a]) << a;

  // A command line keeps attributes 7-16 (a former PAUSE line stays one).
  MessageLine command = pause;
  // Starts from the PAUSE line on purpose: its mark and its 45 seconds remain, and only the font
  // changes, from 3 to 1.
  MakeCommandLine(command, "%%WC15");
  EXPECT_EQ(command.text, "%%WC15");
  const int commandAttrs[18] = {0, 0, 15, 0, 1, 1, 1, 1, 0, 45, 0, 0, 0, 0, 0, 1, 1, 1};
  for (int a = 1; a <= 17; ++a) EXPECT_EQ(command.attr[a], commandAttrs[a]) << a;
}

TEST(CommandTexts, EffectWipeFade) {
  // The effect is written one higher than the number passed in, 1 as 2 and 7 as 8, and the second
  // number follows with nothing between them.
  EXPECT_EQ(EffectCommand(1, 5), "%%E25");
  EXPECT_EQ(EffectCommand(7, 120), "%%E8120");
  EXPECT_EQ(WipeCommand('C', 15), "%%WC15");
  EXPECT_EQ(WipeCommand('G', 0), "%%WG0");
  EXPECT_EQ(FadeCommand(true), "%%F1");
  EXPECT_EQ(FadeCommand(false), "%%F0");
}

TEST(BlankLooking, EmptyCentredAndRightLinesOnly) {
  EXPECT_TRUE(IsBlankLooking(""));
  // Ten and twenty pads are exactly what JustifyText makes of an empty line when centred or set
  // right. Any other count, or a single blank, is not taken for an empty line.
  EXPECT_TRUE(IsBlankLooking(Pads(10)));
  EXPECT_TRUE(IsBlankLooking(Pads(20)));
  EXPECT_FALSE(IsBlankLooking(Pads(9)));
  EXPECT_FALSE(IsBlankLooking(Pads(11)));
  EXPECT_FALSE(IsBlankLooking(" "));
  EXPECT_FALSE(IsBlankLooking(Pads(9) + "A"));
}

struct ReJustifyCase {
  std::string in;
  int underline;
  int justify;
  std::string out;
  // Pixels count across a 640-pixel row, characters from 1 within the padded text.
  int firstPixel, underlineEnd, firstChar, lastChar;
};

TEST(ReJustifyLine, SetsTheLayoutAttributes) {
  // A character is 32 pixels wide, so HELLO takes 160. Centred it starts at (640 - 160) / 2 = 240,
  // although its 7 pads alone would give 224, and the underline ends at 399. Left starts at 1 and
  // right at 481, not at 0 and 480. Without underline the end is 0.
  const ReJustifyCase cases[] = {
      {"HELLO", 0, 2, Pads(7) + "HELLO", 240, 0, 8, 12},
      {"HELLO", 1, 2, Pads(7) + "HELLO", 240, 399, 8, 12},
      {"HELLO", 1, 3, Pads(15) + "HELLO", 481, 639, 16, 20},
      {Pads(15) + "HELLO", 1, 1, "HELLO", 1, 159, 1, 5},
      {Pads(7) + "HI  ", 0, 1, "HI  ", 1, 0, 1, 4},  // trailing blanks are kept
      {"ABCDEFGHIJKLMNOPQRST", 1, 2, "ABCDEFGHIJKLMNOPQRST", 0, 639, 1, 20},
  };
  for (const auto& c : cases) {
    MessageLine line;
    line.text = c.in;
    line.attr[kUnderline] = static_cast<int16_t>(c.underline);
    ReJustifyLine(line, c.justify);
    EXPECT_EQ(line.text, c.out);
    EXPECT_EQ(line.attr[kFirstPixel], c.firstPixel) << c.in;
    EXPECT_EQ(line.attr[kUnderlineEnd], c.underlineEnd) << c.in;
    EXPECT_EQ(line.attr[kFirstChar], c.firstChar) << c.in;
    EXPECT_EQ(line.attr[kLastChar], c.lastChar) << c.in;
  }
  MessageLine onlyPads;
  onlyPads.text = Pads(10);
  // A line of nothing but pads is left as it is: the 10 pads do not become 20, as they would in
  // JustifyText, and no first character is set.
  ReJustifyLine(onlyPads, 3);
  EXPECT_EQ(onlyPads.text, Pads(10));
  EXPECT_EQ(onlyPads.attr[kFirstChar], 0);
}

TEST(PreviewLayout, FirstAndLastCharactersAndCells) {
  struct Case {
    std::string text;
    int justify;
    int k, length, x0, xe;
  };
  // Unlike the attributes above, x0 is the exact left edge and xe lies one past the last pixel:
  // 240 and 400 for the centred HELLO. With pads only, the first character lies after the last and
  // both edges meet, at 320 or 640, so the text has no width.
  const Case cases[] = {
      {"HELLO", 1, 1, 5, 0, 160},
      {Pads(7) + "HELLO", 2, 8, 12, 240, 400},   // the file example: 241 and 399
      {Pads(15) + "HELLO", 3, 16, 20, 480, 640},
      {Pads(10), 2, 11, 10, 320, 320},           // position 11 lies beyond the text
      {Pads(20), 3, 21, 20, 640, 640},
      {"", 1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    MessageLine line;
    line.text = c.text;
    // Set directly, without ReJustifyLine, so the layout has to come from the text and this
    // attribute alone.
    line.attr[kJustify] = static_cast<int16_t>(c.justify);
    const PreviewLayout lay = ComputePreviewLayout(line);
    EXPECT_EQ(lay.firstChar, c.k) << c.text.size();
    EXPECT_EQ(lay.lastChar, c.length);
    EXPECT_EQ(lay.x0, c.x0);
    EXPECT_EQ(lay.xe, c.xe);
  }
}

TEST(PanelTexts, TablesAndClamps) {
  // The texts of one panel field all have the same width, 13 characters here, so the blanks are
  // part of the result.
  EXPECT_EQ(PanelJustifyText(1, 1, 1), "     Left    ");
  EXPECT_EQ(PanelJustifyText(2, 2, 1), "  Center-Top ");
  EXPECT_EQ(PanelJustifyText(3, 1, 2), " Right-Bottom");
  EXPECT_EQ(PanelSizeText(2, 1), "Double-Blinking");
  EXPECT_EQ(PanelSizeText(1, 0), "     Normal    ");
  EXPECT_EQ(PanelUnderlineText(1), "  On  ");
  EXPECT_EQ(PanelSpeedText(2), "  75% ");
  EXPECT_EQ(FontDisplayName(5), "VOGUE  ");
  EXPECT_EQ(PanelColorName(14), "Yellow    ");
  // Values a damaged file may hold never index past a table.
  EXPECT_EQ(PanelJustifyText(9, 1, 1), "    Right    ");
  // A value outside the table gives an entry at its end: speed 0 reads as 100%, colour 99 as
  // colour 15.
  EXPECT_EQ(PanelSpeedText(0), " 100% ");
  EXPECT_EQ(PanelColorName(99), "Lt-White  ");
}

}  // namespace
}  // namespace glowtype
