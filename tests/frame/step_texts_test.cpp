// The step screens' text tables: how a record is drawn in the interface
// font, the 30-record limit, the redrawn words of the shipped tables, the
// yes/no prompt and the text records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/state.h"
#include "frame/step_texts.h"
#include "platform/disk_error.h"
#include "support/graphics_host.h"
#include "platform/screen_text.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/text.h"

namespace glowtype {
namespace {

struct Record {
  std::string text;
  int x, y, color;
};

// The last eight characters are always x, y (three digits each) and colour (two), so text may
// itself end in digits: "F308512010" is "F3" at 85,120 in colour 10. The end record "X" is too
// short and would make substr throw, so callers remove it first.
Record Split(const std::string& r) {
  size_t n = r.size();
  return {r.substr(0, n - 8), std::stoi(r.substr(n - 8, 3)), std::stoi(r.substr(n - 5, 3)),
          std::stoi(r.substr(n - 2))};
}

std::string Bsave(const InterfaceFont& f) {
  std::vector<uint8_t> b = MakeBsave(f.words.data(), kInterfaceFontWords);
  return std::string(b.begin(), b.end());
}

// The members are built in the order they are declared: the folder must exist before Files takes
// its path, and the machine needs both the host and Files. Each test gets a fresh temporary
// folder, removed afterwards.
class StepTexts : public ::testing::Test {
 protected:
  StepTexts() : dir_(MakeDir()), files(dir_, GLOWTYPE_SOURCE_DIR "/data"), m(host, files), g(m) {}
  ~StepTexts() override { std::filesystem::remove_all(dir_); }

