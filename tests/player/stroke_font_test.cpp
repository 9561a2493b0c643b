// Stroke fonts: what the loader refuses, the glyph and text-run drawing
// rules, and the five fonts that ship with the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include "frame/state.h"
#include "platform/disk_error.h"
#include "support/graphics_host.h"
#include "player/stroke_font.h"
#include "toolkit/image.h"
#include "toolkit/text.h"

namespace glowtype {
namespace {

// A font of our own: G = 3, 'A' an L of two strokes, 'B' one dot, every
// other code 32-175 empty (E < S).
std::vector<int16_t> SmallFontWords() {
  // Word 0 holds G, and the pair S, E of a code lies at G + 2 * (code - 33). With G = 3 the pair
  // of code 32 is words 1 and 2, and that of code 175 is words 287 and 288, so the table takes 289
  // words and strokes begin at word 289.
  std::vector<int16_t> w(3 + 2 * (175 - 33) + 2, 0);
  w[0] = 3;
  // S = 1 and E = 0 make an empty glyph: a walk from S to E has no step to take.
  for (int code = 32; code <= 175; ++code) {
    w[3 + 2 * (code - 33)] = 1;
    w[3 + 2 * (code - 33) + 1] = 0;
  }
  // Appends a glyph's strokes and points its pair at them. E is the first word of the last stroke,
  // not the last word: 'A' gets S = 289 and E = 293 for two strokes of four words, and 'B' gets
  // 297 for both.
  auto glyph = [&](int code, std::vector<int16_t> strokes) {
    w[3 + 2 * (code - 33)] = int16_t(w.size());
    w.insert(w.end(), strokes.begin(), strokes.end());
    w[3 + 2 * (code - 33) + 1] = int16_t(w.size() - 4);
  };
  // Each stroke is x1, y1, x2, y2. The two strokes of 'A' share the point (1, 12), which matters
  // when lit pixels are counted.
  glyph('A', {1, 2, 1, 12, 1, 12, 6, 12});
  glyph('B', {3, 3, 3, 3});
  return w;
}

std::string Bsave(const std::vector<int16_t>& words) {
  // The string is built from a range, so zero bytes in the data don't end it.
  std::vector<uint8_t> b = MakeBsave(words.data(), int(words.size()));
  return std::string(b.begin(), b.end());
}

class StrokeFonts : public ::testing::Test {
 protected:
  // Files looks in the temporary folder as well as in the shipped data, so a test can put its own
  // font under a shipped name. dir_, host and files must stay declared before m, because members
  // are initialised in order of declaration.
  StrokeFonts()
      : dir_(MakeDir()), files(dir_, GLOWTYPE_SOURCE_DIR "/data"), m(host, files) {}
  ~StrokeFonts() override { std::filesystem::remove_all(dir_); }

