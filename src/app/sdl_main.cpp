// glowtype: the whole program in an SDL window or full screen, working in
// the current directory (or --dir), with the shipped data files found there
// or in the build's data folder.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/sdl_options.h"
#include "platform/display_switch.h"
#include "program/program.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "toolkit/machine.h"

namespace {

constexpr int kUsageStatus = 2;

// The display's power in sign mode: the way asked for (auto: the one that
// answers here, named once), the screen saver let be while it sleeps.
glowtype::SignDisplayOptions DisplayFor(const glowtype::FrontEndOptions& options, glowtype::SdlHost& host) {
  glowtype::SignDisplayOptions display{.offAfterMinutes = options.displayOffAfterMinutes};
  if (options.displayOffAfterMinutes == 0 && options.displayPower == glowtype::DisplayPower::Auto) return display;
  display.power = glowtype::ChooseDisplaySwitch(options.displayPower, options.displayCommands);
  if (options.displayPower == glowtype::DisplayPower::Auto)
    std::fprintf(stderr, "glowtype: display power: %s (%s)\n", display.power.name.c_str(), display.power.label.c_str());
  display.beforeSwitch = [&host](bool on) { host.allowScreenSaver(!on); };
  return display;
}

}  // namespace

int main(int argc, char** argv) {
  glowtype::FrontEndOptions options;
  try {
    options = glowtype::ParseFrontEnd(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const glowtype::FrontEndUsageError& error) {
    std::fprintf(stderr, "glowtype: %s (glowtype --help lists the options)\n", error.what.c_str());
    return kUsageStatus;
  }
  if (glowtype::AnswerHelpOrVersion(options.action, glowtype::FrontEndHelp("glowtype"), glowtype::FrontEndVersion()))
    return 0;
  const std::string dir = options.dir.value_or(".");
  if (!glowtype::Files::isDirectory(dir)) {
    std::fprintf(stderr, "glowtype: --dir %s is not a folder\n", dir.c_str());
    return kUsageStatus;
  }
  std::unique_ptr<glowtype::SdlHost> host;
  try {
    host = std::make_unique<glowtype::SdlHost>(glowtype::SdlHostOptionsFor(options));
    glowtype::Files files(dir, glowtype::FindShippedDataDir());
    glowtype::Machine machine(*host, files);
    machine.random.seed(host->randomSeed());
    glowtype::SignOptions sign{.on = options.sign, .resumeAfterMinutes = options.resumeAfterMinutes};
    sign.name = options.signName;
    if (options.sign) sign.display = DisplayFor(options, *host);
    return glowtype::RunProgram(machine, options.commandTail, sign);
  } catch (const glowtype::HostShutdown& shutdown) {
    return shutdown.status;
  } catch (const glowtype::SdlUnavailable& error) {
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    // The program ends its own failures in order; this is for what comes
    // before or after it.
    if (host) host->screen().setTextMode();
    std::fprintf(stderr, "glowtype: out of memory\n");
    return 1;
  } catch (const std::exception& error) {
    if (host) host->screen().setTextMode();
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    return 1;
  }
}
