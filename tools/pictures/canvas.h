// A machine for drawing pictures off line: the simulated host (its clock
// is virtual, so drawing never waits, and no key ever comes), with its
// screen in the 640x480 16-colour mode, so that the picture generators
// draw with the program's own toolkit.
#pragma once

#include <limits>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace glowtype::pictures {

// No time limit: drawing a whole picture charges its virtual time.
inline SimOptions UnlimitedSimOptions() {
  SimOptions options;
  options.maxSeconds = std::numeric_limits<double>::infinity();
  return options;
}

// Host, files and machine together. dataDir is where the stroke fonts are
// read from.
struct Canvas {
  explicit Canvas(const std::string& dataDir);

  SimHost host{UnlimitedSimOptions()};
  Files files;
  Machine m;

  // Graphics mode, standard palette, every pixel `color`.
  void clear(int color);
};

}  // namespace glowtype::pictures
