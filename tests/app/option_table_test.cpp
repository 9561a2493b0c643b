// How every program reads its options: the one number parser with its
// range, the forms of the words, and the four programs answering -h,
// --version and numbers out of range alike.
#include "app/option_table.h"

#include <gtest/gtest.h>

#include "app/command_run.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace glowtype {
namespace {

// Runs the reader it is given and turns the outcome into text, so that a test can compare a
// refusal word for word. Only UsageError is caught; another exception goes on to the test
// framework and fails the test there.
std::string Refusal(auto&& read) {
  try {
    read();
  } catch (const UsageError& error) {
    return error.what;
  }
  // No message the tests expect contains this word, so a bad option that is wrongly accepted shows
  // up as a mismatch.
  return "(taken)";
}

TEST(OptionTable, ParseWholeTakesOnlyDigitsInTheRange) {
  EXPECT_EQ(ParseWhole("--n", "0", 0, 63), 0);
  // Both ends belong to the range: 0 and 63 are taken here, 64 is refused below.
  EXPECT_EQ(ParseWhole("--n", "63", 0, 63), 63);
  EXPECT_EQ(ParseWhole("--n", "-5", -9, 9), -5);
  // The largest unsigned 32-bit value does not fit an int, hence the long long bounds and result.
  EXPECT_EQ(ParseWhole("--seed", "4294967295", 0, 4294967295LL), 4294967295LL);
  // Each row is a word and the upper end it is tried with; the lower end is 0 in the loop. Signs,
  // blanks, exponents, hex and digits outside ASCII are all refused, even where the number meant
  // would be in range, as with "+5" or " 5".
  const std::pair<const char*, long long> refused[] = {
      {"64", 63},        {"-1", 63}, {"", 63},   {"-", 63},  {" 5", 63},   {"+5", 63}, {"5 ", 63},
      {"1e3", 63},       {"0x10", 63}, {"٣", 63}, {"4294967296", 4294967295LL},
      {"99999999999999999999", 4294967295LL},  // beyond 64 bits
  };
  // The message repeats the word unchanged between the quotes, so the empty one gives not "".
  for (const auto& [text, hi] : refused)
    EXPECT_EQ(Refusal([&] { ParseWhole("--seed", text, 0, hi); }),
              "--seed wants a whole number from 0 to " + std::to_string(hi) + ", not \"" + text + "\"");
}

TEST(OptionTable, ParseSecondsTakesDecimalsInTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  // 1.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(ParseSeconds("--s", "1.5", 0, 10), 1.5);
  // The word inf is taken only where the upper end is itself infinite; the loop below refuses it
  // against 86400.
  EXPECT_EQ(ParseSeconds("--s", "inf", 0, inf), inf);
  EXPECT_EQ(Refusal([&] { ParseSeconds("--seconds", "0", 0.01, 86400); }),
            "--seconds wants a number of seconds from 0.01 to 86400, not \"0\"");
  // Only the refusal is checked here, not its wording. Among the words are nan, which no
  // comparison with the ends would sort out, and 1e999, which is too large for a double.
  for (const char* text : {"", "nan", "inf", "0x1p3", " 1", "1s", "-1", "1e999"})
    EXPECT_NE(Refusal([&] { ParseSeconds("--seconds", text, 0, 86400); }), "(taken)") << text;
  // With no finite upper end the message leaves out its "to" part.
  EXPECT_EQ(Refusal([&] { ParseSeconds("--max-seconds", "soon", 0, inf); }),
            "--max-seconds wants a number of seconds from 0, not \"soon\"");
}

// Collects what the reader hands to its callback, so that the order and the repeats of options can
// be checked as well as their values.
struct Seen {
  std::vector<std::string> given;  // "name=text" in order
};

const OptionSpec kOut{.name = "output", .letter = 'o', .kind = OptionKind::Text, .value = "FILE", .help = "the file"};
// Without a letter the option has only its long form, and without a kind it takes no value.
const OptionSpec kQuiet{.name = "quiet", .help = "no progress"};
const OptionSpec kFps{.name = "fps", .kind = OptionKind::Whole, .value = "N", .lo = 1, .hi = 240};
const OptionSpec kScale{.name = "scale", .kind = OptionKind::Choice, .choices = {"sharp", "integer"}};
// The position in this list is the row number the callback receives, so Read can look the name up
// again.
const std::vector<const OptionSpec*> kSpecs = {&kOut, &kQuiet, &kFps, &kScale};

OptionWords Read(const std::vector<std::string>& args, Seen& seen, OptionStyle style = OptionStyle::Letters) {
  // The callback runs while the words are being read and writes into the caller's Seen, so options
  // before a bad word may already be recorded when the error is thrown.
  return ReadOptionWords(kSpecs, args, style, [&](size_t row, const OptionValue& v) {
    seen.given.push_back(std::string(kSpecs[row]->name) + "=" + v.text);
  });
}

TEST(OptionTable, WordsInEveryForm) {
  Seen seen;
  // The value may follow as the next word, be joined to the letter (-ob) or come after an equals
  // sign. A long name may be cut short while it fits one option only, as --out and --qu do. A
  // value is taken even if it begins with a dash: -d belongs to --output.
  const OptionWords w = Read({"in", "-o", "a", "-ob", "--out=c", "--output", "-d", "--qu", "--fps=30", "--scale",
                              "integer", "--", "--quiet", "-h"},
                             seen);
  EXPECT_EQ(seen.given, (std::vector<std::string>{"output=a", "output=b", "output=c", "output=-d", "quiet=",
                                                   "fps=30", "scale=integer"}));
  // After the bare -- everything is a plain word, so --quiet is not reported as an option and -h
  // does not ask for help.
  EXPECT_EQ(w.words, (std::vector<std::string>{"in", "--quiet", "-h"}));
  // Counts the plain words in front of the --, here just "in", so that a program can tell the two
  // groups apart.
  EXPECT_EQ(w.beforeDashes, 1u);
  EXPECT_EQ(w.action, OptionWords::Action::Run);

  Seen dos;
  // In this style -s is a plain word instead of an unknown option, while -h still asks for help.
  const OptionWords d = Read({"-s", "/s", "-", "-h"}, dos, OptionStyle::DosWords);
  EXPECT_EQ(d.words, (std::vector<std::string>{"-s", "/s", "-"}));
  EXPECT_EQ(d.action, OptionWords::Action::Help);
  Seen any;
  // Both are asked for, and the version is expected although --help comes first.
  EXPECT_EQ(Read({"--help", "--vers"}, any).action, OptionWords::Action::Version);
  EXPECT_EQ(Read({"--h"}, any).action, OptionWords::Action::Help);
}

TEST(OptionTable, BadWordsAreNamedInOneLine) {
  // Each row needs only a part of the message. A letter group such as -hq is refused whole; it is
  // not read as -h followed by q.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frob=1"}, "unknown option --frob"},
      {{"-x"}, "unknown option -x"},
      {{"-hq"}, "unknown option -hq"},
      {{"--o"}, "wants a value"},  // --o is --output: its value is missing
      {{"-o"}, "-o wants a value"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--fps", "0"}, "--fps wants a whole number from 1 to 240, not \"0\""},
      {{"--fps", "10000000000000"}, "--fps wants a whole number from 1 to 240, not \"10000000000000\""},
      {{"--scale=blurry"}, "--scale wants sharp or integer, not \"blurry\""},
  };
  for (const auto& [args, what] : cases) {
    Seen seen;
    EXPECT_NE(Refusal([&] { Read(args, seen); }).find(what), std::string::npos) << args[0];
  }
}

