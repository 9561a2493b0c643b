#include "sign/status_file.h"

#include <cstdio>

#include "toolkit/strings.h"

namespace glowtype {

const char* SignStateName(SignState state) {
  switch (state) {
    case SignState::Playing: return "playing";
    case SignState::Off: return "off";
    case SignState::WaitingForFiles: break;
  }
  return "waiting for files";
}

std::string FormatSignStatus(const SignStatus& s) {
  const char* state = SignStateName(s.state);
  char since[32];
  std::snprintf(since, sizeof since, "%04d-%02d-%02dT%02d:%02d:%02d", s.since.year, s.since.month, s.since.day,
                s.since.secondOfDay / 3600, s.since.secondOfDay / 60 % 60, s.since.secondOfDay % 60);
  return std::string("state: ") + state + "\nshow: " + s.show + "\nmessage: " + s.message + "\nsince: " + since + "\n";
}

std::map<std::string, std::string> ParseSignStatus(std::string_view text) {
  std::map<std::string, std::string> fields;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const size_t colon = line.find(':'); colon != std::string::npos)
      fields[TrimBlanks(line.substr(0, colon))] = TrimBlanks(line.substr(colon + 1));
    pos = end + 1;
  }
  return fields;
}

void WriteSignStatus(Files& files, const SignStatus& status) { files.write(kStatusFile, FormatSignStatus(status)); }

}  // namespace glowtype
