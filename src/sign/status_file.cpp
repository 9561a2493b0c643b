/*
 * Builds the complete status text in memory, then hands it to the file layer in one write.
 */
#include "sign/status_file.h"

#include <cstdio>

namespace glowtype {

std::string FormatSignStatus(const SignStatus& s) {
  const char* state = s.state == SignState::Playing ? "playing" : s.state == SignState::Off ? "off" : "waiting for files";
  char since[32];
  // Hours, minutes and seconds all come from the one seconds-of-day count: 3725 gives 01:02:05.
  std::snprintf(since, sizeof since, "%04d-%02d-%02dT%02d:%02d:%02d", s.since.year, s.since.month, s.since.day,
                s.since.secondOfDay / 3600, s.since.secondOfDay / 60 % 60, s.since.secondOfDay % 60);
  return std::string("state: ") + state + "\nshow: " + s.show + "\nmessage: " + s.message + "\nsince: " + since + "\n";
}

void WriteSignStatus(Files& files, const SignStatus& status) { files.write(kStatusFile, FormatSignStatus(status)); }

}  // namespace glowtype
