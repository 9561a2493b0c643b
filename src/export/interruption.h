// Ctrl-C (SIGINT) and SIGTERM during an export. The handler only notes the
// signal; the export looks for it between frames and stops there by
// throwing ExportInterrupted, so that its temporary files are removed on
// the way out. A second signal ends the program at once.
#pragma once

namespace glowtype {

// Not a std::exception: nothing on the way out (the program being filmed
// among them) takes it for a failure of its own.
struct ExportInterrupted {
  int signal;
};

// Installs the handlers (glowtype-export's main does, once).
void CatchInterruptions();

// Throws ExportInterrupted when a signal came.
void StopIfInterrupted();

}  // namespace glowtype
