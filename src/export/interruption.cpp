/*
 * The signal handler leaves a number in one flag, which the export's own code polls and turns into
 * an exception.
 */
#include "export/interruption.h"

#include <csignal>

namespace glowtype {

namespace {

volatile std::sig_atomic_t gSignal = 0;

void Note(int signal) {
  if (gSignal != 0) {
    // Blocked until this handler returns, the raised signal then meets the default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  gSignal = signal;
}

}  // namespace

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void StopIfInterrupted() {
  if (gSignal != 0) throw ExportInterrupted{gSignal};
}

}  // namespace glowtype
