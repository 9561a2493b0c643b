// Applying the master format to the lines of a message: which items are
// written is told by one flag each (all for a new message, only the items
// changed on the master format screen otherwise).
#pragma once

#include <array>

#include "message/message_buffer.h"

namespace glowtype {

struct ApplyFlags {
  bool screenColor = false;
  bool textColor = false;
  bool justify = false;
  bool speed = false;
  bool underlineOff = false;
  bool normalSize = false;
  std::array<bool, 8> specialReset{};  // attributes 7-14
  std::array<bool, 2> titleReset{};    // attributes 15, 16
  bool font = false;

  static ApplyFlags All();
};

// The working values of the master format screen and the current font.
struct MasterValues {
  int screenColor = 0;  // s
  int textColor = 15;   // t
  int justify = 1;      // j
  int speed = 1;        // v
  int font = 1;
};

// Boundary rows 6 and 1006 always; lines 1-999 and the master format by
// the flags. PAUSE lines keep their colours, justification and speed;
// command lines keep their justification.
void ApplyMasterFormat(MessageBuffer& buffer, const ApplyFlags& flags, const MasterValues& v);

}  // namespace glowtype
