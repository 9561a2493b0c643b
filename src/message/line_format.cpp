/*
 * Turns the user's choices into a line's text and attributes. Justification is stored as pad
 * characters in the text itself, and ComputePreviewLayout derives the pixel layout from those
 * pads, so the text has to be final before the layout is stored. The special-line makers change a
 * line in place, while the layout functions write only attributes 10-13.
 */
#include "message/line_format.h"

#include <algorithm>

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

}  // namespace

std::string JustifyText(std::string_view text, int justify) {
  if (justify == 2) {
    std::string kept = StripLeadingPads(text);
    // The limit of 20 keeps the unsigned subtraction from wrapping; 5 characters get (20 - 5) / 2
    // = 7 pads, and none are added behind them.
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

// The fixed words take 14 characters, so the dashes shrink as the digits grow: 5, 4 or 3 of them
// for one, two or three digits.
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
  // The font has to be read before fill(0) wipes it.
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
  // The stored digit is one above the menu digit: digit 3 with 15 seconds gives %%E415.
  return "%%E" + std::to_string(menuDigit + 1) + std::to_string(seconds);
}

std::string WipeCommand(char letter, int color) { return std::string("%%W") + letter + std::to_string(color); }

std::string FadeCommand(bool fadeIn) { return fadeIn ? "%%F1" : "%%F0"; }

PreviewLayout ComputePreviewLayout(const MessageLine& line) {
  const std::string& t = line.text;
  const int length = static_cast<int>(t.size());
  PreviewLayout lay;
  // Stays 21 only when all 20 cells hold pads; an empty text gives 1 and a text of 10 pads gives
  // 11.
  int k = 21;
  for (int p = 1; p <= 20; ++p)
    if (p > length || t[p - 1] != kPadChar) {
      k = p;
      break;
    }
  lay.firstChar = k;
  lay.lastChar = length;
  if (line.attr[kJustify] == 2) {
    // Centres to the pixel rather than by the pads: 7 pads and 5 characters give k = 8 and length
    // 12, so x0 = (608 - 128) / 2 = 240 and xe = 400.
    lay.x0 = (608 - 32 * (length - k)) / 2;
    lay.xe = lay.x0 + 32 * (length - k) + 32;
  } else {
    lay.x0 = 32 * (k - 1);
    lay.xe = 32 * length;
  }
  return lay;
}

void StoreLayoutBeforeDrawing(MessageLine& line, const PreviewLayout& lay) {
  auto& a = line.attr;
  a[kFirstChar] = static_cast<int16_t>(lay.firstChar);
  a[kLastChar] = static_cast<int16_t>(lay.lastChar);
  const bool underline = a[kUnderline] == 1;
  if (a[kJustify] == 2 || underline) a[kFirstPixel] = static_cast<int16_t>(lay.x0 + 1);
  if (underline) a[kUnderlineEnd] = static_cast<int16_t>(lay.xe - 1);
}

void StoreLayoutAfterUnderline(MessageLine& line, const PreviewLayout& lay) {
  if (line.attr[kJustify] != 2) line.attr[kFirstPixel] = static_cast<int16_t>(lay.x0);
}

void StoreLineLayout(MessageLine& line) {
  const PreviewLayout lay = ComputePreviewLayout(line);
  // This order matters: for an underlined line that is not centred, the first step stores x0 + 1
  // and the second replaces it with x0.
  StoreLayoutBeforeDrawing(line, lay);
  StoreLayoutAfterUnderline(line, lay);
}

}  // namespace glowtype
