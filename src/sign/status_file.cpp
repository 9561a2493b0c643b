/*
 * Turns a SignStatus into the full text of status.txt or into a single line, and splits such text
 * back into fields. Both forms take their words from SignStateName and PlaceName, so a changed
 * word shows in each. Parsing gives plain strings by key, not a SignStatus, so states and times
 * stay text. The functions keep no state between calls.
 */
#include "sign/status_file.h"

#include <cstdio>

#include "toolkit/strings.h"

namespace glowtype {

namespace {

// The clock is split out of secondOfDay: 45296 gives 12 hours, 34 minutes and 56 seconds, so
// 12:34:56.
std::string FormatTime(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.secondOfDay / 3600,
                t.secondOfDay / 60 % 60, t.secondOfDay % 60);
  return text;
}

}  // namespace

bool SameState(const SignStatus& a, const SignStatus& b) {
  // The states are already known to be equal when the screen is looked at, so testing a's state
  // alone is enough.
  return a.state == b.state && a.show == b.show && a.message == b.message &&
         (a.state != SignState::StoppedByKey || a.screen == b.screen);
}

const char* SignStateName(SignState state) {
  switch (state) {
    case SignState::Playing: return "playing";
    case SignState::Off: return "off";
    case SignState::StoppedByKey: return "stopped by a key";
    case SignState::DiskError: return "disk error";
    // Leaves the switch for the return below, which also gives a value outside the enum a word.
    case SignState::WaitingForFiles: break;
  }
  return "waiting for files";
}

const char* PlaceName(Place place) {
  switch (place) {
    case Place::Editor: return "editor";
    case Place::ShowSteps: return "show steps";
    case Place::Picker: return "picker";
    case Place::Setup: return "setup";
    case Place::Menu: break;
  }
  return "menu";
}

std::string SignStatusLine(const SignStatus& s) {
  std::string line = SignStateName(s.state);
  // Returns before the show is added, so the brackets hold the screen here and the show otherwise.
  if (s.state == SignState::StoppedByKey) return line + " (" + PlaceName(s.screen) + ")";
  if (s.state == SignState::Playing && !s.message.empty()) line += " " + s.message;
  if (!s.show.empty()) line += " (" + s.show + ")";
  return line;
}

std::string FormatSignStatus(const SignStatus& s) {
  return std::string("state: ") + SignStateName(s.state) + "\nshow: " + s.show + "\nmessage: " + s.message +
         "\nsince: " + FormatTime(s.since) + "\nupdated: " + FormatTime(s.updated) +
         "\nscreen: " + (s.state == SignState::StoppedByKey ? PlaceName(s.screen) : "") +
         "\ndisplay: " + s.display.state + "\ndisplay-method: " + s.display.method + "\ndisplay-until: " +
         s.display.until + "\ndisplay-problem: " + s.display.problem + "\ndisplay-order: " + s.display.order +
         "\ndisplay-switching: " + s.display.switching + "\ndisplay-check: " + s.display.check +
         "\nsign: " + s.sign +
         "\nzone: " + FormatZone(s.updated.utcOffsetMinutes) + "\n";
}

std::string FormatZone(int minutes) {
  char text[16];
  // The sign is printed apart from the digits because -30 / 60 is 0 and would lose the minus; -30
  // gives "-00:30".
  const int away = minutes < 0 ? -minutes : minutes;
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', away / 60 % 100, away % 60);
  return text;
}

std::map<std::string, std::string> ParseSignStatus(std::string_view text) {
  std::map<std::string, std::string> fields;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without LF still counts.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first colon divides, so the colons within a time stay in the value.
    if (const size_t colon = line.find(':'); colon != std::string::npos)
      fields[TrimBlanks(line.substr(0, colon))] = TrimBlanks(line.substr(colon + 1));
    pos = end + 1;
  }
  return fields;
}

void WriteSignStatus(Files& files, const SignStatus& status) { files.write(kStatusFile, FormatSignStatus(status)); }

}  // namespace glowtype
