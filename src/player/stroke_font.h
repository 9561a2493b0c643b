// The one stroke font in memory and the glyph drawing of the player and
// the editor's preview strip. Layout: word 0 = G, the glyph table start;
// words G + 2(k - 33) and G + 2(k - 33) + 1 = S and E of code k; the
// strokes of k are the groups x1, y1, x2, y2 at S, S + 4, ... up to E.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "toolkit/machine.h"

namespace glowtype {

inline constexpr int kStrokeFontWords = 29001;
inline constexpr int kStrokeFontMaxBytes = 58002;

struct StrokeFontArray {
  std::array<int16_t, kStrokeFontWords> words{};
  int16_t base = 0;     // the font base: word 0 after the last load
  int loadedFont = 0;   // font number now in the array; 0 before any load
};

// The font a number stands for: 1-5 as they are, any other number 1.
int ClampedFont(int fontNumber);

// The file name of a font number ("couriern.FFF" ...); numbers outside 1-5
// give font 1's name.
std::string FontFileName(int fontNumber);

// Loads font fontNumber (1-5; others load font 1) from its file into
// `font` and records its base and number. Throws DiskError for a missing or
// damaged file: a wrong mark byte, more than 58 002 data bytes, or a glyph
// table or stroke index of any drawable code pointing outside the array.
void LoadFontFile(Files& files, int fontNumber, StrokeFontArray& font);

// Draws character `code` with every stroke through GraphLine in the
// current foreground colour, y scaled by heightFactor from originY.
void DrawGlyph(Machine& m, const StrokeFontArray& font, int code, int cellX, int originY, int heightFactor);

// Called before and after each character of a run; returning false ends
// the run there.
struct TextRunHooks {
  std::function<bool()> beforeChar;
  std::function<bool()> afterChar;
};

// Draws positions firstChar..lastChar (1-based) of text, cells 32 pixels
// apart from startX; positions outside 1..length draw nothing but still
// take their cell. Returns false when a hook ended the run.
bool DrawTextRun(Machine& m, const StrokeFontArray& font, std::string_view text, int firstChar, int lastChar,
                 int startX, int originY, int heightFactor, const TextRunHooks* hooks = nullptr);

}  // namespace glowtype
