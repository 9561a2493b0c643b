// The speaker's tones as sound: square waves at 48 kHz at their virtual
// times, as the PC speaker makes them (one tone at a time, full on or off).
#pragma once

#include <cstdint>
#include <deque>

#include "platform/sim/sim_host.h"

namespace glowtype {

class ToneTrack {
 public:
  static constexpr int kSampleRate = 48'000;
  static constexpr float kLevel = 0.25f;

  // Tones come in the order sounded.
  void add(const SimTone& tone);
  // Samples first .. first+count-1 (sample n at n / 48000 s); tones that
  // ended before them are dropped, so the track holds only what is sounding.
  void render(int64_t first, int count, float* out);

 private:
  struct Wave {
    double freq;
    int64_t start, end;  // in samples
  };
  std::deque<Wave> waves_;
};

}  // namespace glowtype
