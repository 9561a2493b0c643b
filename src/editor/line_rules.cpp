/*
 * Steps a line's colours, re-justifies its text and turns attribute numbers into panel texts. Both
 * kinds of colour step run round 0 to 15 and pass over the line's other colour, and a screen
 * colour step is the text colour step with its arguments swapped. ReJustifyLine changes the line
 * it is given, text and layout attributes together, while the others work from their arguments
 * alone. The texts of one panel field share one width, so a new one fully covers the last.
 */
#include "editor/line_rules.h"

#include <algorithm>
#include <array>

#include "toolkit/color_names.h"

namespace glowtype {

namespace {

constexpr size_t kLineWidth = 20;

std::string PadTo(std::string_view text, size_t pads) {
  std::string out(pads, kPadChar);
  out += text;
  if (out.size() > kLineWidth) out.resize(kLineWidth);
  return out;
}

// Tables are indexed with the value clamped to their range, so a damaged
// file never reads past one.
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int value, int first) {
  // With first 1 and four entries, 0 gives the first entry and 9 the fourth.
  int i = std::clamp(value - first, 0, static_cast<int>(N) - 1);
  return table[static_cast<size_t>(i)];
}

}  // namespace

int NextTextColor(int t, int s) {
  ++t;
  if (t == s) ++t;
  if (t == 16) t = 0;
  // Needed when the wrap lands on the other colour: from 15 with s at 0, t becomes 16, then 0,
  // then 1. The earlier test handles 14 with s at 15, which goes to 16 and wraps to 0.
  if (t == s) ++t;
  return t;
}

int NextScreenColor(int s, int t) { return NextTextColor(s, t); }

// For colours 0 to 15 this order gives the same results as NextTextColor.
int MasterNextTextColor(int t, int s) {
  ++t;
  if (t == 16) t = 0;
  if (t == s) ++t;
  if (t == 16) t = 0;
  return t;
}

int MasterNextScreenColor(int s, int t) { return MasterNextTextColor(s, t); }

void ReJustifyLine(MessageLine& line, int j) {
  const std::string& t = line.text;
  // Text past the twentieth character is not looked at and is dropped once the line is rebuilt.
  const int len = static_cast<int>(std::min(t.size(), kLineWidth));
  int f = 0, l = 0;
  for (int p = 1; p <= len; ++p)
    if (t[p - 1] != kPadChar) {
      f = p;
      break;
    }
  if (f == 0) return;  // nothing but pads: the text stays as it is
  for (int p = len; p >= 1; --p)
    if (t[p - 1] != kPadChar) {
      l = p;
      break;
    }
  const int n = l - f + 1;
  const std::string kept = t.substr(f - 1, n);
  auto& a = line.attr;
  if (j == 2) {
    // An odd column left over falls on the right, but the pixel start is exact. For n = 11, p is
    // 4, the characters are 5 to 15, the first pixel is 144 and an underline ends at 495.
    const int p = (20 - n) / 2;
    line.text = PadTo(kept, p);
    a[kFirstChar] = static_cast<int16_t>(p + 1);
    a[kLastChar] = static_cast<int16_t>(p + n);
    a[kFirstPixel] = static_cast<int16_t>(320 - 16 * n);
    if (a[kUnderline] == 1) a[kUnderlineEnd] = static_cast<int16_t>(a[kFirstPixel] + 32 * n - 1);
  } else if (j == 3) {
    line.text = PadTo(kept, 20 - n);
    a[kFirstChar] = static_cast<int16_t>(21 - n);
    a[kLastChar] = 20;
    // For n = 11 the text starts at character 10, so at pixel 289.
    a[kFirstPixel] = static_cast<int16_t>(32 * a[kFirstChar] - 31);
    if (a[kUnderline] == 1) a[kUnderlineEnd] = 639;
  } else {
    line.text = kept;
    a[kFirstChar] = 1;
    a[kLastChar] = static_cast<int16_t>(n);
    a[kFirstPixel] = 1;
    if (a[kUnderline] == 1) a[kUnderlineEnd] = static_cast<int16_t>(32 * n - 1);
  }
}

std::string_view PanelJustifyText(int justify, int topTitle, int bottomTitle) {
  static constexpr std::array<std::string_view, 3> normal = {"     Left    ", "    Center   ", "    Right    "};
  static constexpr std::array<std::string_view, 3> top = {"   Left-Top  ", "  Center-Top ", "  Right-Top  "};
  static constexpr std::array<std::string_view, 3> bottom = {" Left-Bottom ", "Center-Bottom", " Right-Bottom"};
  // The top title wins if both are 2.
  if (topTitle == 2) return Pick(top, justify, 1);
  if (bottomTitle == 2) return Pick(bottom, justify, 1);
  return Pick(normal, justify, 1);
}

std::string_view PanelSizeText(int height, int blink) {
  static constexpr std::array<std::string_view, 2> still = {"     Normal    ", "     Double    "};
  static constexpr std::array<std::string_view, 2> blinking = {"Normal-Blinking", "Double-Blinking"};
  return blink == 1 ? Pick(blinking, height, 1) : Pick(still, height, 1);
}

std::string_view PanelUnderlineText(int underline) { return underline == 1 ? "  On  " : " Off  "; }

std::string_view PanelSpeedText(int speed) {
  static constexpr std::array<std::string_view, 4> names = {" 100% ", "  75% ", "  50% ", "  25% "};
  return Pick(names, speed, 1);
}

std::string_view FontDisplayName(int font) {
  static constexpr std::array<std::string_view, 10> names = {"COURIER", "ROMAN  ", "HELV   ", "DECO   ", "VOGUE  ",
                                                             "PENCIL ", "BRASS  ", "GORDON ", "SCRIPT ", "CARTOON"};
  return Pick(names, font, 1);
}

std::string_view PanelColorName(int color) { return ColorName(std::clamp(color, 0, 15)); }

}  // namespace glowtype
