// ASCII-only case folding for file names: DOS names match without regard to
// case, and only the letters A-Z fold, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace glowtype {

inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace glowtype
