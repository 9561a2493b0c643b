// glowtype-sim: the whole program on the simulated host, driven by a
// script of keys over a virtual clock, with captures of the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <span>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/option_table.h"
#include "app/sim_host_options.h"
#include "app/script_file.h"
#include "program/program.h"
#include "platform/disk_error.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/png.h"
#include "platform/raw_capture.h"
#include "platform/screen_text.h"
#include "platform/sim/sim_display.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace {

// For whatever is refused before the host is made: options, script tokens or the folder. Failures
// during the run give 1 instead.
constexpr int kUsageStatus = 2;

const char kHead[] =
    "usage: glowtype-sim [options] [-- program arguments]\n"
    "  (the program arguments are read as glowtype reads its own: glowtype --help)\n"
    "options (--opt VALUE or --opt=VALUE):\n";
// Printed after the option list. Unlike the options it is plain text tied to no table, so a change
// to the tokens ParseSimTokens accepts has to be repeated here by hand.
const char kTokens[] =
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
    "  chmod:MODE=FILE  sets FILE's permissions to MODE (octal: chmod:000=x.MES)\n"
    "  stop     ends the run with status 0 (after a key, once the program has reacted)\n";

using glowtype::OptionKind;
using glowtype::OptionValue;
using glowtype::UsageError;

// Filled in by the rows of kOptions as the words are read. An option given twice keeps its last
// value, except keys and script, which add up.
struct Options {
  std::string dir = ".";
  std::string data = glowtype::FindShippedDataDir();
  // Each piece ends with a line end, so neighbouring tokens never join and a # comment at the end
  // of one piece cannot swallow the next: "a b" then "Enter" gives "a b\nEnter\n".
  std::string script;  // the tokens of --keys and --script, in the order given
  glowtype::SimOptions sim;
  std::string shot, raw;
  bool text = false;
  bool report = false;
  std::vector<std::string> programArgs;  // after "--", read as glowtype reads its own
};
using Row = glowtype::OptionRow<Options>;

// As an upper bound it makes ParseSeconds accept "inf" and leave the upper limit out of its
// refusal.
constexpr double kForever = std::numeric_limits<double>::infinity();


// The order here is the order in --help; the row number is used only to find apply again, so rows
// may be moved. The lambdas must capture nothing, since apply is a plain function pointer.
const Row kOptions[] = {
    {{.name = "dir", .kind = OptionKind::Text, .value = "DIR", .help = "current directory of the program (default .)"},
     [](Options& o, const OptionValue& v) { o.dir = v.text; }},
    {{.name = "data",
      .kind = OptionKind::Text,
      .value = "DIR",
      .help = "installed data directory (default: PREFIX/share/glowtype when installed, the source\n"
              "tree's data/ in the build; \"none\" for no fallback)"},
     [](Options& o, const OptionValue& v) { o.data = v.text == "none" ? std::string() : v.text; }},
    {{.name = "keys", .kind = OptionKind::Text, .value = "TOKENS", .help = "scripted keys, separated by blanks"},
     [](Options& o, const OptionValue& v) { o.script += v.text + "\n"; }},
    {{.name = "script", .kind = OptionKind::Text, .value = "FILE", .help = "the same tokens from a file (# starts a comment)"},
     [](Options& o, const OptionValue& v) {
       // The file is read while the options are, so its tokens land between those of the options
       // before and after it. Throwing UsageError makes an unreadable file end with the usage
       // status.
       if (!glowtype::AddScriptFile(o.script, v.text)) throw UsageError{"cannot read the script " + v.text};
     }},
    {{.name = "key-gap",
      .kind = OptionKind::Whole,
      .value = "MS",
      .lo = 0,
      .hi = 86'400'000,
      .help = "virtual ms between taking one scripted key and offering the next (default 250)"},
     [](Options& o, const OptionValue& v) { o.sim.keyGap_ms = v.whole; }},
    {{.name = "max-seconds",
      .kind = OptionKind::Seconds,
      .value = "S",
      .lo = 0,
      .hi = kForever,
      .help = "stop after S virtual seconds (default 600; inf: never), status 124"},
     [](Options& o, const OptionValue& v) { o.sim.maxSeconds = v.seconds; }},
    {glowtype::kStartTimeOption,
     [](Options& o, const OptionValue& v) {
       // HostValue turns the SimScriptError into a UsageError, the only type main catches around
       // this parsing.
       o.sim.startTime_s = glowtype::HostValue("--start-time", v.text, glowtype::ParseTimeOfDay);
     }},
    {{.name = "start-day",
      .kind = OptionKind::Text,
      .value = "D",
      .help = "virtual day of the week at start, Mon..Sun (default Mon)"},
     [](Options& o, const OptionValue& v) {
       o.sim.startDay = glowtype::HostValue("--start-day", v.text, glowtype::ParseWeekday);
     }},
    {glowtype::kSeedOption, [](Options& o, const OptionValue& v) { o.sim.seed = static_cast<uint32_t>(v.whole); }},
    {{.name = "hang-seconds",
      .kind = OptionKind::Seconds,
      .value = "S",
      .lo = 0,
      .hi = kForever,
      .help = "end the run with status 125 when a scripted key waits S virtual seconds\n"
              "unread (the program stopped reading keys; default: never)"},
     [](Options& o, const OptionValue& v) { o.sim.hangSeconds = v.seconds; }},
    {{.name = "report", .help = "say on stderr how the run ended and after how many virtual seconds"},
     [](Options& o, const OptionValue&) { o.report = true; }},
    {{.name = "shot", .kind = OptionKind::Text, .value = "FILE", .help = "PNG of the screen when the run stops"},
     [](Options& o, const OptionValue& v) { o.shot = v.text; }},
    {{.name = "raw",
      .kind = OptionKind::Text,
      .value = "FILE",
      .help = "the screen when the run stops: 307200 colour indices, then the 48 DAC bytes"},
     [](Options& o, const OptionValue& v) { o.raw = v.text; }},
    {{.name = "text", .help = "print the text grid (30 lines of 80) when the run stops"},
     [](Options& o, const OptionValue&) { o.text = true; }},
};
// The templates deduce Options from a span of rows; the bare array would not match them.
constexpr std::span<const Row> kTable(kOptions);

