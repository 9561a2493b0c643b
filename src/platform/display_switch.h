// The display's power, switched by whichever way suits the screen: HDMI-CEC
// (cec-client), X11 DPMS (xset), DDC/CI (ddcutil), a wlroots compositor's
// outputs (wlr-randr), the owner's own commands, or not at all. Each tool
// runs by its argument list with a time limit (platform/run_command.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glowtype {

enum class DisplayPower { Auto, Cec, Dpms, Ddc, Wayland, Command, None };

// The words of --display-power, in the order of DisplayPower.
inline const std::vector<std::string> kDisplayPowerWords = {"auto", "cec", "dpms", "ddc", "wayland", "command", "none"};

struct DisplaySwitch {
  std::string name;   // the word of --display-power ("none" for no switch)
  std::string label;  // for people: "HDMI-CEC", "DPMS", "DDC/CI", "Wayland", "command"
  // Switches the display on (true) or to sleep (false): "" when done, else
  // what went wrong in one line. Empty function: no switch.
  std::function<std::string(bool on)> set;
};

struct DisplayCommands {
  std::string off;  // --display-off-command, run with /bin/sh -c
  std::string on;   // --display-on-command
};

// The switch of a method as it is asked for (Auto: see ChooseDisplaySwitch).
DisplaySwitch MakeDisplaySwitch(DisplayPower method, const DisplayCommands& commands);

// Auto: cec when a CEC adapter is there and cec-client answers, else the
// compositor's outputs under a wlroots compositor (WAYLAND_DISPLAY and
// wlr-randr answers), else DPMS under X (DISPLAY and xset answers), else
// none. Another method is made as asked.
DisplaySwitch ChooseDisplaySwitch(DisplayPower method, const DisplayCommands& commands);

// The output names in what wlr-randr prints: the first word of each line
// that is not indented.
std::vector<std::string> WlrOutputNames(const std::string& listing);

}  // namespace glowtype
