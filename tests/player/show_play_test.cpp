// Messages played by the whole program: a saved QuickShow started from
// Step 1 with F10, the screen read at a moment of the show.
#include <gtest/gtest.h>

#include <memory>

#include "message/message_file.h"
#include "setup/program_config.h"
#include "show/quickshow_file.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

struct ShowRow {
  std::string text;
  int screenColor = 1;
  int pauseSeconds = 0;
  int height = 1;
};

// A folder with config.dat, the message SIGN and a saved show that plays
// it continuously with no delay.
void PrepareShow(const SimFolder& folder, const std::vector<ShowRow>& rows) {
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  auto b = std::make_unique<MessageBuffer>();
  int r = kFirstLineRow;
  for (const ShowRow& row : rows) {
    MessageLine& line = (*b)[r++];
    line.text = row.text;
    auto& a = line.attr;
    a[kScreenColor] = static_cast<int16_t>(row.screenColor);
    a[kTextColor] = 15;
    a[kJustify] = a[kSpeed] = a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
    a[kHeight] = static_cast<int16_t>(row.height);
    a[kPauseSeconds] = static_cast<int16_t>(row.pauseSeconds);
    a[kPauseLine] = row.pauseSeconds > 0;
    const bool drawn = row.pauseSeconds == 0 && row.text.rfind("%%", 0) != 0;
    a[kFirstChar] = static_cast<int16_t>(drawn ? 1 : 0);
    a[kLastChar] = static_cast<int16_t>(drawn ? row.text.size() : 0);
  }
  b->master().text = " ";
  auto& m = b->master().attr;
  m[kScreenColor] = 4;
  m[kTextColor] = 15;
  m[kJustify] = m[kHeight] = m[kSpeed] = m[kTopTitle] = m[kBottomTitle] = m[kFont] = 1;
  Files files(folder.dir(), "");
  writeMessageFile(files, *b, "SIGN");

  ShowSettings s;
  s.repeatMode = Repeat::Continuous;
  s.displayOrder = 2;
  s.messageCount = 1;
  folder.writeFile("fileconf.dat", FormatQuickShow(s, {"", "SIGN"}));
}

// From the title screen to Step 1, then the saved show.
const std::string kStartSavedShow = "wait:300 Enter wait:300 F10 ";

int CountColor(const SimResult& r, int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += r.pixel(x, y) == c;
  return n;
}

TEST(ShowPlay, AWipeLineLeavesItsColourUnderTheNextLines) {
  SimFolder folder;
  PrepareShow(folder, {{"%%WC14"}, {"HELLO", 1}, {"THERE", 2, 0, 2}, {"---PAUSE---", 0, 60}});
  const SimResult r = folder.run(kStartSavedShow + "wait:5000 stop");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  // HELLO in its band, THERE in a Double band below it, the wipe's colour
  // on the rest of the screen.
  EXPECT_GT(CountColor(r, 0, 0, 639, 47, 15), 100) << r.screen();
  EXPECT_EQ(CountColor(r, 0, 0, 639, 47, 1) + CountColor(r, 0, 0, 639, 47, 15), 640 * 48);
  EXPECT_GT(CountColor(r, 0, 48, 639, 143, 15), 200);
  EXPECT_EQ(CountColor(r, 0, 48, 639, 143, 2) + CountColor(r, 0, 48, 639, 143, 15), 640 * 96);
  EXPECT_EQ(CountColor(r, 0, 144, 639, 479, 14), 640 * 336);
}

TEST(ShowPlay, AfterAFadeOutTheLinesAreDrawnUnseenAndAFadeInShowsThem) {
  SimFolder faded;
  PrepareShow(faded, {{"%%F0"}, {"HELLO", 1}, {"---PAUSE---", 0, 60}});
  SimResult r = faded.run(kStartSavedShow + "wait:5000 stop");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_GT(CountColor(r, 0, 0, 639, 47, 15), 100);
  EXPECT_EQ(r.dac, std::vector<uint8_t>(48, 0));

  SimFolder shown;
  PrepareShow(shown, {{"%%F0"}, {"HELLO", 1}, {"%%F1"}, {"---PAUSE---", 0, 60}});
  r = shown.run(kStartSavedShow + "wait:5000 stop");
  ASSERT_EQ(r.dac.size(), 48u);
  EXPECT_EQ(r.dac[45], 63);  // bright white is white again
  EXPECT_EQ(r.dac[3 * 1 + 2], 42);
}

TEST(ShowPlay, AKeyDuringTheShowEndsItOnStepSix) {
  SimFolder folder;
  PrepareShow(folder, {{"HELLO", 1}, {"---PAUSE---", 0, 60}});
  const SimResult r = folder.run(kStartSavedShow + "wait:3000 Space wait:2000 stop");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(CountColor(r, 0, 0, 639, 47, 1), 0) << "the message is gone";
  EXPECT_TRUE(r.contains("CONTINUOUS")) << r.screen();
  EXPECT_TRUE(r.contains("ALPHABETICAL")) << r.screen();
}

}  // namespace
}  // namespace glowtype
