// The display's power, switched by whichever way suits the screen: HDMI-CEC
// (cec-client), X11 DPMS (xset), DDC/CI (ddcutil), a wlroots compositor's
// outputs (wlr-randr), the owner's own commands, or not at all. Each tool
// runs by its argument list with a time limit (platform/run_command.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glowtype {

enum class DisplayPower { Auto, Cec, Dpms, Ddc, Wayland, Command, None };

// The words of --display-power, in the order of DisplayPower.
inline const std::vector<std::string> kDisplayPowerWords = {"auto", "cec", "dpms", "ddc", "wayland", "command", "none"};

// What the display said when asked, a few seconds after a switch, whether
// it is on: as it was told, otherwise, or nothing (many TVs answer
// "unknown"; that is no fault). words: for people, "the TV says it is in
// standby", "the TV says it is on after standby", "the TV did not say
// whether it is asleep".
struct DisplayAnswer {
  enum class Says { AsTold, Otherwise, Nothing };
  Says says = Says::Nothing;
  std::string words;
  friend bool operator==(const DisplayAnswer&, const DisplayAnswer&) = default;
};

struct DisplaySwitch {
  std::string name;   // the word of --display-power ("none" for no switch)
  std::string label;  // for people: "HDMI-CEC", "DPMS", "DDC/CI", "Wayland", "command"
  // Switches the display on (true) or to sleep (false): "" when done, else
  // what went wrong in one line. Empty function: no switch. It may take
  // seconds (an outside tool): the sign runs it aside.
  std::function<std::string(bool on)> set = {};
  // Asks the display whether it is on, after it was told `on`. Empty: the
  // way cannot ask (DPMS, Wayland and the owner's commands say nothing
  // more than whether they ran).
  std::function<DisplayAnswer(bool toldOn)> ask = {};
  // set does nothing slow (the simulated display): the sign calls it in
  // its own tick.
  bool instant = false;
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

// What `cec-client -s -d 1` prints for "pow 0", judged against what the TV
// was told: its line "power status: on" (or standby, "in transition from
// standby to on", "in transition from on to standby", unknown).
DisplayAnswer JudgeCecPower(const std::string& output, bool toldOn);
// What `ddcutil getvcp D6 --terse` prints ("VCP D6 SNC x01"), judged the
// same way: power mode 1 is on, 2 to 5 are standby, suspend, off and
// switched off.
DisplayAnswer JudgeDdcPower(const std::string& output, bool toldOn);

// The output names in what wlr-randr prints: the first word of each line
// that is not indented.
std::vector<std::string> WlrOutputNames(const std::string& listing);

}  // namespace glowtype
