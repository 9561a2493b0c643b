// The stroke font file: a BSAVE image (mark FDh, segment, offset, length,
// then the data) of the font array. Word 0 holds G, the glyph table start;
// the pair (S, E) of code k sits at G + 2(k - 33), the blank's at G - 2;
// the strokes of a code are the four-word groups from S to E.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cell_fit.h"

namespace strokefont {

inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 175;
inline constexpr size_t kMaxWords = 29001;

// glyphs[code - 32] for codes 32..175.
using GlyphSet = std::array<std::vector<Stroke>, kLastCode - kFirstCode + 1>;

// The font array words; throws std::runtime_error when they exceed the
// 29 001 words of the program's array.
std::vector<int16_t> FontWords(const GlyphSet& glyphs);

// The file bytes of a BSAVE image holding the words.
std::string BsaveBytes(const std::vector<int16_t>& words);

// Joins consecutive segments that continue each other in one straight
// line, the only simplification that leaves the drawn pixels alike.
std::vector<Stroke> MergeCollinear(const std::vector<Stroke>& strokes);

}  // namespace strokefont
