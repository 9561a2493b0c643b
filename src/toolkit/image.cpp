#include "toolkit/image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/disk_error.h"
#include "platform/draw_cost.h"
#include "toolkit/bit_spread.h"

namespace glowtype {

namespace {

constexpr uint8_t kBsaveMark = 0xFD;
constexpr int kBsaveHeader = 7;

int SliceBytes(int width) { return (width + 7) / 8; }

// Byte k of a word array holding bytes low byte first.
uint8_t ByteAt(const int16_t* words, int64_t k) {
  const auto w = static_cast<uint16_t>(words[k >> 1]);
  return static_cast<uint8_t>((k & 1) ? w >> 8 : w);
}

void SetByteAt(int16_t* words, int64_t k, uint8_t value) {
  auto w = static_cast<uint16_t>(words[k >> 1]);
  w = (k & 1) ? static_cast<uint16_t>((w & 0x00FF) | (value << 8)) : static_cast<uint16_t>((w & 0xFF00) | value);
  words[k >> 1] = static_cast<int16_t>(w);
}

// How a put combines the screen colour s with the image colour i.
template <PutMode Mode>
uint8_t Combine(uint8_t s, uint8_t i) {
  if constexpr (Mode == PutMode::Pset) return i;
  if constexpr (Mode == PutMode::Preset) return static_cast<uint8_t>(15 - i);
  if constexpr (Mode == PutMode::Xor) return static_cast<uint8_t>(s ^ i);
  if constexpr (Mode == PutMode::And) return static_cast<uint8_t>(s & i);
  if constexpr (Mode == PutMode::Or) return static_cast<uint8_t>(s | i);
}

// The same for eight pixels in one word (one colour index a byte).
template <PutMode Mode>
uint64_t Combine8(uint64_t s, uint64_t i) {
  if constexpr (Mode == PutMode::Pset) return i;
  if constexpr (Mode == PutMode::Preset) return i ^ 0x0F0F0F0F0F0F0F0Full;
  if constexpr (Mode == PutMode::Xor) return s ^ i;
  if constexpr (Mode == PutMode::And) return s & i;
  if constexpr (Mode == PutMode::Or) return s | i;
}

// Draws the planar rows of an image (its first slice byte at byte
// dataByte of words) with its top left at (x, y), clipped to the screen.
// Returns the pixels drawn.
template <PutMode Mode>
int64_t PutRows(Screen& screen, int x, int y, int w, int h, const int16_t* words, int64_t dataByte) {
  const int slice = SliceBytes(w);
  const int colFrom = std::max(0, -x), colTo = std::min(w, kScreenWidth - x);  // image columns on screen
  const int rowFrom = std::max(0, -y), rowTo = std::min(h, kScreenHeight - y);
  if (colFrom >= colTo || rowFrom >= rowTo) return 0;
  for (int r = rowFrom; r < rowTo; ++r) {
    const int64_t rowByte = dataByte + int64_t{r} * 4 * slice;
    uint8_t* row = screen.pixels.data() + (y + r) * kScreenWidth;
    for (int b = colFrom / 8; b <= (colTo - 1) / 8; ++b) {
      const uint64_t colors = kBitSpread[ByteAt(words, rowByte + b)] |
                              kBitSpread[ByteAt(words, rowByte + slice + b)] << 1 |
                              kBitSpread[ByteAt(words, rowByte + 2 * slice + b)] << 2 |
                              kBitSpread[ByteAt(words, rowByte + 3 * slice + b)] << 3;
      const int c0 = b * 8;
      if (c0 >= colFrom && c0 + 8 <= colTo) {
        uint8_t* p = row + (x + c0);
        Store8(p, Combine8<Mode>(Load8(p), colors));
        continue;
      }
      // A byte cut by the screen's edge or the image's width.
      for (int c = std::max(c0, colFrom); c < std::min(c0 + 8, colTo); ++c)
        row[x + c] = Combine<Mode>(row[x + c], static_cast<uint8_t>(colors >> (8 * (c - c0)) & 15));
    }
  }
  return int64_t{colTo - colFrom} * (rowTo - rowFrom);
}

// The plane bytes of the `count` pixels from (x, y) that a screen edge or
// the image's width cuts: pixels off the screen are saved as colour 0, and
// the bits past the width stay 0.
void GatherCut(const Screen& screen, int x, int y, int count, uint8_t planes[4]) {
  unsigned bits[4] = {0, 0, 0, 0};
  const bool rowOn = y >= 0 && y < kScreenHeight;
  for (int i = 0; i < count && rowOn; ++i) {
    if (x + i < 0 || x + i >= kScreenWidth) continue;
    const unsigned color = screen.at(x + i, y);
    for (int p = 0; p < 4; ++p)
      if (color & (1u << p)) bits[p] |= 0x80u >> i;
  }
  for (int p = 0; p < 4; ++p) planes[p] = static_cast<uint8_t>(bits[p]);
}

}  // namespace

int GetImageWords(int width, int height) { return 2 + height * 2 * SliceBytes(width); }

void GetImage(Machine& m, int x1, int y1, int x2, int y2, std::vector<int16_t>& array, int start) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  const int64_t words = int64_t{2} + int64_t{h} * 2 * SliceBytes(w);
  if (start < 0 || w > 0x7FFF || h > 0x7FFF || start + words > static_cast<int64_t>(array.size()))
    throw DiskError("GET image does not fit its array");
  int16_t* base = array.data() + start;
  base[0] = static_cast<int16_t>(w);
  base[1] = static_cast<int16_t>(h);
  const int slice = SliceBytes(w);
  int64_t onScreen = 0;
  for (int r = 0; r < h; ++r) {
    const int y = y1 + r;
    const bool rowOn = y >= 0 && y < kScreenHeight;
    const int64_t rowByte = 4 + int64_t{r} * 4 * slice;
    for (int b = 0; b < slice; ++b) {
      // The four plane bytes of eight pixels.
      uint8_t planes[4];
      const int xFirst = x1 + b * 8;
      if (rowOn && b * 8 + 8 <= w && xFirst >= 0 && xFirst + 8 <= kScreenWidth) {
        const uint64_t eight = Load8(&m.screen.pixels[y * kScreenWidth + xFirst]);
        for (int p = 0; p < 4; ++p) planes[p] = GatherPlane(eight, p);
      } else {
        GatherCut(m.screen, xFirst, y, std::min(8, w - b * 8), planes);
      }
      for (int p = 0; p < 4; ++p) SetByteAt(base, rowByte + int64_t{p} * slice + b, planes[p]);
    }
    if (rowOn) onScreen += std::max(0, std::min(x2, kScreenWidth - 1) - std::max(x1, 0) + 1);
  }
  if (onScreen > 0) m.host.chargeDrawing(onScreen * drawcost::kBlockPixelNs);
}

