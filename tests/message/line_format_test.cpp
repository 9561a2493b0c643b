#include "message/line_format.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

std::string Pads(int n) { return std::string(static_cast<size_t>(n), kPadChar); }

// The layout a preview drawing that runs to its end stores, for each
// justification with and without the underline; underlineEnd keeps its
// old value (77 here) when the line is not underlined.
TEST(StoreLineLayout, AttributesAsThePreviewLeavesThem) {
  struct Case {
    std::string text;
    int justify, underline;
    int firstPixel, underlineEnd, firstChar, lastChar;
  };
  const Case cases[] = {
      {"HELLO", 1, 0, 0, 77, 1, 5},
      {"HELLO", 1, 1, 0, 159, 1, 5},
      {Pads(7) + "HELLO", 2, 1, 241, 399, 8, 12},
      {Pads(7) + "HELLO", 2, 0, 241, 77, 8, 12},
      {Pads(18) + "HI", 3, 1, 576, 639, 19, 20},
      {"", 1, 1, 0, -1, 1, 0},
      {Pads(10), 2, 0, 321, 77, 11, 10},
      {Pads(20), 3, 0, 640, 77, 21, 20},
  };
  for (const Case& c : cases) {
    MessageLine line;
    line.text = c.text;
    line.attr[kJustify] = static_cast<int16_t>(c.justify);
    line.attr[kUnderline] = static_cast<int16_t>(c.underline);
    line.attr[kUnderlineEnd] = 77;
    StoreLineLayout(line);
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(line.attr[kFirstPixel], c.firstPixel);
    EXPECT_EQ(line.attr[kUnderlineEnd], c.underlineEnd);
    EXPECT_EQ(line.attr[kFirstChar], c.firstChar);
    EXPECT_EQ(line.attr[kLastChar], c.lastChar);
  }
}

}  // namespace
}  // namespace glowtype
