#include "export/cut_sink.h"

#include <cstdio>

#include "export/export_error.h"
#include "export/film.h"

namespace glowtype {

void CutSink::frame(const Screen& screen, int64_t index) {
  given_ = index + 1;
  if (index < first_) return;
  sink_.frame(screen, index - first_);
  kept_ = true;
}

void CutSink::tone(const SimTone& tone) {
  SimTone moved = tone;
  // As much earlier as the frames: the stretch's frame 0 is the film's
  // frame `first`, which may come a little after the time asked for.
  moved.start_ns = tone.start_ns - FrameTimeNs(first_, fps_);
  if (moved.start_ns < 0) {
    moved.seconds += static_cast<double>(moved.start_ns) / 1e9;
    moved.start_ns = 0;
    if (moved.seconds <= 0) return;
  }
  sink_.tone(moved);
}

void CutSink::finish() {
  if (!kept_) {
    char text[160];
    std::snprintf(text, sizeof text, "the film is only %.2f s long: nothing from %.2f s (--from) on",
                  static_cast<double>(given_) / fps_, static_cast<double>(fromNs_) / 1e9);
    throw ExportError(text);
  }
  sink_.finish();
}

}  // namespace glowtype
