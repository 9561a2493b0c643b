// The token script of the simulated host: the key names of the key
// convention, typed texts, waits, captures and the stop.
#include <cctype>
#include <charconv>
#include <string>

#include "platform/ascii_case.h"
#include "platform/day_names.h"
#include "platform/scan_codes.h"
#include "platform/screen_text.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

namespace {

std::string Plain(int code) { return std::string(1, static_cast<char>(code)); }

std::string Lower(std::string_view s) { return AsciiLower(s); }

// A whole decimal number in [lo, hi], or -1.
int64_t Number(std::string_view s, int64_t lo, int64_t hi) {
  // Every caller passes a lo of 0 or 1, so -1 can't be mistaken for a number that was read.
  int64_t v = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end pointer must reach the end of the text, so "12x" is refused although from_chars reads
  // 12 from it. Leading zeros pass: "f01" names the same key as "f1".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return -1;
  return v;
}

// The key text of a key name ("" when the word names no key). Names of
// more than one letter are matched without regard to case.
std::string NamedKey(std::string_view word) {
  struct Named {
    const char* name;
    std::string key;
  };
  static const Named names[] = {
      {"esc", Plain(27)},        {"enter", Plain(13)},      {"tab", Plain(9)},         {"backspace", Plain(8)},
      {"space", Plain(32)},
      {"up", ExtendedKey(scan::kUp)},     {"down", ExtendedKey(scan::kDown)}, {"left", ExtendedKey(scan::kLeft)},
      {"right", ExtendedKey(scan::kRight)}, {"home", ExtendedKey(scan::kHome)}, {"end", ExtendedKey(scan::kEnd)},
      {"pgup", ExtendedKey(scan::kPgUp)}, {"pgdn", ExtendedKey(scan::kPgDn)}, {"ins", ExtendedKey(scan::kIns)},
      {"del", ExtendedKey(scan::kDel)},
  };
  const std::string lower = Lower(word);
  for (const Named& n : names)
    if (lower == n.name) return n.key;
  // The scan codes of F1 to F10 are taken as consecutive: "f10" reads 10 and gives kF1 + 9. "f0"
  // and "f11" are out of range and fall through to the empty result.
  if (lower.size() >= 2 && lower[0] == 'f') {
    const int64_t n = Number(lower.substr(1), 1, 10);
    if (n > 0) return ExtendedKey(static_cast<int>(scan::kF1 - 1 + n));
  }
  if (lower.starts_with("shift+f")) {
    const int64_t n = Number(lower.substr(7), 1, 10);
    if (n > 0) return ExtendedKey(static_cast<int>(scan::kShiftF1 - 1 + n));
  }
  // Ctrl with a letter types its place in the alphabet: "ctrl+c" is 3. So "ctrl+m" gives 13, the
  // same key text as "enter".
  if (lower.size() == 6 && lower.starts_with("ctrl+") && lower[5] >= 'a' && lower[5] <= 'z')
    return Plain(lower[5] - 'a' + 1);
  // kLetters is indexed by the letter's place in the alphabet, 0 for "a", so the range test on the
  // letter must come before the lookup.
  if (lower.size() == 5 && lower.starts_with("alt+") && lower[4] >= 'a' && lower[4] <= 'z') {
    return ExtendedKey(scan::kLetters[lower[4] - 'a']);
  }
  return "";
}

SimToken KeyToken(std::string key) {
  SimToken t;
  t.kind = SimToken::Kind::Key;
  t.key = std::move(key);
  return t;
}

// One typed key per character of a UTF-8 text, in code page 437.
void TypeText(std::string_view text, std::vector<SimToken>& out) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = Utf8Length(static_cast<unsigned char>(text[i]));
    // The length comes from the first byte alone, so a character cut short at the end of the text
    // is caught here, before substr would quietly return fewer bytes.
    if (len == 0 || i + len > text.size()) throw SimScriptError("the text is not UTF-8: \"" + std::string(text) + "\"");
    const std::string code = Utf8ToCp437(text.substr(i, len));
    if (code.size() != 1)
      throw SimScriptError("no code page 437 key for \"" + std::string(text.substr(i, len)) + "\"");
    out.push_back(KeyToken(code));
    i += len;
  }
}

