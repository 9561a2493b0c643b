#include "setup/setup_screen.h"

#include <memory>

#include "platform/disk_error.h"
#include "platform/picture.h"
#include "player/stroke_font.h"
#include "setup/program_config.h"
#include "setup/setup_rules.h"
#include "setup/setup_sample.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// The settings as config.dat holds them; a file that is missing, unreadable
// or short gives all seven defaults, also for the items already read.
ProgramConfig ReadConfigOrDefaults(Files& files) {
  try {
    return ReadConfig(files);
  } catch (const DiskError&) {
    return ProgramConfig{};
  }
}

void WriteLabels(Machine& m) {
  GraphColor(m, 11, 0);
  const struct {
    int row, col;
    const char* text;
  } labels[] = {{25, 54, "Justify: "}, {26, 55, "  Text: "}, {27, 55, "Screen: "}, {28, 55, " Speed: "}, {29, 55, "  Font: "}};
  for (const auto& label : labels) {
    GraphLocate(m, label.row, label.col);
    GraphPrint(m, label.text);
  }
}

void ClearWholeScreen(Machine& m) { FillBox(m, 0, 0, 639, 479, 0); }

// shown: set once the screen is up and waits for keys.
void RunSetupScreen(Machine& m, bool& shown) {
  m.screen.setGraphicsMode();
  RunPicture(m.screen, m.files, "stepic.exe /vga /dis /w00");

  ProgramConfig config = ReadConfigOrDefaults(m.files);  // "none" is read back as ""
  config.font = static_cast<int16_t>(ClampSetupFont(config.font));

  // A font array of the screen's own, so the program's loaded font is not
  // touched.
  auto font = std::make_unique<StrokeFontArray>();
  LoadFontFile(m.files, config.font, *font);

  WriteLabels(m);
  SetupValues v{config.justify, config.screenColor, config.textColor, config.speed, config.font};
  shown = true;

  for (;;) {
    DrawSetupValues(m, v);
    std::string key = DrawSetupSample(m, *font, v);
    if (key.empty()) key = WaitKey(m);
    switch (ApplySetupKey(key, v)) {
      case SetupKey::Leave:
        ClearWholeScreen(m);
        return;
      case SetupKey::Save:
        config.justify = static_cast<int16_t>(v.justify);
        config.screenColor = static_cast<int16_t>(v.screenColor);
        config.textColor = static_cast<int16_t>(v.textColor);
        config.speed = static_cast<int16_t>(v.speed);
        config.font = static_cast<int16_t>(v.font);
        WriteConfig(m.files, config);
        ClearWholeScreen(m);
        return;
      case SetupKey::NewFont:
        LoadFontFile(m.files, v.font, *font);
        break;
      case SetupKey::Redraw:
        break;
    }
  }
}

}  // namespace

void SetupScreen(Machine& m) {
  bool shown = false;
  RunSetupScreen(m, shown);
}

void SetupScreenRetrying(Machine& m) {
  for (;;) {
    bool shown = false;
    try {
      RunSetupScreen(m, shown);
      return;
    } catch (const DiskError&) {
      if (!shown) throw;
    }
  }
}

}  // namespace glowtype
