// Films of a show: once through its list by default, for --seconds when
// asked (its own repeat rule then), from fileconf.dat or a NAME.SHW; and
// the progress lines on standard error when it is not a terminal, of a
// known length and of the input's own.
#include <gtest/gtest.h>

#include "export_fixture.h"

namespace glowtype {
namespace {

const std::array<uint8_t, 3> kBlack{0, 0, 0}, kBlue{0, 0, 170}, kGreen{0, 170, 0};

// The colours the middle of the screen shows in turn, each change once;
// the shades of the fades between them left out.
std::vector<std::array<uint8_t, 3>> MiddleColours(const DecodedGif& gif) {
  std::vector<std::array<uint8_t, 3>> seen;
  for (const Rgb& canvas : gif.canvases) {
    const auto c = canvas.at(320, 240);
    if (c != kBlack && c != kBlue && c != kGreen) continue;
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  }
  return seen;
}

TEST(ShowFilm, OnePassThroughTheListByDefaultAndTheShowsOwnRuleForSeconds) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "A", 1);
  WriteFadingMessage(folder.dir(), "B", 2);
  // CONTINUOUS, alphabetical, A and B, 1 second of blank screen after each.
  const std::string show = " 1 \r\n 2 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\nA\r\nB\r\n";
  folder.writeFile("fileconf.dat", show);
  folder.writeFile("TWO.SHW", show);
  for (const char* input : {"fileconf.dat", "TWO.SHW"}) {
    const auto run = folder.exportWith({input, "-o", folder.out("show.gif"), "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(MiddleColours(DecodeGif(folder.out("show.gif"))),
              (std::vector<std::array<uint8_t, 3>>{kBlack, kBlue, kBlack, kGreen, kBlack}))
        << input;
  }
  const auto longer = folder.exportWith({"fileconf.dat", "-o", folder.out("show.gif"), "--quiet", "--seconds", "9"});
  ASSERT_EQ(longer.status, 0) << longer.err;
  const DecodedGif gif = DecodeGif(folder.out("show.gif"));
  EXPECT_EQ(gif.totalCs(), 900);
  const auto colours = MiddleColours(gif);
  ASSERT_GE(colours.size(), 6u);
  EXPECT_EQ(colours[5], kBlue);  // A again
}

TEST(ShowFilm, ProgressIsALineAtEveryTenthWhenNotATerminalAndNothingWhenQuiet) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const auto run = folder.exportWith({"HELLO.MES", "-o", folder.out("a.gif"), "--seconds", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 10u) << run.err;
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(lines[i].starts_with("glowtype-export: ")) << lines[i];
    EXPECT_NE(lines[i].find(std::to_string((i + 1) * 10) + "%"), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find(std::to_string((i + 1) * 6) + " of 60 frames"), std::string::npos) << lines[i];
  }
  EXPECT_NE(lines.back().find("2.0 s of 2.0 s"), std::string::npos) << lines.back();
  const auto quiet = folder.exportWith({"HELLO.MES", "-o", folder.out("b.gif"), "--seconds", "2", "--quiet"});
  EXPECT_EQ(quiet.err, "");
}

TEST(ShowFilm, ProgressOfAFilmOfItsOwnLengthGivesTheSecondsAndFramesSoFarAndTheirTotalAtTheEnd) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const auto run = folder.exportWith({"HELLO.MES", "-o", folder.out("a.gif"), "--fps", "10"});
  ASSERT_EQ(run.status, 0) << run.err;
  const int frames = DecodeGif(folder.out("a.gif")).totalCs() / 10;
  std::vector<std::string> lines;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("glowtype-export: ")) << line;
    EXPECT_EQ(line.find('%'), std::string::npos) << line;  // no share of a total not known
  }
  char total[64];
  std::snprintf(total, sizeof total, "%.1f s, %d frames", frames / 10.0, frames);
  EXPECT_NE(lines.back().find(total), std::string::npos) << run.err;
}

}  // namespace
}  // namespace glowtype
