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
#include "program/program.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "toolkit/machine.h"

namespace {

constexpr int kUsageStatus = 2;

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
    return glowtype::RunProgram(machine, options.commandTail,
                                glowtype::SignOptions{options.sign, options.resumeAfterMinutes});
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
