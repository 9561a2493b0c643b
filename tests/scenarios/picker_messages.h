// Message files for the picker scenarios, written by the program's own
// writer into a scenario folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "message/message_file.h"
#include "platform/files.h"

namespace glowtype {

// Lines left-justified, white on black, font 1; the master format alike.
inline void WriteMessage(const std::string& dir, const std::string& name, const std::vector<std::string>& lines,
                         int textColor = 15, int screenColor = 0) {
  Files files(dir, "");
  auto buffer = std::make_unique<MessageBuffer>();
  for (int r = 1; r < kMessageRows; ++r) {
    auto& a = (*buffer)[r].attr;
    a[kScreenColor] = static_cast<int16_t>(screenColor);
    a[kTextColor] = static_cast<int16_t>(textColor);
    a[kJustify] = a[kHeight] = a[kSpeed] = 1;
    a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& line = (*buffer)[kFirstLineRow + static_cast<int>(i)];
    line.text = lines[i];
    line.attr[kFirstChar] = 1;
    line.attr[kLastChar] = static_cast<int16_t>(lines[i].size());
  }
  buffer->master().text = " ";
  writeMessageFile(files, *buffer, name);
}

}  // namespace glowtype
