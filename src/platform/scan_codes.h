// The BIOS scan codes of the keys the program knows, and the key text of an
// extended key (character 0, then the scan code). The hosts make these
// texts from real or scripted keys; the screens compare them by name.
#pragma once

#include <string>

namespace glowtype {

namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kAltI = 23;
inline constexpr int kF1 = 59;  // F1-F10 = 59-68
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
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
inline constexpr int kShiftF3 = 86;
inline constexpr int kShiftF5 = 88;
inline constexpr int kShiftF6 = 89;
inline constexpr int kShiftF7 = 90;
inline constexpr int kShiftF8 = 91;
inline constexpr int kShiftF9 = 92;
inline constexpr int kShiftF10 = 93;
inline constexpr int kCtrlF1 = 94;  // Ctrl+F1-F10 = 94-103
inline constexpr int kAltF1 = 104;  // Alt+F1-F10 = 104-113
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;

// The letter keys a to z as on a US keyboard: Alt with a letter gives
// character 0 and the letter key's scan code.
inline constexpr unsigned char kLetters[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};
}  // namespace scan

// The key text of an extended key.
inline std::string ExtendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

}  // namespace glowtype
