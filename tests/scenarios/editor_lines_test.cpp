// The editor's line commands, typed as a person would from the main menu,
// checked in the saved file byte for byte and on the screen.
#include <gtest/gtest.h>

#include <string>

#include "setup/program_config.h"
#include "scenarios/editor_cells.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

std::string Pads(int n) { return std::string(static_cast<size_t>(n), static_cast<char>(255)); }

const std::string kCreate = "Down Down Enter wait:500 Esc ";

std::string LeftConfig() {
  ProgramConfig c;
  c.justify = 1;
  return FormatConfig(c);
}

std::string MasterLines(const std::string& attrs) { return " \r\n" + attrs + "\r\n 1 \r\n"; }
const std::string kLeftMaster = " 015011100  0  0  0 0 0011 1";

// A PAUSE line's attribute line for n seconds (columns 11-13 hold n).
std::string PauseAttrs(int n) {
  std::string secs = std::to_string(n);
  secs.insert(0, 3 - secs.size(), ' ');
  return " 015011110" + secs + "  0  0 0 0011 1";
}

std::string Repeat(const std::string& token, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += token + " ";
  return s;
}

TEST(EditorLines, PauseLinesForEveryLabelForm) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate +
             "F7 \"7\" Enter F7 \"45\" Enter F7 \"1\" Enter F7 Enter F7 \"120\" Enter "
             "F7 \"1234\" Enter F7 \"99\" Backspace \"5\" Down F7 \"007\" Enter "
             "\"A\" Shift+F9 \"pauses\" Enter wait:300 stop");
  const struct {
    const char* text;
    int seconds;
  } lines[] = {{"---PAUSE 7 SECONDS--", 7},   {"--PAUSE 45 SECONDS--", 45},  {"---PAUSE 1 SECOND---", 1},
               {"---PAUSE 0 SECONDS--", 0},   {"--PAUSE 120 SECONDS-", 120}, {"--PAUSE 123 SECONDS-", 123},
               {"--PAUSE 95 SECONDS--", 95},  {"---PAUSE 7 SECONDS--", 7}};
  std::string expected = " 15 \r\n";
  for (const auto& l : lines) expected += std::string(l.text) + "\r\n" + PauseAttrs(l.seconds) + "\r\n";
  expected += "A\r\n 015011100  0  0  0 1 1011 1\r\n" + MasterLines(kLeftMaster);
  EXPECT_EQ(folder.readFile("PAUSES.MES"), expected);
}

TEST(EditorLines, PauseEntryShowsItsPromptAndUpMovesUp) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  SimResult r = folder.run(kCreate + "F7 \"12\" wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(15), 3, 20), " PAUSE 12  SECOND(S)");
  EXPECT_EQ(CellColor(r, 15, 12), 15);  // the cursor block
  EXPECT_NE(r.textRow(26).find("Type a number in the range 1 to 999."), std::string::npos);
  // Up on line 1 stays on line 1, now the PAUSE line.
  r = folder.run(kCreate + "F7 \"3\" Up wait:300 stop");
  EXPECT_NE(r.textRow(7).find("Line  1  "), std::string::npos);
  EXPECT_EQ(Cells(r.textRow(15), 3, 20), "---PAUSE 3 SECONDS--");
}

TEST(EditorLines, ClearScreenEffectWipeAndFadeLines) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate + "F8 Shift+F3 \"1\" " + Repeat("Right", 5) + "Enter Shift+F3 \"c\" " + Repeat("Right", 16) +
             "Enter Shift+F3 \"h\" Shift+F3 \"I\" Shift+F3 \"7\" Enter Left Right Enter Shift+F3 \"x\" Esc \"Z\" "
             // Typing and F2 on a command line change nothing.
             "Up \"Q\" F2 Shift+F9 \"special\" Enter wait:300 stop");
  const std::string command = " 015011100  0  0  0 1 0011 1";
  EXPECT_EQ(folder.readFile("SPECIAL.MES"),
            " 13 \r\n"
            "----CLEAR SCREEN----\r\n 015011101  0  0  0 0 0011 1\r\n"
            "%%E25\r\n" + command + "\r\n"
            "%%WC15\r\n" + command + "\r\n"
            "%%F1\r\n" + command + "\r\n"
            "%%F0\r\n" + command + "\r\n"
            // Shown as the current line last, so its layout is that of its text.
            "%%E81\r\n 015011100  0  0  0 1 5011 1\r\n"
            "Z\r\n 015011100  0  0  0 1 1011 1\r\n" +
                MasterLines(kLeftMaster));
}

