// glowtype-export: a message, a show or a scripted session of the program
// rendered from the simulated host's virtual clock to MP4, WebM, GIF or
// numbered PNG frames.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/sim_host_options.h"
#include "app/script_file.h"
#include "export/export.h"
#include "export/interruption.h"
#include "platform/data_dir.h"
#include "platform/sim/sim_host.h"

namespace {

// Status for a command line that cannot be used. main returns 1 for an export that failed and 128
// plus the signal number for an interrupted one, so a calling script can tell the three apart.
constexpr int kUsageStatus = 2;

const char kHead[] =
    "usage: glowtype-export [--dir DIR] INPUT -o OUTPUT [options]\n"
    "       glowtype-export [--dir DIR] --script FILE -o OUTPUT [options]\n"
    "INPUT: a message NAME.MES (played as a show plays it, then one second of its end),\n"
    "       a show fileconf.dat or NAME.SHW (once through its list unless --seconds),\n"
    "       or --script FILE: glowtype-sim key tokens, a film of the whole program\n"
    "       (up to its stop token; without one, 600 s unless --seconds or --to).\n"
    "OUTPUT: NAME.mp4 (H.264, AAC sound), NAME.webm (VP9, Opus sound), NAME.gif,\n"
    "        or a folder ending in / for numbered 640x480 PNG frames.\n";

using glowtype::OptionKind;
using glowtype::OptionValue;
using glowtype::UsageError;

// The request, and which of the options that exclude others were given.
struct Parse {
  // The setters in the table write straight into this request, so whatever ParseRequest puts there
  // before reading the options is a default that an option may replace.
  glowtype::ExportRequest request;
  // A setter sees only its own option, so these flags carry what was given to ParseRequest, which
  // checks the combinations once all words are read. That way the order of the options on the
  // command line does not matter.
  bool dirGiven = false, scriptGiven = false;
};
using Row = glowtype::OptionRow<Parse>;

// Each row joins an option's name, limits and help to a function that stores its parsed value.
// ParseOptions reads the command line by these rows and OptionHelp prints them, so a new option
// that stands alone needs a row here and nothing in main.
const Row kOptions[] = {
    {{.name = "output", .letter = 'o', .kind = OptionKind::Text, .value = "OUTPUT", .help = "the file (or folder) to write"},
     [](Parse& p, const OptionValue& v) { p.request.output = v.text; }},
    {{.name = "dir", .kind = OptionKind::Text, .value = "DIR", .help = "the message folder (default: INPUT's folder, or .)"},
     [](Parse& p, const OptionValue& v) {
       // The flag is set apart from the text because ParseRequest must refuse --dir together with
       // a folder in INPUT, even when both name the same folder.
       p.request.dir = v.text;
       p.dirGiven = true;
     }},
    {{.name = "script", .kind = OptionKind::Text, .value = "FILE", .help = "glowtype-sim key tokens: a film of the whole program"},
     [](Parse& p, const OptionValue& v) {
       // A script that cannot be read counts as a wrong command line: the UsageError ends the
       // program with status 2 before any rendering starts.
       if (!glowtype::AddScriptFile(p.request.script, v.text)) throw UsageError{"cannot read the script " + v.text};
       p.scriptGiven = true;
     }},
    {{.name = "fps", .kind = OptionKind::Whole, .value = "N", .lo = 1, .hi = 240, .help = "frames a second (default 30)"},
     [](Parse& p, const OptionValue& v) { p.request.fps = static_cast<int>(v.whole); }},
    {{.name = "size",
      .kind = OptionKind::Text,
      .value = "WxH",
      .help = "frame size for video and GIF (default: 1280x960 for video,\n"
              "640x480 for GIF, on its side with --rotate 90 or 270), or\n"
              "square (1080x1080), portrait (1080x1920), hd (1920x1080)"},
     [](Parse& p, const OptionValue& v) {
       // The preset names are tried before the search for an x. None of them contains one, so
       // "square" would otherwise end in the error below.
       static const struct {
         const char* name;
         int width, height;
       } kPresets[] = {{"square", 1080, 1080}, {"portrait", 1080, 1920}, {"hd", 1920, 1080}};
       for (const auto& preset : kPresets)
         if (v.text == preset.name) {
           p.request.width = preset.width;
           p.request.height = preset.height;
           return;
         }
       // The split is at the first small x: "640x480" gives 640 and 480, while "640X480" finds
       // none and is refused.
       const auto x = v.text.find('x');
       if (x == std::string::npos)
         throw UsageError{"--size wants WIDTHxHEIGHT, square, portrait or hd, not \"" + v.text + "\""};
       // The limits belong to the sides, not to the longer and the shorter one: 7680x4320 is the
       // largest size, and 4320x7680 is too high. Both limits fit an int, so the casts lose
       // nothing.
       p.request.width = static_cast<int>(glowtype::ParseWhole("--size", v.text.substr(0, x), 1, 7680));
       p.request.height = static_cast<int>(glowtype::ParseWhole("--size", v.text.substr(x + 1), 1, 4320));
     }},
    {{.name = "scale",
      .kind = OptionKind::Choice,
      .value = "HOW",
      .choices = {"sharp", "integer"},
      .help = "sharp (default): the largest 4:3 picture that fits, crisp, as\n"
              "the program shows it; integer: the largest whole factor"},
     [](Parse& p, const OptionValue& v) {
       // v.choice is the position of the word in .choices, here 0 for sharp and 1 for integer.
       // --rotate multiplies its position by 90 and --quality casts it to VideoQuality, so
       // reordering any of these word lists changes what the options mean.
       p.request.scaling = v.choice == 0 ? glowtype::Scaling::Sharp : glowtype::Scaling::Integer;
     }},
    {{.name = "rotate",
      .kind = OptionKind::Choice,
      .value = "DEG",
      .choices = {"0", "90", "180", "270"},
      .help = "turn the picture clockwise, for a sign on its side (default 0)"},
     [](Parse& p, const OptionValue& v) { p.request.rotation = 90 * v.choice; }},
    {{.name = "seconds",
      .kind = OptionKind::Seconds,
      .value = "S",
      .lo = 0.01,
      .hi = 86'400,
      .help = "length of the film (default: the input's own length)"},
     [](Parse& p, const OptionValue& v) { p.request.seconds = v.seconds; }},
    {{.name = "from", .kind = OptionKind::Seconds, .value = "S", .lo = 0, .hi = 86'400,
      .help = "film from S seconds into the input (default 0)"},
     [](Parse& p, const OptionValue& v) { p.request.from = v.seconds; }},
    {{.name = "to", .kind = OptionKind::Seconds, .value = "S", .lo = 0.01, .hi = 86'400,
      .help = "film up to S seconds into the input (default: its end;\nnot with --seconds)"},
     [](Parse& p, const OptionValue& v) { p.request.to = v.seconds; }},
    {{.name = "quality",
      .kind = OptionKind::Choice,
      .value = "Q",
      .choices = {"high", "normal", "small"},
      .help = "video quality: high (default; H.264 CRF 18, VP9 CRF 30),\nnormal (CRF 23, 36) or small (CRF 28, 42)"},
     [](Parse& p, const OptionValue& v) { p.request.quality = static_cast<glowtype::VideoQuality>(v.choice); }},
    {{.name = "no-sound", .help = "a video without a sound track"},
     [](Parse& p, const OptionValue&) { p.request.sound = false; }},
    {{.name = "poster", .kind = OptionKind::Text, .value = "FILE.png",
      .help = "also write the frame held longest as a 640x480 PNG"},
     [](Parse& p, const OptionValue& v) { p.request.poster = v.text; }},
    {{.name = "rounds", .kind = OptionKind::Whole, .value = "N", .lo = 1, .hi = 1000, .help = "times a message is played (default 1)"},
     [](Parse& p, const OptionValue& v) { p.request.rounds = static_cast<int>(v.whole); }},
    {glowtype::kSeedOption, [](Parse& p, const OptionValue& v) { p.request.seed = static_cast<uint32_t>(v.whole); }},
    {glowtype::kStartTimeOption,
     [](Parse& p, const OptionValue& v) {
       p.request.startTime_s = glowtype::HostValue("--start-time", v.text, glowtype::ParseTimeOfDay);
     }},
    {{.name = "threads",
      .kind = OptionKind::Whole,
      .value = "N",
      .lo = 0,
      .hi = 64,
      .help = "video encoder threads (default: the encoder's choice)"},
     [](Parse& p, const OptionValue& v) { p.request.threads = static_cast<int>(v.whole); }},
    {{.name = "quiet", .help = "no progress on standard error"}, [](Parse& p, const OptionValue&) { p.request.quiet = true; }},
};
constexpr std::span<const Row> kTable(kOptions);

// The request, or an action of --help or --version.
glowtype::ExportRequest ParseRequest(int argc, char** argv, glowtype::OptionWords::Action& action) {
  Parse p;
  // No option sets the data folder, so the one found here stays in the request.
  p.request.dataDir = glowtype::FindShippedDataDir();
  // This has to come before ParseOptions, or it would undo a --quiet from the command line.
  p.request.quiet = false;
  const glowtype::OptionWords words =
      glowtype::ParseOptions(kTable, std::vector<std::string>(argv + 1, argv + argc), glowtype::OptionStyle::Letters, p);
  action = words.action;
  // --help and --version must work without INPUT or -o, so they leave before the checks that
  // demand them.
  if (action != glowtype::OptionWords::Action::Run) return p.request;
  glowtype::ExportRequest& r = p.request;
  if (!words.words.empty()) r.input = words.words[0];
  // The message names the second word only, however many follow it.
  if (words.words.size() > 1) throw UsageError{"one INPUT only, not also \"" + words.words[1] + "\""};
  // Exactly one of the two must be there. With neither, both sides are true and it throws; with
  // both, both sides are false and it throws as well. An INPUT given as an empty word counts as
  // none.
  if (r.input.empty() == !p.scriptGiven) throw UsageError{"give either INPUT or --script FILE"};
  if (r.output.empty()) throw UsageError{"-o OUTPUT is missing"};
  // The ending of the output decides the format, and checking it now refuses a wrong one before a
  // long film is rendered.
  if (!glowtype::FormatOfPath(r.output))
    throw UsageError{r.output + ": the output is " + glowtype::kExportFormats};
  // A folder in INPUT moves into dir: "shows/HELLO.MES" becomes dir "shows" and input "HELLO.MES".
  // With --script the input is empty, no slash is found and a --dir stays as given.
  if (const auto slash = r.input.rfind('/'); slash != std::string::npos) {
    if (p.dirGiven) throw UsageError{"give the folder either with --dir or in INPUT, not both"};
    // For "/HELLO.MES" the slash is at 0 and the text before it is empty, so the root folder has
    // to be written out.
    r.dir = slash == 0 ? "/" : r.input.substr(0, slash);
    // The position was found in the full path, so dir must be cut out before input is shortened.
    r.input = r.input.substr(slash + 1);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  glowtype::ExportRequest request;
  // Declared outside the try block because the answer to --help or --version comes after it.
  glowtype::OptionWords::Action action = glowtype::OptionWords::Action::Run;
  try {
    request = ParseRequest(argc, argv, action);
  } catch (const UsageError& error) {
    // Errors thrown inside the table's setters arrive here too, since ParseOptions runs them
    // within ParseRequest.
    std::fputs(glowtype::UsageLine("glowtype-export", error.what).c_str(), stderr);
    return kUsageStatus;
  }
  // Both texts are built on every run, whether asked for or not. When one was asked for, the
  // program ends here with status 0, before the signal handling is set up.
  if (glowtype::AnswerHelpOrVersion(action, glowtype::OptionHelp(kHead, kTable, ""),
                                    glowtype::VersionText("glowtype-export")))
    return 0;
  // A script films up to its stop token, or up to the sim's limit.
  request.onScriptWithoutStop = [] {
    // The notice goes to standard error like the other messages, and does not itself look at
    // --quiet.
    std::fprintf(stderr, "glowtype-export: no stop in the script: filming %d s (use --seconds)\n",
                 glowtype::kScriptFilmSeconds);
  };
  // Ctrl-C and SIGTERM stop the export between frames: its temporary
  // files go, and the status says which signal it was (130, 143).
  glowtype::CatchInterruptions();
  std::string error;
  try {
    // An ordinary failure comes back as false with its reason in error, while an interruption
    // arrives as an exception. The two are kept apart so that each gets its own message and
    // status.
    if (!glowtype::ExportMessage(request, &error)) {
      std::fprintf(stderr, "glowtype-export: %s\n", error.c_str());
      return 1;
    }
  } catch (const glowtype::ExportInterrupted& stop) {
    std::fprintf(stderr, "glowtype-export: interrupted; nothing was written\n");
    // SIGINT is 2 and SIGTERM is 15, so the shell's convention gives 128 + 2 = 130 and 128 + 15 =
    // 143.
    return 128 + stop.signal;
  }
  return 0;
}
