// Loading a message from the picker into the editor, saving it back, and
// Shift+F5 with each answer.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/editor_cells.h"
#include "scenarios/picker_messages.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kChange = "Down Enter wait:500 ";

void Prepare(SimFolder& folder) {
  ProgramConfig c;
  c.justify = 1;
  folder.writeFile("config.dat", FormatConfig(c));
}

TEST(PickerEdit, LoadThenSaveUnderTheSameNameGivesTheSameFile) {
  SimFolder folder;
  Prepare(folder);
  // A message made in the editor: a centred line, a PAUSE line, a fade.
  folder.run("Down Down Enter wait:500 Esc F1 \"HELLO\" Down F7 \"5\" Enter Shift+F3 \"i\" "
             "Shift+F9 \"round\" Enter wait:300 stop");
  const std::string saved = folder.readFile("ROUND.MES");
  ASSERT_FALSE(saved.empty());

  SimResult r = folder.run(kChange + "Enter wait:500 Shift+F9 Enter wait:200 Y wait:300 stop");
  EXPECT_EQ(folder.readFile("ROUND.MES"), saved);
  EXPECT_EQ(Cells(r.textRow(3), 7, 13), "    ROUND    ");
  EXPECT_NE(r.textRow(7).find("Line  1  "), std::string::npos);
}

TEST(PickerEdit, LoadedMessageSkipsTheMasterFormatAndKeepsTheLegend) {
  SimFolder folder;
  Prepare(folder);
  WriteMessage(folder.dir(), "ABC", {"FIRST", "SECOND"});
  SimResult r = folder.run(kChange + "Enter wait:500 stop");
  EXPECT_EQ(Cells(r.textRow(15), 3, 6), "FIRST ");
  EXPECT_EQ(CellColor(r, 15, 8), 15);
  EXPECT_EQ(Cells(r.textRow(16), 3, 6), "SECOND");
  EXPECT_EQ(Cells(r.textRow(3), 7, 13), "    ABC      ");
  EXPECT_EQ(r.textRow(6).find("The current master format"), std::string::npos);
  // After a preview the "Load Message" legend is still there.
  r = folder.run(kChange + "Enter wait:500 Shift+F10 wait:1000 Space wait:1000 stop");
  bool legend = false;
  for (int x = 465; x <= 615; ++x)
    for (int y = 232; y <= 251; ++y) legend |= r.pixel(x, y) != 0;
  EXPECT_TRUE(legend);
}

