/*
 * Checks the rules behind the setup screen without drawing it: how a key changes the five values
 * and what it tells the caller to do next, which texts stand for the values, and the numbers used
 * for the sample. ApplySetupKey changes the values in place and returns the action, so each key
 * case compares both.
 */
#include <gtest/gtest.h>

#include "setup/setup_rules.h"
#include "toolkit/keys.h"

namespace glowtype {
namespace {

// Counts up from the F1 code, which relies on F1 to F10 having consecutive scan codes.
std::string F(int n) { return ExtendedKey(scan::kF1 + n - 1); }

struct KeyCase {
  const char* what;
  SetupValues before;
  std::string key;
  SetupValues after;
  SetupKey result;
};

// A step that lands on the other colour goes one further: with screen 15 and text 14, F2 passes 15
// and wraps to 0. Justify and speed wrap only from their top value, so a justify of 5 becomes 6,
// while F5 returns to 1 from 5 and also from 8. Keys without a meaning still ask for a redraw.
TEST(SetupKeys, StepsWrapsAndSkips) {
  // justify, screenColor, textColor, speed, font
  const KeyCase cases[] = {
      {"F1 steps", {1, 0, 15, 1, 1}, F(1), {2, 0, 15, 1, 1}, SetupKey::Redraw},
      {"F1 wraps", {3, 0, 15, 1, 1}, F(1), {1, 0, 15, 1, 1}, SetupKey::Redraw},
      {"F2 wraps 15 to 0", {2, 3, 15, 1, 1}, F(2), {2, 3, 0, 1, 1}, SetupKey::Redraw},
      {"F2 skips the screen colour across the wrap", {2, 15, 14, 1, 1}, F(2), {2, 15, 0, 1, 1}, SetupKey::Redraw},
      {"F2 skips the screen colour", {2, 5, 4, 1, 1}, F(2), {2, 5, 6, 1, 1}, SetupKey::Redraw},
      {"F3 skips the text colour across the wrap", {2, 15, 0, 1, 1}, F(3), {2, 1, 0, 1, 1}, SetupKey::Redraw},
      {"F3 steps", {2, 0, 15, 1, 1}, F(3), {2, 1, 15, 1, 1}, SetupKey::Redraw},
      {"F4 wraps", {2, 0, 15, 4, 1}, F(4), {2, 0, 15, 1, 1}, SetupKey::Redraw},
      {"F5 steps", {2, 0, 15, 1, 2}, F(5), {2, 0, 15, 1, 3}, SetupKey::NewFont},
      {"F5 wraps", {2, 0, 15, 1, 5}, F(5), {2, 0, 15, 1, 1}, SetupKey::NewFont},
      {"F5 from a font without a file", {2, 0, 15, 1, 8}, F(5), {2, 0, 15, 1, 1}, SetupKey::NewFont},
      {"an out-of-range justify is not corrected", {5, 0, 15, 1, 1}, F(1), {6, 0, 15, 1, 1}, SetupKey::Redraw},
      {"an out-of-range speed is not corrected", {2, 0, 15, 7, 1}, F(4), {2, 0, 15, 8, 1}, SetupKey::Redraw},
      {"other keys change nothing", {2, 0, 15, 1, 1}, "a", {2, 0, 15, 1, 1}, SetupKey::Redraw},
      {"F6 changes nothing", {2, 0, 15, 1, 1}, F(6), {2, 0, 15, 1, 1}, SetupKey::Redraw},
      {"Esc leaves", {2, 0, 15, 1, 1}, "\x1b", {2, 0, 15, 1, 1}, SetupKey::Leave},
      {"F10 saves", {3, 1, 2, 3, 4}, F(10), {3, 1, 2, 3, 4}, SetupKey::Save},
  };
  for (const KeyCase& c : cases) {
    SetupValues v = c.before;
    EXPECT_EQ(ApplySetupKey(c.key, v), c.result) << c.what;
    EXPECT_EQ(v, c.after) << c.what;
  }
}

TEST(SetupKeys, ColoursNeverMeetByStepping) {
  for (int s = 0; s < 16; ++s)
    for (int t = 0; t < 16; ++t) {
      // Pairs that start out equal are left out, so each key is tried on 240 of the 256 pairs.
      if (s == t) continue;
      SetupValues v{2, s, t, 1, 1};
      ApplySetupKey(F(2), v);
      EXPECT_NE(v.textColor, v.screenColor);
      // F2 has changed the text colour, so the pair is set again before F3 is tried.
      v = {2, s, t, 1, 1};
      ApplySetupKey(F(3), v);
      EXPECT_NE(v.textColor, v.screenColor);
    }
}

// Each kind of text has a fixed width (6, 10, 4 and 7 characters), and a value out of range gives
// blanks of that same width. Colours count from 0, the other values from 1.
TEST(SetupTexts, ValueFieldsAndOutOfRangeBlanks) {
  EXPECT_EQ(JustifyText(1), "Left  ");
  EXPECT_EQ(JustifyText(2), "Center");
  EXPECT_EQ(JustifyText(3), "Right ");
  EXPECT_EQ(JustifyText(4), "      ");
  EXPECT_EQ(ColorName(0), "Black     ");
  EXPECT_EQ(ColorName(13), "Lt-Magenta");
  EXPECT_EQ(ColorName(15), "Lt-White  ");
  EXPECT_EQ(ColorName(16), std::string(10, ' '));
  EXPECT_EQ(ColorName(-1), std::string(10, ' '));
  EXPECT_EQ(SpeedText(1), "100%");
  EXPECT_EQ(SpeedText(4), " 25%");
  EXPECT_EQ(SpeedText(0), "    ");
  EXPECT_EQ(FontText(1), "Courier");
  EXPECT_EQ(FontText(5), "Vogue  ");
  EXPECT_EQ(FontText(6), "       ");
}

TEST(SetupTexts, SampleGeometryAndFontClamp) {
  // The three starts are 76 apart: 68, 144, 220.
  EXPECT_EQ(SampleStartX(1), 68);
  EXPECT_EQ(SampleStartX(2), 144);
  EXPECT_EQ(SampleStartX(3), 220);
  EXPECT_EQ(SampleLetterWait(1), 0);
  EXPECT_EQ(SampleLetterWait(4), 300);
  EXPECT_EQ(SampleLetterWait(9), 300);  // a stray speed waits no longer than 25%
  EXPECT_LE(SampleLetterWait(-3), 0);
  // The clamp allows 1 to 10, wider than the five fonts F5 steps through, so 7 stays as it is.
  EXPECT_EQ(ClampSetupFont(0), 1);
  EXPECT_EQ(ClampSetupFont(-4), 1);
  EXPECT_EQ(ClampSetupFont(7), 7);
  EXPECT_EQ(ClampSetupFont(11), 10);
}

}  // namespace
}  // namespace glowtype
