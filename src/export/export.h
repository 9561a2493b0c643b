// Rendering a message, a show or a scripted session of the program to a
// video, an animated GIF or numbered PNG frames, from the simulated host's
// virtual clock. The glowtype-export program and the web program's
// previews both come here.
//
//   ExportRequest r;
//   r.dir = "/srv/sign";
//   r.dataDir = FindShippedDataDir();
//   r.input = "HELLO.MES";
//   r.output = "/tmp/hello.gif";
//   std::string error;
//   if (!ExportMessage(r, &error)) ...
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "export/video_quality.h"
#include "platform/letterbox.h"

namespace glowtype {

enum class ExportFormat { Mp4, WebM, Gif, PngFrames };

// The format an output path asks for: by its extension (.mp4, .webm, .gif,
// any case), or PNG frames for a folder, a path ending in "/". nullopt for
// anything else.
std::optional<ExportFormat> FormatOfPath(const std::string& path);
// The formats, for a message naming them.
inline constexpr const char* kExportFormats = ".mp4 (H.264), .webm (VP9), .gif, or a folder ending in / for PNG frames";

struct ExportRequest {
  std::string dir = ".";                    // the message folder (only read)
  // The shipped data files (the fonts): the program passes the folder it
  // finds beside itself; "" for none.
  std::string dataDir;
  // A message NAME.MES, a show fileconf.dat or NAME.SHW, in dir. Empty:
  // the film is of the whole program driven by script.
  std::string input;
  std::string script;  // glowtype-sim key tokens (when input is empty)
  std::string output;  // its extension picks the format (FormatOfPath)
  int fps = 30;
  // The frame size of video and GIF; 0 x 0 for the format's own: 1280x960
  // for video, the screen's 640x480 for GIF (a page scales it up sharply
  // with CSS image-rendering: pixelated). PNG frames are always 640x480.
  int width = 0, height = 0;
  // How the screen fills the frame: sharp (the largest 4:3 picture that
  // fits, as the program's presenter makes it) or integer (the largest
  // whole factor); turned clockwise by rotation degrees (0, 90, 180, 270),
  // which also turns the format's own frame size.
  Scaling scaling = Scaling::Sharp;
  int rotation = 0;
  double seconds = 0;              // 0: the input's own length (from `from` on)
  // The stretch of the film made: from `from` seconds to `to` (0: to the
  // end; with `seconds`, `to` stays 0).
  double from = 0, to = 0;
  int rounds = 1;                  // a message is played this many times
  uint32_t seed = 1;
  int64_t startTime_s = 12 * 3600;  // virtual time of day at the start
  bool quiet = true;                // false: progress on standard error
  int threads = 0;                  // video encoder threads (0: the encoder's choice)
  VideoQuality quality = VideoQuality::High;
  bool sound = true;                // false: a video without a sound track
  std::string poster;               // a PNG of the frame held longest ("" for none)
  // Called once the request is checked, before anything is filmed, when it
  // is of a script without a stop token and no length is given: the film
  // then lasts kScriptFilmSeconds.
  std::function<void()> onScriptWithoutStop;
};

// A film of a script without a stop token lasts this long unless its
// length is given.
inline constexpr int kScriptFilmSeconds = 600;

// Renders the request to its output. An existing output is replaced only
// when the new one is complete; on failure nothing is left behind and
// *error says what went wrong, naming the file.
bool ExportMessage(const ExportRequest& request, std::string* error);

// The same film as an animated GIF held in memory (request.output unused).
bool ExportGifBytes(const ExportRequest& request, std::string* gif, std::string* error);

}  // namespace glowtype
