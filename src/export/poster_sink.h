// Passes a film on to its sink and keeps the frame held longest, written
// as an indexed 640x480 PNG once the film is finished (the poster).
#pragma once

#include <string>

#include "export/frame_sink.h"
#include "export/longest_held.h"

namespace glowtype {

class PosterSink : public FrameSink {
 public:
  // path: where the poster goes (a temporary file the caller puts in place).
  PosterSink(FrameSink& sink, std::string path) : sink_(sink), path_(std::move(path)) {}

  void frame(const Screen& screen, int64_t index) override;
  void tone(const SimTone& tone) override { sink_.tone(tone); }
  void finish() override;

 private:
  FrameSink& sink_;
  std::string path_;
  LongestHeld held_;
};

}  // namespace glowtype