std::string Usage() { return glowtype::OptionHelp(kHead, kTable, kTokens); }

// Everything before "--" is ours; the words after it are the program's.
Options ParseOptions(int argc, char** argv, glowtype::OptionWords::Action& action) {
  Options o;
  const glowtype::OptionWords words =
      glowtype::ParseOptions(kTable, std::vector<std::string>(argv + 1, argv + argc), glowtype::OptionStyle::Letters, o);
  // Without "--" every plain word counts as before it, so "glowtype-sim S" is refused while
  // "glowtype-sim -- S" passes S on. A count above 0 also ensures that words[0] exists.
  if (words.beforeDashes > 0) throw UsageError{"unexpected word " + words.words[0]};
  // Words after "--" arrive unread, even those starting with "--": "-- --fullscreen S" leaves both
  // for ParseFrontEnd.
  o.programArgs = words.words;
  action = words.action;
  return o;
}

// The captures asked for on the command line, of the screen as the run
// left it.
void FinalCaptures(const Options& o, const glowtype::Screen& screen) {
  // A capture that cannot be written is only reported; the status of the run stays as it was and
  // the text grid is still printed.
  try {
    if (!o.shot.empty()) glowtype::WritePng(screen, o.shot);
    if (!o.raw.empty()) glowtype::WriteRawCapture(screen, o.raw);
  } catch (const glowtype::DiskError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
  }
  if (o.text) {
    for (const std::string& line : glowtype::ScreenText(screen)) std::printf("%s\n", line.c_str());
    // Sends the grid out before main writes its report to stderr, so the two keep their order when
    // both go to one place.
    std::fflush(stdout);
  }
}

}  // namespace

