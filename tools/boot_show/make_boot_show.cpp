// The show of the boot test: one message per NAME:COLOUR, its text the name
// in white on a screen of that colour (so a screendump tells which message
// is up and whether the picture fills the screen), then a pause; and a
// saved show (fileconf.dat) that plays them in turn for ever.
//   make_boot_show FOLDER PAUSE_SECONDS NAME:COLOUR...
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "app/option_table.h"
#include "platform/files.h"
#include "scenarios/show_fixture.h"
#include "show/quickshow_file.h"

namespace glowtype {
namespace {

int Run(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: make_boot_show FOLDER PAUSE_SECONDS NAME:COLOUR...\n", stderr);
    return 2;
  }
  const int pause = static_cast<int>(ParseWhole("PAUSE_SECONDS", argv[2], 1, 99));
  Files files(argv[1], "");
  ShowList list{""};
  for (int i = 3; i < argc; ++i) {
    const std::string_view item = argv[i];
    const size_t colon = item.find(':');
    if (colon == 0 || colon > 8) throw UsageError{std::string(item) + ": not NAME:COLOUR (a name of 1-8 letters)"};
    const int colour = static_cast<int>(ParseWhole("COLOUR", item.substr(colon + 1), 0, 15));
    list.emplace_back(item.substr(0, colon));
    WriteShowMessage(argv[1], list.back(), colour, pause);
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
  } catch (const glowtype::UsageError& e) {
    std::fprintf(stderr, "make_boot_show: %s\n", e.what.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_boot_show: %s\n", e.what());
    return 1;
  }
}
