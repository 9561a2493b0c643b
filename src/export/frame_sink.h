// What the frame sampler hands to a writer: frame k of the film (the screen
// at virtual time k / fps) and every tone of the speaker, each before the
// frames that fall inside it. The writers (GIF, video, PNG frames) are the
// sinks; nothing else knows which one is in use.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Frame `index` of the film; frames come in order, none left out.
  virtual void frame(const Screen& screen, int64_t index) = 0;
  // A tone of the speaker (start_ns on the film's clock).
  virtual void tone(const SimTone&) {}
  // Every frame has been given: write what is pending and close the output.
  virtual void finish() = 0;
};

}  // namespace glowtype