TEST(OptionTable, HelpListsEveryRowWithItsValueAndTheBuiltIns) {
  // A line break in the help text must continue in the column where the help begins, 24 characters
  // in.
  const OptionSpec twoLines{.name = "long", .kind = OptionKind::Text, .value = "X", .help = "one\ntwo"};
  const std::string help = OptionHelp("usage: p\n", {&kOut, &kQuiet, &twoLines}, "end\n");
  // The rows come in the order of the list, followed by the two built-in options and then the
  // closing text.
  EXPECT_EQ(help,
            "usage: p\n"
            "  -o, --output FILE     the file\n"
            "  --quiet               no progress\n"
            "  --long X              one\n"
            "                        two\n"
            "  -h, --help            show this help and stop\n"
            "  --version             show the version and the licence and stop\n"
            "end\n");
  // The version number is written out here, so this line has to change along with it.
  EXPECT_EQ(VersionText("glowtype-web"), "glowtype-web 0.2.0\nLicense GPL-2.0-or-later\n");
}

// A built program (beside glowtype-sim) with the arguments, without a display.
CommandRun RunProgram(const std::string& program, const std::string& args) {
  const std::string sim = GLOWTYPE_SIM_PATH;
  // Keeps the folder of glowtype-sim with its last slash and puts the other program's name behind
  // it.
  const std::string path = sim.substr(0, sim.rfind('/') + 1) + program;
  if (access(path.c_str(), X_OK) != 0) return CommandRun{};
  // The path is quoted but the arguments are not, so the shell splits them into words. The path
  // must be absolute, because the command changes to /tmp first.
  return RunCommand("cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY '" + path + "' " + args);
}