  static std::string MakeDir() {
    std::string t = (std::filesystem::temp_directory_path() / "strokefontXXXXXX").string();
    // mkdtemp writes the final name over the X's in t itself, so it needs the writable buffer.
    return mkdtemp(t.data());
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  // The pixels set to a colour other than 0.
  int Lit() const {
    int n = 0;
    for (uint8_t p : m.screen.pixels) n += p != 0;
    return n;
  }

  std::string dir_;
  GraphicsSimHost host;
  Files files;
  Machine m;
  StrokeFontArray font;
};

TEST_F(StrokeFonts, FileNamesFollowTheFontNumberAndOthersAreFontOne) {
  const char* names[] = {"couriern.FFF", "century.FFF", "arial.FFF", "deco.FFF", "vogue.FFF"};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(FontFileName(n), names[n - 1]);
  EXPECT_EQ(FontFileName(0), "couriern.FFF");
  EXPECT_EQ(FontFileName(6), "couriern.FFF");
}

TEST_F(StrokeFonts, LoadRecordsTheBaseAndKeepsWordsBeyondTheData) {
  // The small font has 301 words, so word 20000 lies far past them and must survive the load.
  font.words[20000] = 77;
  Put("arial.FFF", Bsave(SmallFontWords()));
  LoadFontFile(files, 3, font);
  EXPECT_EQ(font.base, 3);
  EXPECT_EQ(font.loadedFont, 3);
  EXPECT_EQ(font.words[20000], 77);
}

TEST_F(StrokeFonts, DamagedFilesAreRefusedAndTheLoadedFontStays) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  };
  // Makes a sound font with a single word changed, so that word alone can be the cause of the
  // refusal.
  auto patched = [](int word, int16_t value) {
    return [=] {
      std::vector<int16_t> w = SmallFontWords();
      w[word] = value;
      return Bsave(w);
    };
  };
  const int pairA = 3 + 2 * ('A' - 33);
  // The limit of 58002 bytes is 29001 words, the last at index 29000. A table at 28900 would put
  // code 175 at 29184, and a stroke at 28998 would need word 29001. A table at 1 would put code 32
  // at -1.
  const Case cases[] = {
      {"wrong mark byte",
       [] {
         std::string b = Bsave(SmallFontWords());
         b[0] = char(0xFC);
         return b;
       }},
      {"more than 58002 data bytes", [] { return Bsave(std::vector<int16_t>(29002, 3)); }},
      {"glyph table before word 0", patched(0, 1)},
      {"glyph table past the array", patched(0, 28900)},
      {"strokes past the array",
       [=] {
         std::vector<int16_t> w = SmallFontWords();
         w[pairA] = 28998;
         w[pairA + 1] = 28998;
         return Bsave(w);
       }},
      {"strokes before word 0", patched(pairA, -8)},
      {"code 175's strokes past the array",
       [] {
         std::vector<int16_t> w = SmallFontWords();
         // The strokes would start at 28990, 28994 and 28998. The first two fit and only the third
         // runs over, so checking S alone, or stopping before the last code, would miss it.
         w[3 + 2 * (175 - 33)] = 28990;
         w[3 + 2 * (175 - 33) + 1] = 28998;
         return Bsave(w);
       }},
  };
  // A good font is loaded first, so that there is something for a refused load to spoil.
  Put("couriern.FFF", Bsave(SmallFontWords()));
  LoadFontFile(files, 1, font);
  const StrokeFontArray before = font;
  for (const Case& c : cases) {
    Put("century.FFF", c.bytes());
    EXPECT_THROW(LoadFontFile(files, 2, font), DiskError) << c.what;
    // The whole array is compared: a load has to finish its checks before it changes a word.
    EXPECT_EQ(font.words, before.words) << c.what;
    EXPECT_EQ(font.loadedFont, 1) << c.what;
  }
}

// A short file is checked with the words it leaves, its own over those
// the array kept.
TEST_F(StrokeFonts, AShortFileIsCheckedWithTheWordsTheArrayKeeps) {
  Put("couriern.FFF", Bsave(SmallFontWords()));
  // The file's one word equals the word 0 already in the array, so a successful load changes
  // loadedFont but no word.
  Put("deco.FFF", Bsave({3}));  // only the glyph table's place
  LoadFontFile(files, 1, font);
  const auto small = font.words;
  LoadFontFile(files, 4, font);
  EXPECT_EQ(font.loadedFont, 4);
  EXPECT_EQ(font.words, small);
  // Kept words that point outside the array refuse the same file.
  const int pairA = 3 + 2 * ('A' - 33);
  // The file doesn't reach this pair, so only a check that includes the kept words can find the
  // stroke that runs past the array.
  font.words[pairA] = font.words[pairA + 1] = 28998;
  const auto before = font.words;
  EXPECT_THROW(LoadFontFile(files, 4, font), DiskError);
  EXPECT_EQ(font.words, before);
}

TEST_F(StrokeFonts, AFontThatLoadsKeepsEveryCodesStrokesInsideTheArray) {
  // Small fonts with random table words: each one either is refused or
  // gives indexes the drawing can follow without leaving the array.
  std::mt19937 rng(7);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<int16_t> w = SmallFontWords();
    for (int k = 0; k < 3; ++k) {
      // Indexes 0-289 cover G, the whole table and the first stroke word of 'A'.
      int word = int(rng() % 290);
      // Some values are divided by 100, which brings them to between -300 and 299; small values
      // have a better chance of giving a font that loads.
      w[word] = int16_t(int(rng() % 60000) - 30000) / (rng() % 2 ? 1 : 100);
    }
    Put("vogue.FFF", Bsave(w));
    try {
      LoadFontFile(files, 5, font);
    } catch (const DiskError&) {
      continue;
    }
    ++loaded;
    for (int code = 32; code <= 175; ++code) {
      int i = font.base + 2 * (code - 33);
      ASSERT_GE(i, 0);
      ASSERT_LE(i + 1, kStrokeFontWords - 1);
      // Takes the same steps of four as the drawing, so t + 3 is the last word a stroke reads.
      for (int t = font.words[i]; t <= font.words[i + 1]; t += 4) {
        ASSERT_GE(t, 0) << "code " << code;
        ASSERT_LE(t + 3, kStrokeFontWords - 1) << "code " << code;
      }
      // Coordinates may be wild here. No pixel is checked; the call only has to get through them.
      DrawGlyph(m, font, code, 0, 0, 2);
    }
  }
  // Were every font refused, the checks above would never run and the test would prove nothing.
  EXPECT_GT(loaded, 0);
}

