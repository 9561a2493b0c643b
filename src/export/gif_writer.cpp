#include "export/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "export/export_error.h"

namespace glowtype {

namespace {

// Browsers show a frame of 0 or 1 hundredths for 1/10 s; 2 is the least
// they honour.
constexpr int64_t kMinDelayCs = 2;
constexpr int64_t kMaxDelayCs = 65'535;

uint32_t Rgb18(const DacColor& c) { return (c.red & 63u) << 12 | (c.green & 63u) << 6 | (c.blue & 63u); }

// A giflib colour map of the 16 DAC colours, padded with black to size.
ColorMapObject* MakeMap(const Palette& dac, int size) {
  GifColorType colors[256] = {};
  for (int i = 0; i < 16; ++i) colors[i] = {Dac8(dac[i].red), Dac8(dac[i].green), Dac8(dac[i].blue)};
  return GifMakeMapObject(size, colors);
}

// EGifPutImageDesc keeps a copy of an image's local colour map, and for
// an image without one drops its pointer to the last copy without freeing
// it: that copy is freed here first.
int PutImageDesc(GifFileType* gif, int left, int top, int width, int height, const ColorMapObject* map) {
  if (!map && gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  return EGifPutImageDesc(gif, left, top, width, height, false, map);
}

}  // namespace

GifWriter::GifWriter(FrameLayout layout, int fps, std::FILE* out, std::string* bytes)
    : layout_(layout), fps_(fps), out_(out), bytes_(bytes) {
  int error = 0;
  gif_ = EGifOpen(this, &GifWriter::Output, &error);
  if (!gif_) throw ExportError(std::string("GIF: ") + GifErrorString(error));
  line_.resize(static_cast<size_t>(layout_.width));
  shown_ = std::make_unique<Pending>();
  if (!layout_.exact()) map_ = MapPicture(layout_);
}

GifWriter::~GifWriter() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

int GifWriter::Output(GifFileType* gif, const unsigned char* data, int length) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  if (self->out_) {
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(length), self->out_);
    if (written != static_cast<size_t>(length) && self->writeError_ == 0) self->writeError_ = errno != 0 ? errno : EIO;
    return static_cast<int>(written);
  }
  self->bytes_->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

void GifWriter::check(int result, const char* what) {
  if (result != GIF_ERROR) return;
  // A failed write says the system's reason, not giflib's "Failed to write".
  throw ExportError(std::string("GIF: cannot write the ") + what + ": " +
                    (writeError_ != 0 ? SystemReason(writeError_) : GifErrorString(gif_->Error)));
}

int64_t GifWriter::centiseconds(int64_t frameIndex) const { return (frameIndex * 100 + fps_ / 2) / fps_; }

void GifWriter::writeHeader(const Palette& first) {
  global_ = first;
  barIndex_ = -1;
  for (int i = 0; i < 16 && barIndex_ < 0; ++i)
    if (Rgb18(global_[i]) == 0) barIndex_ = i;
  // No black among the colours: the bars get an entry of their own.
  const int size = barIndex_ < 0 ? 32 : 16;
  if (barIndex_ < 0) barIndex_ = 16;
  ColorMapObject* map = MakeMap(global_, size);
  EGifSetGifVersion(gif_, true);
  const int described = EGifPutScreenDesc(gif_, layout_.width, layout_.height, 8, barIndex_, map);
  GifFreeMapObject(map);
  check(described, "screen");
  static const char kLoop[] = "NETSCAPE2.0";
  static const unsigned char kForever[3] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
  check(EGifPutExtensionBlock(gif_, 11, kLoop), "loop");
  check(EGifPutExtensionBlock(gif_, 3, kForever), "loop");
  check(EGifPutExtensionTrailer(gif_), "loop");
}

void GifWriter::frame(const Screen& screen, int64_t index) {
  frames_ = index + 1;
  if (!pending_) {
    pending_ = std::make_unique<Pending>();
    pending_->pixels = screen.pixels;
    pending_->dac = screen.dac;
    pending_->startCs = centiseconds(index);
    return;
  }
  // The pending frame is always the last one given.
  if (screen.dac == pending_->dac && screen.pixels == pending_->pixels) return;
  const int64_t now = centiseconds(index);
  const int64_t delay = now - pending_->startCs;
  // A change sooner than the least delay replaces the pending frame, which
  // keeps its start: the clock stays right, that frame is not seen.
  if (delay >= kMinDelayCs) {
    writePending(delay);
    pending_->startCs = now;
  }
  pending_->pixels = screen.pixels;
  pending_->dac = screen.dac;
}

void GifWriter::finish() {
  if (!pending_) throw ExportError("GIF: a film of no frames");
  writePending(std::max(kMinDelayCs, centiseconds(frames_) - pending_->startCs));
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (closed == GIF_ERROR)
    throw ExportError(std::string("GIF: ") + (writeError_ != 0 ? SystemReason(writeError_) : GifErrorString(error)));
}

void GifWriter::writePending(int64_t delayCs) {
  const Pending& p = *pending_;
  if (!written_) writeHeader(p.dac);
  // The rectangle of screen pixels whose colour changed since the frame
  // written last (all of them on the first frame). The picture the GIF
  // shows is that frame's colours everywhere: whatever changed colour was
  // inside its rectangle.
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  auto widen = [&](int y, int first, int last) {
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  };
  // The colour each index shows now and in the frame written last.
  uint32_t now[16], before[16];
  for (int i = 0; i < 16; ++i) {
    now[i] = Rgb18(p.dac[i]);
    before[i] = Rgb18(shown_->dac[i]);
  }
  if (!written_) {
    x0 = y0 = 0;
    x1 = kScreenWidth - 1;
    y1 = kScreenHeight - 1;
  } else if (p.dac == shown_->dac) {
    // The same colours: a pixel changed when its index did (rows compared whole first).
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* row = &p.pixels[static_cast<size_t>(y) * kScreenWidth];
      const uint8_t* shown = &shown_->pixels[static_cast<size_t>(y) * kScreenWidth];
      if (std::memcmp(row, shown, kScreenWidth) == 0) continue;
      int first = 0, last = kScreenWidth - 1;
      while (row[first] == shown[first]) ++first;
      while (row[last] == shown[last]) --last;
      widen(y, first, last);
    }
  } else {
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* row = &p.pixels[static_cast<size_t>(y) * kScreenWidth];
      const uint8_t* shown = &shown_->pixels[static_cast<size_t>(y) * kScreenWidth];
      int first = -1, last = -1;
      for (int x = 0; x < kScreenWidth; ++x)
        if (now[row[x] & 15] != before[shown[x] & 15]) {
          if (first < 0) first = x;
          last = x;
        }
      if (first >= 0) widen(y, first, last);
    }
  }
  // The rectangle of the frame to write: the screen rectangle at the
  // layout's scale, or the picture pixels that show it.
  bool nothing = x1 < 0;
  int outX = 0, outY = 0, outW = 0, outH = 0;
  if (!nothing && !layout_.exact()) {
    int fx, lx, fy, ly;
    PictureMap::Span(map_.xFollows, map_.sideways ? y0 : x0, map_.sideways ? y1 : x1, fx, lx);
    PictureMap::Span(map_.yFollows, map_.sideways ? x0 : y0, map_.sideways ? x1 : y1, fy, ly);
    nothing = fx > lx || fy > ly;  // changed pixels the smaller picture does not show
    outX = fx, outY = fy, outW = lx - fx + 1, outH = ly - fy + 1;
  }
  // Inside the rectangle, the pixels that show the colour they showed can
  // be left to the canvas as a transparent index, when that is likely the
  // shorter stream.
  int transparent = -1;
  if (written_ && !nothing) {
    if (layout_.exact())
      transparent = chooseTransparent(p, now, before, x1 - x0 + 1, y1 - y0 + 1, false,
                                      [&](int x, int y) { return (y0 + y) * kScreenWidth + x0 + x; });
    else
      transparent = chooseTransparent(p, now, before, outW, outH, true,
                                      [&](int x, int y) { return map_.across[outX + x] + map_.down[outY + y]; });
  }

  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.TransparentColor = nothing ? 0 : transparent >= 0 ? transparent : NO_TRANSPARENT_COLOR;
  gcb.DelayTime = static_cast<int>(std::min(delayCs, kMaxDelayCs));
  int64_t left = delayCs - gcb.DelayTime;
  GifByteType extension[4];
  EGifGCBToExtension(&gcb, extension);
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame delay");

  const Palette* local = p.dac == global_ ? nullptr : &p.dac;
  if (!written_) {
    if (layout_.exact())
      writeImage(0, 0, layout_.width, layout_.height, nullptr, p.pixels.data(), kScreenWidth);
    else
      writeWholeMapped(p);
    written_ = true;
  } else if (nothing) {
    const uint8_t clear[1] = {0};
    writeCell(clear);
  } else if (!layout_.exact()) {
    writeRows(layout_.left + outX, layout_.top + outY, outW, outH, local, rect_.data());
  } else {
    const int s = layout_.scale;
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    const uint8_t* source = &p.pixels[static_cast<size_t>(y0) * kScreenWidth + x0];
    int stride = kScreenWidth;
    if (transparent >= 0) {
      source = rect_.data();
      stride = width;
    }
    writeImage(layout_.left + x0 * s, layout_.top + y0 * s, width * s, height * s, local, source, stride);
  }
  // A still longer than one delay can say: frames that change nothing.
  while (left > 0) {
    gcb.DelayTime = static_cast<int>(std::min(left, kMaxDelayCs));
    gcb.TransparentColor = 0;
    left -= gcb.DelayTime;
    EGifGCBToExtension(&gcb, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame delay");
    const uint8_t clear[1] = {0};
    writeCell(clear);
  }
  // What was pending is what the GIF shows now; its buffer takes the next.
  std::swap(pending_, shown_);
}

