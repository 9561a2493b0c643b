// The program state: everything the return to the main menu discards. One
// Glowtype is made at the restart point and passed by reference to every
// screen. The machine (screen, colour state, cursor, files, random
// generator) is not part of it: it outlives every restart.
#pragma once

#include <memory>

#include "frame/interface_font.h"
#include "message/message_buffer.h"
#include "message/message_session.h"
#include "player/fade_tables.h"
#include "player/player_memory.h"
#include "player/stroke_font.h"
#include "show/show_settings.h"
#include "toolkit/machine.h"

namespace glowtype {

struct Glowtype {
  explicit Glowtype(Machine& machine) : m(machine) {}

  Machine& m;

  PaletteTable paletteTable{};
  FadeTable fadeTable{};
  int screenVisible = 1;

  int menuChoice = 1;
  int fontNumber = 1;

  MessageBuffer message;
  StrokeFontArray strokeFont;
  InterfaceFont interfaceFont;
  MessageSession session;
  PlayerMemory player;

  ShowSettings show;
  ShowList showList;

  // What the screen holds besides what is on disk: a show is playing, or
  // a message is being made or changed (from the editor's start until the
  // picker comes back). Sign mode starts its show again after a while
  // without keys only when neither is true.
  bool showPlaying = false;
  bool editing = false;
};

// LoadFont: clamps g.fontNumber to 1-5 (others become 1), loads that font
// into g.strokeFont and records the font base.
void LoadFont(Glowtype& g);

}  // namespace glowtype
