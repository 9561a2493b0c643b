// glowtype-sim: the whole program on the simulated host, driven by a
// script of keys over a virtual clock, with captures of the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <getopt.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/script_file.h"
#include "program/program.h"
#include "platform/disk_error.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/png.h"
#include "platform/raw_capture.h"
#include "platform/screen_text.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace {

// Status for a command line or script that is refused before the simulated host is built; failures
// during the run give 1.
constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: glowtype-sim [options] [-- program arguments]\n"
    "  (the program arguments are read as glowtype reads its own: glowtype --help)\n"
    "options (--opt VALUE or --opt=VALUE):\n"
    "  --dir DIR         current directory of the program (default .)\n"
    "  --data DIR        installed data directory (default: PREFIX/share/glowtype when installed, the source tree's data/ in the build; \"none\" for no fallback)\n"
    "  --keys TOKENS     scripted keys, separated by blanks\n"
    "  --script FILE     the same tokens from a file (# starts a comment)\n"
    "  --key-gap MS      virtual ms between taking one scripted key and offering the next (default 250)\n"
    "  --max-seconds S   stop after S virtual seconds (default 600), status 124\n"
    "  --start-time T    virtual time of day at start, HH:MM:SS (default 12:00:00)\n"
    "  --start-day D     virtual day of the week at start, Mon..Sun (default Mon)\n"
    "  --seed N          seed of the random generator (default 1)\n"
    "  --hang-seconds S  end the run with status 125 when a scripted key waits S virtual seconds\n"
    "                    unread (the program stopped reading keys; default: never)\n"
    "  --report          say on stderr how the run ended and after how many virtual seconds\n"
    "  --shot FILE       PNG of the screen when the run stops\n"
    "  --raw FILE        the screen when the run stops: 307200 colour indices, then the 48 DAC bytes\n"
    "  --text            print the text grid (30 lines of 80) when the run stops\n"
    "  --help            this text\n"
    "  --version         the version and licence\n"
    "tokens (names of more than one letter in any case):\n"
    "  keys     Esc Enter Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del\n"
    "           F1..F10 Shift+F1..Shift+F10 Alt+A..Alt+Z Ctrl+A..Ctrl+Z\n"
    "  X        a word of one character types it (Y n 1 ?)\n"
    "  \"text\"   types each character of the text (code page 437)\n"
    "  char:N   types the character of code N (1-255)\n"
    "  wait:MS  lets MS virtual milliseconds pass\n"
    "  shot:FILE raw:FILE text:FILE\n"
    "           capture the screen as PNG, as raw indices + DAC, or as the text grid;\n"
    "           after a key, once the program has reacted to it (its next keyboard poll\n"
    "           or wait), otherwise at once\n"
    "  copy:FROM=TO  copies the file FROM to TO (whole, then renamed into place)\n"
    "  remove:FILE   removes FILE\n"
    "  stop     ends the run with status 0 (after a key, once the program has reacted)\n";

// A bad word on glowtype-sim's own command line; main prints it followed by kUsage, unlike
// FrontEndUsageError, whose message is printed alone.
struct UsageError {
  std::string what;
};

// The settings start at their defaults and ParseOptions overwrites them as options come, so a
// repeated option keeps its last value, except that --keys and --script add up.
struct Options {
  std::string dir = ".";
  std::string data = glowtype::FindShippedDataDir();
  std::string script;  // the tokens of --keys and --script, in the order given
  glowtype::SimOptions sim;
  std::string shot, raw;
  bool text = false;
  bool report = false;
  std::vector<std::string> programArgs;  // after "--", read as glowtype reads its own
};

// strtoll leaves end at the first character it could not use, so "250" passes while "250ms" stops
// at the m and is refused. Empty and negative values are refused too; zero is allowed.
int64_t WholeNumber(const std::string& option, const std::string& value) {
  char* end = nullptr;
  const long long v = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || v < 0) throw UsageError{option + " wants a whole number, not \"" + value + "\""};
  return v;
}

// Fractions and exponents are accepted, so "0.5" and "1e3" (1000) both work. The test is written
// !(v >= 0) rather than v < 0 because strtod also reads "nan", for which every comparison is
// false; this form refuses it.
double Seconds(const std::string& option, const std::string& value) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !(v >= 0))
    throw UsageError{option + " wants a number of seconds, not \"" + value + "\""};
  return v;
}