TEST_F(StrokeFonts, AMissingFileIsADiskError) {
  // The font is in the data folder, so its absence has to be simulated.
  files.faults.missing.insert("deco.FFF");
  EXPECT_THROW(LoadFontFile(files, 4, font), DiskError);
}

TEST_F(StrokeFonts, LoadFontClampsTheNumberToOneToFive) {
  // A number out of range becomes 1, not the nearest valid one: 6 loads font 1, not font 5.
  for (int n : {0, 6, -3}) {
    LoadFontFile(files, n, font);
    EXPECT_EQ(font.loadedFont, 1);
  }
  LoadFontFile(files, 5, font);
  EXPECT_EQ(font.loadedFont, 5);
  EXPECT_EQ(font.base, font.words[0]);
}

class SmallFont : public StrokeFonts {
 protected:
  SmallFont() {
    // Stored as font 1's file in the temporary folder, it is loaded in place of the shipped font
    // of that name.
    Put("couriern.FFF", Bsave(SmallFontWords()));
    LoadFontFile(files, 1, font);
    GraphColor(m, 12, 0);
  }
};

TEST_F(SmallFont, GlyphStrokesGoFromTheCellAndOriginInTheForegroundColour) {
  DrawGlyph(m, font, 'A', 100, 50, 1);
  for (int y = 52; y <= 62; ++y) EXPECT_EQ(m.screen.at(101, y), 12) << y;
  for (int x = 101; x <= 106; ++x) EXPECT_EQ(m.screen.at(x, 62), 12) << x;
  // 11 pixels down and 6 across share the corner at (101, 62), which leaves 5 new ones.
  EXPECT_EQ(Lit(), 11 + 5);
}

TEST_F(SmallFont, DoubleHeightDoublesOnlyY) {
  DrawGlyph(m, font, 'A', 100, 50, 2);
  // y 2 to 12 becomes 4 to 24 below the origin at 50, so 21 rows; x still runs from 1 to 6.
  for (int y = 54; y <= 74; ++y) EXPECT_EQ(m.screen.at(101, y), 12) << y;
  for (int x = 101; x <= 106; ++x) EXPECT_EQ(m.screen.at(x, 74), 12) << x;
  EXPECT_EQ(m.screen.at(107, 74), 0);
  EXPECT_EQ(Lit(), 21 + 5);
}

TEST_F(SmallFont, ABlankDrawsNothingAndStillTakesItsCell) {
  EXPECT_TRUE(DrawTextRun(m, font, "B B", 1, 3, 0, 0, 1));
  EXPECT_EQ(m.screen.at(3, 3), 12);
  // Cells are 32 pixels wide: the third begins at 64 and the dot of 'B' is 3 further on.
  EXPECT_EQ(m.screen.at(67, 3), 12);
  EXPECT_EQ(Lit(), 2);
}

TEST_F(SmallFont, RunsDrawOnlyPositionsInsideTheText) {
  struct Case {
    int first, last;
    std::vector<int> dotsAtX;
  };
  // The first position asked for always lands at x 0, even when it is outside the text. So 0..2
  // spends a cell on position 0 and puts the two dots at 35 and 67, while 2..5 draws position 2 at
  // 3 and nothing after it.
  const Case cases[] = {
      {1, 2, {3, 35}}, {2, 2, {3}}, {0, 2, {35, 67}}, {2, 5, {3}}, {2, 1, {}}, {0, 0, {}}, {3, 3, {}},
  };
  for (const Case& c : cases) {
    m.screen.pixels.fill(0);
    DrawTextRun(m, font, "BB", c.first, c.last, 0, 0, 1);
    EXPECT_EQ(Lit(), int(c.dotsAtX.size())) << c.first << ".." << c.last;
    for (int x : c.dotsAtX) EXPECT_EQ(m.screen.at(x, 3), 12) << c.first << ".." << c.last;
  }
}

