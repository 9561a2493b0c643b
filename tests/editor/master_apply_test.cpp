/*
 * Checks how one set of master values spreads over a whole message buffer, and which lines each
 * flag leaves alone. A test builds a buffer, picks flags, applies the values in place and then
 * compares rows. Rows 7 to 1005 hold the message lines, rows 6 and 1006 bound them, and the master
 * row keeps the values themselves. Which lines are exempt depends on the flag: PAUSE lines keep
 * their speed, justification and screen colour, while command lines keep only their justification.
 */
#include "editor/master_apply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/line_rules.h"

namespace glowtype {
namespace {

std::string Pads(size_t n) { return std::string(n, kPadChar); }

// A message with a text line, a PAUSE line, a CLEAR SCREEN line and a
// command line, each with every attribute set to something recognisable.
std::unique_ptr<MessageBuffer> Sample() {
  auto b = std::make_unique<MessageBuffer>();
  for (int r = 1; r <= kMasterRow; ++r) {
    auto& a = (*b)[r].attr;
    a = {0, 4, 14, 1, 1, 2, 3, 0, 0, 0, 33, 44, 55, 66, 1, 2, 1, 4};
  }
  (*b)[7].text = "HELLO";
  // These calls must follow the loop, which would otherwise overwrite the marks they set. Row 10
  // gets a text alone, so nothing but that text tells it from an ordinary line.
  MakePauseLine((*b)[8], 5);
  MakeClearLine((*b)[9]);
  (*b)[10].text = "%%F1";
  return b;
}

TEST(ApplyMasterFormat, NewMessageGetsEverything) {
  auto b = std::make_unique<MessageBuffer>();
  // The order is screen colour, text colour, justification, speed, font.
  const MasterValues v{1, 14, 2, 1, 3};
  ApplyMasterFormat(*b, ApplyFlags::All(), v);
  const int expected[18] = {0, 1, 14, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 3};
  for (int r : {7, 500, 1005, kMasterRow}) {
    for (int a = 1; a <= 17; ++a) EXPECT_EQ((*b)[r].attr[a], expected[a]) << "row " << r << " attr " << a;
    EXPECT_EQ((*b)[r].text, "");  // an empty line is not re-justified
  }
  // The boundary rows: a plain blank format.
  const int boundary[18] = {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 3};
  // The boundary rows do not take the colours or the centring, but their font is 3 like the
  // message's.
  for (int r : {6, 1006})
    for (int a = 1; a <= 17; ++a) EXPECT_EQ((*b)[r].attr[a], boundary[a]) << "row " << r << " attr " << a;
}

TEST(ApplyMasterFormat, SpeedOnlyChangesSpeedOfAllButPauseLines) {
  auto b = Sample();
  // The values are applied in place, so a copy is needed to show that everything else stayed the
  // same.
  const auto before = std::make_unique<MessageBuffer>(*b);
  ApplyFlags f;
  f.speed = true;
  ApplyMasterFormat(*b, f, MasterValues{4, 14, 1, 3, 4});
  for (int r = 7; r <= 1005; ++r) {
    for (int a = 1; a <= 17; ++a) {
      // Row 8 is the PAUSE line; the CLEAR SCREEN and command lines do take the new speed.
      const bool changes = a == kSpeed && r != 8;
      EXPECT_EQ((*b)[r].attr[a], changes ? 3 : (*before)[r].attr[a]) << "row " << r << " attr " << a;
    }
    EXPECT_EQ((*b)[r].text, (*before)[r].text);
  }
  EXPECT_EQ(b->master().attr[kSpeed], 3);
}

TEST(ApplyMasterFormat, JustifyReJustifiesTextAndClearLinesOnly) {
  auto b = Sample();
  ApplyFlags f;
  f.justify = true;
  ApplyMasterFormat(*b, f, MasterValues{4, 14, 2, 1, 4});
  EXPECT_EQ((*b)[7].text, Pads(7) + "HELLO");
  EXPECT_EQ((*b)[7].attr[kJustify], 2);
  EXPECT_EQ((*b)[7].attr[kFirstChar], 8);
  EXPECT_EQ((*b)[7].attr[kLastChar], 12);
  EXPECT_EQ((*b)[7].attr[kFirstPixel], 240);
  EXPECT_EQ((*b)[8].text, "---PAUSE 5 SECONDS--");  // PAUSE line kept
  EXPECT_EQ((*b)[8].attr[kJustify], 1);
  // This text already fills all 20 places, so centring adds no pads and the change shows only in
  // the attribute.
  EXPECT_EQ((*b)[9].text, JustifyText("----CLEAR SCREEN----", 2));
  EXPECT_EQ((*b)[9].attr[kJustify], 2);
  EXPECT_EQ((*b)[10].text, "%%F1");  // command line kept
  EXPECT_EQ((*b)[10].attr[kJustify], 1);
  EXPECT_EQ((*b)[11].attr[kJustify], 2);  // empty lines take the value
  EXPECT_EQ((*b)[11].text, "");
}

TEST(ApplyMasterFormat, ScreenColourSkipsOnlyPauseLines) {
  auto b = Sample();
  ApplyFlags f;
  f.screenColor = true;
  ApplyMasterFormat(*b, f, MasterValues{9, 14, 1, 1, 4});
  EXPECT_EQ((*b)[7].attr[kScreenColor], 9);
  // The 0 here and the text colour 15 below were set by MakePauseLine, not by the sample's loop.
  EXPECT_EQ((*b)[8].attr[kScreenColor], 0);
  EXPECT_EQ((*b)[9].attr[kScreenColor], 9);
  EXPECT_EQ((*b)[10].attr[kScreenColor], 9);
  EXPECT_EQ((*b)[8].attr[kTextColor], 15);
}

}  // namespace
}  // namespace glowtype