  static std::string MakeDir() {
    // mkdtemp writes the unique name over the X's, so it needs a writable string rather than a
    // constant.
    std::string t = (std::filesystem::temp_directory_path() / "steptextsXXXXXX").string();
    return mkdtemp(t.data());
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  // The lit pixels of the screen, as (x, y) pairs.
  std::vector<std::pair<int, int>> Lit() const {
    std::vector<std::pair<int, int>> out;
    // Scanning row by row leaves the pairs sorted by y, then x. The binary search in
    // ARedrawnWordLandsExactlyOnItsPixels depends on this order.
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (m.screen.at(x, y)) out.push_back({x, y});
    return out;
  }
  std::vector<std::pair<int, int>> Drawn(const std::string& text, int x, int y) {
    // Clearing first means the result holds this text's pixels only, whatever was drawn before.
    m.screen.pixels.fill(0);
    char place[9];
    std::snprintf(place, sizeof place, "%03d%03d15", x, y);
    DrawStepTexts(g.m, g.interfaceFont, {text + place});
    return Lit();
  }
  int Advance(const std::string& text) const {
    int a = 0;
    // Each character moves the pen by its width word plus a gap of 2 pixels. With DotFont that is
    // 6 + 2 = 8 per character.
    for (unsigned char c : text) a += g.interfaceFont.words[c + 1869] + 2;
    return a;
  }

  std::string dir_;
  GraphicsSimHost host;
  Files files;
  Machine m;
  Glowtype g;
};

// A font of our own: every code is a single pixel in its top row, at its
// left edge, and 6 pixels wide.
InterfaceFont DotFont() {
  InterfaceFont f;
  // Each code has 20 row words from (n - 32) * 20 + 1, and its width lies at n + 1869. For 'a'
  // (97) these are words 1301 and 1966; the widths begin at 1901, just after the last glyph's
  // rows. The top bit of a row word is its leftmost pixel.
  for (int n = 32; n <= 126; ++n) {
    f.words[(n - 32) * 20 + 1] = int16_t(0x8000);
    f.words[n + 1869] = 6;
  }
  return f;
}

TEST_F(StepTexts, ARecordDrawsItsTextFromTheTopRowBelowItsY) {
  g.interfaceFont = DotFont();
  DrawStepTexts(g.m, g.interfaceFont, {"Step 2:08009514"});
  std::vector<std::pair<int, int>> lit = Lit();
  // Seven dots for seven characters: the blank has a dot too in this font. They stand 8 pixels
  // apart from x 80, and y 95 puts the top row on 96.
  ASSERT_EQ(lit.size(), 7u);
  for (size_t i = 0; i < lit.size(); ++i) {
    EXPECT_EQ(lit[i], (std::pair<int, int>{80 + 8 * int(i), 96}));
    EXPECT_EQ(m.screen.at(lit[i].first, 96), 14);
  }
  // Drawing must use up simulated time.
  EXPECT_GT(host.nowNs(), 0);
}

TEST_F(StepTexts, TheShippedFontDrawsStepTwoInYellowInsideItsRows) {
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  DrawStepTexts(g.m, g.interfaceFont, {"Step 2:08009514"});
  std::vector<std::pair<int, int>> lit = Lit();
  ASSERT_FALSE(lit.empty());
  for (auto [x, y] : lit) {
    EXPECT_EQ(m.screen.at(x, y), 14);
    EXPECT_GE(x, 80);
    EXPECT_LT(x, 80 + Advance("Step 2:"));
    EXPECT_GE(y, 96);
    // A glyph is 20 rows high, so from a top row of 96 the last possible one is 115.
    EXPECT_LE(y, 115);
  }
}

TEST_F(StepTexts, TextIsTransparent) {
  g.interfaceFont = DotFont();
  // A background other than 0 shows whether drawing also fills the unlit pixels of a cell: the
  // dots at 10 and 18 turn to colour 3, while their neighbours must stay 4.
  FillBox(m, 0, 0, 639, 479, 4);
  DrawStepTexts(g.m, g.interfaceFont, {"ab01002003"});
  EXPECT_EQ(m.screen.at(10, 21), 3);
  EXPECT_EQ(m.screen.at(11, 21), 4);
  EXPECT_EQ(m.screen.at(18, 21), 3);
  EXPECT_EQ(m.screen.at(10, 22), 4);
}

TEST_F(StepTexts, ThirtyRecordsWithoutAnEndAreAllReadAndDrawn) {
  g.interfaceFont = DotFont();
  std::vector<std::string> table;
  // One record more than the limit and no "X", so only the limit can stop the reading. Record i
  // stands at x 100 + 10 * i, which puts the 30th at 390 and the 31st at 400.
  for (int i = 0; i < 31; ++i) table.push_back("a" + std::to_string(100 + 10 * i) + "10015");
  std::vector<std::string> read = ReadStepRecords(table);
  ASSERT_EQ(read.size(), 30u);
  DrawStepTexts(g.m, g.interfaceFont, read);
  EXPECT_EQ(Lit().size(), 30u);
  EXPECT_EQ(m.screen.at(390, 101), 15);  // the 30th
  EXPECT_EQ(m.screen.at(400, 101), 0);   // the 31st is not read
}

// The reader keeps the "X" in its result, so the drawing has to recognise it too; the second half
// passes the records unread to prove that it does.
TEST_F(StepTexts, ReadingStopsAfterTheEndRecordAndDrawingAtIt) {
  std::vector<std::string> read = ReadStepRecords({"a10010015", "X", "b20010015"});
  EXPECT_EQ(read, (std::vector<std::string>{"a10010015", "X"}));
  g.interfaceFont = DotFont();
  DrawStepTexts(g.m, g.interfaceFont, {"a10010015", "X", "b20010015"});
  EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{100, 101}}));
}