TEST(EditorLines, EffectsMenuTextsAndChoosers) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  SimResult r = folder.run(kCreate + "Shift+F3 wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(14), 26, 50), " EFFECTS              WIPES                  FADES");
  EXPECT_EQ(Cells(r.textRow(22), 26, 43), "7:Twister    G:Center To Left & Right Edges");
  r = folder.run(kCreate + "Shift+F3 \"b\" Right Right wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(17), 66, 10), "Green     ");
  r = folder.run(kCreate + "Shift+F3 \"3\" Right Right Right Left wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(17), 31, 40), "Number Of Seconds To Display Effect: 2  ");
}

TEST(EditorLines, FormatKeysTitlesAndThePanel) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  SimResult r = folder.run(kCreate + "\"HI\" F2 F3 F4 F5 F6 F9 F10 Shift+F6 F9 wait:300 Shift+F9 \"fmt\" Enter wait:300 stop");
  // Text 15 -> 0 is the screen colour, so 1; screen 0 -> 1 is the text
  // colour, so 2; underlined, Double, 75%, blinking top title, font 2.
  EXPECT_EQ(folder.readFile("FMT.MES"), " 7 \r\nHI\r\n 2 1112200  0  0 63 1 2121 2\r\n" + MasterLines(kLeftMaster));
  EXPECT_EQ(Cells(r.textRow(12), 26, 13), "   Left-Top  ");
  EXPECT_EQ(Cells(r.textRow(15), 30, 6), "  On  ");
  EXPECT_EQ(Cells(r.textRow(18), 25, 15), "Double-Blinking");
  EXPECT_EQ(Cells(r.textRow(19), 26, 13), "FONT: ROMAN  ");
  EXPECT_EQ(Cells(r.textRow(22), 30, 6), "  75% ");
}

TEST(EditorLines, InsDelAndAltIMoveLines) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate +
             "\"A\" Down \"B\" Down \"C\" Up Alt+I \"2\" Ins \"N\" Down Down Del "
             "Shift+F9 \"moves\" Enter wait:300 stop");
  const std::string one = " 015011100  0  0  0 1 1011 1";
  EXPECT_EQ(folder.readFile("MOVES.MES"), " 10 \r\nA\r\n" + one + "\r\nN\r\n" + one +
                                              "\r\nB2\r\n 015011100  0  0  0 1 2011 1\r\nC\r\n" + one + "\r\n" +
                                              MasterLines(kLeftMaster));
}

TEST(EditorLines, MasterFormatFromTheEditorChangesOnlyWhatChanged) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  folder.run(kCreate +
             "\"A\" Down F7 \"5\" Enter Shift+F3 \"h\" F8 \"HELLO\" "
             "Shift+F8 wait:300 F4 wait:1500 Esc wait:300 Shift+F8 wait:300 F1 wait:1500 Esc wait:300 "
             "Shift+F9 \"master\" Enter wait:300 stop");
  EXPECT_EQ(folder.readFile("MASTER.MES"),
            " 11 \r\n" + Pads(9) + "A\r\n 015021200  0304  01010011 1\r\n"
            "---PAUSE 5 SECONDS--\r\n" + PauseAttrs(5) + "\r\n"
            "%%F1\r\n 015011200  0  0  0 1 0011 1\r\n"
            "----CLEAR SCREEN----\r\n 015021201  0  0  0 120011 1\r\n" +
                Pads(7) + "HELLO\r\n 015021200  0241  0 812011 1\r\n" + MasterLines(" 015021200  0  0  0 0 0011 1"));
}

