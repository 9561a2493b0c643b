// A folder ready for QuickShow scenarios: the default config.dat and
// message files written by the program's own writer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "message/message_file.h"
#include "platform/files.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {

// One text line in white on the given screen colour, then a PAUSE line of
// pauseSeconds (none when 0).
inline void WriteShowMessage(const std::string& dir, const std::string& name, int screenColor = 1,
                             int pauseSeconds = 0, int font = 1) {
  Files files(dir, "");
  auto buffer = std::make_unique<MessageBuffer>();
  for (int r = 1; r < kMessageRows; ++r) {
    auto& a = (*buffer)[r].attr;
    a[kScreenColor] = static_cast<int16_t>(screenColor);
    a[kTextColor] = 15;
    a[kJustify] = a[kHeight] = a[kSpeed] = 1;
    a[kTopTitle] = a[kBottomTitle] = 1;
    a[kFont] = static_cast<int16_t>(font);
  }
  auto& line = (*buffer)[kFirstLineRow];
  line.text = name;
  line.attr[kFirstChar] = 1;
  line.attr[kLastChar] = static_cast<int16_t>(name.size());
  if (pauseSeconds > 0) {
    auto& pause = (*buffer)[kFirstLineRow + 1];
    pause.text = "---PAUSE " + std::to_string(pauseSeconds) + " SECONDS--";
    pause.attr[kScreenColor] = 0;
    pause.attr[kPauseLine] = 1;
    pause.attr[kPauseSeconds] = static_cast<int16_t>(pauseSeconds);
  }
  buffer->master().text = " ";
  writeMessageFile(files, *buffer, name);
}

// A scenario folder with config.dat and the named messages.
struct ShowFolder : SimFolder {
  explicit ShowFolder(const std::vector<std::string>& names = {}) {
    writeFile("config.dat", FormatConfig(ProgramConfig{}));
    for (const std::string& n : names) WriteShowMessage(dir(), n);
  }
};

// From the title screen: Show Messages is item 1.
inline const char* kToStepOne = "wait:300 Enter wait:300 ";

}  // namespace glowtype
