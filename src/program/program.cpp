// The program entry and the restart loop. Each pass of the loop is one
// visit of the main menu with a fresh program state; the two error traps
// are the two handlers around their regions, and nothing else in the
// program catches DiskError, ReturnToMainMenu or ProgramExit. Sign mode
// runs the same passes, with its show as a third way in and its own disk
// trap.
#include "program/program.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "editor/editor.h"
#include "frame/command_tail.h"
#include "frame/flow.h"
#include "frame/menu_keys.h"
#include "frame/start_steps.h"
#include "frame/state.h"
#include "frame/step_texts.h"
#include "frame/title_menu.h"
#include "frame/traps.h"
#include "platform/disk_error.h"
#include "setup/setup_screen.h"
#include "show/show_steps.h"
#include "sign/idle_watch.h"
#include "sign/sign_folder.h"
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
      g.place = Place::Menu;
      TitleMenu(g);
      return std::nullopt;
    } catch (const DiskError&) {
      // The start trap's recovery: the setup screen, so that the user can
      // make a readable config.dat (shown anew when a save fails); then the
      // configuration check again. A failure of this recovery itself (its
      // screen cannot be shown) has no trap left to go to: it ends the
      // program in RunProgram. (The config.dat that failed needs no
      // closing: every file is read whole and closed inside the files
      // module.)
      g.place = Place::Setup;
      SetupScreenRetrying(m);
      resumeAtCheck = true;
    }
  }
}

// The menu choice, run. Returns an exit code when the user quits;
// otherwise the item ends in the return to the main menu (or a DiskError
// for the disk trap).
std::optional<int> DispatchMenuChoice(Glowtype& g) {
  Machine& m = g.m;
  if (g.menuChoice == kMenuQuit) {
    EndInTextMode(m);
    GraphColor(m, 15, 0);
    return 0;
  }
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  FillBox(m, 0, 0, 639, 479, 0);
  constexpr Place kPlaces[] = {Place::ShowSteps, Place::Picker, Place::Editor};
  g.place = kPlaces[std::clamp(g.menuChoice, 1, 3) - 1];
  switch (g.menuChoice) {
    case 1:
      ShowMessages(g);
      break;
    case 2:
      ChangeMessages(m, g.editState(), g.playerState(), g.activity());
      break;
    default:
      CreateMessages(m, g.editState(), g.playerState(), g.activity());
      break;
  }
  return std::nullopt;
}

// After the menu choice, under the disk trap.
std::optional<int> RunMenuChoice(Glowtype& g) {
  try {
    return DispatchMenuChoice(g);
  } catch (const DiskError&) {
    DiskErrorHandler(g.m);
  }
  return std::nullopt;  // back to the main menu
}

// Sign mode's way into the screens: its show, and when a key stops it,
// Step 6 of that show (or the main menu when the screen was black), from
// where the menu program's screens all work.
void SignShowThenSteps(Glowtype& g, SignSession& session) {
  const SignShowEnd end = RunSignShow(g.m, g.playerState(), g.showState(), g.message, g.activity(), session);
  g.place = end == SignShowEnd::StoppedOnBlank ? Place::Menu : Place::ShowSteps;
  SetSignStatus(g.m, session.report, SignStatus{SignState::StoppedByKey, session.showFile, "", {}, {}, g.place});
  if (end == SignShowEnd::StoppedOnBlank) throw ReturnToMainMenu{};
  g.menuChoice = 1;
  LoadInterfaceFont(g.m.files, g.interfaceFont);
  RunShowSteps(g, ShowStep::Step6);
}

// Sign mode: the restart loop over a host that watches for keys. Each
// pass begins with the show (at the start, after the idle time, after a
// disk error) or with the restart point (after the return to the main
// menu). A disk error anywhere shows its message for 10 seconds, then the
// show starts again.
int RunSign(Machine& outer, const SignOptions& options) {
  IdleWatchHost watch(outer.host, options.resumeAfterMinutes);
  Machine m(watch, outer.files);
  m.random = outer.random;
  SignSession session;
  session.display.options = options.display;
  session.report.display.method = options.display.power.name;
  const std::string name = options.name.empty() ? DefaultSignName() : options.name;
  std::string own = outer.files.currentDir() + "/" + kSignsFolder + "/" + name;
  try {
    own = PrepareSignFolder(outer.files, name);
  } catch (const DiskError& error) {
    // The show plays all the same; the status writes say what fails.
    std::fprintf(stderr, "glowtype: %s\n", error.what());
  }
  Files ownFiles(own, "");
  session.report.folder = &ownFiles;
  session.report.name = name;
  // A sign that ends (stopped, or its window closed) leaves the display
  // awake, as it found it.
  struct WakeAtEnd {
    SignDisplay& display;
    ~WakeAtEnd() { EndSignDisplay(display); }
  } wakeAtEnd{session.display};
  // The status, the screen picture and the display's power are kept true
  // from every screen.
  const Activity* activity = nullptr;
  watch.onTick([&](double now) {
    SignTick(m, session.report, activity, now);
    SignDisplayTick(m, session.display, session.report, session.scheduleText ? &session.schedule : nullptr, now);
  });
  bool showFirst = true;
  for (;;) {
    auto g = std::make_unique<Glowtype>(m);
    activity = g.get();
    // A show started from the steps is the sign's own.
    g->startShow = [] { throw ResumeShow{}; };
    // The watch stays quiet while the show plays (g->showPlaying).
    watch.watch(g.get());
    try {
      if (showFirst) {
        showFirst = false;
        SignShowThenSteps(*g, session);
      } else {
        if (auto code = UpToMenuChoice(*g, false)) return *code;
        if (auto code = DispatchMenuChoice(*g)) return *code;
      }
    } catch (const ReturnToMainMenu&) {
    } catch (const ResumeShow&) {
      showFirst = true;
    } catch (const DiskError& error) {
      watch.watch(nullptr);
      SignDiskErrorHandler(m, session, error.what());
      showFirst = true;
    }
  }
}

}  // namespace

int RunProgram(Machine& m, const std::string& commandTail, const SignOptions& sign) {
  const bool setupOnly = WantsSetupOnly(commandTail);
  m.random.seed(m.host.randomSeed());
  EndInTextMode(m);
  try {
    m.files.removeLeftoverTemporaries();
    if (sign.on && !setupOnly) return RunSign(m, sign);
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
  } catch (const std::bad_alloc&) {
    // Nothing the program does should need more memory than it has; if it
    // does, it ends in order rather than aborting.
    EndInTextMode(m);
    std::fprintf(stderr, "glowtype: out of memory\n");
    return 1;
  } catch (const std::exception& error) {
    EndInTextMode(m);
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    return 1;
  }
}

}  // namespace glowtype