TEST(EditorLines, MasterFormatScreenShowsConfigValues) {
  SimFolder folder;
  ProgramConfig c;
  c.justify = 2;
  c.screenColor = 1;
  c.textColor = 14;
  c.font = 3;
  folder.writeFile("config.dat", FormatConfig(c));
  SimResult r = folder.run("Down Down Enter wait:1500 stop");
  EXPECT_EQ(Cells(r.textRow(16), 62, 14), "Justify Center");
  EXPECT_EQ(Cells(r.textRow(17), 63, 17), "  Text Yellow    ");
  EXPECT_EQ(Cells(r.textRow(18), 63, 17), "Screen Blue      ");
  EXPECT_EQ(Cells(r.textRow(19), 63, 11), " Speed 100%");
  EXPECT_EQ(Cells(r.textRow(7), 66, 11), "Sample Text");
  EXPECT_NE(r.textRow(6).find("The current master format of the"), std::string::npos);
  // F2 from yellow on blue.
  r = folder.run("Down Down Enter wait:300 F2 wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(17), 70, 10), "Lt-White  ");
  // Closed: line 1 in the master format, the font of config.dat.
  r = folder.run("Down Down Enter wait:300 Esc wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(19), 26, 13), "FONT: HELV   ");
  EXPECT_EQ(Cells(r.textRow(12), 26, 13), "    Center   ");
  EXPECT_EQ(CellColor(r, 15, 13), 14);  // the cursor after ten pads, yellow
  EXPECT_EQ(CellColor(r, 15, 3), 1);    // a pad shows as a blank on blue
}

TEST(EditorLines, KeyWaitingStopsThePreviewDrawingWithItsAttributesSoFar) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  // With no gap between keys Shift+F9 is already waiting when the preview
  // of "A" begins: the drawing stops before the underline, and the line
  // keeps firstPixel x0 + 1 (a finished drawing would store x0).
  folder.run("wait:300 " + kCreate + "F6 \"A\" Shift+F9 \"stopped\" Enter wait:300 stop", {"--key-gap", "0"});
  EXPECT_EQ(folder.readFile("STOPPED.MES"), " 7 \r\nA\r\n 015111100  0  1 31 1 1011 1\r\n" + MasterLines(kLeftMaster));
}

TEST(EditorLines, SlowSampleStopsForAKeyAndStartsAgainForAnFKey) {
  SimFolder folder;
  ProgramConfig c;
  c.speed = 4;  // about 10 ms a character: the sample takes about a second
  folder.writeFile("config.dat", FormatConfig(c));
  SimResult r = folder.run("Down Down Enter \"x\" wait:2000 stop");
  EXPECT_EQ(Cells(r.textRow(7), 66, 11), "Sample Text");
  EXPECT_EQ(Cells(r.textRow(14), 66, 11), "           ");  // left half drawn
  r = folder.run("Down Down Enter F1 wait:2000 stop");
  EXPECT_EQ(Cells(r.textRow(16), 70, 6), "Right ");
  for (int row = 7; row <= 14; ++row) EXPECT_EQ(Cells(r.textRow(row), 69, 11), "Sample Text") << row;
}

// Colour index of (x, y) in a raw capture (640x480 indices, then the DAC).
int RawPixel(const std::string& raw, int x, int y) { return static_cast<uint8_t>(raw[static_cast<size_t>(y) * 640 + x]); }

TEST(EditorLines, TestPlayDrawsTheLineAsThePreviewStripShowedIt) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  // The PAUSE line holds the played screen still for the capture.
  folder.run(kCreate + "F10 F10 \"Glow 42!\" wait:500 raw:" + folder.path("edit.raw") + " Down F7 \"9\" Enter Shift+F10 wait:2000 raw:" +
             folder.path("play.raw") + " Space wait:500 stop");
  const std::string edit = folder.readFile("edit.raw");
  const std::string play = folder.readFile("play.raw");
  ASSERT_EQ(edit.size(), 640u * 480u + 48u);
  ASSERT_EQ(play.size(), 640u * 480u + 48u);
  int strokes = 0;
  // The strip draws from y 425, the first band of the screen from y 1.
  for (int y = 1; y < 48; ++y)
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(RawPixel(play, x, y), RawPixel(edit, x, 424 + y)) << x << "," << y;
      strokes += RawPixel(play, x, y) == 15;
    }
  EXPECT_GT(strokes, 100);
}

TEST(EditorLines, TestPlayRunsUntilAKeyThenTheEditorReturns) {
  SimFolder folder;
  folder.writeFile("config.dat", LeftConfig());
  SimResult r = folder.run(kCreate + "\"AB\" Down \"CD\" Shift+F10 wait:3000 text:" + folder.path("play.txt") + " Space wait:1000 stop");
  const std::string during = folder.readFile("play.txt");
  EXPECT_EQ(during.find("Line"), std::string::npos);
  EXPECT_NE(r.textRow(7).find("Line  2  "), std::string::npos);
  EXPECT_EQ(Cells(r.textRow(15), 3, 3), "CD ");
  EXPECT_EQ(CellColor(r, 15, 5), 15);  // the cursor block
  // A new message keeps the "Load Message" legend blanked.
  for (int x = 465; x <= 615; x += 5) EXPECT_EQ(r.pixel(x, 240), 0) << x;

  // An empty message plays its empty line 1 over and over; a key still ends it.
  r = folder.run(kCreate + "Shift+F10 wait:2000 Space wait:1000 stop", {"--max-seconds", "30"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.textRow(7).find("Line  1  "), std::string::npos);
}

}  // namespace
}  // namespace glowtype
