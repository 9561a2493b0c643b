// The editor start and the master format screen with its "Sample Text".
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "editor/line_rules.h"
#include "editor/master_apply.h"
#include "message/name_box.h"
#include "platform/picture.h"
#include "player/stroke_font.h"
#include "setup/program_config.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

constexpr std::array<std::string_view, 10> kMasterHelp = {
    "The current master format of the", "message is shown in the box on the", "right.  Each line will default to",
    "this master format.  However, you", "can change the settings for each",   "line as you enter the message.",
    "Once you have decided which",       "settings you want to use, press",    "the Esc key to begin entering the",
    "message text.",
};

constexpr std::string_view kSample = "Sample Text";

std::string_view JustifyName(int j) {
  static constexpr std::array<std::string_view, 3> names = {"Left  ", "Center", "Right "};
  // The clamp keeps a stored value outside 1 to 3 from indexing past the table.
  return names[static_cast<size_t>(std::clamp(j, 1, 3) - 1)];
}

std::string_view SpeedName(int v) {
  static constexpr std::array<std::string_view, 4> names = {"100%", " 75%", " 50%", " 25%"};
  return names[static_cast<size_t>(std::clamp(v, 1, 4) - 1)];
}

struct SavedArea {
  int x1, y1, x2, y2;
  std::vector<int16_t> image;
};

SavedArea Save(Machine& m, int x1, int y1, int x2, int y2) {
  return {x1, y1, x2, y2, SaveRectangle(m, x1, y1, x2, y2)};
}

// Step 7: the values and the sample. At speeds 2-4 the sample is drawn a
// character at a time and a key stops it; that key is returned.
std::string DrawSample(Machine& m, const MasterValues& v) {
  PrintAt(m, 16, 70, 11, 0, JustifyName(v.justify));
  PrintAt(m, 17, 70, 11, 0, PanelColorName(v.textColor));
  PrintAt(m, 18, 70, 11, 0, PanelColorName(v.screenColor));
  PrintAt(m, 19, 70, 11, 0, SpeedName(v.speed));
  FillBox(m, 494, 96, 632, 223, v.screenColor);
  // The column below is worked out from j, so an unclamped value would also move the sample out of
  // its box.
  const int j = std::clamp(v.justify, 1, 3);
  for (int row = 7; row <= 14; ++row) {
    if (v.speed <= 1) {
      // The 11 characters start at column 63, 66 or 69 for left, centre and right, the last ending
      // at column 79.
      PrintAt(m, row, 60 + 3 * j, v.textColor, v.screenColor, kSample);
      continue;
    }
    for (int c = 1; c <= static_cast<int>(kSample.size()); ++c) {
      // c counts from 1, so the first character lands on column 60 + 3 * j, the same place as the
      // whole text at speed 1.
      PrintAt(m, row, 59 + 3 * j + c, v.textColor, v.screenColor, kSample.substr(static_cast<size_t>(c - 1), 1));
      // The wait grows with the speed number: 6, 9 or 12 after each character for speeds 2, 3 and
      // 4.
      RetraceWait(m, 3 * v.speed);
      std::string key = ReadKey(m);
      // The rest of the sample stays undrawn; the caller handles this key as its next one.
      if (!key.empty()) return key;
    }
  }
  return {};
}

