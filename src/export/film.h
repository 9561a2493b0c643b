// A film: what is played (a message, a show or a key script), on a fresh
// simulated host, sampled at k / fps of its virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "export/frame_sink.h"
#include "export/headless_run.h"

namespace glowtype {

// The virtual time of frame k at fps frames a second: the first whole
// nanosecond at or after k / fps.
inline int64_t FrameTimeNs(int64_t k, int fps) { return (k * 1'000'000'000 + fps - 1) / fps; }

// The number of frames of a film of length_ns: every k with k / fps
// before the end.
inline int64_t FramesOf(int64_t length_ns, int fps) {
  return (static_cast<__int128>(length_ns) * fps + 999'999'999) / 1'000'000'000;
}

// Plays the source and gives the sink frames 0 .. frames-1 and the tones
// sounded before the last of them; when the program ends earlier, its last
// screen fills the remaining frames. frames 0: the source's own length,
// found in the same run, so the program runs only once (a script's copy of
// the folder is made once): a message's rounds and one second of its end
// screen; one pass of a show (or its own rule), cut at a day; a script up
// to the program's end (or its stop token, or its time limit). done(k) is called after each
// frame. Returns the number of frames given. Does not call sink.finish().
// A DiskError of the program passes through, and so does ExportInterrupted
// (looked for at every frame).
int64_t PlayFilm(const FilmSource& source, int fps, int64_t frames, FrameSink& sink,
                 const std::function<void(int64_t)>& done = {});

}  // namespace glowtype
