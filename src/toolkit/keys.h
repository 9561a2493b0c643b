// The keyboard read and the key texts of the key convention: one character
// for an ordinary key, character 0 and the scan code for an extended key.
#pragma once

#include <functional>
#include <string>

#include "platform/scan_codes.h"
#include "toolkit/machine.h"

namespace glowtype {


inline constexpr char kEsc = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;

// The pending keystroke without waiting ("" when none).
std::string ReadKey(Machine& m);
// Polls ReadKey until a key arrives.
std::string WaitKey(Machine& m);
// Leaves the screen as it is for `seconds` (less when the time of day goes
// back: midnight passed), sleeping where the host can. False when a key came that
// `stops` takes (any key when it is empty); other keys are dropped.
bool HoldUnlessKey(Machine& m, double seconds, const std::function<bool(const std::string&)>& stops = {});

// The scan code of an extended key text, or -1 for an ordinary key or "".
inline int ScanCode(const std::string& key) {
  return key.size() == 2 ? static_cast<unsigned char>(key[1]) : -1;
}
// The key of a one-character key text, 0-255, or -1.
inline int KeyChar(const std::string& key) {
  return key.size() == 1 ? static_cast<unsigned char>(key[0]) : -1;
}

}  // namespace glowtype
