#include "export/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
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

}  // namespace

GifWriter::GifWriter(FrameLayout layout, int fps, std::FILE* out, std::string* bytes)
    : layout_(layout), fps_(fps), out_(out), bytes_(bytes) {
  int error = 0;
  gif_ = EGifOpen(this, &GifWriter::Output, &error);
  if (!gif_) throw ExportError(std::string("GIF: ") + GifErrorString(error));
  line_.resize(static_cast<size_t>(layout_.width));
  shown_.assign(kScreenPixels, 0);
}

GifWriter::~GifWriter() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

int GifWriter::Output(GifFileType* gif, const unsigned char* data, int length) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  if (self->out_) return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(length), self->out_));
  self->bytes_->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

void GifWriter::check(int result, const char* what) {
  if (result == GIF_ERROR) throw ExportError(std::string("GIF: cannot write the ") + what + ": " +
                                             GifErrorString(gif_->Error));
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
    last_ = std::make_unique<Pending>();
    pending_->pixels = last_->pixels = screen.pixels;
    pending_->dac = last_->dac = screen.dac;
    pending_->startCs = centiseconds(index);
    return;
  }
  if (screen.dac == last_->dac && screen.pixels == last_->pixels) return;
  last_->pixels = screen.pixels;
  last_->dac = screen.dac;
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
  if (closed == GIF_ERROR) throw ExportError(std::string("GIF: ") + GifErrorString(error));
}

void GifWriter::writePending(int64_t delayCs) {
  const Pending& p = *pending_;
  if (!written_) writeHeader(p.dac);
  uint32_t colour[16];
  for (int i = 0; i < 16; ++i) colour[i] = Rgb18(p.dac[i]);
  // The rectangle of screen pixels whose colour changed (all on the first frame).
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* row = &p.pixels[static_cast<size_t>(y) * kScreenWidth];
    uint32_t* shown = &shown_[static_cast<size_t>(y) * kScreenWidth];
    int first = -1, last = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t c = colour[row[x] & 15];
      if (c != shown[x] || !written_) {
        if (first < 0) first = x;
        last = x;
        shown[x] = c;
      }
    }
    if (first >= 0) {
      x0 = std::min(x0, first);
      x1 = std::max(x1, last);
      y0 = std::min(y0, y);
      y1 = y;
    }
  }

  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  gcb.DelayTime = static_cast<int>(std::min(delayCs, kMaxDelayCs));
  int64_t left = delayCs - gcb.DelayTime;
  const bool nothing = x1 < 0;
  if (nothing) gcb.TransparentColor = 0;
  GifByteType extension[4];
  EGifGCBToExtension(&gcb, extension);
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame delay");

  const Palette* local = p.dac == global_ ? nullptr : &p.dac;
  if (!written_) {
    writeImage(0, 0, layout_.width, layout_.height, nullptr, p.pixels.data(), 0, 0);
    written_ = true;
  } else if (nothing) {
    const uint8_t clear[1] = {0};
    writeImage(0, 0, 1, 1, nullptr, clear, -1, -1);
  } else {
    const int s = layout_.scale;
    writeImage(layout_.left + x0 * s, layout_.top + y0 * s, (x1 - x0 + 1) * s, (y1 - y0 + 1) * s, local,
               p.pixels.data(), x0, y0);
  }
  // A still longer than one delay can say: frames that change nothing.
  while (left > 0) {
    gcb.DelayTime = static_cast<int>(std::min(left, kMaxDelayCs));
    gcb.TransparentColor = 0;
    left -= gcb.DelayTime;
    EGifGCBToExtension(&gcb, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame delay");
    const uint8_t clear[1] = {0};
    writeImage(0, 0, 1, 1, nullptr, clear, -1, -1);
  }
}

// Writes an image of the given frame rectangle. sourceX < 0: source holds
// the image's own pixels; else the rectangle is of the scaled screen and
// source is the screen, (sourceX, sourceY) its first pixel. The whole
// canvas (the first frame) takes the bars around the screen.
void GifWriter::writeImage(int left, int top, int width, int height, const Palette* local, const uint8_t* source,
                           int sourceX, int sourceY) {
  ColorMapObject* map = local ? MakeMap(*local, 16) : nullptr;
  const int put = EGifPutImageDesc(gif_, left, top, width, height, false, map);
  if (map) GifFreeMapObject(map);
  check(put, "frame");
  if (sourceX < 0) {
    line_.assign(source, source + width);
    check(EGifPutLine(gif_, line_.data(), width), "frame");
    return;
  }
  const int s = layout_.scale;
  const bool whole = width == layout_.width && height == layout_.height;
  const auto bar = static_cast<uint8_t>(barIndex_);
  if (whole) std::fill(line_.begin(), line_.end(), bar);
  for (int y = 0; whole && y < layout_.top; ++y) check(EGifPutLine(gif_, line_.data(), width), "frame");
  // Each screen row once, scaled, then put s times.
  const int firstX = whole ? 0 : sourceX;
  const int columns = whole ? kScreenWidth : width / s;
  const int rows = whole ? kScreenHeight : height / s;
  uint8_t* out = line_.data() + (whole ? layout_.left : 0);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = source + static_cast<size_t>((whole ? 0 : sourceY) + r) * kScreenWidth + firstX;
    for (int x = 0; x < columns; ++x) std::fill_n(out + x * s, s, static_cast<uint8_t>(row[x] & 15));
    for (int k = 0; k < s; ++k) check(EGifPutLine(gif_, line_.data(), width), "frame");
  }
  if (whole) {
    std::fill(line_.begin(), line_.end(), bar);
    for (int y = layout_.top + rows * s; y < layout_.height; ++y) check(EGifPutLine(gif_, line_.data(), width), "frame");
  }
}

}  // namespace glowtype
