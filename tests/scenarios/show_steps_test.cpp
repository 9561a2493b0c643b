// The QuickShow set-up as a user drives it: Step 1 marks, Steps 2 to 6,
// fileconf.dat, and the saved QuickShow started from Step 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scenarios/show_fixture.h"

namespace glowtype {
namespace {

// Text row r (1-based) from column c (1-based), n characters.
// The grid is UTF-8 (a cell that is no character reads as a 3-byte "▒").
std::string Cells(const SimResult& r, int row, int col, int n) {
  const std::string line = r.textRow(row);
  std::string out;
  int cell = 1;
  for (size_t i = 0; i < line.size() && cell < col + n;) {
    size_t len = 1;
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (cell >= col) out += line.substr(i, len);
    i += len;
    ++cell;
  }
  return out;
}

TEST(ShowSteps, MarksGiveTheShowListInSortedOrderAndF10SavesTheWholeSetUp) {
  ShowFolder folder({"B", "A", "C", "1X", "@Z"});  // sorted: 1X @Z A B C
  SimResult r = folder.run(std::string(kToStepOne) +
                           "Down Space Down Down Space Enter "  // mark @Z and B
                           "F2 F3 F1 F1 Enter "                  // alphabetical, counted twice
                           "F1 F1 F1 F1 F1 Enter F8 "            // 5 seconds, Twister
                           "F10 wait:3000 stop");
  EXPECT_EQ(folder.readFile("fileconf.dat"),
            " 3 \r\n 2 \r\n 2 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 5 \r\n 8 \r\n@Z\r\nB\r\n");
  EXPECT_EQ(Cells(r, 19, 42, 2), " 2") << r.screen();
  EXPECT_EQ(Cells(r, 21, 43, 12), "ALPHABETICAL");
  EXPECT_EQ(Cells(r, 23, 43, 17), "COUNTED: 2 Times.");
  EXPECT_EQ(Cells(r, 25, 42, 27), " 0 Minutes(s), 5 Second(s).");
  EXPECT_EQ(Cells(r, 27, 43, 7), "Twister");
  // The notice has been erased again.
  EXPECT_EQ(r.textRow(29).find("Saved"), std::string::npos);
}

TEST(ShowSteps, StepOneListsNamesInColumnsWithTheHighlightOnTheFirst) {
  ShowFolder folder({"ZED", "ALPHA", "MID", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"});
  SimResult r = folder.run(std::string(kToStepOne) + "wait:500 stop");
  EXPECT_EQ(Cells(r, 14, 27, 8), "ALPHA   ") << r.screen();
  EXPECT_EQ(Cells(r, 23, 27, 8), "B9      ");
  EXPECT_EQ(Cells(r, 14, 38, 8), "MID     ");
  EXPECT_EQ(Cells(r, 15, 38, 8), "ZED     ");
  // The highlight: black on yellow behind the first name.
  EXPECT_EQ(r.pixel(8 * 26 + 7, 16 * 13 + 1), 14);
}

TEST(ShowSteps, EnterWithoutMarksShowsTheBoxAndChangesNothing) {
  ShowFolder folder({"ONE", "TWO"});
  SimResult box = folder.run(std::string(kToStepOne) + "Enter wait:500 stop");
  EXPECT_TRUE(box.contains("You haven't selected any messages!")) << box.screen();
  EXPECT_TRUE(box.contains("Press any key to return to Step 1."));
  SimResult after = folder.run(std::string(kToStepOne) + "Enter wait:300 Space wait:500 stop");
  EXPECT_FALSE(after.contains("You haven't selected")) << after.screen();
  EXPECT_EQ(Cells(after, 14, 27, 8), "ONE     ");
  EXPECT_FALSE(folder.exists("fileconf.dat"));
}

TEST(ShowSteps, DeleteAsksAndYDeletesTheHighlightedMessage) {
  ShowFolder folder({"AAA", "BBB", "CCC"});
  SimResult ask = folder.run(std::string(kToStepOne) + "Down Del wait:300 stop");
  EXPECT_TRUE(ask.contains("Are you sure you want to delete BBB? (Y)es or (N)o")) << ask.screen();
  folder.run(std::string(kToStepOne) + "Down Del N wait:300 Esc wait:300 stop");
  EXPECT_TRUE(folder.exists("BBB.MES"));
  SimResult gone = folder.run(std::string(kToStepOne) + "Down Del Y wait:500 stop");
  EXPECT_FALSE(folder.exists("BBB.MES"));
  EXPECT_TRUE(folder.exists("AAA.MES"));
  EXPECT_EQ(Cells(gone, 14, 27, 8), "AAA     ") << gone.screen();
  EXPECT_EQ(Cells(gone, 15, 27, 8), "CCC     ");
}

TEST(ShowSteps, DeletingAReadOnlyMessageIsADiskErrorAndTheFileStays) {
  ShowFolder folder({"AAA", "BBB"});
  ::chmod(folder.path("BBB.MES").c_str(), 0444);
  const SimResult r = folder.run(std::string(kToStepOne) + "Down Del Y wait:500 stop");
  EXPECT_TRUE(r.contains("There has been a disk error.")) << r.screen();
  EXPECT_TRUE(folder.exists("BBB.MES"));
}

TEST(ShowSteps, DeletingFromAScrolledWindowDeletesTheHighlightedName) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("M" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  ShowFolder folder(names);
  // End: the last 50 names, the cursor on M59 in the last slot.
  SimResult end = folder.run(std::string(kToStepOne) + "End wait:300 Down wait:500 stop");
  EXPECT_EQ(Cells(end, 14, 27, 8), "M10     ") << end.screen();
  EXPECT_EQ(Cells(end, 23, 71, 8), "M59     ");
  EXPECT_EQ(end.pixel(8 * 70 + 7, 16 * 22 + 1), 14);  // still highlighted after Down
  folder.run(std::string(kToStepOne) + "End Up Del Y wait:500 stop");
  EXPECT_FALSE(folder.exists("M58.MES"));
  EXPECT_TRUE(folder.exists("M59.MES"));
}

TEST(ShowSteps, CountedAndTimedRefuseEnterAtZero) {
  ShowFolder folder({"ONE"});
  // Counted at 0: Enter stays; F1 makes it 1 and Enter goes on to Step 4.
  SimResult counted = folder.run(std::string(kToStepOne) + "Space Enter F1 F3 Enter wait:300 stop");
  EXPECT_EQ(Cells(counted, 13, 49, 2), " 0") << counted.screen();
  SimResult step4 = folder.run(std::string(kToStepOne) + "Space Enter F1 F3 Enter F1 Enter wait:300 stop");
  EXPECT_EQ(Cells(step4, 18, 35, 2), " 0") << step4.screen();
  EXPECT_EQ(Cells(step4, 18, 49, 2), " 0");
  // Timed: F2 at 0:00 stays 0:00 and Enter does nothing; F1 at 59 minutes carries.
  SimResult timed = folder.run(std::string(kToStepOne) + "Space Enter F1 F2 F2 Enter wait:300 stop");
  EXPECT_EQ(Cells(timed, 14, 35, 2), " 0") << timed.screen();
  EXPECT_EQ(Cells(timed, 14, 47, 2), " 0");
  std::string keys = std::string(kToStepOne) + "Space Enter F1 F2 ";
  for (int i = 0; i < 60; ++i) keys += "F1 ";
  SimResult carried = folder.run(keys + "wait:300 stop", {"--key-gap", "20"});
  EXPECT_EQ(Cells(carried, 14, 35, 2), " 1") << carried.screen();
  EXPECT_EQ(Cells(carried, 14, 47, 2), " 0");
}

TEST(ShowSteps, ADelayOfZeroSkipsStepFiveBothWays) {
  ShowFolder folder({"ONE"});
  SimResult six = folder.run(std::string(kToStepOne) + "Space Enter F1 F1 Enter wait:300 stop");
  EXPECT_EQ(Cells(six, 25, 42, 27), " 0 Minutes(s), 0 Second(s).") << six.screen();
  EXPECT_EQ(Cells(six, 27, 43, 10), "          ");
  // Backspace on Step 6 goes to Step 4 (its values on row 18).
  SimResult four = folder.run(std::string(kToStepOne) + "Space Enter F1 F1 Enter Backspace wait:300 stop");
  EXPECT_EQ(Cells(four, 18, 35, 2), " 0") << four.screen();
  EXPECT_FALSE(four.contains("Minutes(s)"));
}

TEST(ShowSteps, StepFourCarriesTheSecondsIntoTheMinutes) {
  ShowFolder folder({"ONE"});
  // F3: 1 minute; F2 at 1:00 gives 0:59.
  SimResult r = folder.run(std::string(kToStepOne) + "Space Enter F1 F1 F3 F2 wait:300 stop");
  EXPECT_EQ(Cells(r, 18, 35, 2), " 0") << r.screen();
  EXPECT_EQ(Cells(r, 18, 48, 3), " 59");
}

TEST(ShowSteps, TheSavedQuickShowStartsFromStepOneWithF10) {
  ShowFolder folder({"ONE", "TWO"});
  folder.writeFile("fileconf.dat", " 1 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nTWO\r\n");
  // The show runs until a key; the key ends it on Step 6 with the saved settings.
  SimResult r = folder.run(std::string(kToStepOne) + "F10 wait:3000 Space wait:500 stop");
  EXPECT_EQ(Cells(r, 19, 42, 2), " 1") << r.screen();
  EXPECT_EQ(Cells(r, 21, 43, 12), "ALPHABETICAL");
  EXPECT_EQ(Cells(r, 23, 43, 10), "CONTINUOUS");
}

TEST(ShowSteps, F10WithoutASavedShowStaysOnStepOne) {
  ShowFolder folder({"ONE"});
  SimResult r = folder.run(std::string(kToStepOne) + "F10 wait:2000 stop");
  EXPECT_EQ(Cells(r, 14, 27, 8), "ONE     ") << r.screen();
}

TEST(ShowSteps, ADamagedSavedShowTakesTheDiskErrorPath) {
  ShowFolder folder({"ONE"});
  folder.writeFile("fileconf.dat", " 1 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n../ONE\r\n");
  SimResult r = folder.run(std::string(kToStepOne) + "F10 wait:1000 stop");
  EXPECT_TRUE(r.contains("There has been a disk error.")) << r.screen();
}

TEST(ShowSteps, NoMessagesScreenReturnsToTheMainMenuOnAnyKey) {
  ShowFolder folder;
  SimResult r = folder.run(std::string(kToStepOne) + "wait:300 stop");
  EXPECT_TRUE(r.contains("I cannot find any messages to show.")) << r.screen();
  SimResult back = folder.run(std::string(kToStepOne) + "wait:300 Space wait:300 Esc wait:300 stop");
  EXPECT_EQ(back.status, 0);
  EXPECT_FALSE(back.contains("I cannot find"));
}

TEST(ShowSteps, BackspaceOnStepTwoShowsStepOneAgainWithItsMarksAndCursor) {
  ShowFolder folder({"ONE", "TWO", "SIX"});  // sorted: ONE SIX TWO
  SimResult r = folder.run(std::string(kToStepOne) + "Down Space Enter wait:300 Backspace wait:1000 stop");
  EXPECT_EQ(Cells(r, 15, 27, 8), "SIX     ") << r.screen();
  EXPECT_EQ(r.pixel(8 * 26 + 7, 16 * 14 + 1), 14);  // the highlight stayed on SIX
  EXPECT_EQ(r.pixel(200, 192 + 16 * 2 + 1), 12);     // SIX is still marked
  EXPECT_EQ(r.pixel(200, 192 + 16 * 1 + 1), 0);      // ONE is not
  // The picture is shown again below the title band, which Step 2 cleared.
  const SimResult first = folder.run(std::string(kToStepOne) + "wait:1000 stop");
  EXPECT_NE(first.pixel(4, 200), 0);
  EXPECT_EQ(r.pixel(4, 200), first.pixel(4, 200));
}

TEST(ShowSteps, EnterOnStepSixPlaysTheMarkedMessageAndAKeyBringsStepSixBack) {
  ShowFolder folder;
  WriteShowMessage(folder.dir(), "RED", 4, 30);  // white on red, then a long pause
  const std::string toShow = std::string(kToStepOne) + "Space Enter F2 F1 Enter Enter ";
  SimResult playing = folder.run(toShow + "wait:3000 stop");
  // The first band is red with the white letters of the line drawn in it.
  EXPECT_EQ(playing.pixel(2, 2), 4) << playing.screen();
  int white = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 640; ++x) white += playing.pixel(x, y) == 15;
  EXPECT_GT(white, 50);

  SimResult stopped = folder.run(toShow + "wait:3000 Space wait:1000 stop");
  EXPECT_EQ(Cells(stopped, 19, 42, 2), " 1") << stopped.screen();
  EXPECT_EQ(Cells(stopped, 23, 43, 10), "CONTINUOUS");
}

}  // namespace
}  // namespace glowtype
