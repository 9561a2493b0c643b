// The options of the programs, each program's as one table: a row names an
// option, the kind of value it takes (with its range), its help and what it
// sets. Reading the words, --help and the refusals all come from the
// table, so every program reads options, numbers and errors alike:
//   --name VALUE, --name=VALUE, a unique abbreviation of the name, a letter
//   form where a row has one (-o VALUE, -oVALUE), -h for --help, and a bare
//   "--" after which every word is no option.
//
// To add an option: a row in the program's table.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

// A bad option or value: one line that names it (without the program name).
struct UsageError {
  std::string what;
};

// A whole number in [lo, hi]: an optional "-" and decimal digits, nothing
// else. Anything else, an overflow too, throws UsageError naming the
// option, the range and the text: `--seed wants a whole number from 0 to
// 4294967295, not "4294967296"`.
long long ParseWhole(std::string_view option, std::string_view text, long long lo, long long hi);

// A decimal number of seconds in [lo, hi] (hi may be infinite, then "inf"
// is taken too); throws UsageError like ParseWhole.
double ParseSeconds(std::string_view option, std::string_view text, double lo, double hi);

enum class OptionKind {
  Flag,     // takes no value
  Text,     // any text, taken as it stands
  Whole,    // ParseWhole in [lo, hi]
  Seconds,  // ParseSeconds in [lo, hi]
  Choice,   // one of choices
};

// What a row says of its option, apart from what it sets.
struct OptionSpec {
  const char* name;              // the long name, without "--"
  char letter = 0;               // a one-letter form ("-o"); 0: none
  OptionKind kind = OptionKind::Flag;
  const char* value = nullptr;   // the value's name in --help ("N", "DIR")
  double lo = 0, hi = 0;         // Whole, Seconds: the range
  std::vector<std::string> choices{};  // Choice: the words, in the order of OptionValue::choice
  const char* help = "";         // lines after the first are indented under it
};

// An option's value as read: the text always, and the number or the
// choice its kind reads.
struct OptionValue {
  std::string text;
  long long whole = 0;
  double seconds = 0;
  int choice = 0;
};

template <class Options>
struct OptionRow {
  OptionSpec opt;
  void (*apply)(Options&, const OptionValue&);
};

// How words that are no "--" option are read.
enum class OptionStyle {
  Letters,  // "-x" is a letter option (unknown unless a row or -h has it); "-" alone is a word
  DosWords, // "-x" is a word of the program's, as under DOS ("-s"); only "-h" is an option
};

// What the words held apart from the options.
struct OptionWords {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;      // the last of --help (-h) and --version wins
  std::vector<std::string> words{}; // the words that are no options, in order
  size_t beforeDashes = 0;          // how many of them came before a bare "--" (all when none)
  bool dashes = false;              // a bare "--" was given
};

// Reads args (the words after the program name), calling found for each
// option of specs in the order given. Throws UsageError.
OptionWords ReadOptionWords(const std::vector<const OptionSpec*>& specs, const std::vector<std::string>& args,
                            OptionStyle style, const std::function<void(size_t row, const OptionValue&)>& found);

template <class Options>
OptionWords ParseOptions(std::span<const OptionRow<Options>> rows, const std::vector<std::string>& args,
                         OptionStyle style, Options& out) {
  std::vector<const OptionSpec*> specs;
  for (const OptionRow<Options>& row : rows) specs.push_back(&row.opt);
  return ReadOptionWords(specs, args, style, [&](size_t row, const OptionValue& v) { rows[row].apply(out, v); });
}

// The help: head, a line for each option (then -h, --help and --version),
// then tail.
std::string OptionHelp(const std::string& head, const std::vector<const OptionSpec*>& specs,
                       const std::string& tail);

template <class Options>
std::string OptionHelp(const std::string& head, std::span<const OptionRow<Options>> rows, const std::string& tail) {
  std::vector<const OptionSpec*> specs;
  for (const OptionRow<Options>& row : rows) specs.push_back(&row.opt);
  return OptionHelp(head, specs, tail);
}

// What --version prints: "PROGRAM 0.2.0" and the licence line.
std::string VersionText(const std::string& program);

// Prints help or version on standard output when the action asks for one:
// true when it did (the program then ends with status 0).
bool AnswerHelpOrVersion(OptionWords::Action action, const std::string& help, const std::string& version);

// The line a usage error is told with:
// "PROGRAM: WHAT (PROGRAM --help lists the options)".
std::string UsageLine(const std::string& program, const std::string& what);

}  // namespace glowtype
