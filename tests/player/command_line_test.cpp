/*
 * Checks that CommandValue reads a number from count characters of a command line, starting at the
 * one-based position first.
 */
#include "player/command_line.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

TEST(CommandValue, ReadsTheNumbersOfCommandLines) {
  const struct {
    const char* text;
    int first, count;
    double value;
  } cases[] = {
      {"%%E25", 4, 1, 2},   {"%%E25", 5, 3, 5},     {"%%E8120", 5, 3, 120}, {"%%E3  5", 5, 3, 5},
      {"%%WC15", 5, 3, 15}, {"%%WG0", 5, 3, 0},     {"%%W", 5, 3, 0},       {"%%F1", 4, 1, 1},
      {"%%F", 4, 1, 0},     {"%%Ex1 2", 4, 1, 0},   {"%%E91 2", 5, 3, 12},  {"%%WA-3", 5, 3, -3},
      {"%%WA2.5", 5, 3, 2.5}, {"%%WA 7x", 5, 3, 7},
      {"%%WA1E2", 5, 3, 100}, {"%%WA1E", 5, 3, 1},
  };
  // Blanks inside the range are skipped: from position 5, three characters of "%%E91 2" are "1 2",
  // which gives 12.
  for (const auto& c : cases) EXPECT_EQ(CommandValue(c.text, c.first, c.count), c.value) << c.text;
}

}  // namespace
}  // namespace glowtype