TEST_F(SmallFont, AHookEndsTheRun) {
  int before = 0, after = 0;
  // The first hook runs before each character and the second after it; a null hook is passed over.
  // Refusing at the second call therefore leaves one dot here but two below, where the second
  // character is already drawn.
  TextRunHooks stopBeforeSecond{[&] { return ++before < 2; }, nullptr};
  EXPECT_FALSE(DrawTextRun(m, font, "BBB", 1, 3, 0, 0, 1, &stopBeforeSecond));
  EXPECT_EQ(Lit(), 1);

  m.screen.pixels.fill(0);
  TextRunHooks stopAfterSecond{nullptr, [&] { return ++after < 2; }};
  EXPECT_FALSE(DrawTextRun(m, font, "BBB", 1, 3, 0, 0, 1, &stopAfterSecond));
  EXPECT_EQ(Lit(), 2);
}

// Every font that ships with the program.
class ShippedFonts : public StrokeFonts, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedFonts, EveryTypedCodeHasStrokesInsideTheCellAndBand) {
  LoadFontFile(files, GetParam(), font);
  const auto& w = font.words;
  for (int code = 32; code <= 175; ++code) {
    if (code == 127) continue;
    int s = w[font.base + 2 * (code - 33)], e = w[font.base + 2 * (code - 33) + 1];
    if (code == 32) {
      EXPECT_LT(e, s);
      continue;
    }
    ASSERT_GE(e, s) << "code " << code << " has no strokes";
    for (int t = s; t <= e; t += 4) {
      // Both ends of the stroke, x in word k and y in word k + 1.
      for (int k : {t, t + 2}) {
        EXPECT_GE(w[k], 1) << "code " << code;
        EXPECT_LE(w[k], 30) << "code " << code;
        // From 3: the setup screen's sample box begins 2 pixels under its
        // origin.
        EXPECT_GE(w[k + 1], 3) << "code " << code;
        // The player puts the origin 1 row below the top of a Normal band and 3 below that of a
        // Double one. So 46 lands on row 47, the last of 48, and doubled on row 92 + 3 = 95, the
        // last of 96.
        EXPECT_LE(w[k + 1], 46) << "code " << code;
      }
    }
  }
}

TEST_P(ShippedFonts, TextsOfOneLengthEndOnTheSameX) {
  LoadFontFile(files, GetParam(), font);
  GraphColor(m, 15, 0);
  DrawTextRun(m, font, "iiX", 1, 3, 10, 100, 1);
  // A copy, since the screen is wiped for the second text.
  Screen narrow = m.screen;
  m.screen.pixels.fill(0);
  // The third cell is x 74 to 105 (10 + 2 * 32) for both texts, so the X must match pixel for
  // pixel however wide the letters before it look.
  DrawTextRun(m, font, "WWX", 1, 3, 10, 100, 1);
  for (int y = 100; y < 148; ++y)
    for (int x = 74; x < 106; ++x) ASSERT_EQ(m.screen.at(x, y), narrow.at(x, y)) << x << "," << y;
}

TEST_P(ShippedFonts, CapitalsSitOnTheBaselineAboveTheUnderline) {
  LoadFontFile(files, GetParam(), font);
  GraphColor(m, 15, 0);
  DrawGlyph(m, font, 'H', 0, 0, 1);
  // Starting values outside the band, so a glyph that drew nothing fails the checks below.
  int top = 48, bottom = -1;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x)
      if (m.screen.at(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_NEAR(bottom, 35, 1);
  // Rows here count from the glyph's origin, 1 below the band's top, so the underline at band row
  // 38 is row 37.
  EXPECT_LT(bottom, 37);  // the underline's first row
  EXPECT_NEAR(top, 7, 1);
}

// Range leaves out its end, so this gives fonts 1 to 5.
INSTANTIATE_TEST_SUITE_P(AllFive, ShippedFonts, ::testing::Range(1, 6));

}  // namespace
}  // namespace glowtype
