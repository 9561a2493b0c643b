#include "platform/display_switch.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/run_command.h"

namespace glowtype {

namespace {

// Runs one tool: "" when it did its work, else the problem.
std::string Run(const std::vector<std::string>& argv, const std::string& input = "") {
  return CommandProblem(argv[0], RunCommand(argv, input));
}

std::string Cec(bool on) {
  // One command on standard input, single-command mode, errors only.
  return Run({"cec-client", "-s", "-d", "1"}, on ? "on 0\n" : "standby 0\n");
}

// xset ends with status 0 even where the server has no DPMS extension (it
// says so and prints its usage): what it says is read too.
std::string Xset(const std::vector<std::string>& argv) {
  const CommandResult r = RunCommand(argv);
  if (std::string problem = CommandProblem("xset", r); !problem.empty()) return problem;
  if (r.output.find("does not have") != std::string::npos || r.output.find("unknown option") != std::string::npos)
    return "xset: the X server has no DPMS extension";
  return "";
}

std::string Dpms(bool on) {
  if (!on) {
    // Forcing a level needs DPMS enabled in the server.
    if (std::string problem = Xset({"xset", "+dpms"}); !problem.empty()) return problem;
  }
  return Xset({"xset", "dpms", "force", on ? "on" : "off"});
}

std::string Ddc(bool on) { return Run({"ddcutil", "setvcp", "D6", on ? "1" : "4"}); }

// The answer, from what the display says it is (isOn nullopt: it did not
// say), and its own words for it ("in standby").
DisplayAnswer Judge(const std::string& thing, bool toldOn, std::optional<bool> isOn, const std::string& isWords,
                    const std::string& toldWord) {
  if (!isOn) return {DisplayAnswer::Says::Nothing, thing + " did not say whether it is " + (toldOn ? "on" : "asleep")};
  if (*isOn == toldOn) return {DisplayAnswer::Says::AsTold, thing + " says it is " + isWords};
  return {DisplayAnswer::Says::Otherwise, thing + " says it is " + isWords + " after " + toldWord};
}

// A tool that could not ask is no answer either way.
DisplayAnswer NotAsked(const std::string& thing, const std::string& problem) {
  return {DisplayAnswer::Says::Nothing, thing + " could not be asked: " + problem};
}

// The rest of the line after `key`, to its end; nullopt when no line starts so.
std::optional<std::string> LineAfter(const std::string& output, const std::string& key) {
  for (size_t pos = 0; pos < output.size();) {
    size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(pos, end - pos);
    if (line.starts_with(key)) {
      std::string rest = line.substr(key.size());
      rest.erase(0, rest.find_first_not_of(" \t"));
      rest.erase(rest.find_last_not_of(" \t\r") + 1);
      return rest;
    }
    pos = end + 1;
  }
  return std::nullopt;
}

DisplayAnswer CecAsk(bool toldOn) {
  const CommandResult r = RunCommand({"cec-client", "-s", "-d", "1"}, "pow 0\n");
  if (std::string problem = CommandProblem("cec-client", r); !problem.empty()) return NotAsked("the TV", problem);
  return JudgeCecPower(r.output, toldOn);
}

DisplayAnswer DdcAsk(bool toldOn) {
  const CommandResult r = RunCommand({"ddcutil", "getvcp", "D6", "--terse"});
  // A monitor asleep often stops answering DDC/CI at all: no answer then.
  if (std::string problem = CommandProblem("ddcutil", r); !problem.empty()) return NotAsked("the monitor", problem);
  return JudgeDdcPower(r.output, toldOn);
}

// Every output wlr-randr lists is switched; the names are taken when the
// screen goes to sleep and kept for waking it (an output that is off may
// be listed otherwise).
std::string Wayland(std::vector<std::string>& names, bool on) {
  if (!on || names.empty()) {
    const CommandResult listing = RunCommand({"wlr-randr"});
    if (std::string problem = CommandProblem("wlr-randr", listing); !problem.empty()) return problem;
    std::vector<std::string> listed = WlrOutputNames(listing.output);
    if (listed.empty()) return "wlr-randr: lists no output";
    names = std::move(listed);
  }
  std::string problems;
  for (const std::string& name : names) {
    std::string problem = Run({"wlr-randr", "--output", name, on ? "--on" : "--off"});
    if (!problem.empty() && problems.empty()) problems = problem;
  }
  return problems;
}

std::string Shell(const std::string& command, const char* option) {
  if (command.empty()) return std::string(option) + " is not given";
  // The owner's own command line, as given on the command line.
  return Run({"/bin/sh", "-c", command});
}

bool Answers(const std::vector<std::string>& argv, const std::string& mustSay = "") {
  const CommandResult r = RunCommand(argv, "", 5);
  return r.end == CommandResult::End::Exited && r.status == 0 &&
         (mustSay.empty() || r.output.find(mustSay) != std::string::npos);
}

// cec-client -l lists the adapters: "Found devices: NONE" when there is none.
bool CecAdapterAnswers() {
  const CommandResult r = RunCommand({"cec-client", "-l"}, "", 5);
  if (r.end != CommandResult::End::Exited || r.status != 0) return false;
  const size_t found = r.output.find("Found devices:");
  return found != std::string::npos && r.output.find("NONE", found) != found + 15;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

DisplayAnswer JudgeCecPower(const std::string& output, bool toldOn) {
  const std::optional<std::string> said = LineAfter(output, "power status:");
  std::optional<bool> isOn;
  std::string words = said ? *said : "";
  if (words == "on" || words == "in transition from standby to on") isOn = true;
  if (words == "standby" || words == "in transition from on to standby") isOn = false;
  if (words == "standby") words = "in standby";
  return Judge("the TV", toldOn, isOn, words, toldOn ? "on" : "standby");
}

DisplayAnswer JudgeDdcPower(const std::string& output, bool toldOn) {
  const std::optional<std::string> said = LineAfter(output, "VCP D6 SNC x");
  static const char* const kModes[] = {"on", "in standby", "suspended", "off", "switched off"};
  std::optional<bool> isOn;
  std::string words;
  int mode = 0;
  if (said && said->size() == 2 &&
      std::from_chars(said->data(), said->data() + 2, mode, 16).ptr == said->data() + 2) {
    if (mode >= 1 && mode <= 5) {
      isOn = mode == 1;
      words = kModes[mode - 1];
    }
  }
  return Judge("the monitor", toldOn, isOn, words, toldOn ? "on" : "off");
}

std::vector<std::string> WlrOutputNames(const std::string& listing) {
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos < listing.size()) {
    size_t end = listing.find('\n', pos);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(pos, end - pos);
    if (!line.empty() && line[0] != ' ' && line[0] != '\t') {
      const std::string name = line.substr(0, line.find_first_of(" \t\r"));
      if (!name.empty() && name.front() != '-') names.push_back(name);
    }
    pos = end + 1;
  }
  return names;
}

DisplaySwitch MakeDisplaySwitch(DisplayPower method, const DisplayCommands& commands) {
  switch (method) {
    case DisplayPower::Cec:
      return {.name = "cec", .label = "HDMI-CEC", .set = Cec, .ask = CecAsk};
    case DisplayPower::Dpms:
      return {.name = "dpms", .label = "DPMS", .set = Dpms};
    case DisplayPower::Ddc:
      return {.name = "ddc", .label = "DDC/CI", .set = Ddc, .ask = DdcAsk};
    case DisplayPower::Wayland: {
      auto names = std::make_shared<std::vector<std::string>>();
      return {.name = "wayland", .label = "Wayland", .set = [names](bool on) { return Wayland(*names, on); }};
    }
    case DisplayPower::Command:
      return {.name = "command", .label = "command", .set = [commands](bool on) {
                return on ? Shell(commands.on, "--display-on-command") : Shell(commands.off, "--display-off-command");
              }};
    case DisplayPower::Auto:
    case DisplayPower::None:
      break;
  }
  return {.name = "none", .label = "none"};
}

DisplaySwitch ChooseDisplaySwitch(DisplayPower method, const DisplayCommands& commands) {
  if (method != DisplayPower::Auto) return MakeDisplaySwitch(method, commands);
  if (CecAdapterAnswers()) return MakeDisplaySwitch(DisplayPower::Cec, commands);
  if (Set("WAYLAND_DISPLAY") && Answers({"wlr-randr"})) return MakeDisplaySwitch(DisplayPower::Wayland, commands);
  if (Set("DISPLAY") && Answers({"xset", "q"}, "DPMS is ")) return MakeDisplaySwitch(DisplayPower::Dpms, commands);
  return MakeDisplaySwitch(DisplayPower::None, commands);
}

}  // namespace glowtype
