#include "editor/line_rules.h"

#include <algorithm>
#include <array>

namespace glowtype {

namespace {

constexpr size_t kLineWidth = 20;

std::string StripLeadingPads(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && i < kLineWidth && text[i] == kPadChar) ++i;
  return std::string(text.substr(i));
}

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
  int i = std::clamp(value - first, 0, static_cast<int>(N) - 1);
  return table[static_cast<size_t>(i)];
}

}  // namespace

std::string JustifyText(std::string_view text, int justify) {
  if (justify == 2) {
    std::string kept = StripLeadingPads(text);
    size_t n = std::min(kept.size(), kLineWidth);
    return PadTo(kept, (kLineWidth - n) / 2);
  }
  if (justify == 3) {
    size_t n = std::min(text.size(), kLineWidth);
    return PadTo(text, kLineWidth - n);
  }
  return StripLeadingPads(text);
}

bool IsOnlyPads(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == kPadChar; });
}

bool IsBlankLooking(std::string_view text) {
  return text.empty() || ((text.size() == 10 || text.size() == 20) && IsOnlyPads(text));
}

bool IsPauseLine(const MessageLine& line) { return line.attr[kPauseLine] == 1; }

int NextTextColor(int t, int s) {
  ++t;
  if (t == s) ++t;
  if (t == 16) t = 0;
  if (t == s) ++t;
  return t;
}

int NextScreenColor(int s, int t) { return NextTextColor(s, t); }

int MasterNextTextColor(int t, int s) {
  ++t;
  if (t == 16) t = 0;
  if (t == s) ++t;
  if (t == 16) t = 0;
  return t;
}

int MasterNextScreenColor(int s, int t) { return MasterNextTextColor(s, t); }

std::string PauseLabel(int n) {
  if (n == 1) return "---PAUSE 1 SECOND---";
  std::string prefix = "---", suffix = "--";
  if (n >= 100) {
    prefix = "--";
    suffix = "-";
  } else if (n >= 10) {
    prefix = "--";
  }
  return prefix + "PAUSE " + std::to_string(n) + " SECONDS" + suffix;
}

void MakePauseLine(MessageLine& line, int seconds) {
  line.text = PauseLabel(seconds);
  const int16_t font = line.attr[kFont];
  line.attr.fill(0);
  line.attr[kTextColor] = 15;
  for (int a = kJustify; a <= kPauseLine; ++a) line.attr[a] = 1;
  line.attr[kPauseSeconds] = static_cast<int16_t>(seconds);
  line.attr[kTopTitle] = 1;
  line.attr[kBottomTitle] = 1;
  line.attr[kFont] = font;
}

void MakeClearLine(MessageLine& line) {
  line.text = std::string(kClearScreenText);
  const int16_t font = line.attr[kFont];
  line.attr.fill(0);
  line.attr[kTextColor] = 15;
  for (int a = kJustify; a <= kSpeed; ++a) line.attr[a] = 1;
  line.attr[kClearLine] = 1;
  line.attr[kTopTitle] = 1;
  line.attr[kBottomTitle] = 1;
  line.attr[kFont] = font;
}

void MakeCommandLine(MessageLine& line, std::string_view command) {
  line.text = std::string(command);
  line.attr[kScreenColor] = 0;
  line.attr[kTextColor] = 15;
  line.attr[kUnderline] = 0;
  line.attr[kJustify] = 1;
  line.attr[kHeight] = 1;
  line.attr[kSpeed] = 1;
  line.attr[kFont] = 1;
}

std::string EffectCommand(int menuDigit, int seconds) {
  return "%%E" + std::to_string(menuDigit + 1) + std::to_string(seconds);
}

std::string WipeCommand(char letter, int color) { return std::string("%%W") + letter + std::to_string(color); }

std::string FadeCommand(bool fadeIn) { return fadeIn ? "%%F1" : "%%F0"; }

void ReJustifyLine(MessageLine& line, int j) {
  const std::string& t = line.text;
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

PreviewLayout ComputePreviewLayout(const MessageLine& line) {
  const std::string& t = line.text;
  const int length = static_cast<int>(t.size());
  PreviewLayout lay;
  int k = 21;
  for (int p = 1; p <= 20; ++p)
    if (p > length || t[p - 1] != kPadChar) {
      k = p;
      break;
    }
  lay.firstChar = k;
  lay.lastChar = length;
  if (line.attr[kJustify] == 2) {
    lay.x0 = (608 - 32 * (length - k)) / 2;
    lay.xe = lay.x0 + 32 * (length - k) + 32;
  } else {
    lay.x0 = 32 * (k - 1);
    lay.xe = 32 * length;
  }
  return lay;
}

std::string_view PanelJustifyText(int justify, int topTitle, int bottomTitle) {
  static constexpr std::array<std::string_view, 3> normal = {"     Left    ", "    Center   ", "    Right    "};
  static constexpr std::array<std::string_view, 3> top = {"   Left-Top  ", "  Center-Top ", "  Right-Top  "};
  static constexpr std::array<std::string_view, 3> bottom = {" Left-Bottom ", "Center-Bottom", " Right-Bottom"};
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

std::string_view ColorName(int color) {
  static constexpr std::array<std::string_view, 16> names = {
      "Black     ", "Blue      ", "Green     ", "Cyan      ", "Red       ", "Magenta   ", "Brown     ", "White     ",
      "Grey      ", "Lt-Blue   ", "Lt-Green  ", "Lt-Cyan   ", "Lt-Red    ", "Lt-Magenta", "Yellow    ", "Lt-White  "};
  return Pick(names, color, 0);
}

}  // namespace glowtype
