// The picture programs: a PNG among the data files put on the screen in the
// standard colours, and a missing one leaving a black screen.
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/png.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, whose cur and data subfolders are the two places a
// Files object is given. TearDown deletes the whole tree, so nothing a test writes outlives it.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique name, so the pattern has to
    // be a writable string.
    std::string pattern = (fs::temp_directory_path() / "glowtype-picture-XXXXXX").string();
    // A failed assertion returns from SetUp here, before root is set; otherwise cur and data would
    // be created relative to the working directory.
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
  // The 640 columns make 16 bands of 40. The diagonal adds 5 and wraps at 16: at x = y = 440 the
  // sum is 11 + 5 = 16, which becomes colour 0.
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
  // The three spellings differ in case, extension and switches, yet all have to lead to the
  // lower-case vgashow.png.
  for (const char* command : {"vgashow.EXE /W00 /VGA /DIS", "VGASHOW.exe", "vgashow /dis"}) {
    // Refilling before each command keeps the picture left by the previous one from passing the
    // comparison.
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
    // Both streams close at the end of this block, which flushes the files before RunPicture looks
    // for them.
    std::ofstream broken(root / "data" / "stepic.png");
    broken << "not a png";
    // A PNG signature before a damaged header: libpng's own complaint
    // must not add a line.
    std::ofstream damaged(root / "data" / "vgashow.png", std::ios::binary);
    // The length is given because the bytes contain zeros, at which a plain C string would end: 8
    // of signature, 4 of length, 4 of type, 13 of header data and 4 of checksum make 33.
    damaged << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\0\x08\x02\0\0\0\0\0\0\0", 33);
  }
  // In turn: a program with no picture, one whose file is no PNG at all, one with a damaged
  // header, and an empty command that names no program.
  for (const char* command : {"edscreen.exe /W00 /VGA /DIS", "stepic.exe /vga /dis /w00", "vgashow.exe", ""}) {
    Screen screen;
    screen.pixels.fill(7);
    testing::internal::CaptureStderr();
    RunPicture(screen, files, command);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen.mode, VideoMode::Graphics);
    // The screen started full of 7, so a count of kScreenPixels zeros shows that the whole of it
    // was cleared.
    EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), 0), kScreenPixels) << command;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(PictureTest, ScreenPngsGoThroughTheColourRegisters) {
  Screen s;
  s.setGraphicsMode();
  // Register values run from 0 to 63 and are stretched to 0 to 255 as v * 255 / 63, so 21 becomes
  // 85 and 42 becomes 170.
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
  // The first pixel still has colour 0 and the second was set to 1, so these six numbers are
  // registers 0 and 1. As ints they print as numbers when the test fails.
  EXPECT_EQ(std::vector<int>(image.rgb.begin(), image.rgb.begin() + 6), (std::vector<int>{255, 0, 0, 0, 85, 170}));
  EXPECT_THROW(DecodePng("\x89PNG garbage"), DiskError);
  EXPECT_THROW(WritePng(s, (root / "no" / "such" / "x.png").string()), DiskError);
}

