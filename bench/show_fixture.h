// The QuickShow the show benchmarks play: messages MSG1 to MSG3, each four
// lines at speeds 1 to 4 and a pause of 5 seconds, and the show's settings
// that play them in random order with 20 seconds of the Twister between
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/state.h"
#include "message/message_file.h"
#include "platform/files.h"

namespace glowtype::bench {

// A show message whose screen colour and font are both `color`.
inline void WriteColorMessage(Files& files, const std::string& name, int color) {
  auto b = std::make_unique<MessageBuffer>();
  for (int r = 1; r < kMessageRows; ++r) {
    auto& a = (*b)[r].attr;
    a[kScreenColor] = static_cast<int16_t>(color);
    a[kTextColor] = 15;
    a[kJustify] = a[kHeight] = a[kSpeed] = a[kTopTitle] = a[kBottomTitle] = 1;
    a[kFont] = static_cast<int16_t>(color);
  }
  for (int i = 0; i < 4; ++i) {
    auto& line = (*b)[7 + i];
    line.text = name + " LINE " + std::to_string(i + 1);
    line.attr[kFirstChar] = 1;
    line.attr[kLastChar] = static_cast<int16_t>(line.text.size());
    line.attr[kSpeed] = static_cast<int16_t>(1 + i);
  }
  (*b)[11].text = "---PAUSE 5 SECONDS--";
  (*b)[11].attr[kPauseLine] = 1;
  (*b)[11].attr[kPauseSeconds] = 5;
  b->master().text = " ";
  writeMessageFile(files, *b, name);
}

// MSG1 to MSG3 in random order, 20 seconds of the Twister between them;
// repeatMode as the show's (1 CONTINUOUS, 2 TIMED).
inline void SetThreeMessageShow(Glowtype& g, int repeatMode) {
  g.show.repeatMode = static_cast<Repeat>(repeatMode);
  g.show.displayOrder = 1;
  g.show.messageCount = 3;
  g.show.delaySeconds = 20;
  g.show.intermissionType = 8;
  g.showList = {"", "MSG1", "MSG2", "MSG3"};
}

}  // namespace glowtype::bench