TEST_F(StepTexts, TheSevenTablesHoldTheirRecordsAndEnd) {
  const size_t counts[] = {13, 18, 17, 13, 21, 29, 18};
  const char* first[] = {"Step 2:08009514",
                         "Step 3:07609514",
                         "F1                       F308512010",
                         "F1                       F207513510",
                         "Step 4:07609514",
                         "Step 5:07710114",
                         "Step 6:04610014"};
  for (int t = 1; t <= 7; ++t) {
    std::vector<std::string> read = ReadStepRecords(StepTextTable(t));
    // The counts leave out the end record, hence the + 1.
    ASSERT_EQ(read.size(), counts[t - 1] + 1) << "table " << t;
    EXPECT_EQ(read.front(), first[t - 1]);
    EXPECT_EQ(read.back(), "X");
  }
  EXPECT_EQ(StepTextTable(5)[20], "Main Menu.50334915");
  // A number past the seven tables gives a table with nothing but its end.
  EXPECT_EQ(StepTextTable(8), (std::vector<std::string>{"X"}));
}

TEST_F(StepTexts, ARedrawnWordLandsExactlyOnItsPixels) {
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  int pairs = 0;
  for (int t = 1; t <= 7; ++t) {
    std::vector<std::string> table = ReadStepRecords(StepTextTable(t));
    table.pop_back();
    for (size_t j = 0; j < table.size(); ++j) {
      Record b = Split(table[j]);
      for (size_t i = 0; i < j; ++i) {
        Record a = Split(table[i]);
        // A redrawn word is a later record on the same line, further right, whose text also occurs
        // inside the earlier one. The search starts at 1 because a match at 0 would begin at the
        // earlier record's own x.
        if (a.y != b.y || b.x <= a.x) continue;
        size_t p = a.text.find(b.text, 1);
        if (p == std::string::npos) continue;
        ++pairs;
        bool lands = false;
        // A short word can occur more than once in the line, so it is enough that one occurrence
        // starts at the word's x.
        for (; p != std::string::npos; p = a.text.find(b.text, p + 1))
          lands = lands || a.x + Advance(a.text.substr(0, p)) == b.x;
        EXPECT_TRUE(lands) << "table " << t << ": \"" << b.text << "\" at " << b.x;
        // Every pixel of the word is one of the earlier record's pixels.
        std::vector<std::pair<int, int>> under = Drawn(a.text, a.x, a.y);
        for (auto px : Drawn(b.text, b.x, b.y))
          EXPECT_TRUE(std::binary_search(under.begin(), under.end(), px, [](auto l, auto r) {
            // This must be the order in which Lit returns its pixels, y before x, or the binary
            // search gives wrong answers.
            return l.second != r.second ? l.second < r.second : l.first < r.first;
          })) << "table " << t << ": \"" << b.text << "\" pixel " << px.first << "," << px.second;
      }
    }
  }
  // Without this count the test would pass even if no pair were found. Adding or removing a
  // redrawn word in the tables changes it.
  EXPECT_EQ(pairs, 9);
}

TEST_F(StepTexts, KeyNamesAfterBlanksStandOverTheColumnBelow) {
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  // "F1" and 23 blanks put "F3" over "F4" of the next line.
  EXPECT_EQ(85 + Advance("F1" + std::string(23, ' ')), 354);
  // Both lines advance by the same 269 pixels, from 85 to 354 and from 75 to 344.
  EXPECT_EQ(75 + Advance("F1" + std::string(23, ' ')), 344);
  EXPECT_EQ(Split(StepTextTable(3)[3]).x, 354);
  EXPECT_EQ(Split(StepTextTable(5)[7]).x, 344);
}

