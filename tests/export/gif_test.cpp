// The GIF film of a message: decoded with giflib, every frame is the sim's
// own capture at the same virtual time, scaled and centred between black
// bars; the clock of the delays is exact; the same film gives the same bytes.
#include <gtest/gtest.h>

#include "export/export.h"
#include "export_fixture.h"

namespace glowtype {
namespace {

// A folder holding HELLO, whose film at 20 frames a second is a fade out,
// then one second of the end screen.
class GifFilm : public ::testing::Test {
 protected:
  void SetUp() override { WriteFadingMessage(folder.dir(), "HELLO"); }

  ExportRequest HelloAt20(const std::string& output, int width, int height) const {
    ExportRequest r;
    r.dir = folder.dir();
    r.dataDir = GLOWTYPE_DATA_DIR;
    r.input = "HELLO.MES";
    r.output = folder.out(output);
    r.fps = 20;
    r.width = width;
    r.height = height;
    r.scaling = Scaling::Integer;  // the whole factor and the bars around it
    return r;
  }

  ExportFolder folder;
};

bool Standard(const std::string& raw) {
  for (int k = 0; k < 16; ++k)
    if (raw[kScreenPixels + 3 * k] != kStandardPalette[k].red ||
        raw[kScreenPixels + 3 * k + 1] != kStandardPalette[k].green ||
        raw[kScreenPixels + 3 * k + 2] != kStandardPalette[k].blue)
      return false;
  return true;
}

bool Black(const std::string& raw) { return raw.substr(kScreenPixels).find_first_not_of('\0') == std::string::npos; }

TEST_F(GifFilm, EachFrameIsTheSimCaptureAtItsTimeBetweenBlackBarsAndTheFadeComesOutRight) {
  const ExportRequest r = HelloAt20("hello.gif", 1920, 1080);
  std::string error;
  ASSERT_TRUE(ExportMessage(r, &error)) << error;
  const DecodedGif gif = DecodeGif(r.output);
  ASSERT_EQ(gif.width, 1920);
  ASSERT_EQ(gif.height, 1080);
  EXPECT_EQ(gif.loopCount, 0);  // forever

  // Every frame of the film, from the sim's own captures every 50 ms.
  const int64_t frames = gif.totalCs() / 5;
  std::vector<int64_t> times;
  for (int64_t k = 0; k < frames; ++k) times.push_back(k * 50);
  const std::vector<std::string> raws = CaptureMessage(folder.dir(), "HELLO", times);
  const FrameLayout layout = LayoutFor(1920, 1080);
  ASSERT_EQ(layout.scale, 2);
  int fadeFrames = 0;
  for (int64_t k = 0; k < frames; ++k) {
    ASSERT_EQ(raws[k].size(), kScreenPixels + 48u);
    const Rgb& shown = gif.at(k * 5);
    ASSERT_TRUE(shown.rgb == Expected(raws[k], layout).rgb) << "frame " << k;
    if (!Standard(raws[k]) && !Black(raws[k])) ++fadeFrames;
  }
  // The fade's middle frames are in the film, each with its own colours in
  // a local colour table.
  EXPECT_GE(fadeFrames, 3);
  int local = 0;
  for (bool l : gif.localTable) local += l;
  EXPECT_GE(local, fadeFrames);
  // The bars stay black, the first frame in the global colours.
  EXPECT_FALSE(gif.localTable[0]);
  EXPECT_EQ(gif.canvases.back().at(100, 500), (std::array<uint8_t, 3>{0, 0, 0}));
}

// "HI", two seconds of the Twister, then "BYE": each frame changes a line
// or two over a screen of older ones, so the unchanged pixels of its
// rectangle are left to the canvas as a transparent index; at 1x and 2x
// every frame is still the sim's.
TEST(GifTransparency, UnchangedPixelsAreLeftToTheCanvasAndEveryFrameIsTheSims) {
  ExportFolder folder;
  {
    Files files(folder.dir(), "");
    auto b = std::make_unique<MessageBuffer>();
    for (int r = 1; r < kMessageRows; ++r) {
      auto& a = (*b)[r].attr;
      a[kScreenColor] = 1;
      a[kTextColor] = 15;
      a[kJustify] = a[kHeight] = a[kSpeed] = a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
    }
    const char* texts[] = {"HI", "%%E8 2", "BYE"};
    for (int i = 0; i < 3; ++i) {
      auto& line = (*b)[kFirstLineRow + i];
      line.text = texts[i];
      const bool drawn = i != 1;
      line.attr[kFirstChar] = drawn ? 1 : 0;
      line.attr[kLastChar] = static_cast<int16_t>(drawn ? line.text.size() : 0);
    }
    b->master().text = " ";
    writeMessageFile(files, *b, "TWIST");
  }
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 960}}) {
    ExportRequest r;
    r.dir = folder.dir();
    r.dataDir = GLOWTYPE_DATA_DIR;
    r.input = "TWIST.MES";
    r.output = folder.out("twist.gif");
    r.fps = 20;
    r.width = width;
    r.height = height;
    std::string error;
    ASSERT_TRUE(ExportMessage(r, &error)) << error;
    const DecodedGif gif = DecodeGif(r.output);
    const int64_t frames = gif.totalCs() / 5;
    ASSERT_GE(frames, 40);
    std::vector<int64_t> times;
    for (int64_t k = 0; k < frames; ++k) times.push_back(k * 50);
    const std::vector<std::string> raws = CaptureMessage(folder.dir(), "TWIST", times);
    const FrameLayout layout = LayoutFor(width, height);
    for (int64_t k = 0; k < frames; ++k)
      ASSERT_TRUE(gif.at(k * 5).rgb == Expected(raws[k], layout).rgb) << width << "x" << height << " frame " << k;
    int withTransparency = 0;
    for (size_t i = 1; i < gif.transparent.size(); ++i) withTransparency += gif.transparent[i] >= 0;
    EXPECT_GE(withTransparency, 30) << width << "x" << height;
  }
}

