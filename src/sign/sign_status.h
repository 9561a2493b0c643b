// What the sign says of itself, kept true for its owner and for systemd,
// in its own folder signs/NAME (so that signs sharing one folder never
// write the same file): status.txt (written when the state changes and again at least once a
// minute, with the time it was written), the same state in one line to
// the service manager, and screen.png, the screen as it is: taken a
// moment after each message starts and each change to black (at most
// once a minute, for an SD card's sake), and within a second of a file
// screen.request appearing (which is then removed).
#pragma once

#include <optional>
#include <string>

#include "frame/activity.h"
#include "sign/status_file.h"
#include "toolkit/machine.h"

namespace glowtype {

inline constexpr const char* kScreenPictureFile = "screen.png";
inline constexpr const char* kScreenRequestFile = "screen.request";

struct SignReport {
  Files* folder = nullptr;           // the sign's own folder; nullptr: the machine's folder
  std::string name;                  // the sign's name, said in status.txt
  std::optional<SignStatus> status;  // as last written
  double writtenAt = -1;             // timer() of that write
  bool pictureWanted = false;        // a message began or the screen went black
  double pictureWantedAt = 0;
  double pictureTakenAt = -1;        // timer() of the last picture taken by itself
  bool requestStuck = false;         // a screen.request that could not be removed (answered once)
  bool statusFailing = false;        // the last write of status.txt failed (said once)
  bool pictureFailing = false;
  DisplayInfo display;               // written with every status
};

// The state now is `next` (its times are filled in here): written, and
// said to the service manager, when it is another than the last one; the
// time it started is kept while the state, show and message stay. A
// message that begins is always a new state. A file that cannot be
// written is said once on stderr, and again when it can.
void SetSignStatus(Machine& m, SignReport& report, SignStatus next);

// The display's power changed: status.txt says so at once (the state and
// its time stay).
void SetSignDisplay(Machine& m, SignReport& report, const DisplayInfo& display);

// About once a second, whatever screen is up (now: timer()). `activity`:
// the program state's, where a key has stopped the show; nullptr when
// there is none.
void SignTick(Machine& m, SignReport& report, const Activity* activity, double now);

// The screen a key has left the sign on.
Place PlaceOf(const Activity& activity);

}  // namespace glowtype
