// Creating messages from the main menu and saving them: the files written
// byte for byte, the name box, and the replace question.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "message/message_file.h"
#include "setup/program_config.h"
#include "scenarios/editor_cells.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kPad(1, static_cast<char>(255));
std::string Pads(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kPad;
  return s;
}

// Main menu item 3, then Esc closes the master format screen.
const std::string kCreate = "Down Down Enter wait:500 Esc ";

std::string Config(int justify) {
  ProgramConfig c;
  c.justify = static_cast<int16_t>(justify);
  return FormatConfig(c);
}

// The master format of the default config.dat (white on black, 100%,
// font 1) with the given justification.
std::string MasterLines(int justify) {
  return " \r\n 0150" + std::to_string(justify) + "1100  0  0  0 0 0011 1\r\n 1 \r\n";
}

TEST(EditorSave, EmptyMessageIsFourLinesAndEscLeavesWithoutAQuestion) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  SimResult r = folder.run(kCreate + "Shift+F9 \"empty\" Enter Esc wait:500 stop");
  ASSERT_TRUE(folder.exists("EMPTY.MES"));
  EXPECT_EQ(folder.readFile("EMPTY.MES"), " 6 \r\n" + MasterLines(1));
}

TEST(EditorSave, CentredLineWithItsLayoutAndTheNameBox) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(2));
  SimResult r = folder.run(kCreate + "\"HELLO\" Shift+F9 \"hello\" Enter wait:300 stop");
  ASSERT_TRUE(folder.exists("HELLO.MES"));
  EXPECT_EQ(folder.readFile("HELLO.MES"),
            " 7 \r\n" + Pads(7) + "HELLO\r\n 015021100  0241  0 812011 1\r\n" + MasterLines(2));
  // "HELLO" centred in the name box: column 9 + 2.
  EXPECT_EQ(Cells(r.textRow(3), 7, 13), "    HELLO    ");
  EXPECT_NE(r.textRow(7).find("Line  1  "), std::string::npos);
}

TEST(EditorSave, RightJustifiedLineKeepsTwentyCharacters) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(2));
  // F1 turns the centred empty line into a right-justified one.
  SimResult r = folder.run(kCreate + "F1 \"AB\" Down \"X\" Shift+F9 \"right\" Enter wait:300 stop");
  EXPECT_EQ(folder.readFile("RIGHT.MES"), " 8 \r\n" + Pads(18) + "AB\r\n 015031100  0576  01920011 1\r\n" +
                                             Pads(9) + "X\r\n 015021100  0305  01010011 1\r\n" + MasterLines(2));
}

TEST(EditorSave, NewMessageOpensTheDialogWithAnEmptyField) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  SimResult r = folder.run(kCreate + "\"A\" Shift+F9 wait:300 stop");
  EXPECT_NE(r.textRow(7).find("SAVE MESSAGE"), std::string::npos);
  // Only the cursor block in the name field (row 19, column 56).
  EXPECT_EQ(Cells(r.textRow(19), 56, 2), "  ");
  EXPECT_EQ(CellColor(r, 19, 56), 15);
  EXPECT_EQ(CellColor(r, 19, 57), 0);
  EXPECT_NE(r.textRow(3).find("Unnamed"), std::string::npos);
}

TEST(EditorSave, NameRulesRefuseOddCharactersAndANinthOne) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  folder.run(kCreate + "\"A\" Shift+F9 \"a.b c-_!@#&xyz\" Backspace Enter wait:300 stop");
  // "." and " " are refused, "&xyz" come past the eighth character, and
  // Backspace takes the "#".
  EXPECT_TRUE(folder.exists("ABC-_!@.MES"));
}

TEST(EditorSave, ReplaceQuestionNoKeepsYesReplacesEscCancels) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  const std::string old = "old bytes\r\n";
  folder.writeFile("MSG.MES", old);

  // N: back to the name field; Esc there: the dialog closes, nothing saved.
  SimResult r = folder.run(kCreate + "\"A\" Shift+F9 \"msg\" Enter wait:300 N Esc wait:300 stop");
  EXPECT_EQ(folder.readFile("MSG.MES"), old);
  EXPECT_NE(r.textRow(3).find("Unnamed"), std::string::npos);

  // Esc at the question after Esc in the editor and Y to the save question:
  // back in the editor with the old name, nothing saved, nothing left.
  r = folder.run(kCreate + "\"A\" Esc wait:200 Y \"msg\" Enter wait:200 Esc wait:300 stop");
  EXPECT_EQ(folder.readFile("MSG.MES"), old);
  EXPECT_NE(r.textRow(7).find("Line"), std::string::npos);
  EXPECT_NE(r.textRow(3).find("Unnamed"), std::string::npos);

  // Y replaces it; then Esc in the editor and N leave for the main menu.
  r = folder.run(kCreate + "\"A\" Shift+F9 \"msg\" Enter wait:300 Y wait:300 stop");
  EXPECT_EQ(folder.readFile("MSG.MES"), " 7 \r\nA\r\n 015011100  0  0  0 1 1011 1\r\n" + MasterLines(1));
  EXPECT_NE(r.textRow(3).find("MSG"), std::string::npos);
}