TEST(PickerEdit, ShiftF5AsksAndEachAnswerDoesItsOwnThing) {
  SimFolder folder;
  Prepare(folder);
  WriteMessage(folder.dir(), "A", {"A"});
  const std::string original = folder.readFile("A.MES");

  // C and Esc stay in the editor.
  SimResult r = folder.run(kChange + "Enter wait:300 End \"X\" Shift+F5 C Shift+F5 Esc wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(15), 3, 3), "AX ");
  EXPECT_EQ(CellColor(r, 15, 5), 15);
  EXPECT_EQ(r.textRow(12).find("Do You Want To Save"), std::string::npos);

  r = folder.run(kChange + "Enter wait:300 Shift+F5 wait:300 stop");
  EXPECT_NE(r.textRow(12).find("Do You Want To Save This Message First? (Y)es, (N)o, or (C)ancel."),
            std::string::npos);

  // N: the picker at once, nothing saved.
  r = folder.run(kChange + "Enter wait:300 End \"X\" Shift+F5 N wait:500 stop");
  EXPECT_EQ(folder.readFile("A.MES"), original);
  EXPECT_NE(r.textRow(7).find("Please select a message from the list"), std::string::npos);

  // Y: the save dialog with the message's name, then the picker.
  r = folder.run(kChange + "Enter wait:300 End \"X\" Shift+F5 Y wait:300 Enter wait:300 Y wait:500 stop");
  EXPECT_EQ(folder.readFile("A.MES"), " 7 \r\nAX\r\n 015011100  0  0  0 1 2011 1\r\n \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n");
  EXPECT_NE(r.textRow(7).find("Please select a message from the list"), std::string::npos);

  // Enter then loads it again.
  r = folder.run(kChange + "Enter wait:500 stop");
  EXPECT_EQ(Cells(r.textRow(15), 3, 3), "AX ");
  EXPECT_EQ(CellColor(r, 15, 5), 15);
}

TEST(PickerEdit, FontNumbersOutsideTheRangeAreClampedWhenShown) {
  SimFolder folder;
  Prepare(folder);
  // Line 1 with font 9, line 2 with font 0, written by hand.
  folder.writeFile("FONTS.MES",
                   " 8 \r\nNINE\r\n 015011100  0  0  0 1 4011 9\r\nZERO\r\n 015011100  0  0  0 1 4011 0\r\n"
                   " \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n");
  SimResult r = folder.run(kChange + "Enter wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(19), 26, 13), "FONT: VOGUE  ");
  r = folder.run(kChange + "Enter wait:300 Down wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(19), 26, 13), "FONT: COURIER");
  folder.run(kChange + "Enter wait:300 Down Shift+F9 Enter wait:200 Y wait:300 stop");
  EXPECT_EQ(folder.readFile("FONTS.MES"),
            " 8 \r\nNINE\r\n 015011100  0  0  0 1 4011 5\r\nZERO\r\n 015011100  0  0  0 1 4011 1\r\n"
            " \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n");
}

TEST(PickerEdit, DamagedFileTakesTheDiskErrorPathOnLoading) {
  SimFolder folder;
  Prepare(folder);
  // N above the last line row: the preview reads what is there, the load
  // refuses it.
  folder.writeFile("BAD.MES", " 2000 \r\nTEXT\r\n 015011100  0  0  0 1 4011 1\r\n");
  SimResult r = folder.run(kChange + "wait:300 stop");
  EXPECT_EQ(Cells(r.textRow(9), 3, 4), "TEXT");
  r = folder.run(kChange + "Enter wait:500 stop");
  EXPECT_TRUE(r.contains("Press Enter To Continue")) << r.screen();
  EXPECT_EQ(folder.readFile("BAD.MES"), " 2000 \r\nTEXT\r\n 015011100  0  0  0 1 4011 1\r\n");
}

TEST(PickerEdit, ShiftF5DoesNothingForANewMessage) {
  SimFolder folder;
  Prepare(folder);
  SimResult r = folder.run("Down Down Enter wait:500 Esc \"A\" Shift+F5 wait:300 stop");
  EXPECT_EQ(r.textRow(12).find("Do You Want To Save"), std::string::npos);
  EXPECT_EQ(Cells(r.textRow(15), 3, 2), "A ");
  EXPECT_EQ(CellColor(r, 15, 4), 15);
}

}  // namespace
}  // namespace glowtype

namespace glowtype {
namespace {

TEST(PickerEdit, ADamagedHeightIsPreviewedAsNormalInsideTheStrip) {
  // The same line read with height 1 and with a damaged height 9: above the
  // preview strip the editor screen is the same (but for the entry row and
  // the panel, which show the line itself).
  auto screenFor = [](char height) {
    SimFolder folder;
    Prepare(folder);
    std::string attrs = " 015011100  0  0  0 1 4011 1";
    attrs[6] = height;
    folder.writeFile("TALL.MES", " 7 \r\nWWWWWWWWWW\r\n" + attrs + "\r\n \r\n 015011100  0  0  0 0 0011 1\r\n 1 \r\n");
    return folder.run(kChange + "Enter wait:500 stop");
  };
  const SimResult normal = screenFor('1'), damaged = screenFor('9');
  ASSERT_EQ(normal.pixels.size(), damaged.pixels.size());
  int differing = 0;
  for (int y = 0; y < 383; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool entryRow = y >= 224 && y < 240, panel = x >= 192 && x < 320 && y >= 176 && y < 360;
      if (!entryRow && !panel && normal.pixel(x, y) != damaged.pixel(x, y)) ++differing;
    }
  EXPECT_EQ(differing, 0);
  // And the strip shows the line.
  int strokes = 0;
  for (int y = 383; y < 480; ++y)
    for (int x = 0; x < 640; ++x) strokes += damaged.pixel(x, y) == 15;
  EXPECT_GT(strokes, 100);
}

}  // namespace
}  // namespace glowtype