// The index that stands for "as before" in a rectangle of width x height
// pixels, the screen pixel of each at offset(x, y), with the rectangle's
// pixels so written into rect_; -1 to write them as they are (into rect_
// too when asIs). The index is one that no changed pixel has (none free:
// -1). Of the two ways, the one with fewer changes of index along the rows
// is taken: the LZW stream grows with them (runs of one index make long
// strings), and counting them costs a fraction of encoding both.
template <class Offset>
int GifWriter::chooseTransparent(const Pending& p, const uint32_t* now, const uint32_t* before, int width, int height,
                                 bool asIs, Offset offset) {
  rect_.resize(static_cast<size_t>(width) * height);
  constexpr uint8_t kKept = 16;  // stands for the index until it is chosen
  unsigned used = 0;
  int64_t changesAsIs = 0, changesKept = 0;
  uint8_t lastAsIs = 255, lastKept = 255;
  uint8_t* out = rect_.data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int at = offset(x, y);
      const uint8_t v = p.pixels[at] & 15;
      const bool same = now[v] == before[shown_->pixels[at] & 15];
      const uint8_t kept = same ? kKept : v;
      used |= same ? 0u : 1u << v;
      changesAsIs += v != lastAsIs;
      changesKept += kept != lastKept;
      lastAsIs = v;
      lastKept = kept;
      *out++ = kept;
    }
  if (changesKept >= changesAsIs || used == 0xFFFFu) {
    if (asIs) {
      out = rect_.data();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *out++ = p.pixels[offset(x, y)] & 15;
    }
    return -1;
  }
  int index = 0;
  while (used & (1u << index)) ++index;
  for (uint8_t& v : rect_)
    if (v == kKept) v = static_cast<uint8_t>(index);
  return index;
}

