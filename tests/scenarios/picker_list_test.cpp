// The message picker from the main menu: the sorted list window, the
// highlight, the movement keys, the preview and delete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "scenarios/editor_cells.h"
#include "scenarios/picker_messages.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kChange = "Down Enter wait:500 ";

std::string Padded(std::string name) {
  name.resize(8, ' ');
  return name;
}

// The list window's entry on a text row (rows 7-19, the current one 13).
std::string ListEntry(const SimResult& r, int row) { return Cells(r.textRow(row), 70, 8); }

void Prepare(SimFolder& folder, const std::vector<std::string>& names) {
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  for (const auto& n : names) WriteMessage(folder.dir(), n, {n + " LINE"});
}

TEST(PickerList, SortedByByteValuesWithTheCurrentEntryHighlighted) {
  SimFolder folder;
  Prepare(folder, {"B", "A", "_Z", "@X", "9", "!", "#A", "&", "-", "Z", "0"});
  const std::vector<std::string> sorted = {"!", "#A", "&", "-", "0", "9", "@X", "A", "B", "Z", "_Z"};
  SimResult r = folder.run(kChange + "wait:500 stop");
  for (int row = 7; row <= 12; ++row) EXPECT_EQ(ListEntry(r, row), Padded("")) << row;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ListEntry(r, 13 + i), Padded(sorted[static_cast<size_t>(i)])) << i;
  // Yellow on light blue on row 13, white on black elsewhere.
  EXPECT_EQ(r.pixel(68 * 8 + 1, 12 * 16 + 1), 9);
  EXPECT_EQ(r.pixel(68 * 8 + 1, 11 * 16 + 1), 0);
  bool yellow = false, white = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      yellow |= r.pixel(69 * 8 + x, 12 * 16 + y) == 14;
      white |= r.pixel(69 * 8 + x, 13 * 16 + y) == 15;
    }
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(white);
  // The preview of the first message in its colours.
  EXPECT_EQ(Cells(r.textRow(9), 3, 20), Padded("! LINE") + "            ");

  r = folder.run(kChange + "End wait:500 stop");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ListEntry(r, 7 + i), Padded(sorted[4 + static_cast<size_t>(i)])) << i;
  for (int row = 14; row <= 19; ++row) EXPECT_EQ(ListEntry(r, row), Padded("")) << row;
}

TEST(PickerList, OneMessageKeepsTheCursorForEveryMovementKey) {
  SimFolder folder;
  Prepare(folder, {"ONLY"});
  SimResult r = folder.run(kChange + "Down Up PgDn PgUp Home End F1 \"q\" wait:500 stop");
  EXPECT_EQ(ListEntry(r, 13), Padded("ONLY"));
  for (int row = 7; row <= 19; ++row) {
    if (row != 13) {
      EXPECT_EQ(ListEntry(r, row), Padded("")) << row;
    }
  }
  EXPECT_EQ(Cells(r.textRow(9), 3, 9), "ONLY LINE");
  // Esc leaves for the main menu.
  r = folder.run(kChange + "Esc wait:500 stop");
  EXPECT_FALSE(r.contains("Please select a message"));
  EXPECT_FALSE(r.contains("ONLY"));
}

TEST(PickerList, PageKeysOnALongList) {
  SimFolder folder;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("M" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Prepare(folder, names);
  const struct {
    const char* keys;
    const char* current;
  } cases[] = {
      {"PgDn", "M15"},           {"PgDn PgDn PgDn", "M39"}, {"PgDn PgDn PgDn PgUp", "M24"},
      {"End Home", "M00"},       {"End", "M39"},            {"End Up Up", "M37"},
      {"PgUp", "M00"},
  };
  for (const auto& c : cases) {
    SimResult r = folder.run(kChange + c.keys + " wait:500 stop");
    EXPECT_EQ(ListEntry(r, 13), Padded(c.current)) << c.keys;
    EXPECT_EQ(Cells(r.textRow(9), 3, 8), std::string(c.current) + " LINE") << c.keys;
  }
}

TEST(PickerList, PreviewShowsAtMostFourteenLines) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("LINE " + std::to_string(i));
  WriteMessage(folder.dir(), "LONG", lines, 14, 1);
  WriteMessage(folder.dir(), "NONE", {});
  SimResult r = folder.run(kChange + "wait:500 stop");
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(Cells(r.textRow(8 + i), 3, 20), Padded("LINE " + std::to_string(i)) + "            ");
  EXPECT_EQ(r.textRow(23).find("LINE 15"), std::string::npos);
  // Yellow text on blue, as the line's colours say.
  EXPECT_EQ(r.pixel(16 + 160 - 1, 128 + 1), 1);
  // An empty message previews an empty Entry Window.
  r = folder.run(kChange + "Down wait:500 stop");
  for (int row = 9; row <= 22; ++row) EXPECT_EQ(Cells(r.textRow(row), 3, 20), std::string(20, ' ')) << row;
}

