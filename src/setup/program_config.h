// config.dat: the default format of new messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace glowtype {

struct ProgramConfig {
  int16_t justify = 2;
  int16_t screenColor = 0;
  int16_t textColor = 15;
  int16_t speed = 1;
  int16_t font = 1;
  std::string extraText1;  // stored as "none" when empty
  std::string extraText2 = "M";
};

// Reads all seven items with the tolerant list input ("none" read back as
// the empty text); a number outside its item's range (justify 1-3, colours
// 0-15, speed 1-4) is taken as the item's default. The font is read as it
// stands: its loader and the setup screen have their own rules. Throws
// DiskError when the file is missing, unreadable or short.
ProgramConfig ReadConfig(Files& files);
// The file bytes in the print-zone layout (92 bytes for the defaults).
std::string FormatConfig(const ProgramConfig& config);
// Writes config.dat atomically.
void WriteConfig(Files& files, const ProgramConfig& config);

}  // namespace glowtype