TEST_F(StepTexts, EveryRecordStaysOnTheScreenAndOffTheNextOnItsLine) {
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  for (int t = 1; t <= 7; ++t) {
    std::vector<std::string> table = ReadStepRecords(StepTextTable(t));
    table.pop_back();
    for (size_t j = 0; j < table.size(); ++j) {
      Record a = Split(table[j]);
      // Pieces of a text parted by runs of blanks are separate columns.
      for (size_t begin = 0; begin < a.text.size();) {
        size_t gap = a.text.find("  ", begin);
        size_t end = gap == std::string::npos ? a.text.size() : gap;
        int x0 = a.x + Advance(a.text.substr(0, begin));
        // Taking off the last character's gap leaves the position just past the piece, so 640 is
        // still on the screen.
        int x1 = a.x + Advance(a.text.substr(0, end)) - 2;
        EXPECT_LE(x1, 640) << "table " << t << ": " << a.text;
        for (const std::string& other : table) {
          Record b = Split(other);
          bool overlay = b.y == a.y && (a.text.find(b.text, 1) != std::string::npos ||
                                        b.text.find(a.text, 1) != std::string::npos);
          // Skipped are the record itself, words redrawn over each other, records at least a
          // glyph's 20 rows apart, and those that do not start to the right of this piece.
          if (&other == &table[j] || overlay || std::abs(b.y - a.y) >= 20 || b.x <= x0) continue;
          EXPECT_LT(x1, b.x) << "table " << t << ": \"" << a.text.substr(begin, end - begin) << "\" runs into \""
                             << b.text << "\"";
        }
        if (gap == std::string::npos) break;
        // If only blanks remain this gives npos, which ends the loop.
        begin = a.text.find_first_not_of(' ', gap);
      }
    }
  }
}

TEST_F(StepTexts, TheInterfaceFontLoaderRefusesABiggerFile) {
  InterfaceFont f = DotFont();
  Put("dfont.fnt", Bsave(f));
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  EXPECT_EQ(g.interfaceFont.words[1], int16_t(0x8000));

  // One word too many is enough to be refused.
  std::vector<int16_t> big(kInterfaceFontWords + 1, 1);
  std::vector<uint8_t> b = MakeBsave(big.data(), int(big.size()));
  Put("dfont.fnt", std::string(b.begin(), b.end()));
  EXPECT_THROW(LoadInterfaceFont(g.m.files, g.interfaceFont), DiskError);

  // The fault makes the font count as missing although a file of that name was just written.
  files.faults.missing.insert("dfont.fnt");
  EXPECT_THROW(LoadInterfaceFont(g.m.files, g.interfaceFont), DiskError);
}

TEST_F(StepTexts, YesOrNoIsWrittenInItsColoursAtTheCursor) {
  // GraphLocate counts from 1, while the screen text and the cursor fields count from 0: row 5,
  // column 10 become row 4, column 9. After 13 characters the cursor stands at column 22.
  GraphLocate(m, 5, 10);
  PrintYesNo(m);
  EXPECT_EQ(ScreenTextRow(m.screen, 4).substr(9, 13), "(Y)es or (N)o");
  // Colour of the brightest pixel of each cell: the character's colour.
  auto ink = [&](int col) {
    int best = 0;
    for (int y = 64; y < 80; ++y)
      for (int x = 8 * col; x < 8 * col + 8; ++x) best = std::max(best, int(m.screen.at(x, y)));
    return best;
  };
  // Zero marks the two blanks, which have no ink to test.
  const int colours[] = {15, 10, 15, 14, 14, 0, 14, 14, 0, 15, 10, 15, 14};
  for (int i = 0; i < 13; ++i) {
    if (colours[i]) {
      EXPECT_EQ(ink(9 + i), colours[i]) << "cell " << i;
    }
  }
  EXPECT_EQ(m.foreground(), 14);
  EXPECT_EQ(m.background(), 0);
  EXPECT_EQ(m.cursorRow, 4);
  EXPECT_EQ(m.cursorCol, 22);
}

TEST_F(StepTexts, ShowTextRecordsGoToTheirRowAndColumn) {
  DrawShowTextRecords(m, {{9, 24, 12, "I cannot find any messages to show."}, {11, 3, 10, "Esc"}});
  EXPECT_EQ(ScreenTextRow(m.screen, 8).substr(23, 35), "I cannot find any messages to show.");
  EXPECT_EQ(ScreenTextRow(m.screen, 10).substr(2, 3), "Esc");
  int red = 0;
  // Row 9, column 24 is the cell of the "I": 16 rows from y 128 and 8 columns from x 184.
  for (int y = 128; y < 144; ++y)
    for (int x = 184; x < 192; ++x) red += m.screen.at(x, y) == 12;
  EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace glowtype
