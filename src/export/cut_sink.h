// A stretch of a film: the frames from `first` on go to the sink, counted
// again from 0, and the tones with them, moved as much earlier as the
// frames (a tone that began before the stretch keeps only its part inside
// it).
#pragma once

#include <cstdint>

#include "export/frame_sink.h"

namespace glowtype {

class CutSink : public FrameSink {
 public:
  // first: the first frame kept; fromNs: where the stretch was asked to
  // start on the film's clock (for the message when the film is shorter);
  // fps: the film's rate.
  CutSink(FrameSink& sink, int64_t first, int64_t fromNs, int fps)
      : sink_(sink), first_(first), fromNs_(fromNs), fps_(fps) {}

  void frame(const Screen& screen, int64_t index) override;
  void tone(const SimTone& tone) override;
  // Throws ExportError when the film ended before the stretch began.
  void finish() override;

 private:
  FrameSink& sink_;
  int64_t first_, fromNs_;
  int fps_;
  int64_t given_ = 0;   // frames of the whole film seen
  bool kept_ = false;   // a frame of the stretch went to the sink
};

}  // namespace glowtype
