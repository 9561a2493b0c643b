// glowtype-export: a message, a show or a scripted session of the program
// rendered from the simulated host's virtual clock to MP4, WebM, GIF or
// numbered PNG frames.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/script_file.h"
#include "export/export.h"
#include "platform/data_dir.h"
#include "platform/sim/sim_host.h"

namespace {

// Turns the command line into one ExportRequest, hands it to ExportMessage and reports the outcome
// as the exit status: 0 for success, 1 when the export failed, 2 when the command line was wrong.
// ParseOptions reads the options first, then the one bare argument, and checks last how they fit
// together, so no export starts on a half-checked request. Both it and WholeNumber give up by
// throwing UsageError, which main catches and prints. Only --help and --version leave from inside
// the option loop.
constexpr int kUsageStatus = 2;

// Kept in step by hand with kOptions and the switch in ParseOptions: a new option needs an entry
// in all three.
const char kUsage[] =
    "usage: glowtype-export [--dir DIR] INPUT -o OUTPUT [options]\n"
    "       glowtype-export [--dir DIR] --script FILE -o OUTPUT [options]\n"
    "INPUT: a message NAME.MES (played as a show plays it, then one second of its end),\n"
    "       a show fileconf.dat or NAME.SHW (once through its list unless --seconds),\n"
    "       or --script FILE: glowtype-sim key tokens, a film of the whole program.\n"
    "OUTPUT: NAME.mp4 (H.264, AAC sound), NAME.webm (VP9, Opus sound), NAME.gif,\n"
    "        or a folder ending in / for numbered 640x480 PNG frames.\n"
    "  -o, --output OUTPUT   the file (or folder) to write\n"
    "  --dir DIR             the message folder (default: INPUT's folder, or .)\n"
    "  --fps N               frames a second (default 30)\n"
    "  --size WxH            frame size for video and GIF (default: 1280x960 for video,\n"
    "                        640x480 for GIF); the screen is scaled by a whole factor\n"
    "                        and centred with black bars\n"
    "  --seconds S           length of the film (default: the input's own length)\n"
    "  --rounds N            times a message is played (default 1)\n"
    "  --seed N              seed of the random generator (default 1)\n"
    "  --start-time T        virtual time of day at the start, HH:MM:SS (default 12:00:00)\n"
    "  --threads N           video encoder threads (default: the encoder's choice)\n"
    "  --quiet               no progress on standard error\n"
    "  --help, --version\n";

// Not derived from std::exception, so only a handler naming this type catches it. The text leaves
// out the program name, which main puts in front.
struct UsageError {
  std::string what;
};

// The whole value must be digits: "30fps" stops at 'f' and is refused. A number too big for long
// long comes back from strtoll as its limit, which the range check then refuses, as long as lo and
// hi lie inside those limits.
long long WholeNumber(const char* option, const char* value, long long lo, long long hi) {
  char* end = nullptr;
  const long long v = std::strtoll(value, &end, 10);
  if (*value == '\0' || *end != '\0' || v < lo || v > hi)
    throw UsageError{std::string(option) + " wants a whole number " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + value + "\""};
  return v;
}

glowtype::ExportRequest ParseOptions(int argc, char** argv) {
  // Starts at 256 so that no long option shares a value with the characters getopt_long returns,
  // such as 'o', ':' or '?'.
  enum { kDir = 256, kScript, kFps, kSize, kSeconds, kRounds, kSeed, kStartTime, kThreads, kQuiet, kHelp, kVersion };
  static const option kOptions[] = {
      {"output", required_argument, nullptr, 'o'},   {"dir", required_argument, nullptr, kDir},
      {"script", required_argument, nullptr, kScript}, {"fps", required_argument, nullptr, kFps},
      {"size", required_argument, nullptr, kSize},   {"seconds", required_argument, nullptr, kSeconds},
      {"rounds", required_argument, nullptr, kRounds}, {"seed", required_argument, nullptr, kSeed},
      {"start-time", required_argument, nullptr, kStartTime}, {"threads", required_argument, nullptr, kThreads},
      {"quiet", no_argument, nullptr, kQuiet},       {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},   {nullptr, 0, nullptr, 0},
  };
  glowtype::ExportRequest r;
  r.dataDir = glowtype::FindShippedDataDir();
  r.quiet = false;
  bool dirGiven = false, scriptGiven = false;
  // Silences getopt's own messages. The leading ':' in the option string makes a missing value
  // come back as ':' instead of '?', so the two faults get different texts.
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":o:", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'o': r.output = optarg; break;
      case kDir:
        r.dir = optarg;
        dirGiven = true;
        break;
      case kScript:
        if (!glowtype::AddScriptFile(r.script, optarg))
          throw UsageError{std::string("cannot read the script ") + optarg};
        scriptGiven = true;
        break;
      case kFps: r.fps = static_cast<int>(WholeNumber("--fps", optarg, 1, 240)); break;
      case kSize: {
        // Splits at the first 'x': "1280x960" gives 1280 and 960. In "640x480x2" the second part
        // is "480x2", which WholeNumber refuses, as it does an empty side.
        const std::string v = optarg;
        const auto x = v.find('x');
        if (x == std::string::npos) throw UsageError{"--size wants WIDTHxHEIGHT, not \"" + v + "\""};
        r.width = static_cast<int>(WholeNumber("--size", v.substr(0, x).c_str(), 1, 7680));
        r.height = static_cast<int>(WholeNumber("--size", v.substr(x + 1).c_str(), 1, 4320));
        break;
      }
      case kSeconds: {
        char* end = nullptr;
        r.seconds = std::strtod(optarg, &end);
        // Written as !(seconds > 0) so that "nan", which strtod accepts, is refused too; "inf"
        // fails the upper bound.
        if (*optarg == '\0' || *end != '\0' || !(r.seconds > 0) || r.seconds > 86'400)
          throw UsageError{std::string("--seconds wants a number of seconds up to 86400, not \"") + optarg + "\""};
        break;
      }
      case kRounds: r.rounds = static_cast<int>(WholeNumber("--rounds", optarg, 1, 1000)); break;
      // The upper bound is the largest uint32_t, so the cast loses nothing.
      case kSeed: r.seed = static_cast<uint32_t>(WholeNumber("--seed", optarg, 0, 4294967295LL)); break;
      case kStartTime:
        try {
          r.startTime_s = glowtype::ParseTimeOfDay(optarg);
        } catch (const glowtype::SimScriptError& e) {
          // Rethrown as UsageError because main has no handler for SimScriptError.
          throw UsageError{std::string("--start-time: ") + e.what()};
        }
        break;
      case kThreads: r.threads = static_cast<int>(WholeNumber("--threads", optarg, 0, 64)); break;
      case kQuiet: r.quiet = true; break;
      case kHelp:
        std::fputs(kUsage, stdout);
        std::exit(0);
      case kVersion:
        std::printf("glowtype-export %s\nLicense GPL-2.0-or-later\n", GLOWTYPE_VERSION);
        std::exit(0);
      case ':': throw UsageError{std::string(argv[optind - 1]) + " wants a value"};
      default: throw UsageError{std::string("unknown option ") + argv[optind - 1]};
    }
  }
  // GNU getopt_long moves bare arguments behind the options, so INPUT may stand before -o and is
  // still found at optind.
  if (optind < argc) r.input = argv[optind++];
  if (optind < argc) throw UsageError{std::string("one INPUT only, not also \"") + argv[optind] + "\""};
  // True when both are given or both are missing: with INPUT and a script, false == false.
  if (r.input.empty() == !scriptGiven) throw UsageError{"give either INPUT or --script FILE"};
  if (r.output.empty()) throw UsageError{"-o OUTPUT is missing"};
  if (!glowtype::FormatOfPath(r.output))
    throw UsageError{r.output + ": the output is " + glowtype::kExportFormats};
  if (const auto slash = r.input.rfind('/'); slash != std::string::npos) {
    if (dirGiven) throw UsageError{"give the folder either with --dir or in INPUT, not both"};
    // "shows/TEN.MES" becomes folder "shows" and input "TEN.MES". For "/TEN.MES" the part before
    // the slash is empty, so the root is named outright. The folder must be taken before the next
    // line shortens r.input.
    r.dir = slash == 0 ? "/" : r.input.substr(0, slash);
    r.input = r.input.substr(slash + 1);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  glowtype::ExportRequest request;
  try {
    request = ParseOptions(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "glowtype-export: %s\n(glowtype-export --help tells more)\n", error.what.c_str());
    return kUsageStatus;
  }
  std::string error;
  if (!glowtype::ExportMessage(request, &error)) {
    std::fprintf(stderr, "glowtype-export: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
