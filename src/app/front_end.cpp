/*
 * Turns glowtype's command line into a FrontEndOptions and makes the texts for --help and
 * --version. A table pairs each option's description with a small function that stores its value;
 * ParseFrontEnd has ParseOptions run those functions on one options object, then checks what needs
 * several options at once and joins the remaining words into the command tail. FrontEndHelp prints
 * the same table, so the help follows the options. Mistakes leave as a thrown UsageError: nothing
 * here prints or ends the program, which is left to the caller.
 */
#include "app/front_end.h"

#include <span>

#include "sign/sign_folder.h"

namespace glowtype {

namespace {

using Options = FrontEndOptions;
using Row = OptionRow<Options>;

// The one table of glowtype's options: reading them and --help come from it.
const Row kOptions[] = {
    {{.name = "fullscreen", .help = "start full screen (Alt+Enter switches)"},
     [](Options& o, const OptionValue&) {
       // Each of the two options sets its own flag and clears the other's, so --fullscreen and
       // --window never both hold and the later one wins.
       o.fullscreen = true;
       o.windowed = false;
     }},
    {{.name = "window", .help = "start in a window (the default; --sign starts full screen unless this is given)"},
     [](Options& o, const OptionValue&) {
       // A second flag is needed because fullscreen being false does not tell a --window that was
       // given from no choice at all, and --sign starts full screen only in the latter case.
       o.fullscreen = false;
       o.windowed = true;
     }},
    {{.name = "scale",
      .kind = OptionKind::Choice,
      .value = "MODE",
      .choices = {"sharp", "integer", "stretch"},
      .help = "sharp (default): the largest 4:3 picture that fits, crisp; integer: whole factors only;\n"
              "stretch: the whole screen, aspect ignored"},
     [](Options& o, const OptionValue& v) {
       // The array stands in the order of .choices, so "stretch", at position 2, picks
       // Scaling::Stretch. A word added to one list needs its partner at the same place in the
       // other, or the index picks the wrong value or runs past the end.
       constexpr Scaling kScalings[] = {Scaling::Sharp, Scaling::Integer, Scaling::Stretch};
       o.scaling = kScalings[v.choice];
     }},
    {{.name = "rotate",
      .kind = OptionKind::Choice,
      .value = "DEGREES",
      .choices = {"0", "90", "180", "270"},
      .help = "0, 90, 180 or 270: turn the picture clockwise for a screen hung on its side"},
     [](Options& o, const OptionValue& v) { o.rotation = v.choice * 90; }},
    {{.name = "display",
      .kind = OptionKind::Whole,
      .value = "N",
      .lo = 0,
      .hi = 63,
      .help = "the monitor a full screen goes to (0 = the first)"},
     [](Options& o, const OptionValue& v) { o.display = static_cast<int>(v.whole); }},
    {{.name = "renderer",
      .kind = OptionKind::Choice,
      .value = "WAY",
      .choices = {"auto", "gpu", "cpu"},
      .help = "auto (default): the graphics card scales the picture, the processor where the only\n"
              "renderer is a software one; gpu: always SDL's renderer; cpu: always the processor"},
     [](Options& o, const OptionValue& v) {
       // Paired by position like the scalings: "cpu" is 2 and gives RendererChoice::Cpu.
       // --display-power has no such array and casts the position to DisplayPower, so
       // kDisplayPowerWords must keep the order of that enum.
       constexpr RendererChoice kChoices[] = {RendererChoice::Auto, RendererChoice::Gpu, RendererChoice::Cpu};
       o.renderer = kChoices[v.choice];
     }},
    {{.name = "dir", .kind = OptionKind::Text, .value = "DIR", .help = "the folder to work in (default: the current folder)"},
     [](Options& o, const OptionValue& v) {
       // An empty text is refused here, so a --dir that was accepted holds at least one character.
       if (v.text.empty()) throw UsageError{"--dir wants a folder"};
       o.dir = v.text;
     }},
    {{.name = "sign",
      .help = "run as a sign: straight into the saved show (fileconf.dat, or the show schedule.txt\n"
              "names for the time), full screen, nothing stops it for good"},
     [](Options& o, const OptionValue&) { o.sign = true; }},
    {{.name = "resume-after",
      .kind = OptionKind::Whole,
      .value = "MINUTES",
      .lo = 0,
      .hi = 100000,
      .help = "sign mode: after a key, the show starts again when no key came for MINUTES\n"
              "(default 5; 0 = never); never over the editor"},
     [](Options& o, const OptionValue& v) { o.resumeAfterMinutes = static_cast<int>(v.whole); }},
    {{.name = "display-off-after",
      .kind = OptionKind::Whole,
      .value = "MINUTES",
      .lo = 0,
      .hi = 100000,
      .help = "sign mode: the display sleeps once the screen has been black for the schedule for\n"
              "MINUTES (default 2; 0 = never by the schedule), and wakes a minute before the next rule"},
     [](Options& o, const OptionValue& v) { o.displayOffAfterMinutes = static_cast<int>(v.whole); }},
    {{.name = "display-power",
      .kind = OptionKind::Choice,
      .value = "WAY",
      .choices = kDisplayPowerWords,
      .help = "how the display sleeps and wakes: auto (default: cec when an adapter answers, else\n"
              "wayland under a wlroots compositor, else dpms under X, else none), cec (HDMI-CEC by\n"
              "cec-client), dpms (X11, by xset), ddc (DDC/CI by ddcutil), wayland (wlr-randr),\n"
              "command (the two commands below) or none"},
     [](Options& o, const OptionValue& v) { o.displayPower = static_cast<DisplayPower>(v.choice); }},
    {{.name = "display-off-command",
      .kind = OptionKind::Text,
      .value = "CMD",
      .help = "--display-power command: the command line that puts the display to sleep (run with /bin/sh -c)"},
     [](Options& o, const OptionValue& v) { o.displayCommands.off = v.text; }},
    {{.name = "display-on-command",
      .kind = OptionKind::Text,
      .value = "CMD",
      .help = "--display-power command: the command line that wakes the display (run with /bin/sh -c)"},
     [](Options& o, const OptionValue& v) { o.displayCommands.on = v.text; }},
    {{.name = "name",
      .kind = OptionKind::Text,
      .value = "NAME",
      .help = "sign mode: the sign's name, its folder signs/NAME for status.txt, screen.png and\n"
              "screen.request (default: the host's name); letters, digits, - and _, at most 64"},
     [](Options& o, const OptionValue& v) {
       // The name becomes a folder under signs/, so it is checked while the command line is read:
       // "shop/2" is refused because of its slash. Without --name this check does not run and
       // signName keeps its default.
       if (!IsSignName(v.text))
         throw UsageError{"--name wants 1 to 64 letters, digits, - and _, not \"" + v.text + "\""};
       o.signName = v.text;
     }},
};

}  // namespace

FrontEndOptions ParseFrontEnd(const std::vector<std::string>& args) {
  Options o;
  const OptionWords words = ParseOptions(std::span<const Row>(kOptions), args, OptionStyle::DosWords, o);
  o.action = words.action;
  // This waits until all options are read, because --display-power command may stand before or
  // after its two command lines. Both are required, as one puts the display to sleep and the other
  // wakes it. Commands given with another way are accepted and kept.
  if (o.displayPower == DisplayPower::Command && (o.displayCommands.off.empty() || o.displayCommands.on.empty()))
    throw UsageError{"--display-power command wants --display-off-command and --display-on-command"};
  // The words that are not options are joined by single spaces, with none at the front: "S" and
  // "X" give "S X". Without such words nothing is added to the tail.
  for (size_t i = 0; i < words.words.size(); ++i) {
    if (i > 0) o.commandTail += ' ';
    o.commandTail += words.words[i];
  }
  return o;
}

// The caller's program name goes into the usage line. S is described by hand in the heading
// because it is a plain word and has no row in the table.
std::string FrontEndHelp(const std::string& program) {
  return OptionHelp("usage: " + program + " [options] [S]\n"
                    "  S (or /S, an S anywhere among the words that are not options): only the setup screen\n",
                    std::span<const Row>(kOptions), "Options may be written --name=value or --name value.\n");
}

// Unlike the help, this gives the fixed name glowtype, whatever name the program was started
// under.
std::string FrontEndVersion() { return VersionText("glowtype"); }

}  // namespace glowtype
