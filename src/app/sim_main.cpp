// glowtype-sim: the whole program on the simulated host, driven by a
// script of keys over a virtual clock, with captures of the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/program.h"
#include "platform/disk_error.h"
#include "platform/files.h"
#include "platform/png.h"
#include "platform/raw_capture.h"
#include "platform/screen_text.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace {

constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: glowtype-sim [options] [-- program arguments]\n"
    "  --dir DIR         current directory of the program (default .)\n"
    "  --data DIR        installed data directory (default: the build's data/; \"none\" for no fallback)\n"
    "  --keys TOKENS     scripted keys, separated by blanks\n"
    "  --script FILE     the same tokens from a file (# starts a comment)\n"
    "  --key-gap MS      virtual ms between taking one scripted key and offering the next (default 250)\n"
    "  --max-seconds S   stop after S virtual seconds (default 600), status 124\n"
    "  --start-time T    virtual time of day at start, HH:MM:SS (default 12:00:00)\n"
    "  --seed N          seed of the random generator (default 1)\n"
    "  --shot FILE       PNG of the screen when the run stops\n"
    "  --raw FILE        the screen when the run stops: 307200 colour indices, then the 48 DAC bytes\n"
    "  --text            print the text grid (30 lines of 80) when the run stops\n"
    "tokens: Esc Enter Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del\n"
    "  F1..F10 Shift+F1..Shift+F10 Alt+A..Alt+Z Ctrl+A..Ctrl+Z \"text\" char:N wait:MS\n"
    "  shot:FILE raw:FILE text:FILE stop\n"
    "  (a single character types itself: Y n 1)\n";

struct UsageError {
  std::string what;
};

struct Options {
  std::string dir = ".";
  std::string data = GLOWTYPE_DATA_DIR;
  std::string script;  // the tokens of --keys and --script, in the order given
  glowtype::SimOptions sim;
  std::string shot, raw;
  bool text = false;
  std::string commandTail;
};

int64_t WholeNumber(const std::string& option, const std::string& value) {
  char* end = nullptr;
  const long long v = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || v < 0) throw UsageError{option + " wants a whole number, not \"" + value + "\""};
  return v;
}

std::string ReadScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError{"cannot read the script " + path};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  int i = 1;
  auto value = [&](const std::string& option) -> std::string {
    if (i + 1 >= argc) throw UsageError{option + " wants a value"};
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (int k = i + 1; k < argc; ++k) {
        if (k > i + 1) o.commandTail += ' ';
        o.commandTail += argv[k];
      }
      break;
    }
    if (arg == "--dir") {
      o.dir = value(arg);
    } else if (arg == "--data") {
      o.data = value(arg);
      if (o.data == "none") o.data.clear();
    } else if (arg == "--keys") {
      o.script += value(arg) + "\n";
    } else if (arg == "--script") {
      o.script += ReadScriptFile(value(arg)) + "\n";
    } else if (arg == "--key-gap") {
      o.sim.keyGap_ms = WholeNumber(arg, value(arg));
    } else if (arg == "--max-seconds") {
      const std::string v = value(arg);
      char* end = nullptr;
      o.sim.maxSeconds = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(o.sim.maxSeconds >= 0))
        throw UsageError{"--max-seconds wants a number of seconds, not \"" + v + "\""};
    } else if (arg == "--start-time") {
      o.sim.startTime_s = glowtype::ParseTimeOfDay(value(arg));
    } else if (arg == "--seed") {
      o.sim.seed = static_cast<uint32_t>(WholeNumber(arg, value(arg)));
    } else if (arg == "--shot") {
      o.shot = value(arg);
    } else if (arg == "--raw") {
      o.raw = value(arg);
    } else if (arg == "--text") {
      o.text = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  return o;
}

// The captures asked for on the command line, of the screen as the run
// left it.
void FinalCaptures(const Options& o, const glowtype::Screen& screen) {
  try {
    if (!o.shot.empty()) glowtype::WritePng(screen, o.shot);
    if (!o.raw.empty()) glowtype::WriteRawCapture(screen, o.raw);
  } catch (const glowtype::DiskError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
  }
  if (o.text) {
    for (const std::string& line : glowtype::ScreenText(screen)) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<glowtype::SimToken> tokens;
  try {
    options = ParseOptions(argc, argv);
    tokens = glowtype::ParseSimTokens(options.script);
    if (!glowtype::Files::isDirectory(options.dir)) throw UsageError{"--dir " + options.dir + " is not a folder"};
  } catch (const UsageError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n%s", error.what.c_str(), kUsage);
    return kUsageStatus;
  } catch (const glowtype::SimScriptError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
    return kUsageStatus;
  }

  // The host holds the whole frame; keep it off the stack.
  auto host = std::make_unique<glowtype::SimHost>(options.sim);
  host->setScript(std::move(tokens));
  glowtype::Files files(options.dir, options.data);
  glowtype::Machine machine(*host, files);
  machine.random.seed(host->randomSeed());

  int status = 0;
  try {
    status = glowtype::RunProgram(machine, options.commandTail);
  } catch (const glowtype::HostShutdown& shutdown) {
    status = shutdown.status;
  } catch (const std::exception& error) {
    // Nothing should get past the program's own traps; say so if it does.
    std::fprintf(stderr, "glowtype-sim: the program failed: %s\n", error.what());
    status = 1;
  }
  FinalCaptures(options, host->screen());
  return status;
}