// The text grid a text: capture wrote, one string per row.
std::vector<std::string> GridRows(const std::string& bytes) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    rows.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

TEST(PickerList, KeyDuringThePreviewActsAtOnce) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  for (const std::string name : {"AAA", "BBB"}) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 14; ++i) lines.push_back(name + " " + std::to_string(i));
    WriteMessage(folder.dir(), name, lines);
  }
  // Keys 10 ms apart: Up comes while BBB's preview is being drawn, and the
  // capture is taken the moment the picker has read it.
  SimResult r = folder.run("wait:300 " + kChange + "Down Up text:" + folder.path("grid.txt") + " wait:500 stop", {"--key-gap", "10"});
  const std::vector<std::string> grid = GridRows(folder.readFile("grid.txt"));
  ASSERT_EQ(grid.size(), 30u);
  EXPECT_EQ(Cells(grid[12], 70, 8), Padded("BBB"));
  EXPECT_EQ(Cells(grid[8], 3, 5), "BBB 1");
  EXPECT_EQ(Cells(grid[21], 3, 6), "      ");  // line 14 never drawn
  // Up was then handled: AAA again, in full.
  EXPECT_EQ(ListEntry(r, 13), Padded("AAA"));
  EXPECT_EQ(Cells(r.textRow(22), 3, 6), "AAA 14");
}

TEST(PickerList, DeleteAsksAndYesReadsTheListAgain) {
  SimFolder folder;
  Prepare(folder, {"ALPHA", "BETA"});
  SimResult r = folder.run(kChange + "Del wait:300 stop");
  EXPECT_NE(r.textRow(22).find("Are you sure you want to delete ALPHA    (Y)es or (N)o"), std::string::npos);

  r = folder.run(kChange + "Del N Del Esc wait:300 stop");
  EXPECT_TRUE(folder.exists("ALPHA.MES"));
  EXPECT_EQ(ListEntry(r, 13), Padded("ALPHA"));

  r = folder.run(kChange + "Down Del Y wait:500 stop");
  EXPECT_FALSE(folder.exists("BETA.MES"));
  EXPECT_TRUE(folder.exists("ALPHA.MES"));
  EXPECT_EQ(ListEntry(r, 13), Padded("ALPHA"));
  EXPECT_EQ(ListEntry(r, 14), Padded(""));

  // The last message gone: the empty-list screen, and a key leaves it.
  r = folder.run(kChange + "Del Y wait:500 stop");
  EXPECT_FALSE(folder.exists("ALPHA.MES"));
  EXPECT_NE(r.textRow(10).find("I cannot find any messages to edit."), std::string::npos);
  EXPECT_NE(r.textRow(15).find("Press any key to return to the Main Menu"), std::string::npos);
}

TEST(PickerList, DeletingAReadOnlyMessageIsADiskErrorAndTheFileStays) {
  SimFolder folder;
  Prepare(folder, {"ALPHA"});
  ::chmod(folder.path("ALPHA.MES").c_str(), 0444);
  const SimResult r = folder.run(kChange + "Del Y wait:500 stop");
  EXPECT_TRUE(r.contains("There has been a disk error.")) << r.screen();
  EXPECT_TRUE(folder.exists("ALPHA.MES"));
}

}  // namespace
}  // namespace glowtype
