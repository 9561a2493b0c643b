// The still picture of a message: the message played to its end by the
// program's own player on the simulated host, and the picture it held
// longest while it played (the frame-held-longest rule of the export's
// poster), as a PNG of half the screen's width and height.
#pragma once

#include <limits>
#include <string>

#include "message/message_buffer.h"

namespace glowtype {

struct ThumbnailSource {
  std::string folder;   // the sign's folder (fonts there come first)
  std::string dataDir;  // the installed data files (the fonts)
};

// The still picture, and how far the playing went.
struct MessageStill {
  std::string png;
  // The picture the last lines leave is cleared as soon as it is drawn
  // (no pause after them): no viewer gets to read it.
  bool lastLinesCleared = false;
  double seconds = 0;  // the message's own (virtual) seconds played
  bool cut = false;    // stopped at the bound of processor time
};

// Plays rows 7..lastRow of a copy of the message. A message whose playing
// would take longer than an hour of its own time, or more than cpuSeconds
// of the calling thread's processor time, is pictured by what it held
// longest until then. Throws DiskError when a font cannot be read.
MessageStill MessageStillOf(const MessageBuffer& message, int lastRow, const ThumbnailSource& source,
                            double cpuSeconds = std::numeric_limits<double>::infinity());

// How long the message plays, in its own (virtual) seconds, up to an hour.
double MessagePlaySeconds(const MessageBuffer& message, int lastRow, const ThumbnailSource& source);

}  // namespace glowtype
