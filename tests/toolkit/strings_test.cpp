/*
 * Checks text helpers: reading and printing numbers, character codes, rounding, message names and
 * the field reader ListInput. Most are single calls compared with literal results. ListInput keeps
 * its place in the text, so its calls must follow the order of the fields.
 */
#include "toolkit/strings.h"

#include <gtest/gtest.h>

#include "toolkit/list_input.h"
#include "platform/disk_error.h"

namespace glowtype {

TEST(ParseInt, TableOfCases) {
  // Reading stops at the first character that is not a digit, and a minus must touch its number.
  // Values wrap to 16 bits: 65536 gives 0 and 32768 gives -32768.
  struct Case { const char* text; int16_t value; } cases[] = {
      {" 15", 15}, {"-7x", -7}, {"- 7", 0}, {"", 0}, {"   ", 0}, {"12 34", 12},
      {"65536", 0}, {"+5", 0}, {"\t\r42", 42}, {"32767", 32767}, {"32768", -32768}, {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(CharCodes, EmptyShortAndExtended) {
  EXPECT_EQ(AsciiOf(""), -1);
  EXPECT_EQ(AsciiOf("\xff"), 255);
  EXPECT_EQ(CharCodeAt("a", 2), -1);
  // Positions count from 1, so position 2 is the H, code 72.
  EXPECT_EQ(CharCodeAt(std::string("\0H", 2), 2), 72);
  EXPECT_EQ(CharCodeAt("abc", -1), -1);
}

TEST(RoundHalfEven, HalvesGoToEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.4999), 1);
}

TEST(PrintNumber, SignPlaceDigitsTrailingBlank) {
  EXPECT_EQ(PrintNumber(5), " 5 ");
  EXPECT_EQ(PrintNumber(-3), "-3 ");
  EXPECT_EQ(PrintNumber(0), " 0 ");
  EXPECT_EQ(StrNumber(1005), " 1005");
}

TEST(MessageName, AllowedCharactersAndLength) {
  EXPECT_TRUE(IsValidMessageName("A"));
  // Eight characters, the longest name allowed; the nine below are refused.
  EXPECT_TRUE(IsValidMessageName("a-_!@#&9"));
  EXPECT_FALSE(IsValidMessageName(""));
  EXPECT_FALSE(IsValidMessageName("ABCDEFGHI"));
  EXPECT_FALSE(IsValidMessageName("A.B"));
  EXPECT_FALSE(IsValidMessageName("../X"));
  EXPECT_FALSE(IsValidMessageName("A B"));
}

TEST(ListInput, DefaultConfigWithLoneCarriageReturn) {
  std::string file = " 2            0             15            1             1            none\r"
                     "              M\r\n";
  ListInput in(file);
  EXPECT_EQ(in.number(), 2);
  EXPECT_EQ(in.number(), 0);
  EXPECT_EQ(in.number(), 15);
  EXPECT_EQ(in.number(), 1);
  EXPECT_EQ(in.number(), 1);
  EXPECT_EQ(in.text(), "none");
  // The lone carriage return ends the field before, and the blanks ahead of the M are dropped.
  EXPECT_EQ(in.text(), "M");
  EXPECT_TRUE(in.atEnd());
  EXPECT_THROW(in.text(), DiskError);
}

TEST(ListInput, CommasLineEndsAndErrors) {
  ListInput in("1,2\n3\r\nname one, two\n");
  EXPECT_EQ(in.number(), 1);
  EXPECT_EQ(in.number(), 2);
  EXPECT_EQ(in.number(), 3);
  EXPECT_EQ(in.text(), "name one");
  EXPECT_EQ(in.text(), "two");
  ListInput bad("abc\n");
  EXPECT_THROW(bad.number(), DiskError);
  ListInput empty("   \r\n");
  // Blanks and a line end hold no field, so this throws instead of giving 0.
  EXPECT_THROW(empty.number(), DiskError);
}

}  // namespace glowtype