// The first frame of a picture that is not exact: the whole canvas, bars
// and the picture's pixels.
void GifWriter::writeWholeMapped(const Pending& p) {
  check(PutImageDesc(gif_, 0, 0, layout_.width, layout_.height, nullptr), "frame");
  const auto bar = static_cast<uint8_t>(barIndex_);
  for (int y = 0; y < layout_.height; ++y) {
    std::fill(line_.begin(), line_.end(), bar);
    const int py = y - layout_.top;
    if (py >= 0 && py < layout_.pictureHeight)
      for (int x = 0; x < layout_.pictureWidth; ++x)
        line_[static_cast<size_t>(layout_.left + x)] = p.pixels[map_.across[x] + map_.down[py]] & 15;
    check(EGifPutLine(gif_, line_.data(), layout_.width), "frame");
  }
}

// An image of width x height pixels at (left, top) from rows, as they are.
void GifWriter::writeRows(int left, int top, int width, int height, const Palette* local, const uint8_t* rows) {
  ColorMapObject* map = local ? MakeMap(*local, 16) : nullptr;
  const int put = PutImageDesc(gif_, left, top, width, height, map);
  if (map) GifFreeMapObject(map);
  check(put, "frame");
  for (int y = 0; y < height; ++y) {
    // From a copy: giflib masks the line in place.
    std::memcpy(line_.data(), rows + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    check(EGifPutLine(gif_, line_.data(), width), "frame");
  }
}

// One pixel at the canvas's corner: the image of a frame that changes
// nothing (its one index transparent).
void GifWriter::writeCell(const uint8_t* pixel) {
  check(PutImageDesc(gif_, 0, 0, 1, 1, nullptr), "frame");
  line_.assign(pixel, pixel + 1);
  check(EGifPutLine(gif_, line_.data(), 1), "frame");
}

// Writes an image of the given frame rectangle: source is its first
// screen pixel, the next row stride bytes on, scaled by the layout's
// factor. The whole canvas (the first frame) takes the bars around the
// screen.
void GifWriter::writeImage(int left, int top, int width, int height, const Palette* local, const uint8_t* source,
                           int stride) {
  ColorMapObject* map = local ? MakeMap(*local, 16) : nullptr;
  const int put = PutImageDesc(gif_, left, top, width, height, map);
  if (map) GifFreeMapObject(map);
  check(put, "frame");
  const int s = layout_.scale;
  const bool whole = width == layout_.width && height == layout_.height;
  const auto bar = static_cast<uint8_t>(barIndex_);
  if (whole) std::fill(line_.begin(), line_.end(), bar);
  for (int y = 0; whole && y < layout_.top; ++y) check(EGifPutLine(gif_, line_.data(), width), "frame");
  // Each screen row once, scaled, then put s times.
  const int columns = whole ? kScreenWidth : width / s;
  const int rows = whole ? kScreenHeight : height / s;
  uint8_t* out = line_.data() + (whole ? layout_.left : 0);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = source + static_cast<size_t>(r) * stride;
    if (s == 1) {
      std::memcpy(out, row, static_cast<size_t>(columns));
    } else {
      uint8_t* o = out;
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < s; ++k) *o++ = row[x];
    }
    // From a copy: giflib masks the line in place (to the table's bits,
    // which leaves our indices as they are).
    for (int k = 0; k < s; ++k) check(EGifPutLine(gif_, line_.data(), width), "frame");
  }
  if (whole) {
    std::fill(line_.begin(), line_.end(), bar);
    for (int y = layout_.top + rows * s; y < layout_.height; ++y) check(EGifPutLine(gif_, line_.data(), width), "frame");
  }
}

}  // namespace glowtype