// A new message of two lines saved as NAME, with the line panel of the
// first captured in panel.txt.
std::string TwoLinesSavedAs(const SimFolder& f, const std::string& name) {
  return kCreate + "\"HI\" Down \"YO\" Up wait:300 text:" + f.path("panel.txt") + " Shift+F9 \"" + name +
         "\" Enter wait:300 stop";
}

TEST(EditorSave, AConfigFontWithoutAFontFileMakesANewMessageOfFontOne) {
  auto keys = [](const SimFolder& f) { return TwoLinesSavedAs(f, "fonts"); };
  SimFolder expected;
  expected.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  expected.run(keys(expected));
  ASSERT_TRUE(expected.exists("FONTS.MES"));
  for (int font : {0, -2, 6, 7, 10, 99}) {
    SimFolder folder;
    ProgramConfig c;
    c.font = static_cast<int16_t>(font);
    folder.writeFile("config.dat", FormatConfig(c));
    folder.run(keys(folder));
    // Every line and the master format as with font 1, attribute lines of
    // their usual width.
    EXPECT_EQ(folder.readFile("FONTS.MES"), expected.readFile("FONTS.MES")) << "font " << font;
    EXPECT_NE(folder.readFile("panel.txt").find("FONT: COURIER"), std::string::npos) << "font " << font;
  }
}

// Any number config.dat may hold: one outside its item's range is taken as
// the item's default, so a new message is saved as with the defaults and
// reads back with its fonts.
TEST(EditorSave, AConfigNumberOutOfItsRangeMakesANewMessageOfItsDefault) {
  auto keys = [](const SimFolder& f) { return TwoLinesSavedAs(f, "items"); };
  SimFolder expected;
  expected.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  expected.run(keys(expected));
  ASSERT_TRUE(expected.exists("ITEMS.MES"));
  const std::pair<int16_t ProgramConfig::*, std::vector<int>> items[] = {
      {&ProgramConfig::justify, {0, 4, -5, 32767}},
      {&ProgramConfig::screenColor, {-1, 16, 32767}},
      {&ProgramConfig::textColor, {-1, 16, 255}},
      {&ProgramConfig::speed, {0, 5, 10, -5, 32767}},
  };
  for (const auto& [item, values] : items)
    for (int value : values) {
      SimFolder folder;
      ProgramConfig c;
      c.*item = static_cast<int16_t>(value);
      folder.writeFile("config.dat", FormatConfig(c));
      const SimResult r = folder.run(keys(folder));
      EXPECT_EQ(r.status, 0) << FormatConfig(c);
      EXPECT_EQ(folder.readFile("ITEMS.MES"), expected.readFile("ITEMS.MES")) << FormatConfig(c);
      EXPECT_EQ(folder.readFile("panel.txt"), expected.readFile("panel.txt")) << FormatConfig(c);
      Files files(folder.dir(), "");
      auto read = std::make_unique<MessageBuffer>();
      ASSERT_NO_THROW(readMessageForPlayer(files, "ITEMS", *read)) << FormatConfig(c);
      for (int row : {kFirstLineRow, kFirstLineRow + 1}) EXPECT_EQ((*read)[row].attr[kFont], 1) << FormatConfig(c);
    }
}

TEST(EditorSave, YesToTheSaveQuestionOfEscSavesAndLeaves) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  SimResult r = folder.run(kCreate + "\"A\" Esc wait:200 Y \"leave\" Enter wait:1000 stop");
  EXPECT_EQ(folder.readFile("LEAVE.MES"), " 7 \r\nA\r\n 015011100  0  0  0 1 1011 1\r\n" + MasterLines(1));
  EXPECT_EQ(r.textRow(7).find("Line"), std::string::npos);  // the editor is gone
}

}  // namespace
}  // namespace glowtype
