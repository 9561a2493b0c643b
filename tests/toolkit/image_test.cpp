/*
 * Checks how rectangles of the screen are saved as packed 16-bit words and put back, and how such
 * words are read from BSAVE bytes. Most tests write pixels straight into m.screen, size an array
 * with GetImageWords, capture with GetImage, then replay with PutImage and compare pixels. Width
 * and height travel in the first two words of the array, so PutImage needs only a position, a
 * start element and a mode. The BSAVE test touches no pixels and works on bytes alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/disk_error.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit_fixture.h"

namespace glowtype {
namespace {

class Images : public ToolkitTest {
 protected:
  // Byte k of the image stored from word 0, low byte first.
  static int Byte(const std::vector<int16_t>& a, int k) {
    // Without the unsigned cast a word with its top bit set would shift in its sign: 0x8000 would
    // give -128 for the high byte instead of 0x80.
    const auto w = static_cast<uint16_t>(a[k / 2]);
    return k % 2 ? w >> 8 : w & 0xFF;
  }
  // A pattern using every colour, to round-trip.
  void Paint(int x0, int y0, int w, int h) {
    // 7 has no factor in common with 16, so 16 neighbouring pixels of a row show all 16 colours.
    // Nothing is clipped here, so the rectangle must lie on the screen.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.screen.at(x0 + x, y0 + y) = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  }
};

TEST_F(Images, SizeOfTheMenuItemImage) {
  // A row takes whole bytes in each of four planes: 242 pixels need 31 bytes, 124 for the planes,
  // 3348 for 27 rows, and 4 more for the size words.
  EXPECT_EQ(GetImageWords(242, 27) * 2, 3352);
  EXPECT_EQ(GetImageWords(1, 1) * 2, 4 + 4);
  EXPECT_EQ(GetImageWords(8, 2) * 2, 4 + 2 * 4);
  EXPECT_EQ(GetImageWords(9, 2) * 2, 4 + 2 * 8);
}

TEST_F(Images, PlanarLayoutRowByRowPlaneByPlane) {
  m.screen.at(100, 50) = 1;   // plane 0, byte 0, bit 7
  m.screen.at(109, 50) = 8;   // plane 3, byte 1, bit 6
  m.screen.at(101, 51) = 6;   // planes 1 and 2, byte 0, bit 6
  m.screen.at(110, 50) = 15;  // just past the width: never saved
  std::vector<int16_t> a(GetImageWords(10, 2));
  GetImage(m, 109, 51, 100, 50, a, 0);  // corners in either order
  ASSERT_EQ(a.size(), 2u + 2 * 2 * 2);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[1], 2);
  // Each row holds two bytes for plane 0, then two for each plane up to 3. Colour 8 at pixel 9
  // thus lands in byte 7 as 0x40. The pixel at x 110 would add 0x20 to the second byte of every
  // plane if the width were not respected.
  const std::vector<int> row0 = {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40};
  const std::vector<int> row1 = {0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(Byte(a, 4 + k), row0[k]) << "row 0 byte " << k;
    EXPECT_EQ(Byte(a, 12 + k), row1[k]) << "row 1 byte " << k;
  }
}

TEST_F(Images, SavedFromAStartElementAndRefusedWhenTooSmall) {
  Paint(0, 0, 16, 4);
  // The five words before the start element hold a marker, so a write before element 5 would show
  // in a[4].
  std::vector<int16_t> a(5 + GetImageWords(16, 4), 0x1234);
  GetImage(m, 0, 0, 15, 3, a, 5);
  EXPECT_EQ(a[4], 0x1234);
  EXPECT_EQ(a[5], 16);
  std::vector<int16_t> small(GetImageWords(16, 4) - 1);
  EXPECT_THROW(GetImage(m, 0, 0, 15, 3, small, 0), DiskError);
  std::vector<int16_t> exact(GetImageWords(16, 4));
  // The array is exactly long enough from element 0, so starting at 1 leaves it one word short.
  EXPECT_THROW(GetImage(m, 0, 0, 15, 3, exact, 1), DiskError);
}

TEST_F(Images, PutModes) {
  // The image: a 16x1 strip of colours 0-15; the screen under it: 0x5.
  for (int x = 0; x < 16; ++x) m.screen.at(x, 0) = static_cast<uint8_t>(x);
  std::vector<int16_t> img(GetImageWords(16, 1));
  GetImage(m, 0, 0, 15, 0, img, 0);
  struct Case {
    PutMode mode;
    int (*combine)(int screen, int image);
  };
  const Case cases[] = {
      {PutMode::Pset, [](int, int i) { return i; }},
      {PutMode::Preset, [](int, int i) { return 15 - i; }},
      {PutMode::Xor, [](int s, int i) { return s ^ i; }},
      {PutMode::And, [](int s, int i) { return s & i; }},
      {PutMode::Or, [](int s, int i) { return s | i; }},
  };
  for (const Case& c : cases) {
    // Each mode changes the strip, so it is filled with 5 again first. For image colour 3 the five
    // modes then give 3, 12, 6, 1 and 7.
    FillBox(m, 0, 10, 15, 10, 5);
    PutImage(m, 0, 10, img, 0, c.mode);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(m.screen.at(x, 10), c.combine(5, x)) << static_cast<int>(c.mode) << " x " << x;
  }
}

TEST_F(Images, XorTwiceRestoresAndPsetRoundTrips) {
  Paint(200, 100, 37, 9);
  std::vector<int16_t> img(GetImageWords(37, 9));
  GetImage(m, 200, 100, 236, 108, img, 0);
  Paint(0, 0, 640, 480);
  const auto before = m.screen.pixels;
  PutImage(m, 301, 203, img, 0, PutMode::Xor);
  EXPECT_NE(m.screen.pixels, before);
  // A second Xor with the same image cancels the first, since s ^ i ^ i is s, whatever was on the
  // screen.
  PutImage(m, 301, 203, img, 0, PutMode::Xor);
  EXPECT_EQ(m.screen.pixels, before);

  m.screen.pixels.fill(0);
  PutImage(m, 10, 20, img, 0, PutMode::Pset);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(m.screen.at(10 + x, 20 + y), (x * 7 + y * 3) % 16) << x << "," << y;
  // A row of 37 pixels fills 5 bytes a plane, 40 bits, so columns 47 to 49 match the three spare
  // ones.
  EXPECT_EQ(m.screen.at(47, 20), 0);  // the padding bits put nothing
}

TEST_F(Images, PresetHighlightsAndPsetRestores) {
  Paint(0, 0, 24, 3);
  std::vector<int16_t> img(GetImageWords(24, 3));
  GetImage(m, 0, 0, 23, 2, img, 0);
  const auto before = m.screen.pixels;
  PutImage(m, 0, 0, img, 0, PutMode::Preset);
  EXPECT_EQ(m.screen.at(1, 0), 15 - 7);
  PutImage(m, 0, 0, img, 0, PutMode::Pset);
  EXPECT_EQ(m.screen.pixels, before);
}

TEST_F(Images, ClippedAtTheEdgesOfTheScreen) {
  Paint(0, 0, 20, 20);
  std::vector<int16_t> img(GetImageWords(20, 20));
  GetImage(m, 0, 0, 19, 19, img, 0);
  m.screen.pixels.fill(0);
  PutImage(m, 630, 470, img, 0, PutMode::Pset);
  PutImage(m, -10, -15, img, 0, PutMode::Pset);
  // Screen column 639 is image column 9 when the image starts at 630, so the expected colour is 90
  // % 16 = 10. With the start at (-10, -15), screen (0, 0) shows image pixel (10, 15), not (0, 0).
  EXPECT_EQ(m.screen.at(639, 479), (9 * 7 + 9 * 3) % 16);
  EXPECT_EQ(m.screen.at(0, 0), (10 * 7 + 15 * 3) % 16);
  EXPECT_EQ(m.screen.at(9, 4), (19 * 7 + 19 * 3) % 16);
  // Off-screen pixels are saved as colour 0.
  std::vector<int16_t> edge(GetImageWords(4, 1));
  m.screen.at(638, 0) = 15;
  m.screen.at(639, 0) = 15;
  GetImage(m, 638, 0, 641, 0, edge, 0);
  // Byte 4 is the first of plane 0: columns 638 and 639 set its top two bits, and 640 and 641
  // leave theirs clear.
  EXPECT_EQ(Byte(edge, 4), 0xC0);
  // An image longer than its array is refused, not read past.
  std::vector<int16_t> cut(img.begin(), img.end() - 1);
  EXPECT_THROW(PutImage(m, 0, 0, cut, 0, PutMode::Pset), DiskError);
}

TEST_F(Images, AnyRectanglePutBackInPlaceRestoresWhatIsOnTheScreen) {
  Paint(0, 0, 640, 480);
  const auto original = m.screen.pixels;
  std::srand(11);
  for (int i = 0; i < 150; ++i) {
    // The left edge runs from -30 to 669 and the top from -30 to 509, so rectangles hang over
    // every side and some miss the screen altogether.
    const int x1 = std::rand() % 700 - 30, y1 = std::rand() % 540 - 30;
    const int x2 = x1 + std::rand() % 90, y2 = y1 + std::rand() % 40;
    std::vector<int16_t> img(GetImageWords(x2 - x1 + 1, y2 - y1 + 1));
    // The pass before left a cleared screen with one rectangle on it, so the full pattern must
    // return before the next capture.
    m.screen.pixels = original;
    GetImage(m, x1, y1, x2, y2, img, 0);
    m.screen.pixels.fill(0);
    PutImage(m, x1, y1, img, 0, PutMode::Pset);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(m.screen.at(x, y), inside ? original[y * 640 + x] : 0)
            << "rect " << x1 << "," << y1 << "-" << x2 << "," << y2 << " at " << x << "," << y;
      }
  }
}

TEST_F(Images, BsaveRoundTripAndRefusals) {
  const std::vector<int16_t> words = {1, -2, 0x1234, 32767};
  const std::vector<uint8_t> file = MakeBsave(words.data(), 4);
  ASSERT_EQ(file.size(), 7u + 8u);
  EXPECT_EQ(file[0], 0xFD);
  // The length sits in bytes 5 and 6, low byte first, and counts bytes: four words give 8. The
  // data follow from byte 7.
  EXPECT_EQ(file[5], 8);
  EXPECT_EQ(file[6], 0);
  EXPECT_EQ(file[7 + 4], 0x34);
  EXPECT_EQ(file[7 + 5], 0x12);
  const std::string bytes(file.begin(), file.end());

  std::vector<int16_t> back(4, 0);
  LoadBsave(bytes, back.data(), 4);
  EXPECT_EQ(back, words);
  // Room for more words than the data hold is accepted, and the words beyond them keep their 7.
  std::vector<int16_t> bigger(6, 7);
  LoadBsave(bytes, bigger.data(), 6);
  EXPECT_EQ(bigger, (std::vector<int16_t>{1, -2, 0x1234, 32767, 7, 7}));

  EXPECT_THROW(LoadBsave(bytes, back.data(), 3), DiskError);  // too many bytes
  std::string wrongMark = bytes;
  wrongMark[0] = '\xFE';
  EXPECT_THROW(BsaveData(wrongMark), DiskError);
  EXPECT_THROW(BsaveData(bytes.substr(0, bytes.size() - 1)), DiskError);  // shorter than its length
  EXPECT_THROW(BsaveData(bytes.substr(0, 5)), DiskError);

  // An odd length copies bytes: the last word keeps its high byte.
  const std::string odd = std::string("\xFD\0\0\0\0\x03\0", 7) + "\x11\x22\x33";
  // Three data bytes fill the first word and only the low half of the second, so 0x7F7F becomes
  // 0x7F33.
  std::vector<int16_t> target(2, static_cast<int16_t>(0x7F7F));
  LoadBsave(odd, target.data(), 2);
  EXPECT_EQ(target[0], 0x2211);
  EXPECT_EQ(target[1], 0x7F33);
  // Extra bytes after the data are ignored.
  EXPECT_EQ(BsaveData(odd + "zz").size(), 3u);
}

}  // namespace
}  // namespace glowtype