TEST(OptionTable, EveryProgramAnswersHelpVersionAndNumbersOutOfRangeAlike) {
  for (const char* program : {"glowtype", "glowtype-sim", "glowtype-export", "glowtype-web"}) {
    const CommandRun help = RunProgram(program, "--help");
    // Stops the whole test at the first program that fails, since the checks below compare with
    // this output.
    ASSERT_EQ(help.status, 0) << program << ": " << help.output;
    EXPECT_TRUE(help.output.starts_with("usage: ")) << program;
    const CommandRun h = RunProgram(program, "-h");
    EXPECT_EQ(h.status, 0) << program;
    EXPECT_EQ(h.output, help.output) << program;
    const CommandRun version = RunProgram(program, "--version");
    EXPECT_EQ(version.status, 0) << program;
    EXPECT_EQ(version.output, VersionText(program)) << program;
  }
  // Each row is a command line and the start of its answer, which carries the name of the program
  // that was started. In the row with -- glowtype-sim itself refuses the --display given after it.
  const std::pair<std::string, std::string> refused[] = {
      {"glowtype --display 99", "glowtype: --display wants a whole number from 0 to 63, not \"99\""},
      {"glowtype-sim --key-gap 10000000000000",
       "glowtype-sim: --key-gap wants a whole number from 0 to 86400000, not \"10000000000000\""},
      {"glowtype-sim --seed 4294967296", "glowtype-sim: --seed wants a whole number from 0 to 4294967295, not \"4294967296\""},
      {"glowtype-sim -- --display=64", "glowtype-sim: --display wants a whole number from 0 to 63, not \"64\""},
      {"glowtype-export x.MES -o x.gif --fps 99999999999999999999",
       "glowtype-export: --fps wants a whole number from 1 to 240, not \"99999999999999999999\""},
      {"glowtype-export x.MES -o x.gif --seed=-1", "glowtype-export: --seed wants a whole number from 0 to 4294967295, not \"-1\""},
      {"glowtype-web --listen 127.0.0.1:65536",
       "glowtype-web: the port of --listen wants a whole number from 0 to 65535, not \"65536\""},
  };
  for (const auto& [command, said] : refused) {
    // The first blank parts the program's name from its arguments.
    const size_t blank = command.find(' ');
    const CommandRun r = RunProgram(command.substr(0, blank), command.substr(blank + 1));
    EXPECT_EQ(r.status, 2) << command << ": " << r.output;
    EXPECT_TRUE(r.output.starts_with(said)) << command << ": " << r.output;
    // Exactly one line break: the refusal is a single line, with no usage text after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << command << ": " << r.output;
  }
}

}  // namespace
}  // namespace glowtype
