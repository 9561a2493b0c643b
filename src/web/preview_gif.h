// The animated preview of a message: its film as the export makes it, an
// animated GIF of the screen, bounded in length, in processor time and in
// bytes, so that a long message costs the sign's computer little and a
// phone can load it.
#pragma once

#include <cstddef>
#include <string>

namespace glowtype {

struct PreviewBounds {
  int fps = 10;
  double filmSeconds = 60;
  double cpuSeconds = 5;
  size_t gifBytes = 16u << 20;
};

struct MessagePreview {
  std::string gif;
  double seconds = 0;  // of film
  bool cut = false;    // stopped at a bound before the message's end
};

// The message file (NAME.MES) of folder played once, with a second of its
// end, stopped at the first bound it reaches. Throws DiskError when the
// message or a font cannot be read, ExportError when the GIF cannot be made.
MessagePreview MessagePreviewGif(const std::string& folder, const std::string& dataDir, const std::string& file,
                                 const PreviewBounds& bounds);

}  // namespace glowtype
