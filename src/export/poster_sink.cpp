/*
 * Each frame reaches the wrapped sink first, then counts as one unit of time towards the picture
 * that finish writes out.
 */
#include "export/poster_sink.h"

#include "export/export_error.h"
#include "export/png_frames.h"

namespace glowtype {

void PosterSink::frame(const Screen& screen, int64_t index) {
  sink_.frame(screen, index);
  held_.add(screen);
}

void PosterSink::finish() {
  sink_.finish();
  if (!held_.longest()) throw ExportError("a film of no frames has no poster");
  WriteIndexedPng(*held_.longest(), path_);
}

}  // namespace glowtype
