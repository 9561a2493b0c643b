#include "player/player.h"

#include <gtest/gtest.h>

#include "player/player_fixture.h"

namespace glowtype::testing {
namespace {

Row Text(const std::string& text, int screenColor, int height = 1) {
  Row r;
  r.text = text;
  r.screenColor = screenColor;
  r.height = height;
  return r;
}
Row Pause(int seconds) {
  Row r;
  r.text = "---PAUSE---";
  r.pauseLine = 1;
  r.pauseSeconds = seconds;
  r.firstChar = r.lastChar = 0;
  return r;
}
Row Clear() {
  Row r;
  r.text = "----CLEAR SCREEN----";
  r.clearLine = 1;
  r.firstChar = r.lastChar = 0;
  return r;
}
Row Command(const std::string& text) {
  Row r;
  r.text = text;
  r.firstChar = r.lastChar = 0;
  return r;
}
Row Title(const std::string& text, int screenColor, bool top, int height = 1) {
  Row r = Text(text, screenColor, height);
  (top ? r.topTitle : r.bottomTitle) = 2;
  return r;
}

class Player : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    g_->message.master().attr[kScreenColor] = 4;
  }
  // Plays the rows; a key comes `keyAfterSeconds` into the play.
  PlayEnd play(const std::vector<Row>& rows, double keyAfterSeconds = -1) {
    const int last = message(rows);
    if (keyAfterSeconds >= 0) host_.keyAtNs = host_.nowNs + static_cast<int64_t>(keyAfterSeconds * kSecondNs);
    return PlayMessage(g_->m, *g_, g_->message, last, 1);
  }
};

// A Normal stroke of the test font in a band at y runs from y + 6 to y + 41.
TEST_F(Player, BandsStrokesAndLinePlacesOfMixedLines) {
  Row third = Text("D", 3);
  third.font = 2;
  EXPECT_EQ(play({Text("AB", 1), Text("C", 2, 2), third, Pause(100)}, 10), PlayEnd::Stopped);
  const Screen& s = seen();

  EXPECT_TRUE(All(s, 0, 0, 3, 47, 1));
  EXPECT_EQ(s.at(4, 5), 1);
  EXPECT_TRUE(All(s, 4, 6, 4, 41, 15));
  EXPECT_EQ(s.at(4, 42), 1);
  EXPECT_EQ(s.at(36, 20), 15);  // the second cell, 32 pixels on
  EXPECT_EQ(s.at(68, 20), 1);

  // Double: a 96-pixel band, origin 3 below its top, y doubled.
  EXPECT_TRUE(All(s, 0, 48, 3, 143, 2));
  EXPECT_EQ(s.at(4, 60), 2);
  EXPECT_TRUE(All(s, 4, 61, 4, 131, 15));
  EXPECT_EQ(s.at(4, 132), 2);

  // The third line in font 2 (its stroke at x 8), below the Double band.
  EXPECT_TRUE(All(s, 8, 150, 8, 185, 15));
  EXPECT_EQ(s.at(4, 150), 3);
  EXPECT_TRUE(All(s, 0, 144, 3, 191, 3));

  // The rest of the screen keeps the master screen colour.
  EXPECT_TRUE(All(s, 0, 192, 639, 479, 4));

  // The stop path: black screen, standard colours.
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));
  EXPECT_EQ(host_.screen_.dac, kStandardPalette);
}

TEST_F(Player, UnderlinesRunUnderTheTextEvenOnAnEmptyLine) {
  Row empty = Text("", 1);
  empty.underline = 1;
  empty.firstPixel = 10;
  empty.underlineEnd = 100;
  empty.textColor = 14;
  Row tall = Text("A", 2, 2);
  tall.underline = 1;
  tall.firstPixel = 0;
  tall.underlineEnd = 50;
  tall.textColor = 13;
  play({empty, tall, Pause(100)}, 10);
  const Screen& s = seen();
  EXPECT_TRUE(All(s, 10, 38, 100, 40, 14));
  EXPECT_EQ(s.at(9, 38), 1);
  EXPECT_EQ(s.at(101, 40), 1);
  EXPECT_EQ(s.at(50, 37), 1);
  EXPECT_EQ(s.at(50, 41), 1);
  // Double: rows y + 74 to y + 77 of the band at 48.
  EXPECT_TRUE(All(s, 5, 48 + 74, 50, 48 + 77, 13));
  EXPECT_EQ(s.at(20, 48 + 73), 2);
  EXPECT_EQ(s.at(20, 48 + 78), 2);
  EXPECT_EQ(s.at(51, 48 + 75), 2);
}

