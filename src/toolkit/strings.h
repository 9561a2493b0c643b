// Small string and number helpers shared by every screen.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace glowtype {

// Code 0-255 of the first character, or -1 for "".
int AsciiOf(std::string_view s);
// Code of character n (1-based), or -1 when n is beyond the text or negative.
int CharCodeAt(std::string_view s, int n);
// The signed 16-bit integer at the start of s: leading codes <= 32 skipped,
// an optional minus, digits with 16-bit wrap-around; no digits give 0.
int16_t ParseInt(std::string_view s);

// The integer nearest to v, halves to the even neighbour (BASIC's CINT).
// Inline: the effects round six random numbers a shape.
inline int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// A number as PRINT writes it: sign place (blank or minus), digits, one
// trailing blank: 5 -> " 5 ", -3 -> "-3 ".
std::string PrintNumber(int64_t v);
// The same without the trailing blank (STR$): 5 -> " 5".
std::string StrNumber(int64_t v);

std::string TrimBlanks(std::string_view s);   // both ends
std::string UpperCase(std::string_view s);    // a-z only
// The message-name rule, shared by the save dialog, the listings, the
// show file and the web program: 1 to 8 of the letters, digits and
// - _ ! @ # &; a name is stored upper-cased.
bool IsMessageNameCharacter(int code);
bool IsValidMessageName(std::string_view name);
// The same rule in words, and as a regular expression for the web page.
inline constexpr const char* kMessageNameRuleText = "1 to 8 letters, digits or - _ ! @ # &";
inline constexpr const char* kMessageNamePattern = "^[A-Za-z0-9_!@#&-]{1,8}$";

}  // namespace glowtype
