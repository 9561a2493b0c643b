// The program's own "--" options, shared by glowtype and by the program
// arguments of glowtype-sim. Every word that starts with "--" (and the
// value that follows one that wants it) belongs here and is taken out; the
// other words, joined by blanks, are the command tail the program sees, so
// "glowtype S" and "glowtype /s" still open the setup screen and
// "glowtype --fullscreen" does not.
//
// To add an option: a field in FrontEndOptions and a row in the table of
// front_end.cpp (see app/option_table.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "platform/display_switch.h"
#include "platform/window_options.h"

namespace glowtype {

struct FrontEndOptions {
  using Action = OptionWords::Action;
  Action action = Action::Run;
  bool fullscreen = false;
  bool windowed = false;  // --window given: a window even in sign mode
  Scaling scaling = Scaling::Sharp;
  int rotation = 0;  // degrees clockwise: 0, 90, 180 or 270
  int display = 0;   // which monitor a full screen goes to, 0 = the first
  RendererChoice renderer = RendererChoice::Auto;
  std::optional<std::string> dir{};  // the folder to work in; unset: the current one
  bool sign = false;                 // start in the saved show, unattended (full screen unless --window)
  int resumeAfterMinutes = 5;        // sign mode: the show again after this long without keys; 0 never
  int displayOffAfterMinutes = 2;    // sign mode: the display sleeps after this long black for the schedule; 0 never
  DisplayPower displayPower = DisplayPower::Auto;
  DisplayCommands displayCommands{};  // --display-off-command, --display-on-command
  std::string signName{};            // sign mode: its folder signs/NAME; "" for the host's name
  std::string commandTail{};

  // Full screen: asked for, or sign mode without --window.
  bool startFullscreen() const { return fullscreen || (sign && !windowed); }
};

// A bad option or value: one line that names it (without the program name).
using FrontEndUsageError = UsageError;

// args: the words after the program name. Throws FrontEndUsageError.
FrontEndOptions ParseFrontEnd(const std::vector<std::string>& args);

// What --help prints for `program`: every option and the S rule.
std::string FrontEndHelp(const std::string& program);
// What --version prints: "glowtype 0.2.0" and the licence line.
std::string FrontEndVersion();

}  // namespace glowtype
