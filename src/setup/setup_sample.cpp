/*
 * Paints the setup values and then the sample word letter by letter, looking for keys as it goes.
 * DrawSetupValues fills the box and so wipes the sample before, which is why it has to run ahead
 * of each DrawSetupSample. A key that breaks off the drawing is returned, so the caller can act on
 * it at once.
 */
#include "setup/setup_sample.h"

#include <string_view>

#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

constexpr std::string_view kSampleWord = "Test";
constexpr int kFirstRowY = 195;
constexpr int kRowStep = 44;
constexpr int kRows = 5;
constexpr int kLetterStep = 32;
constexpr int kValueColumn = 63;

}  // namespace

void DrawSetupValues(Machine& m, const SetupValues& v) {
  FillBox(m, 67, 197, 348, 408, v.screenColor);
  GraphColor(m, 14, 0);
  PrintAt(m, 25, kValueColumn, JustifyText(v.justify));
  PrintAt(m, 26, kValueColumn, ColorName(v.textColor));
  PrintAt(m, 27, kValueColumn, ColorName(v.screenColor));
  PrintAt(m, 28, kValueColumn, SpeedText(v.speed));
  PrintAt(m, 29, kValueColumn, FontText(v.font));
}

std::string DrawSetupSample(Machine& m, const StrokeFontArray& font, const SetupValues& v) {
  GraphColor(m, v.textColor, v.screenColor);
  for (int row = 0; row < kRows; ++row) {
    if (std::string key = ReadKey(m); !key.empty()) return key;
    // The rows start at y = 195, 239, 283, 327 and 371.
    const int y = kFirstRowY + row * kRowStep;
    int x = SampleStartX(v.justify);
    for (char letter : kSampleWord) {
      // The strokes go from (x + sx1, y + sy1 - 1) to (x + sx2, y + sy2 - 1).
      DrawGlyph(m, font, static_cast<unsigned char>(letter), x, y - 1, 1);
      // The wait comes before the key check, so a key pressed during it stops the drawing after
      // this letter.
      RetraceWait(m, SampleLetterWait(v.speed));
      x += kLetterStep;
      if (std::string key = ReadKey(m); !key.empty()) return key;
    }
  }
  return "";
}

}  // namespace glowtype