// Reads the words before "--" into Options and keeps those after it untouched for ParseFrontEnd.
// Problems are thrown as UsageError, but --help and --version print and exit on the spot, so words
// after them are not checked.
Options ParseOptions(int argc, char** argv) {
  // The codes start at 256 to stay clear of the characters getopt_long returns ('h', ':' and '?').
  // The error branch below also relies on this when it tells a short option from a long one by
  // optopt.
  enum : int { kDir = 256, kData, kKeys, kScript, kKeyGap, kMaxSeconds, kStartTime, kStartDay, kSeed, kShot, kRaw, kText, kHelp, kVersion,
               kHangSeconds, kReport };
  static const option kLong[] = {
      {"dir", required_argument, nullptr, kDir},
      {"data", required_argument, nullptr, kData},
      {"keys", required_argument, nullptr, kKeys},
      {"script", required_argument, nullptr, kScript},
      {"key-gap", required_argument, nullptr, kKeyGap},
      {"max-seconds", required_argument, nullptr, kMaxSeconds},
      {"start-time", required_argument, nullptr, kStartTime},
      {"start-day", required_argument, nullptr, kStartDay},
      {"seed", required_argument, nullptr, kSeed},
      {"shot", required_argument, nullptr, kShot},
      {"raw", required_argument, nullptr, kRaw},
      {"text", no_argument, nullptr, kText},
      {"hang-seconds", required_argument, nullptr, kHangSeconds},
      {"report", no_argument, nullptr, kReport},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  Options o;
  opterr = 0;  // the messages are ours, followed by the usage
  optind = 1;
  // "+": stop at the first word that is no option, so that nothing after
  // "--" is taken for one of ours.
  for (int c; (c = getopt_long(argc, argv, "+:h", kLong, nullptr)) != -1;) {
    // The word getopt_long has just passed. For "--seed 5" that is the value "5", so arg serves
    // only the error branches, where no separate value was consumed and it is the option itself.
    const std::string arg = optind - 1 < argc ? argv[optind - 1] : "";
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case kDir: o.dir = value; break;
      // The word none replaces the folder that FindShippedDataDir supplied when o was built.
      case kData: o.data = value == "none" ? std::string() : value; break;
      // The newline keeps pieces apart: --keys a --keys b gives "a\nb\n", two tokens, where plain
      // joining would give the single word "ab".
      case kKeys: o.script += value + "\n"; break;
      case kScript:
        // The file is read as soon as the option is met, so its tokens fall in command-line order
        // among those of --keys. A relative path counts from the process's own current directory,
        // not from --dir.
        if (!glowtype::AddScriptFile(o.script, value)) throw UsageError{"cannot read the script " + value};
        break;
      case kKeyGap: o.sim.keyGap_ms = WholeNumber("--key-gap", value); break;
      case kMaxSeconds: o.sim.maxSeconds = Seconds("--max-seconds", value); break;
      case kHangSeconds: o.sim.hangSeconds = Seconds("--hang-seconds", value); break;
      case kReport: o.report = true; break;
      case kStartTime: o.sim.startTime_s = glowtype::ParseTimeOfDay(value); break;
      case kStartDay: o.sim.startDay = glowtype::ParseWeekday(value); break;
      // The seed keeps the low 32 bits of the number, so 4294967297 gives the same seed as 1.
      case kSeed: o.sim.seed = static_cast<uint32_t>(WholeNumber("--seed", value)); break;
      case kShot: o.shot = value; break;
      case kRaw: o.raw = value; break;
      case kText: o.text = true; break;
      case 'h':
      case kHelp:
        std::fputs(kUsage, stdout);
        std::exit(0);
      case kVersion:
        std::printf("glowtype-sim %s\nLicense GPL-2.0-or-later\n", GLOWTYPE_VERSION);
        std::exit(0);
      // The ':' after the "+" in the option string makes a missing value arrive here instead of as
      // '?'. It can only happen to the last word, so arg is the option.
      case ':': throw UsageError{arg.substr(0, arg.find('=')) + " wants a value"};
      default:
        // glibc gives a short option's letter in optopt, and a long
        // option's value when it was given a value it does not take.
        if (optopt > 0 && optopt < 256) throw UsageError{std::string("unknown option -") + static_cast<char>(optopt)};
        // For --text=1 optopt holds kText, which is above 255; cutting arg at the equals sign
        // leaves "--text" for the message.
        if (optopt >= 256) throw UsageError{arg.substr(0, arg.find('=')) + " takes no value"};
        // glibc leaves optopt at 0 for a long name that it does not know or that abbreviates
        // several options.
        throw UsageError{"unknown option " + arg.substr(0, arg.find('='))};
    }
  }
  // Parsing stopped at a plain word or just behind "--", and the word before optind tells which.
  // "glowtype-sim foo" has the program name there and is refused; "glowtype-sim -- S" has the
  // separator, so S goes to the program.
  if (optind < argc) {
    if (std::string(argv[optind - 1]) != "--") throw UsageError{std::string("unexpected word ") + argv[optind]};
    o.programArgs.assign(argv + optind, argv + argc);
  }
  return o;
}