TEST_F(Player, TheEleventhNormalLineScrollsTheWholeScreen) {
  std::vector<Row> rows;
  for (int c = 1; c <= 11; ++c) rows.push_back(Text("A", c));
  rows.push_back(Pause(100));
  play(rows, 10);
  const Screen& s = seen();
  for (int c = 2; c <= 11; ++c) {
    const int y = 48 * (c - 2);
    EXPECT_TRUE(All(s, 8, y, 639, y + 47, c)) << "line " << c;
    EXPECT_EQ(s.at(4, y + 6), 15) << "line " << c;
  }
}

TEST_F(Player, ADoubleLineMakesRoomForItsWholeBand) {
  // Nine Normal lines leave lineY at 432: a Double line there scrolls by
  // one band and is drawn at 384; the next Double scrolls by two bands.
  std::vector<Row> rows;
  for (int c = 1; c <= 9; ++c) rows.push_back(Text("A", c));
  rows.push_back(Text("A", 10, 2));
  rows.push_back(Pause(100));
  play(rows, 10);
  for (int c = 2; c <= 9; ++c) EXPECT_TRUE(All(seen(), 8, 48 * (c - 2), 639, 48 * (c - 2) + 47, c)) << c;
  EXPECT_TRUE(All(seen(), 8, 384, 639, 479, 10));
  EXPECT_TRUE(All(seen(), 4, 384 + 13, 4, 384 + 83, 15));

  rows.insert(rows.end() - 1, Text("A", 11, 2));
  host_.atKey.reset();
  play(rows, 10);
  for (int c = 4; c <= 9; ++c) EXPECT_TRUE(All(seen(), 8, 48 * (c - 4), 639, 48 * (c - 4) + 47, c)) << c;
  EXPECT_TRUE(All(seen(), 8, 288, 639, 383, 10));
  EXPECT_TRUE(All(seen(), 8, 384, 639, 479, 11));
}

TEST_F(Player, HeldTitlesStayWhileOnlyTheRowsBetweenThemScroll) {
  std::vector<Row> rows = {Title("T", 2, true), Title("B", 3, false, 2)};
  for (int c = 4; c <= 11; ++c) rows.push_back(Text("A", c));
  rows.push_back(Pause(100));
  play(rows, 10);
  const Screen& s = seen();
  EXPECT_TRUE(All(s, 8, 0, 639, 47, 2));
  EXPECT_EQ(s.at(4, 6), 15);
  // Line 4 scrolled away under the top title; 5..11 fill y 48-383.
  for (int c = 5; c <= 11; ++c) {
    const int y = 48 * (c - 4);
    EXPECT_TRUE(All(s, 8, y, 639, y + 47, c)) << "line " << c;
  }
  EXPECT_TRUE(All(s, 8, 384, 639, 479, 3));
  EXPECT_TRUE(All(s, 4, 384 + 13, 4, 384 + 83, 15));
}

