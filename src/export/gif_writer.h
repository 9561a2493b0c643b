// The film as an animated GIF (giflib), lossless: each frame's 16 DAC
// colours as its palette (a local colour table only where the DAC differs
// from the first frame's), only the changed rectangle of a frame written,
// its unchanged pixels as a transparent index where that is shorter,
// delays in hundredths of a second taken from the virtual clock without
// drift and never below 2/100 s, looping forever.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "export/frame_sink.h"
#include "export/layout.h"

struct GifFileType;

namespace glowtype {

class GifWriter : public FrameSink {
 public:
  // Writes to the open file out (not closed here), or, with out null, into
  // *bytes. Throws ExportError.
  GifWriter(FrameLayout layout, int fps, std::FILE* out, std::string* bytes = nullptr);
  ~GifWriter() override;

  void frame(const Screen& screen, int64_t index) override;
  void finish() override;

 private:
  struct Pending {
    std::array<uint8_t, kScreenPixels> pixels;
    Palette dac;
    int64_t startCs = 0;
  };
  static int Output(GifFileType* gif, const unsigned char* data, int length);
  int64_t centiseconds(int64_t frameIndex) const;
  void writeHeader(const Palette& first);
  void writePending(int64_t delayCs);
  template <class Offset>
  int chooseTransparent(const Pending& p, const uint32_t* now, const uint32_t* before, int width, int height,
                        bool asIs, Offset offset);
  void writeWholeMapped(const Pending& p);
  void writeRows(int left, int top, int width, int height, const Palette* local, const uint8_t* rows);
  void writeImage(int left, int top, int width, int height, const Palette* local, const uint8_t* source,
                  int stride);
  void writeCell(const uint8_t* pixel);
  void check(int result, const char* what);

  FrameLayout layout_;
  int fps_;
  std::FILE* out_;
  std::string* bytes_;
  GifFileType* gif_ = nullptr;
  Palette global_{};
  int barIndex_ = 0;
  bool started_ = false;
  bool written_ = false;  // the first (whole) frame is out
  int64_t frames_ = 0;
  // The frame to be written when the next change comes (or at the end):
  // always the last frame given.
  std::unique_ptr<Pending> pending_;
  // The frame written last: the GIF shows its colours everywhere.
  std::unique_ptr<Pending> shown_;
  std::vector<uint8_t> line_;
  std::vector<uint8_t> rect_;
  int writeError_ = 0;  // errno of the first write that failed
  PictureMap map_;      // for a picture that is not exact  // the changed rectangle with its transparent index
};

}  // namespace glowtype
