// status.txt: what the sign shows, for whoever looks after it (the web
// page reads it). Six "key: value" lines with LF ends, in this order:
//   state: playing | off | waiting for files | stopped by a key | disk error
//   show: the show file in force (empty when none)
//   message: the bare message name (empty unless playing)
//   since: local time the state or message started, YYYY-MM-DDTHH:MM:SS
//   updated: local time the file was written; the sign writes it again at
//           least once a minute, so an old one means a sign that is gone
//   screen: editor | menu | show steps | picker | setup where a key has
//           left the sign (empty unless "stopped by a key")
// then what the sign has done with the display's power:
//   display: on | asleep | unknown (a switch that failed)
//   display-method: the way it is switched: cec, dpms, ddc, wayland,
//           command or none
//   display-until: asleep: when it wakes, YYYY-MM-DDTHH:MM (empty when
//           nothing will wake it but a key or the page)
//   display-problem: the last failure of the switch, in one line (empty
//           when it worked)
//   display-order: the order of the sign's own signs/NAME/display.txt in
//           force ("off until YYYY-MM-DDTHH:MM" or "off": the page's
//           Screen off now), empty when none is
//   display-switching: on | asleep while a switch's tool has not answered
//           yet (display: is still the state before), else empty
//   display-check: what the display said when asked a few seconds after
//           the last switch ("the TV says it is in standby", "the TV did
//           not say whether it is asleep"); empty when it was not asked
//           (the way cannot ask, or not yet)
//   sign: the sign's name (its folder signs/NAME)
//   zone: the offset of the sign's local times from UTC, +HH:MM or -HH:MM
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "frame/activity.h"
#include "platform/files.h"
#include "platform/host.h"

namespace glowtype {

inline constexpr const char* kStatusFile = "status.txt";

enum class SignState { Playing, Off, WaitingForFiles, StoppedByKey, DiskError };

struct DisplayInfo {
  std::string state = "on";
  std::string method = "none";
  std::string until;
  std::string problem;
  std::string order;  // the display.txt order in force, "" for none
  std::string switching;  // the state a switch under way goes to, "" for none
  std::string check;      // what the display said when asked after the last switch
  friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

struct SignStatus {
  SignState state = SignState::Off;
  std::string show{};
  std::string message{};
  LocalTime since{};
  LocalTime updated{};
  Place screen = Place::Menu;  // StoppedByKey only
  DisplayInfo display{};
  std::string sign{};          // the sign's name
  friend bool operator==(const SignStatus&, const SignStatus&) = default;
};

// The keys of status.txt, in the order FormatSignStatus writes them.
inline constexpr const char* kSignStatusKeys[] = {"state",   "show",           "message",       "since",
                                                  "updated", "screen",         "display",       "display-method",
                                                  "display-until", "display-problem", "display-order", "display-switching",
                                                  "display-check", "sign",  "zone"};

// The same state, show, message and (when stopped) screen: the times aside.
bool SameState(const SignStatus& a, const SignStatus& b);

const char* SignStateName(SignState state);
// The word of status.txt for a screen.
const char* PlaceName(Place place);
// The state in one line, for the service manager: "playing HELLO
// (fileconf.dat)", "stopped by a key (editor)", "off".
std::string SignStatusLine(const SignStatus& status);
std::string FormatSignStatus(const SignStatus& status);
// The "key: value" lines of a status.txt by key (the last line of a key
// wins), blanks around both trimmed, CR before LF dropped; a line without
// a colon is passed over. Empty for an empty text.
std::map<std::string, std::string> ParseSignStatus(std::string_view text);
// "+01:00" for 60 minutes east of UTC, "-05:00" for 300 west.
std::string FormatZone(int utcOffsetMinutes);
// Replaces status.txt atomically; throws DiskError.
void WriteSignStatus(Files& files, const SignStatus& status);

}  // namespace glowtype