// The captures asked for on the command line, of the screen as the run
// left it.
void FinalCaptures(const Options& o, const glowtype::Screen& screen) {
  // A DiskError from the PNG also skips the raw capture, but the text grid below is still printed
  // and the run's exit status does not change.
  try {
    if (!o.shot.empty()) glowtype::WritePng(screen, o.shot);
    if (!o.raw.empty()) glowtype::WriteRawCapture(screen, o.raw);
  } catch (const glowtype::DiskError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
  }
  if (o.text) {
    for (const std::string& line : glowtype::ScreenText(screen)) std::printf("%s\n", line.c_str());
    // Pushes the grid out before main writes its report to stderr, so the two keep their order
    // when both go to one place.
    std::fflush(stdout);
  }
}

}  // namespace

// Everything the user typed is checked before the host exists. Then the program runs until it
// returns or throws, and either way the captures and the report follow, as long as the host was
// built.
int main(int argc, char** argv) {
  Options options;
  glowtype::FrontEndOptions program;
  std::vector<glowtype::SimToken> tokens;
  try {
    // The order matters: ParseOptions yields the program's arguments and the script, a --dir after
    // "--" then overrides the one before it, and only the folder finally chosen is checked. The
    // script is parsed here too, so a bad token is refused even when the program was only asked
    // for its help.
    options = ParseOptions(argc, argv);
    program = glowtype::ParseFrontEnd(options.programArgs);
    if (program.dir) options.dir = *program.dir;
    tokens = glowtype::ParseSimTokens(options.script);
    if (!glowtype::Files::isDirectory(options.dir)) throw UsageError{"--dir " + options.dir + " is not a folder"};
  } catch (const UsageError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n%s", error.what.c_str(), kUsage);
    return kUsageStatus;
  } catch (const glowtype::FrontEndUsageError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what.c_str());
    return kUsageStatus;
  } catch (const glowtype::SimScriptError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
    return kUsageStatus;
  }
  // The program's own --help and --version answer as glowtype's do.
  if (program.action == glowtype::FrontEndOptions::Action::Help) {
    std::fputs(glowtype::FrontEndHelp("glowtype").c_str(), stdout);
    return 0;
  }
  if (program.action == glowtype::FrontEndOptions::Action::Version) {
    std::fputs(glowtype::FrontEndVersion().c_str(), stdout);
    return 0;
  }

  // The host holds the whole frame; keep it off the stack.
  std::unique_ptr<glowtype::SimHost> host;
  // Set by each way the run can end, and declared outside the try block because the captures and
  // the report come after it.
  int status = 0;
  try {
    host = std::make_unique<glowtype::SimHost>(options.sim);
    // The tokens must be in place before RunProgram starts asking for keys; tokens is not used
    // again after the move.
    host->setScript(std::move(tokens));
    // Files and Machine live only inside the try block, and Machine refers to both the host and
    // files, so it is declared last and destroyed first. The host outlives them, which keeps its
    // screen available for the captures.
    glowtype::Files files(options.dir, options.data);
    glowtype::Machine machine(*host, files);
    machine.random.seed(host->randomSeed());
    status = glowtype::RunProgram(machine, program.commandTail,
                                  glowtype::SignOptions{program.sign, program.resumeAfterMinutes});
    // Reached only when RunProgram returns normally; a run that ends by an exception skips it.
    host->programEnded();
  } catch (const glowtype::HostShutdown& shutdown) {
    // The host can end the run from inside the program by throwing; the status it carries is
    // passed on as it is, with no error message here.
    status = shutdown.status;
  } catch (const std::bad_alloc&) {
    // The program ends its own failures in order; this is for what comes
    // before or after it.
    if (host) host->screen().setTextMode();
    std::fprintf(stderr, "glowtype: out of memory\n");
    status = 1;
  } catch (const std::exception& error) {
    // host is still null when its own construction threw. Otherwise the captures below show the
    // screen as setTextMode leaves it.
    if (host) host->screen().setTextMode();
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    status = 1;
  }
  // Without a host there is neither a screen to capture nor a clock to read, so the status from
  // the handler is all that remains.
  if (!host) return status;
  // The host's clock counts nanoseconds: 1500000000 becomes 1.5 and is printed as 1.500.
  const double seconds = static_cast<double>(host->nowNs()) / 1e9;
  if (status == glowtype::SimHost::kHangStatus)
    std::fprintf(stderr, "glowtype-sim: hang: a scripted key waited %g virtual seconds unread (at %.3f s)\n",
                 options.sim.hangSeconds, seconds);
  // This also runs after an error or a hang, so the captures asked for can show where the program
  // stood.
  FinalCaptures(options, host->screen());
  if (options.report) std::fprintf(stderr, "glowtype-sim: status %d after %.3f virtual seconds\n", status, seconds);
  return status;
}
