// Films that fill their frame: the sharp rule's largest 4:3 picture (the
// presenter's own scaler), turned for a sign on its side, at the presets'
// sizes; every GIF frame the sim's picture pixel for pixel (each picture
// pixel the screen pixel under its centre), every video frame close to it.
#include <gtest/gtest.h>

#include "export/export.h"
#include "export/layout.h"
#include "export_fixture.h"
#include "video_decode.h"

namespace glowtype {
namespace {

TEST(FrameFill, SharpPicturesFillTheFrameTurnedOrNot) {
  struct Case {
    int width, height;
    Scaling scaling;
    int rotation;
    int left, top, pictureWidth, pictureHeight;
  };
  const Case cases[] = {
      {1920, 1080, Scaling::Sharp, 0, 240, 0, 1440, 1080},   // hd: 75% of the frame, not 59%
      {1080, 1080, Scaling::Sharp, 0, 0, 134, 1080, 810},    // square
      {1080, 1920, Scaling::Sharp, 90, 0, 240, 1080, 1440},  // portrait, on its side
      {1080, 1920, Scaling::Sharp, 0, 0, 554, 1080, 810},
      {1920, 1080, Scaling::Integer, 0, 320, 60, 1280, 960},
      {1280, 960, Scaling::Sharp, 0, 0, 0, 1280, 960},       // a whole factor either way
      {960, 1280, Scaling::Integer, 270, 0, 0, 960, 1280},
      {480, 640, Scaling::Sharp, 90, 0, 0, 480, 640},        // the GIF's own frame on its side
      {600, 800, Scaling::Sharp, 270, 0, 0, 600, 800},
  };
  for (const Case& c : cases) {
    const FrameLayout l = LayoutFor(c.width, c.height, c.scaling, c.rotation);
    EXPECT_EQ(l.left, c.left) << c.width << "x" << c.height << " " << c.rotation;
    EXPECT_EQ(l.top, c.top) << c.width << "x" << c.height << " " << c.rotation;
    EXPECT_EQ(l.pictureWidth, c.pictureWidth) << c.width << "x" << c.height << " " << c.rotation;
    EXPECT_EQ(l.pictureHeight, c.pictureHeight) << c.width << "x" << c.height << " " << c.rotation;
    EXPECT_EQ(l.exact(), c.rotation == 0 && c.pictureWidth % 640 == 0) << c.width << "x" << c.height;
  }
}

TEST(FrameFill, EveryGifFrameIsTheSimsPictureScaledAndTurned) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  struct Case {
    const char* size;
    const char* rotate;
    int width, height, rotation;
  };
  // An empty size: the GIF's own frame, on its side when turned so.
  for (const Case& c : {Case{"hd", "0", 1920, 1080, 0}, Case{"square", "90", 1080, 1080, 90},
                        Case{"800x700", "180", 800, 700, 180}, Case{"1000x900", "270", 1000, 900, 270},
                        Case{"", "90", 480, 640, 90}, Case{"600x800", "270", 600, 800, 270}}) {
    const std::string out = folder.out(std::string(c.size) + c.rotate + ".gif");
    std::vector<std::string> args = {"HELLO.MES", "--rotate", c.rotate, "--fps", "10", "-o", out, "--quiet"};
    if (*c.size) args.insert(args.end(), {"--size", c.size});
    const auto run = folder.exportWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const DecodedGif gif = DecodeGif(out);
    ASSERT_EQ(gif.width, c.width);
    ASSERT_EQ(gif.height, c.height);
    const int64_t frames = gif.totalCs() / 10;
    std::vector<int64_t> times;
    for (int64_t k = 0; k < frames; ++k) times.push_back(k * 100);
    const std::vector<std::string> raws = CaptureMessage(folder.dir(), "HELLO", times);
    const FrameLayout layout = LayoutFor(c.width, c.height, Scaling::Sharp, c.rotation);
    for (int64_t k = 0; k < frames; ++k)
      ASSERT_TRUE(gif.at(k * 10).rgb == Expected(raws[k], layout).rgb) << c.size << " frame " << k;
  }
}

TEST(FrameFill, VideoFramesAreCloseToTheSimsPictureScaledAndTurned) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const auto run = folder.exportWith({"HELLO.MES", "--size", "portrait", "--rotate", "90", "--fps", "10", "--seconds",
                                      "1.5", "-o", folder.out("tall.mp4"), "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  const DecodedVideo v = DecodeVideo(folder.out("tall.mp4"));
  ASSERT_EQ(v.width, 1080);
  ASSERT_EQ(v.height, 1920);
  ASSERT_EQ(v.frames.size(), 15u);
  std::vector<int64_t> times;
  for (size_t k = 0; k < v.frames.size(); ++k) times.push_back(static_cast<int64_t>(k) * 100);
  const std::vector<std::string> raws = CaptureMessage(folder.dir(), "HELLO", times);
  auto meanError = [&](size_t k, int rotation) {
    const Rgb want = Expected(raws[k], LayoutFor(1080, 1920, Scaling::Sharp, rotation));
    double sum = 0;
    for (size_t i = 0; i < want.rgb.size(); ++i) sum += std::abs(int(v.frames[k].rgb[i]) - int(want.rgb[i]));
    return sum / static_cast<double>(want.rgb.size());
  };
  for (size_t k = 0; k < v.frames.size(); ++k) EXPECT_LT(meanError(k, 90), 3) << "frame " << k;
  // Turned the other way round, the picture with the text is far off.
  double right = 0, wrong = 0;
  for (size_t k = 0; k < v.frames.size(); ++k) right = std::max(right, meanError(k, 90)), wrong = std::max(wrong, meanError(k, 270));
  EXPECT_GT(wrong, 1.5 * right);
  const auto refused = folder.exportWith({"HELLO.MES", "--rotate", "45", "-o", folder.out("x.mp4")});
  EXPECT_EQ(refused.status, 2) << refused.err;
  const auto frames = folder.exportWith({"HELLO.MES", "--rotate", "90", "-o", folder.out("frames/")});
  EXPECT_EQ(frames.status, 1) << frames.err;
  EXPECT_NE(frames.err.find("rotation"), std::string::npos) << frames.err;
}

}  // namespace
}  // namespace glowtype
