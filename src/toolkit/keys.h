// The keyboard read and the key texts of the key convention: one character
// for an ordinary key, character 0 and the scan code for an extended key.
#pragma once

#include <functional>
#include <string>

#include "toolkit/machine.h"

namespace glowtype {

namespace scan {
inline constexpr int kAltI = 23;
inline constexpr int kF1 = 59;   // F1-F10 = 59-68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kShiftF1 = 84;  // Shift+F1-F10 = 84-93
inline constexpr int kShiftF10 = 93;
}  // namespace scan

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

// The key text of an extended key.
inline std::string ExtendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
// The scan code of an extended key text, or -1 for an ordinary key or "".
inline int ScanCode(const std::string& key) {
  return key.size() == 2 ? static_cast<unsigned char>(key[1]) : -1;
}
// The key of a one-character key text, 0-255, or -1.
inline int KeyChar(const std::string& key) {
  return key.size() == 1 ? static_cast<unsigned char>(key[0]) : -1;
}

}  // namespace glowtype
