#include "player/stroke_font.h"

#include <string>
#include <vector>

#include "platform/disk_error.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"

namespace glowtype {

namespace {

constexpr int kFirstDrawnCode = 32;
constexpr int kLastDrawnCode = 175;
constexpr int kLastWord = kStrokeFontWords - 1;

const char* const kFontNames[] = {"couriern", "century", "arial", "deco", "vogue"};

// The drawing routines trust the array; a file whose table or strokes lie
// outside it is refused here instead.
// w(i) is word i of the array as it would be.
template <class Word>
void CheckIndexes(Word w, const std::string& name) {
  int g = w(0);
  if (g - 2 < 0 || g + 2 * (kLastDrawnCode - 33) + 1 > kLastWord)
    throw DiskError(name + ": glyph table outside the font array");
  for (int code = kFirstDrawnCode; code <= kLastDrawnCode; ++code) {
    int i = g + 2 * (code - 33);
    int s = w(i), e = w(i + 1);
    if (e < s) continue;
    int lastStroke = s + (e - s) / 4 * 4;
    if (s < 0 || lastStroke + 3 > kLastWord)
      throw DiskError(name + ": strokes of code " + std::to_string(code) + " outside the font array");
  }
}

}  // namespace

int ClampedFont(int fontNumber) { return fontNumber < 1 || fontNumber > 5 ? 1 : fontNumber; }

std::string FontFileName(int fontNumber) { return std::string(kFontNames[ClampedFont(fontNumber) - 1]) + ".FFF"; }

void LoadFontFile(Files& files, int fontNumber, StrokeFontArray& font) {
  fontNumber = ClampedFont(fontNumber);
  std::string name = FontFileName(fontNumber);
  const std::string bytes = files.readData(name, kMaxBsaveFileBytes);
  const std::string_view data = BsaveBytes(bytes);
  if (data.size() > 2 * size_t{kStrokeFontWords}) throw DiskError(name + ": BSAVE image larger than its array");
  // Words beyond the file's data keep what the array held (an odd length
  // keeps the last word's high byte). The words the load would leave are
  // checked before anything is copied, so a refused file leaves the loaded
  // font as it was; then the file's data are copied in one block.
  auto word = [&](int i) -> int {
    const size_t k = 2 * static_cast<size_t>(i);
    const auto byte = [&](size_t j) { return static_cast<unsigned>(static_cast<uint8_t>(data[j])); };
    if (k + 1 < data.size()) return static_cast<int16_t>(byte(k) | byte(k + 1) << 8);
    if (k < data.size()) return static_cast<int16_t>((static_cast<uint16_t>(font.words[i]) & 0xFF00u) | byte(k));
    return font.words[static_cast<size_t>(i)];
  };
  CheckIndexes(word, name);
  LoadBsave(bytes, font.words.data(), kStrokeFontWords);
  font.base = font.words[0];
  font.loadedFont = fontNumber;
}

void DrawGlyph(Machine& m, const StrokeFontArray& font, int code, int cellX, int originY, int heightFactor) {
  const auto& w = font.words;
  int i = font.base + 2 * (code - 33);
  if (i < 0 || i + 1 > kLastWord) return;
  int s = w[i], e = w[i + 1];
  for (int t = s; t <= e; t += 4) {
    if (t < 0 || t + 3 > kLastWord) return;
    GraphLine(m, cellX + w[t], originY + heightFactor * w[t + 1], cellX + w[t + 2], originY + heightFactor * w[t + 3]);
  }
}

bool DrawTextRun(Machine& m, const StrokeFontArray& font, std::string_view text, int firstChar, int lastChar,
                 int startX, int originY, int heightFactor, const TextRunHooks* hooks) {
  int x = startX;
  for (int p = firstChar; p <= lastChar; ++p, x += 32) {
    if (hooks && hooks->beforeChar && !hooks->beforeChar()) return false;
    if (p >= 1 && p <= int(text.size())) {
      DrawGlyph(m, font, static_cast<unsigned char>(text[p - 1]), x, originY, heightFactor);
    }
    if (hooks && hooks->afterChar && !hooks->afterChar()) return false;
  }
  return true;
}

}  // namespace glowtype
