#include "player/command_line.h"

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
  return sign * value;
}

}  // namespace glowtype