TEST_F(Player, ClearScreenCases) {
  struct Band {
    int y1, y2, color;
  };
  const struct {
    const char* name;
    std::vector<Row> rows;
    std::vector<Band> bands;
  } cases[] = {
      {"no title", {Text("A", 1), Text("A", 2), Clear(), Text("A", 5)}, {{0, 47, 5}, {48, 479, 4}}},
      // The fill goes one pixel row into the bottom title.
      {"bottom title", {Title("B", 3, false), Text("A", 1), Clear(), Text("A", 5)}, {{0, 47, 5}, {48, 432, 4}, {433, 479, 3}}},
      {"top title", {Title("T", 2, true), Text("A", 1), Clear(), Text("A", 5)}, {{0, 47, 2}, {48, 95, 5}, {96, 479, 4}}},
      {"both titles",
       {Title("T", 2, true), Title("B", 3, false), Text("A", 1), Clear(), Text("A", 5)},
       {{0, 47, 2}, {48, 95, 5}, {96, 432, 4}, {433, 479, 3}}},
      {"two in a row release the titles",
       {Title("T", 2, true), Title("B", 3, false), Clear(), Clear(), Text("A", 5), Clear()},
       {{0, 479, 4}}},
  };
  for (const auto& c : cases) {
    g_->message.clear();
    g_->message.master().attr[kScreenColor] = 4;
    std::vector<Row> rows = c.rows;
    rows.push_back(Pause(100));
    host_.atKey.reset();
    play(rows, 10);
    for (const Band& b : c.bands) EXPECT_TRUE(All(seen(), 8, b.y1, 639, b.y2, b.color)) << c.name << " y " << b.y1;
  }
}

TEST_F(Player, PauseOfZeroSecondsIsATextLineWithNothingDrawn) {
  play({Pause(0), Text("A", 5), Pause(100)}, 10);
  Row zero = Pause(0);
  EXPECT_TRUE(All(seen(), 0, 0, 639, 47, zero.screenColor));
  EXPECT_TRUE(All(seen(), 8, 48, 639, 95, 5));
}

TEST_F(Player, PauseLastsItsHundredStepsASecond) {
  host_.pollStepNs = 0;
  const double start = host_.seconds();
  EXPECT_EQ(play({Pause(3)}), PlayEnd::EndOfMessage);
  // 3 x 100 x RetraceWait(10): 3 x 100 x 275 display cycles, a little
  // under 3 seconds; the two screen fills cost a few ms more.
  const double elapsed = host_.seconds() - start;
  EXPECT_GT(elapsed, 3 * 100 * 275 / 31469.0);
  EXPECT_LT(elapsed, 3 * 100 * 275 / 31469.0 + 0.1);
}

TEST_F(Player, BlinkAlternatesAndKeepsItsPhaseAcrossMessages) {
  Row blinking = Text("AB", 1);
  blinking.blink = 1;
  ASSERT_TRUE(g_->memory.blinkHidden);
  // Polls: 1-4 around A and B, 5 after the line, 6-9 around the first
  // blink pass; the key comes at the end of that pass.
  host_.keyAtPoll = 9;
  play({blinking, Pause(5)});
  EXPECT_EQ(seen().at(4, 6), 1) << "the first pass hides the text";
  EXPECT_EQ(seen().at(36, 6), 1);
  EXPECT_FALSE(g_->memory.blinkHidden);

  host_.atKey.reset();
  host_.polls = 0;
  play({blinking, Pause(5)});
  EXPECT_EQ(seen().at(4, 6), 15) << "the next message's first pass shows it";
  EXPECT_TRUE(g_->memory.blinkHidden);
}

TEST_F(Player, BlinkingLineEndsVisible) {
  Row blinking = Text("AB", 1);
  blinking.blink = 1;
  Row slow = Text("ABCDEFGHIJKLMNOPQRST", 2);
  slow.speed = 4;  // 20 x RetraceWait(165): about 2.6 s
  // The blinking pause ends 2 to 2.4 s in; the key comes while the slow
  // line is drawn.
  play({blinking, Pause(2), slow}, 3.0);
  EXPECT_TRUE(All(seen(), 4, 6, 4, 41, 15));
  EXPECT_TRUE(All(seen(), 36, 6, 36, 41, 15));
  EXPECT_EQ(seen().at(4, 54), 15) << "the slow line had begun";
}

TEST_F(Player, BlinkingLineScrolledUnderTheTopTitleStopsBlinking) {
  Row blinking = Text("A", 9);
  blinking.blink = 1;
  std::vector<Row> rows = {Title("T", 2, true), blinking};
  for (int c = 1; c <= 9; ++c) rows.push_back(Text("A", c == 9 ? 10 : c));
  rows.push_back(Pause(3));
  play(rows, 2.5);
  // Were the blink still on, its passes would draw over the top title.
  EXPECT_TRUE(All(seen(), 4, 6, 4, 41, 15));
  EXPECT_TRUE(All(seen(), 8, 0, 639, 47, 2));
}

