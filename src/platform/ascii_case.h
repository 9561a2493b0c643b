// ASCII-only case folding, the one of every part of the program: DOS names
// match without regard to case, and key names, option words and HTTP
// header names fold the same way. Only the letters A-Z fold, whatever the
// locale.
#pragma once

#include <string>
#include <string_view>

namespace glowtype {

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

}  // namespace glowtype