// A 640x480 PNG of any colour type, depth and interlace, written with
// libpng; sample(x, y, channel) gives each sample.
std::string EncodePng(int colorType, int depth, bool interlaced, const std::function<int(int, int, int)>& sample,
                      const std::vector<png_color>& palette = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng takes a plain function pointer, so the lambda can capture nothing; the string reaches
  // it through the I/O pointer instead.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, 640, 480, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // image data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Lets the rows below hold one byte per sample at any depth under 8; libpng packs them, so 640
  // one-bit samples become 80 bytes.
  if (depth < 8) png_set_packing(png);
  if (depth == 16) png_set_swap(png);  // rows are given as host-order 16-bit samples
  const int channels = png_get_channels(png, info);
  const int bytes = depth == 16 ? 2 : 1;
  std::vector<uint8_t> image(static_cast<size_t>(640) * 480 * channels * bytes);
  std::vector<png_bytep> rows(480);
  for (int y = 0; y < 480; ++y) {
    // The row pointers point into image, which must therefore keep its size until png_write_image
    // has run.
    rows[static_cast<size_t>(y)] = &image[static_cast<size_t>(y) * 640 * channels * bytes];
    for (int x = 0; x < 640; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = sample(x, y, c);
        uint8_t* at = rows[static_cast<size_t>(y)] + (x * channels + c) * bytes;
        if (bytes == 2) {
          const uint16_t v16 = static_cast<uint16_t>(v);
          std::memcpy(at, &v16, 2);
        } else {
          *at = static_cast<uint8_t>(v);
        }
      }
  }
  // png_write_image goes through all the Adam7 passes itself, so interlaced pictures need no loop
  // of their own.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(DecodePng, EveryColourTypeGivesEightBitRgbWithTransparencyOnBlack) {
  // Odd columns and the rows below 240 differ, so that a swapped or
  // shifted row shows.
  auto a = [](int x, int y) { return (x & 1) != 0 || y >= 240; };
  // Each case pairs an encoded picture with the colour expected at a pixel. The rgba samples are
  // green everywhere, so only alpha 0 can make a pixel black. The 16-bit case expects the high
  // byte to be kept: 0xAA00 gives 170, where scaling by 255 / 65535 would round to 169.
  struct Case {
    const char* what;
    std::string png;
    std::function<std::array<int, 3>(int, int)> rgb;
  } cases[] = {
      {"palette", EncodePng(PNG_COLOR_TYPE_PALETTE, 4, false, [&](int x, int y, int) { return a(x, y) ? 1 : 0; },
                            {{255, 0, 0}, {0, 0, 170}}),
       [&](int x, int y) { return a(x, y) ? std::array{0, 0, 170} : std::array{255, 0, 0}; }},
      {"grey 1-bit", EncodePng(PNG_COLOR_TYPE_GRAY, 1, false, [&](int x, int y, int) { return a(x, y) ? 1 : 0; }),
       [&](int x, int y) { return a(x, y) ? std::array{255, 255, 255} : std::array{0, 0, 0}; }},
      {"grey 8-bit", EncodePng(PNG_COLOR_TYPE_GRAY, 8, false, [&](int x, int y, int) { return a(x, y) ? 85 : 170; }),
       [&](int x, int y) { return a(x, y) ? std::array{85, 85, 85} : std::array{170, 170, 170}; }},
      {"rgba", EncodePng(PNG_COLOR_TYPE_RGBA, 8, false,
                         [&](int x, int y, int c) { return c == 3 ? (a(x, y) ? 255 : 0) : (c == 1 ? 255 : 0); }),
       [&](int x, int y) { return a(x, y) ? std::array{0, 255, 0} : std::array{0, 0, 0}; }},
      {"rgb 16-bit", EncodePng(PNG_COLOR_TYPE_RGB, 16, false,
                               [&](int x, int y, int c) { return a(x, y) && c == 2 ? 0xAA00 : 0x5500; }),
       [&](int x, int y) { return a(x, y) ? std::array{85, 85, 170} : std::array{85, 85, 85}; }},
      {"rgb interlaced", EncodePng(PNG_COLOR_TYPE_RGB, 8, true,
                                   [&](int x, int y, int c) { return a(x, y) ? (c == 0 ? 255 : 85) : 0; }),
       [&](int x, int y) { return a(x, y) ? std::array{255, 85, 85} : std::array{0, 0, 0}; }},
  };
  for (const Case& c : cases) {
    const RgbImage image = DecodePng(c.png);
    ASSERT_EQ(image.rgb.size(), 640u * 480u * 3u) << c.what;
    // Wrong pixels are counted and reported once, as a check on each could print 307200 failures.
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::array<int, 3> want = c.rgb(x, y);
        const uint8_t* got = &image.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST(DecodePng, ABadChecksumOrAShortFileIsADiskError) {
  const std::string good = EncodePng(PNG_COLOR_TYPE_GRAY, 8, false, [](int x, int, int) { return x & 255; });
  // The undamaged picture has to decode first, or the failures expected below would prove nothing
  // about the damage.
  ASSERT_NO_THROW(DecodePng(good));
  // The IDAT chunk's checksum: its last four bytes, before the IEND chunk.
  std::string badCrc = good;
  // The four bytes before the IEND type are that chunk's length, so the checksum of the chunk
  // before it ends at iend - 5. Searching from the end avoids the same letters turning up by
  // chance in the compressed data.
  const size_t iend = badCrc.rfind("IEND");
  badCrc[iend - 5] ^= 1;
  EXPECT_THROW(DecodePng(badCrc), DiskError);
  EXPECT_THROW(DecodePng(good.substr(0, good.size() / 2)), DiskError);
  // Seven bytes are one short of the PNG signature.
  EXPECT_THROW(DecodePng(good.substr(0, 7)), DiskError);
}

TEST(NearestStandardColor, MapsEveryStandardColourToItselfAndOthersToTheClosest) {
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = kStandardPalette[i];
    // Multiplying before dividing keeps the conversion exact: 21 * 255 / 63 is 85, whereas 255 /
    // 63 taken first would be cut to 4.
    EXPECT_EQ(NearestStandardColor(c.red * 255 / 63, c.green * 255 / 63, c.blue * 255 / 63), i);
  }
  struct Case {
    uint8_t r, g, b;
    int index;
  } cases[] = {{10, 10, 10, 0}, {250, 250, 250, 15}, {160, 90, 10, 6}, {200, 200, 190, 7}, {255, 0, 0, 4}};
  // Pure red goes to 4 rather than light red: 170,0,0 is 85 away in one component, 255,85,85 in
  // two.
  for (const Case& c : cases) EXPECT_EQ(NearestStandardColor(c.r, c.g, c.b), c.index) << int{c.r} << "," << int{c.g};
}

}  // namespace
}  // namespace glowtype
