// The sign's hand on the display's power: about once a second it takes
// what the schedule, the black screen, a key and the sign's own
// signs/NAME/display.txt say
// (sign/display_plan.h), switches the display when that changes, and keeps
// status.txt's display lines true. The switch's tool runs aside, one at a
// time (a wish that comes meanwhile waits for it; the last wish wins), so
// the show and the keys go on; until the tool has answered, status.txt
// keeps the state as it was and says what is under way. A few seconds
// after a switch, a display that can be asked (a TV over CEC, a monitor
// over DDC/CI) is asked whether it followed. A switch that fails, or a
// display that did not follow, is said once on stderr and in status.txt;
// the sign goes on black whatever it does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display_switch.h"
#include "platform/work_aside.h"
#include "sign/display_plan.h"
#include "sign/sign_status.h"

namespace glowtype {

struct SignDisplayOptions {
  int offAfterMinutes = 2;  // 0: the schedule never sleeps the display
  DisplaySwitch power{.name = "none", .label = "none"};
  // Called in the sign's tick as a switch starts (the SDL host lets the
  // screen saver be while the display sleeps).
  std::function<void(bool on)> beforeSwitch = {};
  // The simulated host: a tool's answer is taken as of the virtual seconds
  // since its start, so that runs stay the same (platform/work_aside.h).
  bool keepPace = false;
};

// A display that can be asked is asked this long after a switch: a TV
// takes a few seconds to get there.
inline constexpr double kDisplayAskAfterSeconds = 5;

struct SignDisplay {
  SignDisplayOptions options;
  bool asleep = false;          // what the display is to be: the last wish
  bool toldAsleep = false;      // what the last switch that ended told it
  std::optional<WorkAside<std::string>> switching;  // a switch under way
  bool switchingOn = false;
  double switchStarted = 0;     // timer() at its start
  std::optional<WorkAside<DisplayAnswer>> asking;   // the display being asked
  double askStarted = 0;
  double askFrom = -1;          // timer() when the switch the display is to be asked about ended; -1: none
  double offSince = -1;         // timer() when the black of "off" began; -1: not off
  double lookedAt = -1;         // timer() of the last look at display.txt
  std::optional<DisplayOrder> order;
  std::string orderSaid;        // the display.txt last said to be no order
  std::optional<std::string> folderOrderSaid;  // the folder's own display.txt, last said not to be obeyed
  bool stoppedByKey = false;    // the state was "stopped by a key" at the last tick
  bool problemSaid = false;
  double untilAt = -1;          // timer() when display-until was last worked out
};

// About once a second (now: timer()). schedule: the one in force, nullptr
// when there is none.
void SignDisplayTick(Machine& m, SignDisplay& display, SignReport& report, const Schedule* schedule, double now);

// The sign ends: waits for what is under way, and wakes a display it put
// to sleep, as it found it.
void EndSignDisplay(SignDisplay& display);

}  // namespace glowtype
