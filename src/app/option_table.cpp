/*
 * Reads command words against a table of option rows, and writes help, version and usage lines
 * from the same rows. ReadOptionWords finds the row for a word, converts its value by the row's
 * kind and hands both to a callback, collecting the other words in order. Every refusal here
 * throws a UsageError, so callbacks for earlier words have already run when a later word is
 * refused. The built-in help and version rows are appended after the caller's, in reading and in
 * help alike, which keeps the caller's row numbers unchanged.
 */
#include "app/option_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace glowtype {

namespace {

// Being noreturn, it may end a case or a branch: what follows a call is never reached.
[[noreturn]] void Refuse(std::string what) { throw UsageError{std::move(what)}; }

// A range bound as it is written in a message: 86400, 0.01.
std::string Written(double v) {
  // Fifteen digits keep 86400000 from turning into 8.64e+07, as plain %g would write it, and still
  // show 0.01 without binary rounding noise.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The option of specs that word ("--name", without "=value") names, in
// full or abbreviated to one; -1 when none or several.
int LongMatch(const std::vector<const OptionSpec*>& specs, std::string_view name) {
  // An exact name returns at once, even if it is also the start of longer names. Otherwise each
  // prefix hit is counted: with rows script and seed, "sc" finds script, but "s" hits both and
  // gives -1. A new row can therefore make an abbreviation that used to work ambiguous.
  int found = -1, matches = 0;
  for (size_t i = 0; i < specs.size(); ++i) {
    const std::string_view candidate = specs[i]->name;
    if (name == candidate) return static_cast<int>(i);
    if (!name.empty() && candidate.starts_with(name)) {
      found = static_cast<int>(i);
      ++matches;
    }
  }
  return matches == 1 ? found : -1;
}

// The first row with the letter wins. The built-in rows come last, so a program's own row with 'h'
// would take -h away from help.
int LetterMatch(const std::vector<const OptionSpec*>& specs, char letter) {
  for (size_t i = 0; i < specs.size(); ++i)
    if (specs[i]->letter == letter) return static_cast<int>(i);
  return -1;
}

OptionValue ReadValue(const OptionSpec& opt, const std::string& text) {
  const std::string option = std::string("--") + opt.name;
  // The text is kept for every kind; only the field belonging to the row's kind is filled in, the
  // others stay 0.
  OptionValue v{.text = text};
  switch (opt.kind) {
    case OptionKind::Flag:
    case OptionKind::Text: break;
    case OptionKind::Whole:
      // The range is held as double, which is exact for whole numbers up to 2^53; larger bounds
      // could be rounded before this cast.
      v.whole = ParseWhole(option, text, static_cast<long long>(opt.lo), static_cast<long long>(opt.hi));
      break;
    case OptionKind::Seconds: v.seconds = ParseSeconds(option, text, opt.lo, opt.hi); break;
    case OptionKind::Choice: {
      std::string listed;
      for (size_t i = 0; i < opt.choices.size(); ++i) {
        if (opt.choices[i] == text) {
          v.choice = static_cast<int>(i);
          return v;
        }
        // Builds the list for the refusal while searching: three choices give "a, b or c", two
        // give "a or b".
        listed += i == 0 ? "" : i + 1 == opt.choices.size() ? " or " : ", ";
        listed += opt.choices[i];
      }
      Refuse(option + " wants " + listed + ", not " + Quoted(text));
    }
  }
  return v;
}

// The built-in rows every program has, after its own.
const OptionSpec kHelpSpec{.name = "help", .letter = 'h', .help = "show this help and stop"};
const OptionSpec kVersionSpec{.name = "version", .help = "show the version and the licence and stop"};

}  // namespace

long long ParseWhole(std::string_view option, std::string_view text, long long lo, long long hi) {
  long long v = 0;
  // from_chars takes no blank or "+" and says when the number overflows.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, v);
  // An empty text gives an error code, and "12x" leaves stop before end, so both are refused along
  // with values out of range.
  if (error != std::errc() || stop != end || v < lo || v > hi)
    Refuse(std::string(option) + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", not " + Quoted(text));
  return v;
}

double ParseSeconds(std::string_view option, std::string_view text, double lo, double hi) {
  const std::string s(text);
  char* end = nullptr;
  // Decimal only: no blanks, hex or "nan" that strtod would take as well.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789.eE+-") == std::string::npos;
  const bool infinite = std::isinf(hi) && (s == "inf" || s == "infinity");
  const double v = plain || infinite ? std::strtod(s.c_str(), &end) : NAN;
  // The order matters: end is still null when strtod was not called, so the first test must come
  // before *end. Text such as "1e" passes the character check but leaves a rest, which *end
  // catches.
  if (!(plain || infinite) || *end != '\0' || !(v >= lo && v <= hi))
    Refuse(std::string(option) + " wants a number of seconds from " + Written(lo) +
           (std::isinf(hi) ? "" : " to " + Written(hi)) + ", not " + Quoted(text));
  return v;
}

OptionWords ReadOptionWords(const std::vector<const OptionSpec*>& ownSpecs, const std::vector<std::string>& args,
                            OptionStyle style, const std::function<void(size_t row, const OptionValue&)>& found) {
  std::vector<const OptionSpec*> specs = ownSpecs;
  const size_t helpRow = specs.size();
  specs.push_back(&kHelpSpec);
  specs.push_back(&kVersionSpec);

  OptionWords out;
  // Help and version only set the action and reading goes on, so a bad option after --help is
  // still refused.
  auto take = [&](int row, const std::string& text) {
    if (row == static_cast<int>(helpRow)) out.action = OptionWords::Action::Help;
    else if (row == static_cast<int>(helpRow) + 1) out.action = OptionWords::Action::Version;
    else found(static_cast<size_t>(row), ReadValue(*specs[row], text));
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (out.dashes) {
      out.words.push_back(word);
    } else if (word == "--") {
      out.dashes = true;
      out.beforeDashes = out.words.size();
    } else if (word.starts_with("--")) {
      // Without "=", find gives npos and substr takes the whole word. Only the first "=" splits,
      // so "--keys=a=b" has the value "a=b".
      const size_t equals = word.find('=');
      const std::string typed = word.substr(0, equals);
      const int row = LongMatch(specs, std::string_view(typed).substr(2));
      if (row < 0) Refuse("unknown option " + typed);
      const bool wantsValue = specs[row]->kind != OptionKind::Flag;
      if (!wantsValue && equals != std::string::npos) Refuse(typed + " takes no value");
      // Must stay ahead of the ++i below, which would otherwise read past the last word. The
      // following word is taken as the value whatever it looks like, even if it starts with "--".
      if (wantsValue && equals == std::string::npos && i + 1 == args.size()) Refuse(typed + " wants a value");
      take(row, !wantsValue ? std::string() : equals != std::string::npos ? word.substr(equals + 1) : args[++i]);
    } else if (word.size() > 1 && word[0] == '-' && (style == OptionStyle::Letters || word == "-h")) {
      const std::string typed = word.substr(0, 2);
      const int row = LetterMatch(specs, word[1]);
      if (row < 0) Refuse("unknown option " + typed);
      const bool wantsValue = specs[row]->kind != OptionKind::Flag;
      // Flag letters cannot be run together: "-hx" is refused as a whole.
      if (!wantsValue && word.size() > 2) Refuse("unknown option " + word);
      if (wantsValue && word.size() == 2 && i + 1 == args.size()) Refuse(typed + " wants a value");
      take(row, !wantsValue ? std::string() : word.size() > 2 ? word.substr(2) : args[++i]);
    } else {
      out.words.push_back(word);
    }
  }
  if (!out.dashes) out.beforeDashes = out.words.size();
  return out;
}

std::string OptionHelp(const std::string& head, const std::vector<const OptionSpec*>& ownSpecs,
                       const std::string& tail) {
  std::vector<const OptionSpec*> specs = ownSpecs;
  specs.push_back(&kHelpSpec);
  specs.push_back(&kVersionSpec);
  constexpr size_t kColumn = 24;  // where the help of an option starts
  std::string text = head;
  for (const OptionSpec* opt : specs) {
    std::string left = "  ";
    if (opt->letter) left += std::string("-") + opt->letter + ", ";
    left += std::string("--") + opt->name;
    if (opt->kind != OptionKind::Flag) left += std::string(" ") + (opt->value ? opt->value : "VALUE");
    // "  --seed N" is 10 characters and gets 14 blanks to reach column 24; a left part longer than
    // 22 gets just two blanks, and its help starts further right.
    left += left.size() + 2 <= kColumn ? std::string(kColumn - left.size(), ' ') : "  ";
    std::string help = opt->help;
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
      help.insert(at + 1, std::string(kColumn, ' '));
    text += left + help + "\n";
  }
  return text + tail;
}

std::string VersionText(const std::string& program) {
  return program + " " + GLOWTYPE_VERSION + "\nLicense GPL-2.0-or-later\n";
}

bool AnswerHelpOrVersion(OptionWords::Action action, const std::string& help, const std::string& version) {
  if (action == OptionWords::Action::Run) return false;
  std::fputs((action == OptionWords::Action::Help ? help : version).c_str(), stdout);
  return true;
}

std::string UsageLine(const std::string& program, const std::string& what) {
  return program + ": " + what + " (" + program + " --help lists the options)\n";
}

}  // namespace glowtype
