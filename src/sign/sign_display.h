// The sign's hand on the display's power: about once a second it takes
// what the schedule, the black screen, a key and the sign's own
// signs/NAME/display.txt say
// (sign/display_plan.h), switches the display when that changes, and keeps
// status.txt's display lines true. A switch that fails is said once on
// stderr and in status.txt; the sign goes on black whatever it does.
#pragma once

#include <optional>
#include <string>

#include "platform/display_switch.h"
#include "sign/display_plan.h"
#include "sign/sign_status.h"

namespace glowtype {

struct SignDisplayOptions {
  int offAfterMinutes = 2;  // 0: the schedule never sleeps the display
  DisplaySwitch power{"none", "none", {}};
};

struct SignDisplay {
  SignDisplayOptions options;
  bool asleep = false;          // what the display was last told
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

}  // namespace glowtype
