// The show of the boot test: one message per NAME:COLOUR, its text the name
// in white on a screen of that colour (so a screendump tells which message
// is up and whether the picture fills the screen), then a pause; and a
// saved show (fileconf.dat) that plays them in turn for ever.
//   make_boot_show FOLDER PAUSE_SECONDS NAME:COLOUR...
#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "message/message_file.h"
#include "platform/files.h"
#include "show/quickshow_file.h"

namespace glowtype {
namespace {

// A whole number in lo..hi, or -1.
int Whole(std::string_view text, int lo, int hi) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi ? value : -1;
}

void WriteMessage(Files& files, const std::string& name, int screenColor, int pauseSeconds) {
  auto buffer = std::make_unique<MessageBuffer>();
  for (int r = 1; r < kMessageRows; ++r) {
    auto& a = (*buffer)[r].attr;
    a[kScreenColor] = static_cast<int16_t>(screenColor);
    a[kTextColor] = 15;
    a[kJustify] = a[kHeight] = a[kSpeed] = 1;
    a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
  }
  auto& line = (*buffer)[kFirstLineRow];
  line.text = name;
  line.attr[kFirstChar] = 1;
  line.attr[kLastChar] = static_cast<int16_t>(name.size());
  auto& pause = (*buffer)[kFirstLineRow + 1];
  pause.text = "---PAUSE " + std::to_string(pauseSeconds) + " SECONDS--";
  pause.attr[kScreenColor] = 0;
  pause.attr[kPauseLine] = 1;
  pause.attr[kPauseSeconds] = static_cast<int16_t>(pauseSeconds);
  buffer->master().text = " ";
  writeMessageFile(files, *buffer, name);
}

int Run(int argc, char** argv) {
  const int pause = argc >= 4 ? Whole(argv[2], 1, 99) : -1;
  if (pause < 0) {
    std::fputs("usage: make_boot_show FOLDER PAUSE_SECONDS NAME:COLOUR...\n", stderr);
    return 2;
  }
  Files files(argv[1], "");
  ShowList list{""};
  for (int i = 3; i < argc; ++i) {
    const std::string_view item = argv[i];
    const size_t colon = item.find(':');
    const int colour = colon == std::string_view::npos ? -1 : Whole(item.substr(colon + 1), 0, 15);
    if (colour < 0 || colon == 0 || colon > 8) {
      std::fprintf(stderr, "make_boot_show: %s: not NAME:COLOUR (a name of 1-8 letters, a colour 0-15)\n", argv[i]);
      return 2;
    }
    list.emplace_back(item.substr(0, colon));
    WriteMessage(files, list.back(), colour, pause);
  }
  ShowSettings s{.repeatMode = Repeat::Continuous, .displayOrder = 2, .messageCount = static_cast<int16_t>(list.size() - 1)};
  saveQuickShow(files, s, list);
  return 0;
}

}  // namespace
}  // namespace glowtype

int main(int argc, char** argv) {
  try {
    return glowtype::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_boot_show: %s\n", e.what());
    return 1;
  }
}
