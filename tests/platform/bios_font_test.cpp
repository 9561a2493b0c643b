// The compiled-in BIOS font is in code page 437 order.
#include "platform/bios_font.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

TEST(BiosFont, IsInCodePage437Order) {
  const std::array<uint8_t, 16> blank{};
  EXPECT_EQ(kBiosFont[0], blank);
  EXPECT_EQ(kBiosFont[32], blank);
  EXPECT_EQ(kBiosFont[255], blank);
  for (uint8_t row : kBiosFont[219]) EXPECT_EQ(row, 0xFF);  // full block
  for (uint8_t row : kBiosFont[179]) EXPECT_EQ(row, 0x18);  // │
  for (int y = 0; y < 7; ++y) EXPECT_EQ(kBiosFont[220][y], 0) << y;  // ▄: ink only below
  for (int y = 8; y < 16; ++y) EXPECT_EQ(kBiosFont[220][y], 0xFF) << y;
  // ─ (196) is a horizontal bar across the whole cell.
  int fullRows = 0;
  for (uint8_t row : kBiosFont[196]) fullRows += row == 0xFF;
  EXPECT_EQ(fullRows, 1);
  // Every printable ASCII character has ink.
  for (int code = 33; code < 127; ++code) EXPECT_NE(kBiosFont[code], blank) << code;
}

}  // namespace
}  // namespace glowtype