// flags is this call's own copy: it starts with what the caller wants written anyway, and each
// setting key raises one more. Steps go into the master line at once, but the other lines change
// only in ApplyMasterFormat at the end. A flag stays up even when the value comes back round to
// where it began, so three presses of F1 still have the justification written to the lines.
void MasterFormatScreen(Machine& m, MessageBuffer& message, ApplyFlags flags) {
  MessageLine& master = message.master();
  MasterValues v;
  v.screenColor = master.attr[kScreenColor];
  v.textColor = master.attr[kTextColor];
  v.justify = master.attr[kJustify];
  v.speed = master.attr[kSpeed];

  // The two areas meet between rows 217 and 218 without overlapping. They must not share a row,
  // because the exclusive or at the end would combine both images there.
  const SavedArea upper = Save(m, 194, 77, 639, 217);
  const SavedArea lower = Save(m, 194, 218, 639, 358);
  // Pieces of the background picture that become this screen's legend.
  const SavedArea keys = Save(m, 319, 148, 461, 230);
  const SavedArea exitTo = Save(m, 471, 120, 549, 141);
  const SavedArea word = Save(m, 561, 98, 626, 119);

  // Everything saved above has to be taken before this, as the box covers the places it comes
  // from.
  FillBox(m, 194, 77, 639, 358, 0);
  DrawBox(m, 194, 77, 639, 358, 15);
  DrawBox(m, 491, 93, 635, 226, 11);
  DrawBox(m, 493, 95, 633, 224, 11);
  for (size_t i = 0; i < kMasterHelp.size(); ++i) PrintAt(m, 6 + static_cast<int>(i), 27, 10, 0, kMasterHelp[i]);
  PutImage(m, 340, 244, keys.image, 0, PutMode::Pset);
  // This piece is 79 pixels wide, so it ends at 418, just left of the next one at 424.
  PutImage(m, 340, 332, exitTo.image, 0, PutMode::Pset);
  PutImage(m, 424, 331, word.image, 0, PutMode::Pset);
  PrintAt(m, 16, 62, 14, 0, "Justify ");
  PrintAt(m, 17, 63, 14, 0, "  Text ");
  PrintAt(m, 18, 63, 14, 0, "Screen ");
  PrintAt(m, 19, 63, 14, 0, " Speed ");

  // At speeds 2 to 4 a key may already have come in during this first drawing.
  std::string pending = DrawSample(m, v);
  for (;;) {
    // A key that cut the sample short is used here instead of waiting for another, so it is not
    // lost.
    std::string key = pending.empty() ? WaitKey(m) : pending;
    pending.clear();
    const int c = KeyChar(key);
    // Both keys leave by the same way and the settings are kept; there is no way out that drops
    // them.
    if (c == kEsc || c == kEnter) break;
    switch (ScanCode(key)) {
      case scan::kF1:
        flags.justify = true;
        v.justify = v.justify >= 3 ? 1 : v.justify + 1;
        master.attr[kJustify] = static_cast<int16_t>(v.justify);
        break;
      case scan::kF2:
        flags.textColor = true;
        // The step needs the present screen colour so that the sample text cannot vanish into its
        // background.
        v.textColor = MasterNextTextColor(v.textColor, v.screenColor);
        master.attr[kTextColor] = static_cast<int16_t>(v.textColor);
        break;
      case scan::kF3:
        flags.screenColor = true;
        v.screenColor = MasterNextScreenColor(v.screenColor, v.textColor);
        master.attr[kScreenColor] = static_cast<int16_t>(v.screenColor);
        break;
      case scan::kF4:
        flags.speed = true;
        v.speed = v.speed >= 4 ? 1 : v.speed + 1;
        master.attr[kSpeed] = static_cast<int16_t>(v.speed);
        break;
      default:
        // Goes past the redraw below. If this key had stopped the sample, the part drawn so far
        // stays.
        continue;  // other keys leave the sample as it is
    }
    pending = DrawSample(m, v);
  }

  // Black under the saved areas, so the exclusive or puts them back exactly.
  FillBox(m, 194, 77, 639, 358, 0);
  PutImage(m, upper.x1, upper.y1, upper.image, 0, PutMode::Xor);
  PutImage(m, lower.x1, lower.y1, lower.image, 0, PutMode::Xor);
  // No key of this screen changes the font, so it is read just before use.
  v.font = master.attr[kFont];
  ApplyMasterFormat(message, flags, v);
}

}  // namespace

void ShowEditorPicture(Machine& m, const MessageSession& session) {
  RunPicture(m.screen, m.files, "edscreen.exe /W00 /VGA /DIS");
  if (!session.loadedFromFile) FillBox(m, 465, 232, 615, 251, 0);
}

// The order matters: the buffer is cleared, the configured values go into the master line, and
// then the master format screen starts from that line. The font is loaded ahead of the screen as
// well.
void StartNewMessage(Machine& m, EditState& g, PlayerState& player) {
  g.message.clear();
  g.session = MessageSession{};
  m.screen.setGraphicsMode();
  RunPicture(m.screen, m.files, "edscreen.EXE /W00 /VGA /DIS");
  FillBox(m, 465, 232, 615, 251, 0);
  GraphColor(m, 15, 0);
  PrintAt(m, 3, 10, 15, 0, "Unnamed");

  const ProgramConfig config = ReadConfig(m.files);
  MessageLine& master = g.message.master();
  master.attr[kJustify] = config.justify;
  master.attr[kScreenColor] = config.screenColor;
  master.attr[kTextColor] = config.textColor;
  master.attr[kSpeed] = config.speed;
  // A font number without a font file (config.dat may hold any) is font 1
  // in every line and in the master format, as the font loader takes it.
  const auto font = static_cast<int16_t>(ClampedFont(config.font));
  for (int r = 1; r <= kMasterRow; ++r) g.message[r].attr[kFont] = font;
  LoadFontFile(m.files, font, player.strokeFont);
  // With the flags from All, the master format is applied to the lines even if the user leaves
  // without changing a setting.
  MasterFormatScreen(m, g.message, ApplyFlags::All());
}

// The message brings its own master format, so neither the configuration nor the master format
// screen is used; the stroke font is loaded from the number stored in its master line.
void StartLoadedMessage(Machine& m, EditState& g, PlayerState& player) {
  GraphColor(m, 15, 0);
  LoadFontFile(m.files, g.message.master().attr[kFont], player.strokeFont);
}

// Starting with no flag raised, lines keep their own settings except for the items stepped during
// this visit.
void MasterFormatFromEditor(Machine& m, MessageBuffer& message) { MasterFormatScreen(m, message, ApplyFlags{}); }

}  // namespace glowtype
