/*
 * Packs glyph strokes into one array of 16-bit words and turns that array into file bytes.
 * FontWords reserves the table, then appends strokes behind it and fills in each pair as it goes.
 * MergeCollinear works on one glyph at a time and has to run before FontWords to save words.
 */
#include "font_image.h"

#include <stdexcept>

namespace strokefont {

std::vector<int16_t> FontWords(const GlyphSet& glyphs) {
  // The blank's pair follows word 0 directly: G = 3.
  const int g = 3;
  // 3 + 2 * 142 + 2 = 289, so the first stroke starts at word 289.
  const int tableEnd = g + 2 * (kLastCode - 33) + 2;
  std::vector<int16_t> words(tableEnd, 0);
  words[0] = g;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const std::vector<Stroke>& strokes = glyphs[code - kFirstCode];
    int s = int(words.size());
    for (const Stroke& k : strokes) {
      words.push_back(k.x1);
      words.push_back(k.y1);
      words.push_back(k.x2);
      words.push_back(k.y2);
    }
    int pair = g + 2 * (code - 33);
    words[pair] = int16_t(s);
    // E is where the last group starts: a single stroke at 289 gives S = E = 289. An empty glyph
    // gets E below S, so a loop from S to E does nothing.
    words[pair + 1] = int16_t(strokes.empty() ? s - 1 : int(words.size()) - 4);
  }
  if (words.size() > kMaxWords)
    throw std::runtime_error("font needs " + std::to_string(words.size()) + " words, more than 29001");
  return words;
}

std::string BsaveBytes(const std::vector<int16_t>& words) {
  std::string out;
  size_t length = words.size() * 2;
  // The length field has 16 bits; the limit in FontWords keeps it at 58002 or less.
  const uint8_t header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(length & 0xFF), uint8_t(length >> 8)};
  out.append(reinterpret_cast<const char*>(header), 7);
  for (int16_t w : words) {
    out.push_back(char(uint16_t(w) & 0xFF));
    out.push_back(char(uint16_t(w) >> 8));
  }
  return out;
}

std::vector<Stroke> MergeCollinear(const std::vector<Stroke>& strokes) {
  std::vector<Stroke> out;
  for (const Stroke& k : strokes) {
    if (!out.empty()) {
      Stroke& p = out.back();
      bool continues = p.x2 == k.x1 && p.y2 == k.y1;
      long cross = long(p.x2 - p.x1) * (k.y2 - k.y1) - long(p.y2 - p.y1) * (k.x2 - k.x1);
      long dot = long(p.x2 - p.x1) * (k.x2 - k.x1) + long(p.y2 - p.y1) * (k.y2 - k.y1);
      // Zero cross means parallel, positive dot means the same direction, so a stroke that doubles
      // back stays separate. (0,0)-(2,1) then (2,1)-(4,2) gives cross 0, dot 5 and becomes
      // (0,0)-(4,2).
      if (continues && cross == 0 && dot > 0) {
        p.x2 = k.x2;
        p.y2 = k.y2;
        continue;
      }
    }
    out.push_back(k);
  }
  return out;
}

}  // namespace strokefont
