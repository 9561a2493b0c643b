/*
 * Turns the setup numbers into fixed-width texts, pixel positions and waits, and steps them as
 * keys arrive. ApplySetupKey changes the caller's values in place, and its result tells the caller
 * whether to draw again, load a font, save or leave. Nothing is kept between calls, and neither
 * screen nor disk is touched.
 */
#include "setup/setup_rules.h"

#include <algorithm>
#include <array>

#include "toolkit/keys.h"

namespace glowtype {

namespace {

const std::array<const char*, 3> kJustifyTexts = {"Left  ", "Center", "Right "};
const std::array<const char*, 4> kSpeedTexts = {"100%", " 75%", " 50%", " 25%"};
const std::array<const char*, 5> kFontTexts = {"Courier", "Roman  ", "Helv   ", "Deco   ", "Vogue  "};

template <size_t N>
std::string TableText(const std::array<const char*, N>& table, int value, int first, size_t width) {
  // The settings count from `first`, the table from 0: justify 2 gives i = 1, "Center", while 0
  // gives -1 and six blanks.
  const int i = value - first;
  if (i < 0 || i >= static_cast<int>(N)) return std::string(width, ' ');
  return table[static_cast<size_t>(i)];
}

// + 1 with the wrap at exactly 16.
int NextColor(int c) { return c + 1 == 16 ? 0 : c + 1; }

}  // namespace

std::string JustifyText(int justify) { return TableText(kJustifyTexts, justify, 1, 6); }

std::string SpeedText(int speed) { return TableText(kSpeedTexts, speed, 1, 4); }

std::string FontText(int font) { return TableText(kFontTexts, font, 1, 7); }

int ClampSetupFont(int font) { return font > 10 ? 10 : font < 1 ? 1 : font; }

// Gives 68, 144 and 220; four letters of 32 pixels from 220 end at 348, the right edge of the
// sample box.
int SampleStartX(int justify) { return (justify - 1) * 76 + 68; }

int SampleLetterWait(int speed) {
  constexpr int kSlowest = 4;
  // Speed 3 gives 200; a stray 9 counts as 4 and gives 300.
  return (std::min(speed, kSlowest) - 1) * 100;
}

SetupKey ApplySetupKey(const std::string& key, SetupValues& v) {
  if (KeyChar(key) == kEsc) return SetupKey::Leave;
  switch (ScanCode(key)) {
    case scan::kF1:
      v.justify = v.justify + 1 == 4 ? 1 : v.justify + 1;
      break;
    case scan::kF1 + 1:  // F2: the text colour skips the screen colour
      v.textColor = NextColor(v.textColor);
      // One extra step is enough, as it always leaves the clashing colour: text 14 on screen 15
      // becomes 15, then 0.
      if (v.textColor == v.screenColor) v.textColor = NextColor(v.textColor);
      break;
    case scan::kF1 + 2:  // F3: the screen colour skips the text colour
      v.screenColor = NextColor(v.screenColor);
      if (v.screenColor == v.textColor) v.screenColor = NextColor(v.screenColor);
      break;
    case scan::kF1 + 3:  // F4
      v.speed = v.speed + 1 == 5 ? 1 : v.speed + 1;
      break;
    case scan::kF1 + 4:  // F5
      v.font = v.font >= 5 ? 1 : v.font + 1;
      return SetupKey::NewFont;
    case scan::kF10:
      return SetupKey::Save;
    default:
      break;
  }
  return SetupKey::Redraw;
}

}  // namespace glowtype
