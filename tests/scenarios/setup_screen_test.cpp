// The setup screen on the simulated host: the values shown, the keys, and
// config.dat byte for byte after F10.
#include <gtest/gtest.h>

#include "scenarios/startup_fixture.h"

namespace glowtype {
namespace {

class SetupScreenRun : public startup::StartupTest {
 protected:
  // The setup-only start, so that F10 and Esc end the program.
  SimResult setup(const std::string& keys) { return folder.run(keys, {"--max-seconds", "60", "--", "s"}); }
};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// config.dat as the setup screen writes it.
std::string Config(const char* j, const char* s, const char* t, const char* sp, const char* f, const char* text1,
                   const char* text2) {
  std::string out;
  for (const char* n : {j, s, t, sp, f}) {
    std::string item = std::string(n[0] == '-' ? "" : " ") + n + " ";
    out += item + Blanks(14 - static_cast<int>(item.size()));
  }
  return out + text1 + "\r" + Blanks(14) + text2 + "\r\n";
}

TEST_F(SetupScreenRun, AnSInTheCommandLineShowsOnlyTheSetupScreen) {
  for (const char* tail : {"s", "S", "/s", "test"}) {
    auto r = folder.run("wait:300 stop", {"--", tail});
    ASSERT_TRUE(startup::ShowsSetup(r)) << tail;
    EXPECT_NE(r.textRow(25).find("Justify: Center"), std::string::npos) << tail;
    EXPECT_NE(r.textRow(26).find("  Text: Lt-White"), std::string::npos) << tail;
    EXPECT_NE(r.textRow(27).find("Screen: Black"), std::string::npos) << tail;
    EXPECT_NE(r.textRow(28).find(" Speed: 100%"), std::string::npos) << tail;
    EXPECT_NE(r.textRow(29).find("  Font: Courier"), std::string::npos) << tail;
    // Esc ends the program (it does not go on to the title screen) and
    // writes nothing.
    r = folder.run("Esc", {"--max-seconds", "60", "--", tail});
    EXPECT_EQ(r.status, 0) << tail;
    EXPECT_TRUE(startup::AllBlack(r)) << tail;
    EXPECT_FALSE(folder.exists("config.dat")) << tail;
  }
}

TEST_F(SetupScreenRun, F10WritesTheSettingsByteForByte) {
  auto r = setup("F10");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(folder.readFile("config.dat"), startup::kDefaultConfig);
  // Justify 3; text 15 -> 0 is the screen colour, so 1; screen 0 -> 1 is
  // now the text colour, so 2; speed 2; font 2.
  r = setup("F1 F2 F3 F4 F5 F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("3", "2", "1", "2", "2", "none", "M"));
  // From that file: justify wraps to 1; text 1 -> 2 skips to 3; screen
  // 2 -> 3 skips to 4, then 5; speed 3; font 3.
  r = setup("F1 F2 F3 F3 F4 F5 F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("1", "5", "3", "3", "3", "none", "M"));
}

TEST_F(SetupScreenRun, ColourKeysSkipTheOtherColour) {
  folder.writeFile("config.dat", Config("2", "15", "14", "1", "1", "none", "M"));
  auto r = setup("F2 wait:200 stop");
  EXPECT_NE(r.textRow(26).find("  Text: Black     "), std::string::npos);
  setup("F2 F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("2", "15", "0", "1", "1", "none", "M"));

  folder.writeFile("config.dat", Config("2", "15", "0", "1", "1", "none", "M"));
  r = setup("F3 wait:200 stop");
  EXPECT_NE(r.textRow(27).find("Screen: Blue      "), std::string::npos);
  setup("F3 F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("2", "1", "0", "1", "1", "none", "M"));
}

TEST_F(SetupScreenRun, TheTextsComeBackUnchanged) {
  folder.writeFile("config.dat", Config("1", "2", "3", "4", "5", "none", "xyz"));
  setup("F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("1", "2", "3", "4", "5", "none", "xyz"));
  folder.writeFile("config.dat", Config("1", "2", "3", "4", "5", "my text", "M"));
  setup("F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("1", "2", "3", "4", "5", "my text", "M"));
}

TEST_F(SetupScreenRun, FontNumbersAreClampedToOneToTen) {
  folder.writeFile("config.dat", Config("2", "0", "15", "1", "12", "none", "M"));
  setup("F10");
  EXPECT_EQ(folder.readFile("config.dat"), Config("2", "0", "15", "1", "10", "none", "M"));
  // A font without a file shows no name; F5 goes on to font 1.
  auto r = setup("wait:200 stop");
  EXPECT_NE(r.textRow(29).find("  Font:        "), std::string::npos);
  r = setup("F5 wait:200 stop");
  EXPECT_NE(r.textRow(29).find("  Font: Courier"), std::string::npos);
}

TEST_F(SetupScreenRun, TheSampleIsDrawnInTheChosenColours) {
  folder.writeFile("config.dat", Config("1", "4", "14", "1", "1", "none", "M"));
  const auto r = setup("wait:300 stop");
  // Red box, yellow letters, nothing else inside it.
  const int box = (348 - 67 + 1) * (408 - 197 + 1);
  const int red = startup::CountColor(r, 67, 197, 348, 408, 4);
  const int yellow = startup::CountColor(r, 67, 197, 348, 408, 14);
  EXPECT_GT(yellow, 200);
  EXPECT_EQ(red + yellow, box);
  // Left: every row's letters start near x 68 and end before x 68 + 4 x 32.
  EXPECT_EQ(startup::CountColor(r, 68 + 4 * 32, 197, 348, 408, 14), 0);
  for (int row = 0; row < 5; ++row) {
    const int top = 195 + 44 * row;
    EXPECT_GT(startup::CountColor(r, 68, top + 2, 68 + 4 * 32 - 1, top + 42, 14), 20) << "row " << row;
  }
}

// F5 loads the next font at once: the sample is drawn in it.
TEST_F(SetupScreenRun, F5DrawsTheSampleInTheNextFont) {
  const auto courier = setup("wait:300 stop");
  const auto roman = setup("F5 wait:300 stop");
  EXPECT_NE(roman.textRow(29).find("  Font: Roman  "), std::string::npos);
  int differing = 0;
  for (int y = 197; y <= 408; ++y)
    for (int x = 67; x <= 348; ++x) differing += courier.pixel(x, y) != roman.pixel(x, y);
  EXPECT_GT(differing, 100);
}

// A key in the middle of the sample stops it at once (after the letter
// being drawn), and the sample starts again from its first row in the new
// place.
TEST_F(SetupScreenRun, AKeyInTheMiddleOfTheSampleRestartsIt) {
  // Speed 25%: each letter is followed by about 0.24 s, so row 1 is done
  // after 0.96 s and F1 comes (at 1.45 s) in the middle of row 2, which
  // would last until 1.91 s. The run is cut at 1.8 s.
  folder.writeFile("config.dat", Config("2", "0", "15", "4", "1", "none", "M"));
  const auto r = folder.run("wait:1200 F1", {"--max-seconds", "1.8", "--", "s"});
  EXPECT_EQ(r.status, 124);
  EXPECT_NE(r.textRow(25).find("Justify: Right "), std::string::npos);
  // Right: the first letter stands at x 220; the Center letters (from
  // x 144) were wiped, and rows 2-5 are not reached again yet.
  EXPECT_EQ(startup::CountColor(r, 67, 197, 219, 408, 15), 0);
  EXPECT_GT(startup::CountColor(r, 220, 197, 251, 240, 15), 10);
  EXPECT_EQ(startup::CountColor(r, 67, 241, 348, 408, 15), 0);
}

}  // namespace
}  // namespace glowtype
