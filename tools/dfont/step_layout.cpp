/*
 * Turns the step tables into constraints on advance widths. StepRecords parses the tables, and
 * StepLayout compares the records within each table to collect landings, which demand an exact
 * position, and clearances, which demand a minimum gap. The guessed widths only choose which
 * occurrence or neighbour a constraint refers to. The constraints keep texts and character
 * offsets, so LandsAt, Target and Room can measure them again under other widths.
 */
#include "step_layout.h"

#include <cstdlib>

#include "frame/step_texts.h"

namespace dfont {

namespace {

struct Piece {
  size_t record = 0, begin = 0, end = 0;
};

// The parts of a text between runs of two or more blanks.
std::vector<Piece> Pieces(size_t record, const std::string& text) {
  // Single blanks stay inside a piece: "AB C  DE" gives [0,4) and [6,8).
  std::vector<Piece> out;
  size_t p = 0;
  while (p < text.size()) {
    size_t gap = text.find("  ", p);
    size_t end = gap == std::string::npos ? text.size() : gap;
    out.push_back({record, p, end});
    if (gap == std::string::npos) break;
    p = text.find_first_not_of(' ', gap);
    if (p == std::string::npos) break;
  }
  return out;
}

// True when one of the two records redraws a word of the other.
bool Redraws(const StepRecord& a, const StepRecord& b) {
  // Searching from 1 leaves out a shared beginning, so two records with the same text do not count
  // as redrawing each other.
  return a.y == b.y && (a.text.find(b.text, 1) != std::string::npos || b.text.find(a.text, 1) != std::string::npos);
}

}  // namespace

int LandsAt(const Widths& w, const Landing& l) { return l.fromX + Advance(w, l.text, l.p); }
// With an empty toText the advance is 0 and the target is the fixed toX.
int Target(const Widths& w, const Landing& l) { return l.toX + Advance(w, l.toText, l.toP); }

int Room(const Widths& w, const Clearance& c) {
  int end = c.x + Advance(w, c.text, c.end) - 2;
  int next = c.nextText.empty() ? c.nextX : c.nextX + Advance(w, c.nextText, c.nextBegin);
  return next - end;
}

std::vector<std::vector<StepRecord>> StepRecords() {
  std::vector<std::vector<StepRecord>> tables;
  for (int t = 1; t <= 7; ++t) {
    std::vector<StepRecord> records;
    for (const std::string& r : glowtype::StepTextTable(t)) {
      if (r == "X") break;
      size_t n = r.size();
      // The last eight characters are three of x, three of y and two that are not read here, so a
      // record ending in 32014400 stands at x 320, y 144.
      records.push_back({r.substr(0, n - 8), std::stoi(r.substr(n - 8, 3)), std::stoi(r.substr(n - 5, 3))});
    }
    tables.push_back(records);
  }
  return tables;
}

int Advance(const Widths& w, const std::string& text, size_t p) {
  int a = 0;
  // Text must hold only codes 32 to 126, the range of the array. Widths 7 and 5 put character 2 at
  // 9 + 7 = 16.
  for (size_t i = 0; i < p && i < text.size(); ++i) a += w[static_cast<unsigned char>(text[i]) - 32] + 2;
  return a;
}

int Extent(const Widths& w, const std::string& text) { return Advance(w, text, text.size()) - 2; }

Layout StepLayout(const Widths& guess) {
  Layout layout;
  std::vector<std::vector<StepRecord>> tables = StepRecords();
  for (size_t t = 0; t < tables.size(); ++t) {
    const std::vector<StepRecord>& recs = tables[t];
    std::string table = "table " + std::to_string(t + 1) + ": ";
    for (size_t j = 0; j < recs.size(); ++j) {
      const StepRecord& b = recs[j];
      for (size_t i = 0; i < j; ++i) {
        const StepRecord& a = recs[i];
        if (a.y != b.y || b.x <= a.x) continue;
        // A redrawn word: the nearest occurrence of b's text in a's.
        size_t best = std::string::npos;
        int bestMiss = 1 << 30;
        // Starts at 1 because b stands to the right of a's start. Occurrences at 88 and 152 for a
        // b.x of 96 miss by 8 and 56, so the first is taken; a tie keeps the leftmost.
        for (size_t p = a.text.find(b.text, 1); p != std::string::npos; p = a.text.find(b.text, p + 1)) {
          int miss = std::abs(a.x + Advance(guess, a.text, p) - b.x);
          if (miss < bestMiss) bestMiss = miss, best = p;
        }
        if (best != std::string::npos)
          layout.landings.push_back({table + "\"" + b.text + "\" over \"" + a.text + "\"", a.text, best, a.x, b.x, "", 0});
      }
      // A key name after a run of blanks stands over the key name that
      // starts a column on a neighbouring line.
      size_t run = b.text.find("  ");
      if (run != std::string::npos) {
        size_t p = b.text.find_first_not_of(' ', run);
        size_t end = b.text.find(' ', p);
        std::string word = b.text.substr(p, end == std::string::npos ? std::string::npos : end - p);
        for (const StepRecord& c : recs) {
          if (c.y == b.y || std::abs(c.y - b.y) > 40 || c.x <= b.x) continue;
          // Only length and first character are compared, so "F1" also pairs with a record "F5".
          if (c.text.size() != word.size() || c.text[0] != word[0]) continue;
          layout.landings.push_back({table + "\"" + word + "\" of \"" + b.text + "\" above \"" + c.text + "\"",
                                     b.text, p, b.x, c.x, "", 0});
        }
        // Two such lines from one x keep their second columns aligned.
        for (size_t i = 0; i < j; ++i) {
          const StepRecord& a = recs[i];
          if (a.x != b.x || a.y == b.y || std::abs(a.y - b.y) > 40) continue;
          size_t aRun = a.text.find("  ");
          if (aRun == std::string::npos) continue;
          size_t ap = a.text.find_first_not_of(' ', aRun);
          // The target depends on the widths too, so widening a character shared by both first
          // columns can move both ends together.
          layout.landings.push_back({table + "second column of \"" + b.text + "\" under \"" + a.text + "\"", b.text,
                                     p, b.x, a.x, a.text, ap});
        }
      }
    }
    // Every piece ends before the next piece to its right on its line.
    std::vector<Piece> pieces;
    for (size_t j = 0; j < recs.size(); ++j) {
      std::vector<Piece> more = Pieces(j, recs[j].text);
      pieces.insert(pieces.end(), more.begin(), more.end());
    }
    for (const Piece& a : pieces) {
      const StepRecord& ra = recs[a.record];
      int ax = ra.x + Advance(guess, ra.text, a.begin);
      Clearance best;
      best.what = table + "\"" + ra.text.substr(a.begin, a.end - a.begin) + "\"";
      best.text = ra.text;
      best.begin = a.begin;
      best.end = a.end;
      best.x = ra.x;
      // Stays at the right edge when no piece starts further right, matching the default nextX and
      // the empty nextText.
      int bestX = 640;
      for (const Piece& b : pieces) {
        const StepRecord& rb = recs[b.record];
        if (b.record == a.record && b.begin == a.begin) continue;
        // Glyphs are 20 rows high, so for y 100 the pieces at y 81 to 119 overlap it; redrawn
        // words overlap on purpose and are left out.
        if (rb.y <= ra.y - 20 || rb.y >= ra.y + 20 || Redraws(ra, rb)) continue;
        int bx = rb.x + Advance(guess, rb.text, b.begin);
        if (bx <= ax || bx >= bestX) continue;
        bestX = bx;
        best.nextText = rb.text;
        best.nextBegin = b.begin;
        best.nextX = rb.x;
      }
      layout.clearances.push_back(best);
    }
  }
  return layout;
}

}  // namespace dfont
