#include "export/tone_track.h"

#include <cmath>

namespace glowtype {

void ToneTrack::add(const SimTone& tone) {
  if (tone.seconds <= 0) return;
  const int64_t start = (static_cast<__int128>(tone.start_ns) * kSampleRate + 500'000'000) / 1'000'000'000;
  const int64_t end = start + std::llround(tone.seconds * kSampleRate);
  // A rest, or a tone the speaker cannot make, is silence.
  if (tone.freq_hz <= 0 || tone.freq_hz >= kSampleRate / 2) return;
  waves_.push_back({tone.freq_hz, start, end});
}

void ToneTrack::render(int64_t first, int count, float* out) {
  while (!waves_.empty() && waves_.front().end <= first) waves_.pop_front();
  for (int i = 0; i < count; ++i) {
    const int64_t n = first + i;
    float v = 0;
    // The speaker sounds one tone at a time: the latest that covers n.
    for (auto it = waves_.rbegin(); it != waves_.rend(); ++it) {
      if (n >= it->start && n < it->end) {
        const double cycles = static_cast<double>(n - it->start) * it->freq / kSampleRate;
        v = cycles - std::floor(cycles) < 0.5 ? kLevel : -kLevel;
        break;
      }
    }
    out[i] = v;
  }
}

}  // namespace glowtype
