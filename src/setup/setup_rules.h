// The rules of the setup screen as plain functions: the value texts, the
// steps of F1-F5 and what a key does.
#pragma once

#include <string>

#include "toolkit/color_names.h"

namespace glowtype {

// The working values the keys change; they reach config.dat only by F10.
struct SetupValues {
  int justify = 2;
  int screenColor = 0;
  int textColor = 15;
  int speed = 1;
  int font = 1;
  friend bool operator==(const SetupValues&, const SetupValues&) = default;
};

// The value texts at column 63. A value outside its table (from a
// config.dat this screen did not write) shows as blanks of the field's
// width instead of reading past the table.
std::string JustifyText(int justify);  // "Left  ", "Center", "Right "
// ColorName (toolkit/color_names.h): 10 characters, blank-padded
std::string SpeedText(int speed);      // "100%", " 75%", " 50%", " 25%"
std::string FontText(int font);        // "Courier", "Roman  ", ...

// Clamps a font number read from config.dat to 1-10 (only 1-5 have files;
// the loader takes font 1's file for the others).
int ClampSetupFont(int font);

// Sample start x: (justify - 1) x 76 + 68.
int SampleStartX(int justify);
// RetraceWait argument after each letter: (speed - 1) x 100, and never
// more than for 25%, so that a stray speed in config.dat cannot hold the
// screen for minutes a letter (keys are looked for only between letters).
int SampleLetterWait(int speed);

// Redraw: settings and sample drawn again (every key but Esc and F10);
// NewFont: the same after the font file is loaded anew.
enum class SetupKey { Leave, Save, Redraw, NewFont };

// What a key does to the working values. F1, F4 and the colour keys wrap
// only at exactly 4, 5 and 16, so out-of-range values are not corrected;
// F5 goes from 5, or from any font above it, back to 1, so that every
// font reaches the five that have files.
SetupKey ApplySetupKey(const std::string& key, SetupValues& v);

}  // namespace glowtype
