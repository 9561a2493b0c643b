#include "frame/title_menu.h"

#include <vector>

#include "frame/menu_keys.h"
#include "frame/title_animation.h"
#include "platform/picture.h"
#include "player/effects.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

constexpr int kImageWords = 6801;
constexpr int kKeysDiscarded = 100;
constexpr int kPacedFigure = 15;
constexpr double kPauseSeconds = 3.0;

// The running title screen: what the key handling and the drawing share.
struct TitleScreen {
  Glowtype& g;
  std::vector<int16_t> lines{};
  std::vector<int16_t> items = std::vector<int16_t>(kImageWords);
  int pacing = 0;
};

void PutItem(TitleScreen& t, int choice, PutMode mode) {
  const MenuItemArea& a = kMenuItemAreas[static_cast<size_t>(choice - 1)];
  PutImage(t.g.m, a.x1, a.y1, t.items, a.start, mode);
}

// Handles one key; true when TitleMenu is to return.
bool HandleKey(TitleScreen& t, const std::string& key) {
  const MenuKeyResult r = MenuKey(key, t.g.menuChoice);
  if (r.leave) {
    t.g.menuChoice = r.choice;
    return true;
  }
  if (r.choice != t.g.menuChoice) {
    PutItem(t, t.g.menuChoice, PutMode::Pset);
    t.g.menuChoice = r.choice;
    PutItem(t, t.g.menuChoice, PutMode::Preset);
  }
  return false;
}

// One pass of the seven phases; true when a key said leave.
bool AnimateOnce(TitleScreen& t) {
  Machine& m = t.g.m;
  for (int phase = 1; phase <= kTitlePhases; ++phase) {
    const PhaseRange range = kTitlePhaseRanges[static_cast<size_t>(phase - 1)];
    for (int k = range.first; k <= range.last; ++k) {
      for (const SegmentDraw& d : TitleStepDraws(phase, k)) DrawTitleSegment(m, t.lines, d);
      if (std::string key = ReadKey(m); !key.empty() && HandleKey(t, key)) return true;
      RetraceWait(m, t.pacing);
    }
  }
  return false;
}

// The 3-second rest after the drawing; it also ends when the time of day
// goes back (midnight passed). True when a key said leave.
bool PauseAfterDrawing(TitleScreen& t) {
  Machine& m = t.g.m;
  const double start = Timer(m);
  for (;;) {
    if (std::string key = ReadKey(m); !key.empty() && HandleKey(t, key)) return true;
    const double now = Timer(m);
    if (now - start >= kPauseSeconds || now < start) return false;
  }
}

}  // namespace

std::vector<int16_t> LoadTitleLines(Files& files) {
  std::vector<int16_t> lines(kTitleLineWords);
  LoadBsave(files.readData("titlelin.bit", kMaxBsaveFileBytes), lines.data(), kTitleLineWords);
  return lines;
}

void DrawTitleSegment(Machine& m, const std::vector<int16_t>& lines, const SegmentDraw& d) {
  const int i = 4 * d.segment - 3;
  GraphColor(m, d.color, 0);
  GraphLine(m, lines[i] + kTitleOffsetX, lines[i + 1] + kTitleOffsetY, lines[i + 2] + kTitleOffsetX,
            lines[i + 3] + kTitleOffsetY);
}

void TitleMenu(Glowtype& g) {
  Machine& m = g.m;
  for (int i = 0; i < kKeysDiscarded; ++i) ReadKey(m);
  FillFadeReference(g.fadeTable);

  TitleScreen t{g};
  t.pacing = CpuSpeed(m) >= kPacedFigure ? 1 : 0;
  m.screen.setGraphicsMode();  // with the default palette

  t.lines = LoadTitleLines(m.files);
  RunPicture(m.screen, m.files, "vgaintro.exe /vga /w00 /dis");

  for (const MenuItemArea& a : kMenuItemAreas) GetImage(m, a.x1, a.y1, a.x2, a.y2, t.items, a.start);
  PutItem(t, 1, PutMode::Preset);
  g.menuChoice = 1;
  m.random.seed(m.host.randomSeed());

  for (;;) {
    if (AnimateOnce(t) || PauseAfterDrawing(t)) return;
  }
}

}  // namespace glowtype
