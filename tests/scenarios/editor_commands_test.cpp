// Special lines made over other lines: the insertion rule of F7 and F8,
// Shift+F3 over a PAUSE line, and the keys a special line ignores.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/editor_cells.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kCreate = "Down Down Enter wait:500 Esc ";
const std::string kLeftMaster = " \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n";

std::string LeftConfig() {
  ProgramConfig c;
  c.justify = 1;
  return FormatConfig(c);
}

TEST(EditorSpecial, F7AndF8InsertABlankLineAboveAnyOtherLine) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate +
             "\"A\" F7 \"3\" Enter F8 Up F7 \"4\" Enter "
             // F10 on the PAUSE line changes its font; Shift+F3 replaces it
             // and keeps its PAUSE flag and seconds; on the command line
             // F10 and typing do nothing.
             "Up Up F10 Shift+F3 \"i\" Up F10 \"Q\" "
             "Shift+F9 \"ins\" Enter wait:300 stop");
  EXPECT_EQ(folder.readFile("INS.MES"),
            " 10 \r\n"
            "%%F0\r\n 015011110  3  0  0 0 0011 1\r\n"
            "---PAUSE 4 SECONDS--\r\n 015011110  4  0  0 0 0011 1\r\n"
            "----CLEAR SCREEN----\r\n 015011101  0  0  0 120011 1\r\n"
            "A\r\n 015011100  0  0  0 1 1011 1\r\n" +
                kLeftMaster);
}

TEST(EditorSpecial, AltIAndDelWorkOnACommandLine) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate + "Shift+F3 \"h\" \"B\" Up Alt+I Down Down Del Shift+F9 \"dup\" Enter wait:300 stop");
  // The fade line was current again, so its layout is that of its text.
  const std::string fade = "%%F1\r\n 015011100  0  0  0 1 4011 1\r\n";
  EXPECT_EQ(folder.readFile("DUP.MES"), " 8 \r\n" + fade + fade + kLeftMaster);
}

TEST(EditorSpecial, F10OnAPauseLineChangesOnlyItsFont) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  SimResult r = folder.run(kCreate + "F7 \"2\" Enter Up F10 F2 F1 F6 \"Q\" Shift+F9 \"font\" Enter wait:300 stop");
  EXPECT_EQ(folder.readFile("FONT.MES"), " 7 \r\n---PAUSE 2 SECONDS--\r\n 015011110  2  0  0 0 0011 2\r\n" + kLeftMaster);
  EXPECT_EQ(Cells(r.textRow(19), 26, 13), "FONT: ROMAN  ");
}

TEST(EditorSpecial, SpecialLineOnLine999TakesThePlaceOfTheOldOne) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  std::string keys = kCreate;
  for (int i = 0; i < 100; ++i) keys += "PgDn ";
  SimResult r = folder.run(keys + "\"Z\" F8 wait:300 Shift+F9 \"last\" Enter wait:300 stop");
  EXPECT_NE(r.textRow(7).find("Line  999  "), std::string::npos);
  const std::string file = folder.readFile("LAST.MES");
  EXPECT_EQ(file.substr(0, 8), " 1005 \r\n");
  const std::string tail = "----CLEAR SCREEN----\r\n 015011101  0  0  0 120011 1\r\n" + kLeftMaster;
  ASSERT_GT(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  EXPECT_EQ(file.find('Z'), std::string::npos);
}

}  // namespace
}  // namespace glowtype
