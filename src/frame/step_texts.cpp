/*
 * Draws step texts in the proportional interface font, pixel by pixel, and prints small prompts
 * through the text cursor. LoadStepTexts picks a table by number, ReadStepRecords cuts it to the
 * entries in use, and DrawStepTexts splits each record and moves x on by every character's
 * advance. LoadInterfaceFont has to fill the font before that. PrintYesNo and DrawShowTextRecords
 * work without that font and set the text colours as they go.
 */
#include "frame/step_texts.h"

#include <algorithm>

#include "platform/disk_error.h"
#include "platform/draw_cost.h"
#include "toolkit/drawn_color.h"
#include "toolkit/image.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

constexpr int kMaxStepRecords = 30;
constexpr int kRowsPerChar = 20;
constexpr int kPatternWidth = 15;

struct StepRecord {
  std::string text;
  int x = 0, y = 0, color = 0;
};

// text, then x (3 digits), y (3 digits), colour (2 digits). A record too
// short to hold a text and its eight digits has nothing to draw.
bool SplitRecord(const std::string& r, StepRecord& out) {
  const size_t n = r.size();
  // Without this, n - 8 would wrap around, because n is unsigned.
  if (n < 9) return false;
  // Fields are cut from the end, so the text may have any length: "Step 2:08009514" gives "Step
  // 2:", x 80, y 95 and colour 14.
  out.text = r.substr(0, n - 8);
  out.x = ParseInt(r.substr(n - 8, 3));
  out.y = ParseInt(r.substr(n - 5, 3));
  out.color = ParseInt(r.substr(n - 2, 2));
  return true;
}

// One character's 20 rows as transparent 15-pixel patterns; returns its
// advance. Codes the font does not cover draw nothing and take no room.
int DrawInterfaceChar(Machine& m, const InterfaceFont& font, int code, int x, int y, uint8_t color) {
  if (code < 32 || code > 126) return 0;
  for (int row = 1; row <= kRowsPerChar; ++row) {
    // Patterns count from element 1: a blank (32) has words 1 to 20, "!" (33) has 21 to 40.
    uint16_t pattern = static_cast<uint16_t>(font.words[(code - 32) * kRowsPerChar + row]);
    int py = y + row;
    for (int j = 0; j < kPatternWidth; ++j) {
      // The top bit is the leftmost pixel; a clear bit leaves the background as it is.
      if (!(pattern & (0x8000u >> j))) continue;
      int px = x + j;
      if (px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight) m.screen.at(px, py) = color;
    }
  }
  m.host.chargeDrawing(kRowsPerChar * drawcost::kPatternRowNs);
  // The widths follow the 95 x 20 pattern words: code 32 reads element 1901, code 126 element
  // 1995. The 2 is added to each width.
  return font.words[code + 1869] + 2;
}

}  // namespace

void LoadInterfaceFont(Files& files, InterfaceFont& font) {
  std::string bytes = files.readData("dfont.fnt", kMaxBsaveFileBytes);
  LoadBsave(bytes, font.words.data(), kInterfaceFontWords);
}

std::vector<std::string> ReadStepRecords(const std::vector<std::string>& table) {
  std::vector<std::string> entries;
  for (const std::string& record : table) {
    // Tested before the copy, so a table without "X" gives its first 30 records.
    if (int(entries.size()) == kMaxStepRecords) break;
    entries.push_back(record);
    if (record == "X") break;
  }
  return entries;
}

void LoadStepTexts(Machine& m, const InterfaceFont& font, int stepTableNumber) {
  DrawStepTexts(m, font, ReadStepRecords(StepTextTable(stepTableNumber)));
}

void DrawStepTexts(Machine& m, const InterfaceFont& font, const std::vector<std::string>& records) {
  bool drew = false;
  for (const std::string& record : records) {
    if (record == "X") break;
    StepRecord r;
    if (!SplitRecord(record, r)) continue;
    uint8_t color = DrawnColor(r.color);
    int x = r.x;
    for (unsigned char c : r.text) x += DrawInterfaceChar(m, font, c, x, r.y, color);
    drew = true;
  }
  // One call covers all the records, and none is made when every record was skipped.
  if (drew) m.screen.touch();
}

void PrintYesNo(Machine& m) {
  struct Piece {
    const char* bracket;
    const char* word;
    int color;
  };
  static constexpr Piece kPrompt[] = {{"(", "Y", 10}, {")", "es or ", 14}, {"(", "N", 10}, {")", "o", 14}};
  for (const Piece& p : kPrompt) {
    GraphColor(m, 15, 0);
    GraphPrint(m, p.bracket);
    GraphColor(m, p.color, 0);
    GraphPrint(m, p.word);
  }
}

void DrawShowTextRecords(Machine& m, const std::vector<ShowTextRecord>& records) {
  for (const ShowTextRecord& r : records) {
    GraphLocate(m, r.row, r.column);
    GraphColor(m, r.color, 0);
    GraphPrint(m, r.text);
  }
}

}  // namespace glowtype
