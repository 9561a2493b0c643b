// The program entry and the restart loop. Each pass of the loop is one
// visit of the main menu with a fresh program state; the two error traps
// are the two handlers around their regions, and nothing else in the
// program catches DiskError, ReturnToMainMenu or ProgramExit.
#include "frame/program.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "frame/command_tail.h"
#include "frame/flow.h"
#include "frame/items.h"
#include "frame/menu_keys.h"
#include "frame/start_steps.h"
#include "frame/state.h"
#include "frame/step_texts.h"
#include "frame/title_menu.h"
#include "frame/traps.h"
#include "platform/disk_error.h"
#include "setup/setup_screen.h"
#include "toolkit/draw.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

void EndInTextMode(Machine& m) {
  m.screen.setTextMode();
  ClearScreen(m);
}

// From arming the start trap to the menu choice. Returns an exit code when
// the program ends here (the setup-only start). A failure goes to the
// start trap: the setup screen, then the configuration check again, until
// config.dat can be read and the title screen gets through.
std::optional<int> UpToMenuChoice(Glowtype& g, bool setupOnly) {
  Machine& m = g.m;
  bool resumeAtCheck = false;
  for (;;) {
    try {
      if (!resumeAtCheck && setupOnly) {
        SetupScreen(m);
        EndInTextMode(m);
        return 0;
      }
      ConfigurationCheck(m);
      TitleMenu(g);
      return std::nullopt;
    } catch (const DiskError&) {
      // A failure of this recovery itself (its screen cannot be shown) has
      // no trap left to go to: it ends the program in RunProgram.
      StartErrorHandler(m);
      resumeAtCheck = true;
    }
  }
}

// After the menu choice, under the disk trap. Returns an exit code when
// the user quits; otherwise the item ends in the return to the main menu.
std::optional<int> RunMenuChoice(Glowtype& g) {
  Machine& m = g.m;
  try {
    if (g.menuChoice == kMenuQuit) {
      EndInTextMode(m);
      GraphColor(m, 15, 0);
      return 0;
    }
    LoadInterfaceFont(g);
    g.fontNumber = 1;  // each screen loads its stroke font when it needs one
    FillBox(m, 0, 0, 639, 479, 0);
    switch (g.menuChoice) {
      case 1:
        ShowMessages(g);
        break;
      case 2:
        ChangeMessages(g);
        break;
      default:
        CreateMessages(g);
        break;
    }
  } catch (const DiskError&) {
    DiskErrorHandler(m);
  }
  return std::nullopt;  // back to the main menu
}

}  // namespace

int RunProgram(Machine& m, const std::string& commandTail) {
  const bool setupOnly = WantsSetupOnly(commandTail);
  m.random.seed(m.host.randomSeed());
  EndInTextMode(m);
  try {
    for (;;) {
      // The restart point: all program state made anew (tables all zero).
      auto g = std::make_unique<Glowtype>(m);
      try {
        if (auto code = UpToMenuChoice(*g, setupOnly)) return *code;
        if (auto code = RunMenuChoice(*g)) return *code;
      } catch (const ReturnToMainMenu&) {
      }
    }
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const DiskError& error) {
    // The start trap's own setup screen failed (its font file, say): with
    // no screen left to show, the program ends as a runtime error would.
    EndInTextMode(m);
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    return 1;
  }
}

}  // namespace glowtype