// The forms are tried in a fixed order: a known head before a colon, "stop", a single character,
// then a key name. An unknown head such as "foo:1" falls through them all and ends as an unknown
// token. The word must not be empty, since word[0] is read; ParseSimTokens passes at least one
// character.
SimToken WordToken(std::string_view word) {
  // Only the first colon splits the word, so a file name may hold more of them. A colon in first
  // place is no split, which leaves ":" itself a key that can be typed.
  const auto colon = word.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    const std::string head = Lower(word.substr(0, colon));
    const std::string_view arg = word.substr(colon + 1);
    SimToken t;
    if (head == "char") {
      const int64_t n = Number(arg, 1, 255);
      if (n < 0) throw SimScriptError("char:N wants a code 1-255: " + std::string(word));
      return KeyToken(Plain(static_cast<int>(n)));
    }
    if (head == "wait") {
      t.kind = SimToken::Kind::Wait;
      // The upper bound keeps the later conversion to nanoseconds within 64 bits: 2^40 ms is about
      // 1.1e18 ns, and int64_t holds about 9.2e18.
      t.wait_ms = Number(arg, 0, int64_t{1} << 40);
      if (t.wait_ms < 0) throw SimScriptError("wait:MS wants milliseconds: " + std::string(word));
      return t;
    }
    if (head == "shot" || head == "raw" || head == "text") {
      t.kind = head == "shot" ? SimToken::Kind::Shot : head == "raw" ? SimToken::Kind::Raw : SimToken::Kind::Text;
      t.file = std::string(arg);
      if (t.file.empty()) throw SimScriptError(head + ": wants a file name");
      return t;
    }
    if (head == "copy") {
      // The first "=" splits the names, so the target may contain one but the source can't.
      const auto equals = arg.find('=');
      if (equals == std::string_view::npos || equals == 0 || equals + 1 == arg.size())
        throw SimScriptError("copy: wants FROM=TO: " + std::string(word));
      t.kind = SimToken::Kind::Copy;
      t.source = std::string(arg.substr(0, equals));
      t.file = std::string(arg.substr(equals + 1));
      return t;
    }
    if (head == "chmod") {
      const auto equals = arg.find('=');
      // Without an "=" the mode comes out empty and octal is false, so the test below stops before
      // it computes equals + 1 from npos. At most four octal digits also keep stoul within its
      // range: "644" gives 420.
      const std::string_view mode = arg.substr(0, equals == std::string_view::npos ? 0 : equals);
      const bool octal = !mode.empty() && mode.size() <= 4 && mode.find_first_not_of("01234567") == std::string_view::npos;
      if (!octal || equals + 1 >= arg.size()) throw SimScriptError("chmod: wants MODE=FILE (MODE in octal): " + std::string(word));
      t.kind = SimToken::Kind::Chmod;
      t.mode = static_cast<unsigned>(std::stoul(std::string(mode), nullptr, 8));
      t.file = std::string(arg.substr(equals + 1));
      return t;
    }
    if (head == "remove") {
      t.kind = SimToken::Kind::Remove;
      t.file = std::string(arg);
      if (t.file.empty()) throw SimScriptError("remove: wants a file name");
      return t;
    }
  }
  if (Lower(word) == "stop") {
    SimToken t;
    t.kind = SimToken::Kind::Stop;
    return t;
  }
  // A single character stands for itself: "Y", "n", "1".
  if (Utf8Length(static_cast<unsigned char>(word[0])) == word.size()) {
    // Case is kept here, unlike in key names: "Y" and "y" are different keys. A character that has
    // no single code page 437 byte goes on to NamedKey.
    const std::string code = Utf8ToCp437(word);
    if (code.size() == 1) return KeyToken(code);
  }
  std::string key = NamedKey(word);
  if (key.empty()) throw SimScriptError("unknown token: " + std::string(word));
  return KeyToken(std::move(key));
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// One pass from left to right, where each branch consumes at least one character. The tokens are
// returned only when the whole script has parsed; an error anywhere throws and none of them reach
// the caller.
std::vector<SimToken> ParseSimTokens(std::string_view script) {
  std::vector<SimToken> out;
  size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (Blank(c)) {
      ++i;
    } else if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < script.size()) {
        // A backslash escapes only a quote or another backslash; before anything else it is typed
        // as it stands. So "a\"b" gives three keys and "a\b" gives three as well.
        if (script[i] == '\\' && i + 1 < script.size() && (script[i + 1] == '"' || script[i + 1] == '\\')) {
          text += script[i + 1];
          i += 2;
        } else if (script[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          text += script[i++];
        }
      }
      if (!closed) throw SimScriptError("a text without its closing quote: \"" + text);
      TypeText(text, out);
    } else {
      // A word runs to the next blank, so a quote or "#" inside it belongs to it, and a file name
      // given in a word can't contain blanks.
      const size_t start = i;
      while (i < script.size() && !Blank(script[i])) ++i;
      out.push_back(WordToken(script.substr(start, i - start)));
    }
  }
  return out;
}

int64_t ParseTimeOfDay(std::string_view text) {
  // The length and colons are checked first, so the substr calls stay inside the text. A failed
  // part passes -1 on to the next, which leaves only s to test. "12:30:05" gives 43200 + 1800 + 5
  // = 45005.
  const int64_t h = text.size() == 8 && text[2] == ':' && text[5] == ':' ? Number(text.substr(0, 2), 0, 23) : -1;
  const int64_t m = h < 0 ? -1 : Number(text.substr(3, 2), 0, 59);
  const int64_t s = m < 0 ? -1 : Number(text.substr(6, 2), 0, 59);
  if (s < 0) throw SimScriptError("a time of day is HH:MM:SS: " + std::string(text));
  return h * 3600 + m * 60 + s;
}

int ParseWeekday(std::string_view text) {
  if (const int d = DayOfName(text); d >= 0) return d;
  throw SimScriptError("a day of the week is Mon..Sun: " + std::string(text));
}

}  // namespace glowtype
