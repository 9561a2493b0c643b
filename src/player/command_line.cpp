/*
 * Reads a number from a range of character columns in two steps: the characters are gathered
 * without blanks, then scanned once from left to right, each part of the number being optional.
 */
#include "player/command_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace glowtype {

double CommandValue(std::string_view text, int first, int count) {
  std::string s;
  for (int i = first; i < first + count; ++i) {
    if (i < 1 || static_cast<size_t>(i) > text.size()) continue;
    const char c = text[i - 1];
    if (c != ' ') s += c;
  }
  size_t i = 0;
  double sign = 1;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) sign = s[i++] == '-' ? -1 : 1;
  double value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) value += (s[i] - '0') * scale;
  }
  if (i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    int expSign = 1;
    if (s[j] == '-' || s[j] == '+') expSign = s[j++] == '-' ? -1 : 1;
    int exponent = 0;
    // The cap keeps a long run of digits from overflowing the int; 400 is already beyond a
    // double's range, which ends near 1e308.
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) exponent = std::min(exponent * 10 + (s[j] - '0'), 400);
    value *= std::pow(10.0, expSign * exponent);
  }
  return sign * value;
}

}  // namespace glowtype
