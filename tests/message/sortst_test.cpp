/*
 * Checks the order SORTST gives, once against std::sort on generated lists and once against an
 * order written out by hand. The list counts from 1: entry 0 is no part of the sort.
 */
#include "message/sortst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace glowtype {

namespace {
// Sorts entries 1..n of a list built from names and checks it against std::sort.
void ExpectSortedLikeStdSort(std::vector<std::string> names) {
  std::vector<std::string> list(names.size() + 1);
  std::copy(names.begin(), names.end(), list.begin() + 1);
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  SORTST(list, static_cast<int>(names.size()));
  EXPECT_EQ(std::vector<std::string>(list.begin() + 1, list.end()), expected);
}
}  // namespace

TEST(SORTST, MatchesStdSortOnRandomSortedReversedAndEqualLists) {
  std::mt19937 rng(7);
  // The fixed seed makes every run draw the same names. They are 1 to 8 characters long, so some
  // are prefixes of others.
  const std::string alphabet = "!#&-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  for (int n : {1, 2, 3, 10, 100, 340, 355}) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      std::string s(1 + rng() % 8, ' ');
      for (char& c : s) c = alphabet[rng() % alphabet.size()];
      names.push_back(s);
    }
    ExpectSortedLikeStdSort(names);
    std::sort(names.begin(), names.end());
    ExpectSortedLikeStdSort(names);
    std::reverse(names.begin(), names.end());
    ExpectSortedLikeStdSort(names);
    ExpectSortedLikeStdSort(std::vector<std::string>(n, "SAME"));
  }
}

TEST(SORTST, ByteOrderPrefixFirstAndEmptyEntriesFirst) {
  std::vector<std::string> list = {"", "B", "", "@X", "AB", "A", "_Z", "9", "\xff"};
  // Entries 1 to 8 are sorted. "\xff" must come last, which holds only if bytes compare as
  // unsigned.
  SORTST(list, 8);
  EXPECT_EQ(list, (std::vector<std::string>{"", "", "9", "@X", "A", "AB", "B", "_Z", "\xff"}));
}

}  // namespace glowtype
