// PNG frames of a film of the whole program: one indexed 640x480 PNG per
// frame, each the screen glowtype-sim captures at the same virtual time,
// index for index and colour for colour.
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "export/png_frames.h"

namespace glowtype {
namespace {

TEST(PngFrames, AFilmOfTheTitleDrawingIsTheSimsCapturesFrameByFrame) {
  ExportFolder folder;
  // The title drawing draws its colour wave for the first seconds.
  folder.writeFile("title.txt", "wait:1500 stop\n");
  const auto run =
      folder.exportWith({"--script", folder.path("title.txt"), "-o", folder.out("frames/"), "--fps", "10", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // 1.5 s at 10 a second: frames 0-14, no more.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder.out("frames"))) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names.front(), PngFrameName(0));
  EXPECT_EQ(names.back(), PngFrameName(14));

  const SimResult sim = folder.run("wait:200 raw:" + folder.out("200") + " wait:500 raw:" + folder.out("700") +
                                   " wait:700 raw:" + folder.out("1400") + " stop");
  std::vector<std::string> seen;
  for (int ms : {200, 700, 1400}) {
    const std::string raw = ReadBytes(folder.out(std::to_string(ms)));
    ASSERT_EQ(raw.size(), kScreenPixels + 48u);
    const IndexedPng png = ReadIndexedPng(folder.out("frames/" + PngFrameName(ms / 100)));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 480);
    EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), raw.begin())) << ms;
    ASSERT_EQ(png.palette.size(), 48u);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(png.palette[i], Dac8(static_cast<uint8_t>(raw[kScreenPixels + i]))) << ms;
    seen.push_back(raw);
  }
  // The drawing moved between the captures: the frames are not one picture.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  // The same film again gives the same bytes.
  const auto again = folder.exportWith({"--script", folder.path("title.txt"), "-o", folder.out("again/"), "--fps", "10",
                                        "--quiet"});
  ASSERT_EQ(again.status, 0) << again.err;
  for (int k : {0, 7, 14})
    EXPECT_EQ(ReadBytes(folder.out("frames/" + PngFrameName(k))), ReadBytes(folder.out("again/" + PngFrameName(k))));
}

// A length shorter than one frame is one frame (the first), at any rate.
TEST(PngFrames, ALengthShorterThanAFrameIsOneFrame) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  for (const char* fps : {"30", "7"}) {
    const std::string out = folder.out(std::string("short") + fps + "/");
    const auto run = folder.exportWith({"HELLO.MES", "--seconds", "0.01", "--fps", fps, "-o", out, "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{PngFrameName(0)}) << fps;
  }
}

}  // namespace
}  // namespace glowtype