TEST_F(GifFilm, DelaysAddUpToTheFilmsLengthWithoutDriftAndNeverBelowTwoHundredths) {
  // At 60 frames a second a frame is 1.67 hundredths: the fade's frames
  // come closer than GIF delays can say.
  for (int fps : {60, 30, 7}) {
    ExportRequest r = HelloAt20("hello.gif", 640, 480);
    r.fps = fps;
    r.seconds = 3;
    std::string error;
    ASSERT_TRUE(ExportMessage(r, &error)) << error;
    const DecodedGif gif = DecodeGif(r.output);
    EXPECT_EQ(gif.totalCs(), 300) << fps;
    for (int d : gif.delaysCs) EXPECT_GE(d, 2) << fps;
  }
}

TEST_F(GifFilm, TheSameFilmGivesTheSameBytesAndTheBytesApiGivesTheFile) {
  ExportRequest r = HelloAt20("a.gif", 640, 480);
  r.rounds = 2;
  std::string error;
  ASSERT_TRUE(ExportMessage(r, &error)) << error;
  r.output = folder.out("b.gif");
  ASSERT_TRUE(ExportMessage(r, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ExportGifBytes(r, &bytes, &error)) << error;
  const std::string a = ReadBytes(folder.out("a.gif"));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadBytes(folder.out("b.gif")));
  EXPECT_EQ(a, bytes);
  // Two rounds and the end screen: twice the film of one round, less its
  // second of end screen (within the frame each length is rounded up to).
  ExportRequest once = r;
  once.rounds = 1;
  std::string one;
  ASSERT_TRUE(ExportGifBytes(once, &one, &error)) << error;
  const int64_t oneCs = [&] {
    const std::string path = folder.out("one.gif");
    std::ofstream(path, std::ios::binary) << one;
    return DecodeGif(path).totalCs();
  }();
  EXPECT_NEAR(DecodeGif(folder.out("a.gif")).totalCs(), 2 * oneCs - 100, 5);
}

}  // namespace
}  // namespace glowtype
