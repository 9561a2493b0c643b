#include "platform/screen_text.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/bios_font.h"

namespace glowtype {

namespace {

constexpr int kRows = 30;
constexpr int kCols = 80;
constexpr int kCellW = 8;
constexpr int kCellH = 16;
const char* const kNoGlyph = "\xe2\x96\x92";  // ▒

// Codes 1-31 and 127 are control characters to iconv, but the BIOS font
// draws them as pictures; these are the pictures a person sees.
const char* const kControlPictures[32] = {
    "",   "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

std::string IconvOne(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string input(in);
  char out[16];
  char* ip = input.data();
  char* op = out;
  size_t il = input.size(), ol = sizeof out;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || il != 0) return "";
  return std::string(out, op);
}

// The UTF-8 text of every code page 437 code.
const std::array<std::string, 256>& Cp437Table() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int code = 0; code < 256; ++code) {
      if (code >= 1 && code < 32) {
        t[code] = kControlPictures[code];
      } else if (code == 127) {
        t[code] = "⌂";
      } else {
        t[code] = IconvOne("UTF-8", "CP437", std::string(1, static_cast<char>(code)));
      }
    }
    return t;
  }();
  return table;
}

// UTF-8 character -> code. Control characters stand for themselves; their
// pictures map to them as well.
const std::unordered_map<std::string, uint8_t>& Utf8Table() {
  static const std::unordered_map<std::string, uint8_t> table = [] {
    std::unordered_map<std::string, uint8_t> t;
    const auto& cp = Cp437Table();
    for (int code = 255; code >= 0; --code)
      if (!cp[code].empty()) t[cp[code]] = static_cast<uint8_t>(code);
    for (int code = 0; code < 32; ++code) t[std::string(1, static_cast<char>(code))] = static_cast<uint8_t>(code);
    t["\x7f"] = 127;
    return t;
  }();
  return table;
}

using Pattern = std::array<uint8_t, kCellH>;

struct PatternHash {
  size_t operator()(const Pattern& p) const {
    size_t h = 1469598103934665603ull;
    for (uint8_t b : p) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};

// Glyph pattern -> the lowest code drawing it (code 0 only when nothing
// else does), so the blank glyphs 0, 32 and 255 all read as a blank.
const std::unordered_map<Pattern, int, PatternHash>& GlyphIndex() {
  static const std::unordered_map<Pattern, int, PatternHash> index = [] {
    std::unordered_map<Pattern, int, PatternHash> t;
    for (int code = 255; code >= 1; --code) t[kBiosFont[code]] = code;
    t.emplace(kBiosFont[0], 0);
    return t;
  }();
  return index;
}

std::string CellText(const Screen& screen, int row, int col) {
  const int x0 = col * kCellW;
  const int y0 = row * kCellH;
  const uint8_t first = screen.at(x0, y0);
  int second = -1;
  Pattern ones{};  // bit set where the pixel has the first colour
  for (int y = 0; y < kCellH; ++y) {
    uint8_t bits = 0;
    for (int x = 0; x < kCellW; ++x) {
      const uint8_t c = screen.at(x0 + x, y0 + y);
      if (c == first) {
        bits |= static_cast<uint8_t>(0x80u >> x);
      } else if (second < 0) {
        second = c;
      } else if (c != second) {
        return kNoGlyph;  // three colours: no glyph in any pair
      }
    }
    ones[y] = bits;
  }
  if (second < 0) return " ";
  Pattern inverse;
  for (int y = 0; y < kCellH; ++y) inverse[y] = static_cast<uint8_t>(~ones[y]);
  // Either colour may be the foreground; a glyph whose inverse is also a
  // glyph (7 and 8, 9 and 10) reads as the lower code.
  const auto& index = GlyphIndex();
  int code = -1;
  for (const Pattern* p : {&ones, &inverse}) {
    const auto it = index.find(*p);
    if (it != index.end() && (code < 0 || it->second < code)) code = it->second;
  }
  if (code < 0) return kNoGlyph;
  if (code == 0) return " ";
  return Cp437Table()[code];
}

}  // namespace

std::string ScreenTextRow(const Screen& screen, int row) {
  std::string line;
  if (row < 0 || row >= kRows) return line;
  for (int col = 0; col < kCols; ++col) line += CellText(screen, row, col);
  return line;
}

std::vector<std::string> ScreenText(const Screen& screen) {
  std::vector<std::string> lines;
  lines.reserve(kRows);
  for (int row = 0; row < kRows; ++row) lines.push_back(ScreenTextRow(screen, row));
  return lines;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  const auto& table = Cp437Table();
  std::string out;
  for (char c : cp437) {
    const uint8_t code = static_cast<uint8_t>(c);
    out += code == 0 ? std::string(1, '\0') : table[code];
  }
  return out;
}

size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 6) return 2;
  if ((lead >> 4) == 14) return 3;
  if ((lead >> 3) == 30) return 4;
  return 0;
}

std::string Utf8ToCp437(std::string_view utf8) {
  const auto& table = Utf8Table();
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    const size_t len = Utf8Length(lead);
    if (len == 0 || i + len > utf8.size()) return "";
    const auto it = table.find(std::string(utf8.substr(i, len)));
    if (it == table.end()) return "";
    out += static_cast<char>(it->second);
    i += len;
  }
  return out;
}

}  // namespace glowtype
