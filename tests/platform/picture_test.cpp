// The picture programs: a PNG among the data files put on the screen in the
// standard colours, and a missing one leaving a black screen.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/png.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glowtype-picture-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "cur");
    fs::create_directories(root / "data");
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

// Every colour in bands, and a diagonal so that rows differ.
Screen Pattern() {
  Screen s;
  s.setGraphicsMode();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s.at(x, y) = static_cast<uint8_t>((x / 40 + (x == y ? 5 : 0)) & 15);
  return s;
}

TEST_F(PictureTest, ThePictureOfTheProgramNameIsShownInTheStandardColours) {
  const Screen picture = Pattern();
  WritePng(picture, (root / "data" / "vgashow.png").string());
  Files files((root / "cur").string(), (root / "data").string());
  Screen screen;
  screen.dac[3] = {1, 2, 3};  // a fade left the registers dark
  for (const char* command : {"vgashow.EXE /W00 /VGA /DIS", "VGASHOW.exe", "vgashow /dis"}) {
    screen.pixels.fill(9);
    RunPicture(screen, files, command);
    EXPECT_EQ(screen.mode, VideoMode::Graphics) << command;
    EXPECT_EQ(screen.dac, kStandardPalette) << command;
    EXPECT_TRUE(screen.pixels == picture.pixels) << command;
  }
}

TEST_F(PictureTest, AMissingOrBrokenPictureLeavesABlackScreenAndALine) {
  Files files((root / "cur").string(), (root / "data").string());
  {
    std::ofstream broken(root / "data" / "stepic.png");
    broken << "not a png";
  }
  for (const char* command : {"edscreen.exe /W00 /VGA /DIS", "stepic.exe /vga /dis /w00", ""}) {
    Screen screen;
    screen.pixels.fill(7);
    testing::internal::CaptureStderr();
    RunPicture(screen, files, command);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen.mode, VideoMode::Graphics);
    EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), 0), kScreenPixels) << command;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(PictureTest, ScreenPngsGoThroughTheColourRegisters) {
  Screen s;
  s.setGraphicsMode();
  s.dac[0] = {63, 0, 0};
  s.dac[1] = {0, 21, 42};
  s.at(1, 0) = 1;
  const std::string path = (root / "cur" / "shot.png").string();
  WritePng(s, path);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const RgbImage image = DecodePng(bytes);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(std::vector<int>(image.rgb.begin(), image.rgb.begin() + 6), (std::vector<int>{255, 0, 0, 0, 85, 170}));
  EXPECT_THROW(DecodePng("\x89PNG garbage"), DiskError);
  EXPECT_THROW(WritePng(s, (root / "no" / "such" / "x.png").string()), DiskError);
}

TEST(NearestStandardColor, MapsEveryStandardColourToItselfAndOthersToTheClosest) {
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = kStandardPalette[i];
    EXPECT_EQ(NearestStandardColor(c.red * 255 / 63, c.green * 255 / 63, c.blue * 255 / 63), i);
  }
  struct Case {
    uint8_t r, g, b;
    int index;
  } cases[] = {{10, 10, 10, 0}, {250, 250, 250, 15}, {160, 90, 10, 6}, {200, 200, 190, 7}, {255, 0, 0, 4}};
  for (const Case& c : cases) EXPECT_EQ(NearestStandardColor(c.r, c.g, c.b), c.index) << int{c.r} << "," << int{c.g};
}

}  // namespace
}  // namespace glowtype
