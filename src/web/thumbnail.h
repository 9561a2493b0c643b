// The still picture of a message: the message played to its end by the
// program's own player on the simulated host, taken just before the
// end-of-message clear, as a PNG of half the screen's width and height.
#pragma once

#include <string>

#include "message/message_buffer.h"

namespace glowtype {

struct ThumbnailSource {
  std::string folder;   // the sign's folder (fonts there come first)
  std::string dataDir;  // the installed data files (the fonts)
};

// Plays rows 7..lastRow of a copy of the message. A message whose playing
// would take longer than an hour of its own time is pictured as it stands
// then. Throws DiskError when a font cannot be read.
std::string MessageThumbnailPng(const MessageBuffer& message, int lastRow, const ThumbnailSource& source);

// How long the message plays, in its own (virtual) seconds, up to an hour.
double MessagePlaySeconds(const MessageBuffer& message, int lastRow, const ThumbnailSource& source);

}  // namespace glowtype
