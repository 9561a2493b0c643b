// What the step tables ask of the interface font's advance widths: the
// records that redraw a word of an earlier record (and the key names that
// stand in a column under one) must land exactly on it; no record may run
// into the next one on its line or past the right edge.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace dfont {

// Stored width (without the 2-pixel gap) of codes 32..126.
using Widths = std::array<int, 95>;

struct StepRecord {
  std::string text;
  int x = 0, y = 0;
};

// Every step table's records, "X" left out, one vector a table.
std::vector<std::vector<StepRecord>> StepRecords();

// Pixels from the start of a text to the start of its character p
// (0-based): the sum of width + 2.
int Advance(const Widths& w, const std::string& text, size_t p);
// The pixels a text covers: its advance less the last gap.
int Extent(const Widths& w, const std::string& text);

// An exact landing: text[0..p) drawn from fromX must end at toX, or,
// when toText is given, where toText[0..toP) drawn from toX ends.
struct Landing {
  std::string what;  // for the report
  std::string text;
  size_t p = 0;
  int fromX = 0, toX = 0;
  std::string toText;
  size_t toP = 0;
};
// Where a landing's text ends and where it should.
int LandsAt(const Widths& w, const Landing& l);
int Target(const Widths& w, const Landing& l);
// A piece of a record (its characters [begin, end), pieces being parted
// by runs of blanks) must end at least kMinGap pixels before another
// piece (or the screen's right edge) starts.
struct Clearance {
  std::string what;
  std::string text;
  size_t begin = 0, end = 0;
  int x = 0;
  std::string nextText;  // empty: the right edge
  size_t nextBegin = 0;
  int nextX = 640;
};
inline constexpr int kMinGap = 4;
// Pixels left between the piece and the next one (negative: they collide).
int Room(const Widths& w, const Clearance& c);

struct Layout {
  std::vector<Landing> landings;
  std::vector<Clearance> clearances;
};

// The landings and clearances of all tables; where a word occurs more than
// once, the occurrence nearest to it under `guess` is taken.
Layout StepLayout(const Widths& guess);

}  // namespace dfont