void PutImage(Machine& m, int x, int y, const std::vector<int16_t>& array, int start, PutMode mode) {
  if (start < 0 || start + 2 > static_cast<int64_t>(array.size())) throw DiskError("GET image outside its array");
  const int16_t* base = array.data() + start;
  const int w = base[0], h = base[1];
  if (w <= 0 || h <= 0) return;
  if (start + int64_t{2} + int64_t{h} * 2 * SliceBytes(w) > static_cast<int64_t>(array.size()))
    throw DiskError("GET image longer than its array");
  int64_t drawn = 0;
  switch (mode) {
    case PutMode::Pset: drawn = PutRows<PutMode::Pset>(m.screen, x, y, w, h, base, 4); break;
    case PutMode::Preset: drawn = PutRows<PutMode::Preset>(m.screen, x, y, w, h, base, 4); break;
    case PutMode::Xor: drawn = PutRows<PutMode::Xor>(m.screen, x, y, w, h, base, 4); break;
    case PutMode::And: drawn = PutRows<PutMode::And>(m.screen, x, y, w, h, base, 4); break;
    case PutMode::Or: drawn = PutRows<PutMode::Or>(m.screen, x, y, w, h, base, 4); break;
  }
  if (drawn == 0) return;
  m.screen.touch();
  m.host.chargeDrawing(drawn * drawcost::kBlockPixelNs);
}

std::string_view BsaveBytes(std::string_view fileBytes) {
  if (fileBytes.size() < kBsaveHeader) throw DiskError("BSAVE image too short");
  if (static_cast<uint8_t>(fileBytes[0]) != kBsaveMark) throw DiskError("not a BSAVE image");
  const size_t n = static_cast<uint8_t>(fileBytes[5]) | (static_cast<size_t>(static_cast<uint8_t>(fileBytes[6])) << 8);
  if (fileBytes.size() < kBsaveHeader + n) throw DiskError("BSAVE image shorter than its length");
  return fileBytes.substr(kBsaveHeader, n);
}

std::vector<uint8_t> BsaveData(std::string_view fileBytes) {
  const std::string_view data = BsaveBytes(fileBytes);
  return std::vector<uint8_t>(data.begin(), data.end());
}

void LoadBsave(std::string_view fileBytes, int16_t* words, int wordCount) {
  const std::string_view data = BsaveBytes(fileBytes);
  if (wordCount < 0 || data.size() > 2 * static_cast<size_t>(wordCount))
    throw DiskError("BSAVE image larger than its array");
  // A byte copy from element 0: an odd length leaves the last word's high
  // byte as it was. Where words are stored low byte first, that is the
  // memory's own order.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(words, data.data(), data.size());
  } else {
    for (size_t k = 0; k < data.size(); ++k) SetByteAt(words, static_cast<int64_t>(k), static_cast<uint8_t>(data[k]));
  }
}

std::vector<uint8_t> MakeBsave(const int16_t* words, int wordCount) {
  if (wordCount < 0 || wordCount > 0x7FFF) throw DiskError("array too large for a BSAVE image");
  const int n = 2 * wordCount;
  // Segment and offset say where the data were saved from; loading ignores
  // them, so they are written as 0.
  std::vector<uint8_t> out{kBsaveMark, 0, 0, 0, 0, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  out.reserve(kBsaveHeader + n);
  for (int k = 0; k < n; ++k) out.push_back(ByteAt(words, k));
  return out;
}

std::vector<int16_t> SaveRectangle(Machine& m, int x1, int y1, int x2, int y2) {
  std::vector<int16_t> image(GetImageWords(x2 - x1 + 1, y2 - y1 + 1));
  GetImage(m, x1, y1, x2, y2, image, 0);
  return image;
}

}  // namespace glowtype
