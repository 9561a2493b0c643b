#include "app/front_end.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

namespace glowtype {

namespace {

using Options = FrontEndOptions;

[[noreturn]] void Refuse(const std::string& what) { throw FrontEndUsageError{what}; }

int WholeNumber(const char* option, const std::string& value, int low, int high) {
  char* end = nullptr;
  const long v = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || v < low || v > high)
    Refuse(std::string(option) + " wants a whole number from " + std::to_string(low) + ", not \"" + value + "\"");
  return static_cast<int>(v);
}

struct OptionRow {
  const char* name;
  const char* value;  // the value's name in --help; nullptr: takes none
  const char* help;
  void (*apply)(Options&, const std::string& value);
};

// The one table of options: getopt_long's list and --help are made from it.
const OptionRow kOptions[] = {
    {"fullscreen", nullptr, "start full screen (Alt+Enter switches)",
     [](Options& o, const std::string&) {
       o.fullscreen = true;
       o.windowed = false;
     }},
    {"window", nullptr, "start in a window (the default, also with --sign)",
     [](Options& o, const std::string&) {
       o.fullscreen = false;
       o.windowed = true;
     }},
    {"scale", "MODE",
     "sharp (default): the largest 4:3 picture that fits, crisp; integer: whole factors only;\n"
     "                    stretch: the whole screen, aspect ignored",
     [](Options& o, const std::string& v) {
       if (v == "sharp") o.scaling = Scaling::Sharp;
       else if (v == "integer") o.scaling = Scaling::Integer;
       else if (v == "stretch") o.scaling = Scaling::Stretch;
       else Refuse("--scale wants sharp, integer or stretch, not \"" + v + "\"");
     }},
    {"rotate", "DEGREES", "0, 90, 180 or 270: turn the picture clockwise for a screen hung on its side",
     [](Options& o, const std::string& v) {
       if (v != "0" && v != "90" && v != "180" && v != "270")
         Refuse("--rotate wants 0, 90, 180 or 270, not \"" + v + "\"");
       o.rotation = std::atoi(v.c_str());
     }},
    {"display", "N", "the monitor a full screen goes to (0 = the first)",
     [](Options& o, const std::string& v) { o.display = WholeNumber("--display", v, 0, 63); }},
    {"dir", "DIR", "the folder to work in (default: the current folder)",
     [](Options& o, const std::string& v) {
       if (v.empty()) Refuse("--dir wants a folder");
       o.dir = v;
     }},
    {"sign", nullptr,
     "run as a sign: straight into the saved show (fileconf.dat, or the show schedule.txt\n"
     "                    names for the time), full screen, nothing stops it for good",
     [](Options& o, const std::string&) { o.sign = true; }},
    {"resume-after", "MINUTES",
     "sign mode: after a key, the show starts again when no key came for MINUTES\n"
     "                    (default 5; 0 = never); never over the editor",
     [](Options& o, const std::string& v) { o.resumeAfterMinutes = WholeNumber("--resume-after", v, 0, 100000); }},
    {"help", nullptr, "show this help and stop",
     [](Options& o, const std::string&) { o.action = Options::Action::Help; }},
    {"version", nullptr, "show the version and the licence and stop",
     [](Options& o, const std::string&) { o.action = Options::Action::Version; }},
};
constexpr int kOptionCount = static_cast<int>(std::size(kOptions));
// getopt_long's code for row i of the table: clear of 1 (a word that is no
// option) and of the characters it returns for errors.
constexpr int kFirstCode = 256;

// The option word as typed, without "=value".
std::string OptionWord(const char* word) {
  const char* equals = std::strchr(word, '=');
  return equals ? std::string(word, equals) : std::string(word);
}

// The option of the table that word ("--name") names, in full or
// abbreviated to one; nullptr when none or several.
const OptionRow* UniqueMatch(const std::string& word) {
  const std::string name = word.substr(2);
  const OptionRow* found = nullptr;
  int matches = 0;
  for (const OptionRow& row : kOptions) {
    if (name == row.name) return &row;
    if (!name.empty() && std::string_view(row.name).starts_with(name)) {
      found = &row;
      ++matches;
    }
  }
  return matches == 1 ? found : nullptr;
}

}  // namespace

FrontEndOptions ParseFrontEnd(const std::vector<std::string>& args) {
  // getopt_long sees the "--" words as they are and every other word as a
  // stand-in that cannot look like an option ("-s" would otherwise be read
  // as a short option); a stand-in comes back as the word it stands for,
  // in the tail or as an option's value ("--dir -odd-name").
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back("glowtype");
  for (size_t i = 0; i < args.size(); ++i)
    words.push_back(args[i].starts_with("--") ? args[i] : "#" + std::to_string(i));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  auto original = [&](const char* text) -> std::string {
    for (size_t i = 1; i < words.size(); ++i)
      if (text == words[i].c_str() && !args[i - 1].starts_with("--")) return args[i - 1];
    return text;
  };

  option longOptions[kOptionCount + 1] = {};
  for (int i = 0; i < kOptionCount; ++i)
    longOptions[i] = {kOptions[i].name, kOptions[i].value ? required_argument : no_argument, nullptr, kFirstCode + i};

  Options o;
  std::vector<std::string> tail;
  // "-" hands back the other words in order; ":" reports a missing value
  // apart from an unknown option; optind 0 starts getopt afresh.
  optind = 0;
  opterr = 0;
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), "-:", longOptions, nullptr);
    if (code == -1) break;
    if (code == 1) {
      tail.push_back(original(optarg));
    } else if (code >= kFirstCode && code < kFirstCode + kOptionCount) {
      kOptions[code - kFirstCode].apply(o, optarg ? original(optarg) : std::string());
    } else {
      const std::string word = OptionWord(argv[optind - 1]);
      const OptionRow* row = UniqueMatch(word);
      if (code == ':') Refuse(word + " wants a value");
      if (row && !row->value) Refuse(word + " takes no value");
      Refuse("unknown option " + word);
    }
  }
  // After a bare "--" every word is the program's, even one that starts
  // with "--".
  for (int i = optind; i < argc; ++i) tail.push_back(original(argv[i]));

  for (size_t i = 0; i < tail.size(); ++i) {
    if (i > 0) o.commandTail += ' ';
    o.commandTail += tail[i];
  }
  return o;
}

std::string FrontEndHelp(const std::string& program) {
  std::string text = "usage: " + program + " [options] [S]\n"
                     "  S (or /S, an S anywhere among the words that are not options): only the setup screen\n";
  for (const OptionRow& row : kOptions) {
    std::string left = std::string("  --") + row.name + (row.value ? std::string(" ") + row.value : "");
    if (left.size() < 20) left.resize(20, ' ');
    else left += "  ";
    text += left + row.help + "\n";
  }
  text += "Options may be written --name=value or --name value.\n";
  return text;
}

std::string FrontEndVersion() { return std::string("glowtype ") + GLOWTYPE_VERSION + "\nLicense GPL-2.0-or-later\n"; }

}  // namespace glowtype
