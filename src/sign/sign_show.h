// Sign mode's show: the saved show (or the one schedule.txt names for the
// time) played as Step 1's F10 plays it, but such that nothing stops it
// for good. A message that is missing or damaged is skipped with one line
// on standard error; when nothing can play, or the show file is missing
// or damaged, the screen stays black and the sign looks again every 10
// seconds. Between two messages it reads schedule.txt and the show file
// again and takes a changed file as soon as it parses completely and one
// of its messages reads; a file that does not parse, or whose messages
// have not come yet, leaves the show that was playing going on. A
// COUNTED or TIMED show that is over begins again. status.txt says what
// is shown.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "frame/activity.h"
#include "message/message_buffer.h"
#include "player/player_state.h"
#include "show/show_settings.h"
#include "sign/schedule.h"
#include "sign/sign_display.h"
#include "sign/sign_status.h"
#include "toolkit/machine.h"

namespace glowtype {

struct SignOptions {
  bool on = false;
  int resumeAfterMinutes = 5;  // 0: the show never starts again by itself
  SignDisplayOptions display{};
  std::string name{};          // its folder signs/NAME; "" for the host's name
};

// What the sign keeps across the resets of the program state.
struct SignSession {
  std::optional<std::string> scheduleText;  // nullopt: no schedule.txt, the saved show all day
  Schedule schedule;
  std::string showFile;  // the show file in force, "" for none
  std::string showText;  // its text as it was read
  ShowSettings settings;
  ShowList list;
  std::map<std::string, std::string> reported;  // topic -> the line last said about it
  // Messages that failed while they played (a damaged font): upper-case
  // name -> timer() then. Passed over until they are tried again.
  std::map<std::string, double> failedInPlay;
  // timer() when a new show was first found with none of its messages
  // there yet (a synced folder brings the show file before them); -1 for
  // none. The show in force plays on meanwhile, and the files are looked
  // at every second or so until one of them reads.
  double pendingSince = -1;
  // timer() when schedule.txt last changed or came; -1 before it was read.
  // A synced folder may bring a schedule before the show it names: for a
  // minute after a change, such a show leaves the one in force playing.
  double scheduleChangedAt = -1;
  SignReport report;                            // status.txt and screen.png
  SignDisplay display;                          // the display's power
};

enum class SignShowEnd {
  StoppedInShow,  // a key stopped a message or an intermission (the stop path was taken)
  StoppedOnBlank, // a key came while the screen was black
};

// Runs until a key stops it, playing into `message`; `show` holds the show
// in force, and activity.showPlaying is true while it runs.
SignShowEnd RunSignShow(Machine& m, PlayerState& player, ShowState& show, MessageBuffer& message, Activity& activity,
                        SignSession& session);

// Sign mode's disk trap: the disk-error message for 10 seconds (Enter
// leaves it sooner); the show then starts again.
void SignDiskErrorHandler(Machine& m, SignSession& session, const std::string& what);

// The seconds from now until ShowAt gives another answer than now, at most
// limit (limit when there is no schedule).
int SecondsToScheduleChange(const SignSession& session, const LocalTime& now, int limit);

}  // namespace glowtype
