/*
 * Stateless conversions between text, character codes and numbers, plus the message-name test; a
 * missing character gives -1 and missing digits give 0.
 */
#include "toolkit/strings.h"

#include <cmath>

#include "platform/ascii_case.h"

namespace glowtype {

int AsciiOf(std::string_view s) { return s.empty() ? -1 : static_cast<unsigned char>(s[0]); }

int CharCodeAt(std::string_view s, int n) {
  // Zero needs the first test: it would pass the size check and read s[-1].
  if (n < 1 || static_cast<size_t>(n) > s.size()) return -1;
  return static_cast<unsigned char>(s[n - 1]);
}

int16_t ParseInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  uint16_t value = 0;  // 16-bit arithmetic that wraps around
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // The cast keeps the low 16 bits after each digit, so "65537" gives 1 and "40000" comes back
    // as -25536.
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(s[i] - '0'));
    ++i;
  }
  // Negating unsigned lets "-32768" come out exactly: 32768 maps to itself and reads as -32768
  // when signed.
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

std::string StrNumber(int64_t v) {
  return v < 0 ? "-" + std::to_string(-v) : " " + std::to_string(v);
}

std::string PrintNumber(int64_t v) { return StrNumber(v) + " "; }

std::string TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  // When the text is all blanks, b has reached e and the result is empty.
  return std::string(s.substr(b, e - b));
}

std::string UpperCase(std::string_view s) { return AsciiUpper(s); }

bool IsMessageNameCharacter(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' ||
         c == '!' || c == '@' || c == '#' || c == '&';
}

bool IsValidMessageName(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!IsMessageNameCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace glowtype