// Works in stages: read the simulator's options, then the program's, then run on the host, then
// capture. Each stage before the host can return early; once a host exists, every handled way of
// ending leads to the captures and the report.
int main(int argc, char** argv) {
  Options options;
  glowtype::FrontEndOptions program;
  std::vector<glowtype::SimToken> tokens;
  glowtype::OptionWords::Action action = glowtype::OptionWords::Action::Run;
  try {
    options = ParseOptions(argc, argv, action);
  } catch (const UsageError& error) {
    std::fputs(glowtype::UsageLine("glowtype-sim", error.what).c_str(), stderr);
    return kUsageStatus;
  }
  // Answered before the program's words, the tokens and the folder are looked at, so mistakes in
  // those do not hide the help.
  if (glowtype::AnswerHelpOrVersion(action, Usage(), glowtype::VersionText("glowtype-sim"))) return 0;
  try {
    // The program's own options are told as glowtype tells them.
    program = glowtype::ParseFrontEnd(options.programArgs);
    // The program's own --dir wins over the simulator's: "--dir a -- --dir b" runs in b. It has to
    // be settled before the folder check below.
    if (program.dir) options.dir = *program.dir;
    tokens = glowtype::ParseSimTokens(options.script);
    if (!glowtype::Files::isDirectory(options.dir)) throw UsageError{"--dir " + options.dir + " is not a folder"};
  } catch (const UsageError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what.c_str());
    return kUsageStatus;
  } catch (const glowtype::SimScriptError& error) {
    std::fprintf(stderr, "glowtype-sim: %s\n", error.what());
    return kUsageStatus;
  }
  // The program's own --help and --version answer as glowtype's do.
  if (glowtype::AnswerHelpOrVersion(program.action, glowtype::FrontEndHelp("glowtype"), glowtype::FrontEndVersion()))
    return 0;

  // The host holds the whole frame; keep it off the stack.
  std::unique_ptr<glowtype::SimHost> host;
  int status = 0;
  try {
    // Made inside the try so that a failing constructor is reported, but owned outside it, so the
    // screen and the clock can still be read after an exception has unwound files and machine.
    host = std::make_unique<glowtype::SimHost>(options.sim);
    host->setScript(std::move(tokens));
    // Machine is given both host and files, so files is declared first and destroyed after it.
    glowtype::Files files(options.dir, options.data);
    glowtype::Machine machine(*host, files);
    machine.random.seed(host->randomSeed());
    glowtype::SignOptions sign{.on = program.sign, .resumeAfterMinutes = program.resumeAfterMinutes};
    sign.name = program.signName;
    // auto is the simulated display's stand-in; another way is run as asked.
    sign.display.offAfterMinutes = program.displayOffAfterMinutes;
    sign.display.keepPace = true;
    if (program.sign && program.displayOffAfterMinutes > 0 && program.displayPower == glowtype::DisplayPower::Auto)
      sign.display.power = glowtype::SimDisplaySwitch(*host);
    else if (program.sign)
      sign.display.power = glowtype::ChooseDisplaySwitch(program.displayPower, program.displayCommands);
    status = glowtype::RunProgram(machine, program.commandTail, sign);
    // Reached only when RunProgram returns; an exception, HostShutdown included, skips it.
    host->programEnded();
  } catch (const glowtype::HostShutdown& shutdown) {
    // An end called by the host arrives as an exception with its own status. Unlike in glowtype's
    // main, it does not return here, because the captures and the report are still to come.
    status = shutdown.status;
  } catch (const std::bad_alloc&) {
    // The program ends its own failures in order; this is for what comes
    // before or after it.
    if (host) host->screen().setTextMode();
    // Named glowtype, not glowtype-sim, since the failure is told as the real program would tell
    // it.
    std::fprintf(stderr, "glowtype: out of memory\n");
    status = 1;
  } catch (const std::exception& error) {
    // The host may be missing if its constructor threw. When there is one, the switch to text mode
    // comes before FinalCaptures, which therefore sees the screen after it.
    if (host) host->screen().setTextMode();
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    status = 1;
  }
  // No host means its construction failed: there is no screen to capture and no clock to report.
  if (!host) return status;
  // Virtual time, not time spent running: 2500000000 ns is told as 2.500 seconds.
  const double seconds = static_cast<double>(host->nowNs()) / 1e9;
  if (status == glowtype::SimHost::kHangStatus)
    std::fprintf(stderr, "glowtype-sim: hang: a scripted key waited %g virtual seconds unread (at %.3f s)\n",
                 options.sim.hangSeconds, seconds);
  FinalCaptures(options, host->screen());
  if (options.report) std::fprintf(stderr, "glowtype-sim: status %d after %.3f virtual seconds\n", status, seconds);
  return status;
}
