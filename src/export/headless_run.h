// A headless run: the program's player, its show or the whole program
// driven by a key script, on a simulated host with no window, in the
// message folder (a script in a copy of it). The export films such runs
// by frame alarms on the host; the web's still pictures take the screen
// before a message's end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "message/message_buffer.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

struct FilmSource {
  enum class Kind { Message, Show, Script };
  Kind kind = Kind::Message;
  std::string dir;      // the folder the program runs in
  std::string dataDir;  // the shipped data files ("" for none)
  std::string name;     // Message: the bare message name; Show: the show file's name
  std::vector<SimToken> tokens;  // Script: the keys, parsed once
  // Message: the message itself instead of the file (played once, from
  // rows 7..lastRow), for the web's still pictures.
  const MessageBuffer* message = nullptr;
  int lastRow = 0;
  int rounds = 1;       // Message: how many times it is played
  bool onePass = true;  // Show: once through its list instead of its own repeat rule
  uint32_t seed = 1;
  int64_t startTime_s = 12 * 3600;
  int64_t limit_s = 600;  // Script: the sim's time limit when no length is given
};

// The host a run of the source wants: its seed and start time, the time
// limit given, captures carried out without touching files.
SimOptions HeadlessOptions(const FilmSource& source, double maxSeconds);

// Runs the source on the host until it ends; a HostShutdown (a film's end,
// a stop token, the time limit) ends it too. beforeEndClear: for a message
// given in memory, called with the screen as its last line left it, just
// before the end-of-message clear. A DiskError of the program passes
// through.
void RunHeadless(const FilmSource& source, SimHost& host, const std::function<void()>& beforeEndClear = {});

}  // namespace glowtype