TEST_F(Player, AKeyStopsThePlayAfterTheCurrentCharacter) {
  // Polls: before A, after A, before B, after B (the key).
  host_.keyAtPoll = 4;
  EXPECT_EQ(play({Text("ABCDE", 1)}), PlayEnd::Stopped);
  EXPECT_EQ(seen().at(4, 20), 15);
  EXPECT_EQ(seen().at(36, 20), 15);
  EXPECT_EQ(seen().at(68, 20), 1);
  EXPECT_EQ(host_.keysTaken, 1);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));
}

TEST_F(Player, FadeLinesFollowTheScreenVisibleFlag) {
  play({Command("%%F0"), Text("A", 1), Command("%%f0"), Pause(100)}, 10);
  EXPECT_EQ(host_.retraces, 21) << "the second fade out does nothing";
  EXPECT_EQ(seen().dac, Palette{});
  // A message that begins with a command starts on black.
  EXPECT_TRUE(All(seen(), 0, 48, 639, 479, 0));
  EXPECT_EQ(g_->screenVisible, 1) << "the stop path shows the colours again";

  host_.retraces = 0;
  host_.atKey.reset();
  play({Command("%%F1"), Text("A", 1), Command("%%F0"), Command("%%F1"), Pause(100)}, 10);
  EXPECT_EQ(host_.retraces, 42);
  EXPECT_EQ(seen().dac, kStandardPalette);
}

TEST_F(Player, AfterAWipeOrAnEffectLinesStartAtTheTopWithNoTitles) {
  for (const char* command : {"%%Wa 6", "%%E3  1"}) {
    g_->message.clear();
    g_->message.master().attr[kScreenColor] = 4;
    host_.atKey.reset();
    play({Title("T", 2, true), Title("B", 3, false), Command(command), Text("A", 5), Pause(100)}, 5);
    EXPECT_TRUE(All(seen(), 8, 0, 639, 47, 5)) << command;

    g_->message.clear();
    g_->message.master().attr[kScreenColor] = 4;
    host_.atKey.reset();
    play({Title("T", 2, true), Title("B", 3, false), Command(command), Text("A", 5), Clear(), Pause(100)}, 5);
    EXPECT_TRUE(All(seen(), 0, 0, 639, 479, 4)) << command;
  }
}

TEST_F(Player, EffectLineOfFiveSecondsLastsFiveSeconds) {
  const double start = host_.seconds();
  EXPECT_EQ(play({Command("%%E3  5")}), PlayEnd::EndOfMessage);
  const double elapsed = host_.seconds() - start;
  // TIMER moves in ticks of 1/18.2 s; the screen fills cost a little.
  EXPECT_GT(elapsed, 5.0 - 1 / 18.2);
  EXPECT_LT(elapsed, 5.2);
}

TEST_F(Player, EffectCodesOutsideTwoToEightPlayTheTwister) {
  play({Command("%%E9  1")});
  EXPECT_GT(g_->memory.twister.count, 0);
}

TEST_F(Player, AKeyDuringAnEffectLineStops) {
  EXPECT_EQ(play({Command("%%E5 30"), Text("A", 1)}, 2), PlayEnd::Stopped);
  EXPECT_LT(host_.seconds() - 12 * 3600, 2.1);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));
}

TEST_F(Player, EndOfMessageLeavesABlackScreenAndTestsTheKeyboardOnce) {
  EXPECT_EQ(play({Text("A", 1), Command("%%F1")}), PlayEnd::EndOfMessage);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));

  // Nothing in this message tests the keyboard but the end.
  host_.polls = 0;
  host_.keyAtPoll = 1;
  EXPECT_EQ(play({Command("%%F1"), Clear()}), PlayEnd::Stopped);
  EXPECT_EQ(host_.keysTaken, 1);
}

TEST_F(Player, FontZeroIsPlayedAsFontOne) {
  Row zero = Text("A", 1);
  zero.font = 0;
  play({zero, Pause(100)}, 5);
  EXPECT_EQ(seen().at(4, 20), 15);
  EXPECT_EQ(g_->message[7].attr[kFont], 1);
}

}  // namespace
}  // namespace glowtype::testing
