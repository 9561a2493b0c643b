// The editing loop's keys: the twenty-first character, the codes that act
// as Down, the ends of the message, and Esc.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/editor_cells.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kCreate = "Down Down Enter wait:500 Esc ";
// The end of a saved file. The number that opens the file is 6 plus the count of saved lines, so a
// message with none starts with 6.
const std::string kLeftMaster = " \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n";

std::string Config(int justify) {
  ProgramConfig c;
  c.justify = static_cast<int16_t>(justify);
  return FormatConfig(c);
}

// The space after each token keeps it apart from whatever keys follow.
std::string Repeat(const std::string& token, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += token + " ";
  return s;
}

TEST(EditorKeys, TwentyFirstCharacterPushesOutABlankOrIsRefused) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  // Both lines are full at 20 characters when Z is typed. The first starts with a blank, which
  // drops out to make room; the second starts with A, so Z is refused.
  folder.run(kCreate + "\" ABCDEFGHIJKLMNOPQRS\" \"Z\" Down \"ABCDEFGHIJKLMNOPQRST\" \"Z\" "
                       "Shift+F9 \"full\" Enter wait:300 stop");
  const std::string full = " 015011100  0  0  0 120011 1";
  EXPECT_EQ(folder.readFile("FULL.MES"),
            " 8 \r\nABCDEFGHIJKLMNOPQRSZ\r\n" + full + "\r\nABCDEFGHIJKLMNOPQRST\r\n" + full + "\r\n" + kLeftMaster);
}

TEST(EditorKeys, TabControlKeysAndHighCodesActAsDown) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  // Each of these keys must move on without leaving a character, so five letters give five lines
  // of length 1 and the count 6 + 5 = 11.
  folder.run(kCreate + "\"A\" Tab \"B\" Ctrl+A \"C\" char:200 \"D\" Enter \"E\" Shift+F9 \"downs\" Enter wait:300 stop");
  const std::string one = " 015011100  0  0  0 1 1011 1\r\n";
  EXPECT_EQ(folder.readFile("DOWNS.MES"),
            " 11 \r\nA\r\n" + one + "B\r\n" + one + "C\r\n" + one + "D\r\n" + one + "E\r\n" + one + kLeftMaster);
}

TEST(EditorKeys, MovementStopsAtLinesOneAndNineHundredNinetyNine) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(1));
  SimResult r = folder.run(kCreate + "End Up PgUp wait:300 stop");
  EXPECT_NE(r.textRow(7).find("Line  1  "), std::string::npos);
  for (int row = 9; row <= 14; ++row) EXPECT_EQ(CellColor(r, row, 3), 0) << row;  // rows 1-6 are black

  r = folder.run(kCreate + Repeat("PgDn", 100) + "Down \"Z\" Home End wait:300 stop");
  EXPECT_NE(r.textRow(7).find("Line  999  "), std::string::npos);
  EXPECT_EQ(Cells(r.textRow(15), 3, 2), "Z ");
  for (int row = 16; row <= 22; ++row) EXPECT_EQ(CellColor(r, row, 3), 0) << row;  // the filler rows

  // Ins and Del on line 999 both empty it; the line before stays.
  r = folder.run(kCreate + Repeat("PgDn", 100) + "Up \"Y\" Down \"Z\" Ins Shift+F9 \"ins\" Enter wait:300 stop");
  const std::string ins = folder.readFile("INS.MES");
  EXPECT_EQ(ins.substr(0, 7), " 1004 \r");
  EXPECT_NE(ins.find("\r\nY\r\n"), std::string::npos);
  EXPECT_EQ(ins.find("\r\nZ\r\n"), std::string::npos);
  r = folder.run(kCreate + Repeat("PgDn", 100) + "\"Z\" Del Shift+F9 \"del\" Enter wait:300 stop");
  // With Z gone no line holds text, so none of the 999 is saved.
  EXPECT_EQ(folder.readFile("DEL.MES"), " 6 \r\n" + kLeftMaster);
}

TEST(EditorKeys, EscOnEmptyLookingLinesLeavesWithoutAQuestion) {
  SimFolder folder;
  folder.writeFile("config.dat", Config(2));
  // Each line shown becomes ten pad characters; F1 makes one twenty.
  SimResult r = folder.run(kCreate + "Down F1 Down Down Esc wait:500 stop");
  // The pads do not count as typed text, so Esc leaves at once.
  EXPECT_FALSE(r.contains("Do You Want To Save"));
  EXPECT_FALSE(r.contains("Line"));

  r = folder.run(kCreate + "\"A\" Esc wait:300 stop");
  EXPECT_TRUE(r.contains("Do You Want To Save This Message First? (Y)es, (N)o, or (C)ancel."));
  r = folder.run(kCreate + "\"A\" Esc wait:200 C wait:300 stop");
  EXPECT_FALSE(r.contains("Do You Want To Save"));
  EXPECT_TRUE(r.contains("Line  1"));
  r = folder.run(kCreate + "\"A\" Esc wait:200 N wait:500 stop");
  EXPECT_FALSE(r.contains("Line"));
  // The runs share one folder, so this also shows that the earlier ones saved nothing.
  EXPECT_EQ(folder.files(), std::vector<std::string>{"config.dat"});
}

}  // namespace
}  // namespace glowtype
