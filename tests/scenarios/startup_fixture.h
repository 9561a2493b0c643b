// What the start-up and setup scenarios share: a temporary folder to run
// glowtype-sim in, the default config.dat, and readers of what the screen
// shows (the setup labels, the highlighted menu item).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/title_animation.h"
#include "frame/title_menu.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "support/sim_run.h"
#include "toolkit/image.h"

namespace glowtype::startup {

// config.dat with the defaults: Center, black screen, white text, 100%,
// Courier, no first text, "M".
inline const std::string kDefaultConfig = std::string(" 2 ") + std::string(11, ' ') + " 0 " + std::string(11, ' ') +
                                          " 15 " + std::string(10, ' ') + " 1 " + std::string(11, ' ') + " 1 " +
                                          std::string(11, ' ') + "none\r" + std::string(14, ' ') + "M\r\n";

inline std::string ShippedDataDir() { return std::string(GLOWTYPE_SOURCE_DIR) + "/data"; }

// A text row as the screen reader gives it: padded with blanks to 80.
inline std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

inline int CountColor(const SimResult& r, int x1, int y1, int x2, int y2, int color) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += r.pixel(x, y) == color;
  return n;
}

inline bool AllBlack(const SimResult& r) { return CountColor(r, 0, 0, 639, 479, 0) == kScreenPixels; }

// The 0-based column where s starts in a text row (rows are UTF-8), or -1.
inline int Column(const std::string& row, const std::string& s) {
  const size_t at = row.find(s);
  if (at == std::string::npos) return -1;
  int column = 0;
  for (size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return column;
}

// The setup screen's labels are on the screen, in their places.
inline bool ShowsSetup(const SimResult& r) {
  return Column(r.textRow(25), "Justify: ") == 53 && Column(r.textRow(29), "Font: ") == 56;
}

// The title picture as its picture program leaves it.
inline const Screen& TitlePicture() {
  static const std::unique_ptr<Screen> picture = [] {
    auto screen = std::make_unique<Screen>();
    Files files(ShippedDataDir(), "");
    RunPicture(*screen, files, "vgaintro.exe /vga /w00 /dis");
    return screen;
  }();
  return *picture;
}

// The menu item (1-4) shown highlighted: its area in inverted colours
// while the other three are as the picture has them; 0 when the screen
// shows no such menu.
inline int HighlightedItem(const SimResult& r) {
  const Screen& picture = TitlePicture();
  int highlighted = 0;
  for (int item = 1; item <= 4; ++item) {
    const MenuItemArea& a = kMenuItemAreas[static_cast<size_t>(item - 1)];
    bool plain = true, inverted = true;
    for (int y = a.y1; y <= a.y2; ++y)
      for (int x = a.x1; x <= a.x2; ++x) {
        const int p = picture.at(x, y);
        plain = plain && r.pixel(x, y) == p;
        inverted = inverted && r.pixel(x, y) == 15 - p;
      }
    if (inverted && !plain) {
      if (highlighted) return 0;
      highlighted = item;
    } else if (!plain) {
      return 0;
    }
  }
  return highlighted;
}

struct Box {
  int x1, y1, x2, y2;
};

// Where the title drawing lies on the screen: the bounds of its segments
// in the shipped titlelin.bit, displaced as they are drawn.
inline Box TitleDrawingBounds() {
  Files files(ShippedDataDir(), "");
  std::vector<int16_t> w(kTitleLineWords);
  LoadBsave(files.readData("titlelin.bit"), w.data(), kTitleLineWords);
  Box b{639, 479, 0, 0};
  for (int k = 1; k <= kTitleSegments; ++k)
    for (int end = 0; end < 2; ++end) {
      const int x = w[4 * k - 3 + 2 * end] + kTitleOffsetX, y = w[4 * k - 2 + 2 * end] + kTitleOffsetY;
      b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    }
  return b;
}

class StartupTest : public ::testing::Test {
 protected:
  // A data folder holding the shipped files but one.
  std::string shippedDataWithout(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(folder.dir()).parent_path() /
                                      (std::filesystem::path(folder.dir()).filename().string() + "-data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(ShippedDataDir()))
      if (entry.is_regular_file() && entry.path().filename() != name)
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    extraDirs_.push_back(dir);
    return dir.string();
  }
  void TearDown() override {
    for (const auto& d : extraDirs_) std::filesystem::remove_all(d);
  }

  SimFolder folder;

 private:
  std::vector<std::filesystem::path> extraDirs_;
};

}  // namespace glowtype::startup
