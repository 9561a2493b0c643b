#include "sign/sign_show.h"

#include <algorithm>
#include <cstdio>

#include "frame/traps.h"
#include "message/message_file.h"
#include "platform/disk_error.h"
#include "show/quickshow_file.h"
#include "show/run_show.h"
#include "show/show_cursor.h"
#include "show/show_loop.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

constexpr double kRetrySeconds = 10;
constexpr double kDiskErrorSeconds = 10;

// One line on standard error about a topic, said again only when it
// changes: a sign that runs for months must not fill its log with the same
// line every ten seconds.
void Report(SignSession& s, const std::string& topic, const std::string& line) {
  auto it = s.reported.find(topic);
  if (it != s.reported.end() && it->second == line) return;
  s.reported[topic] = line;
  std::fprintf(stderr, "glowtype: %s\n", line.c_str());
}

void Resolved(SignSession& s, const std::string& topic) { s.reported.erase(topic); }

// A DiskError's text without the file name it may begin with.
std::string Reason(const DiskError& error, const std::string& file) {
  std::string what = error.what();
  if (what.starts_with(file + ": ")) what.erase(0, file.size() + 2);
  return what;
}

void SetStatus(Glowtype& g, SignSession& s, SignState state, const std::string& show, const std::string& message) {
  if (state != SignState::Playing && s.status && s.status->state == state && s.status->show == show) return;
  SignStatus status{state, show, message, g.m.host.localTime()};
  try {
    WriteSignStatus(g.m.files, status);
    Resolved(s, "status");
  } catch (const DiskError& error) {
    // The status is for people looking on; the sign plays on without it.
    Report(s, "status", std::string("cannot write status.txt: ") + error.what());
  }
  s.status = status;
}

// The screen black for the given time. False when a key came.
bool BlackFor(Glowtype& g, double seconds) {
  ClearShowScreen(g);
  return HoldUnlessKey(g.m, seconds);
}

void RefreshSchedule(Machine& m, SignSession& s) {
  std::string text;
  try {
    if (!m.files.exists(kScheduleFile)) {
      if (s.scheduleText) std::fprintf(stderr, "glowtype: schedule.txt is gone; the saved show plays all day\n");
      s.scheduleText.reset();
      s.schedule = {};
      return;
    }
    text = m.files.read(kScheduleFile, kMaxScheduleBytes);
  } catch (const DiskError& error) {
    Report(s, "schedule", std::string("cannot read schedule.txt: ") + error.what());
    return;
  }
  Resolved(s, "schedule");
  if (s.scheduleText == text) return;
  s.scheduleText = text;
  s.schedule = ParseSchedule(text);
  for (const ScheduleError& e : s.schedule.errors)
    std::fprintf(stderr, "glowtype: schedule.txt line %d: %s; line ignored\n", e.line, e.reason.c_str());
}

std::optional<std::string> WantedShow(const SignSession& s, const LocalTime& now) {
  if (!s.scheduleText) return std::string(kQuickShowFile);
  return ShowAt(s.schedule, now.weekday, now.secondOfDay / 60);
}

enum class ShowFile { Same, Changed, Unplayable };

// Reads the wanted show file again; it replaces the show in force only
// when it parses completely.
ShowFile RefreshShow(Machine& m, SignSession& s, const std::string& wanted) {
  std::string text;
  try {
    if (!m.files.exists(wanted)) {
      Report(s, "show", wanted + " is missing; waiting for it");
      s.showFile.clear();
      return ShowFile::Unplayable;
    }
    text = m.files.read(wanted, kMaxQuickShowBytes);
  } catch (const DiskError& error) {
    Report(s, "show", "cannot read " + wanted + ": " + error.what());
    return wanted == s.showFile ? ShowFile::Same : ShowFile::Unplayable;
  }
  if (wanted == s.showFile && text == s.showText) return ShowFile::Same;
  ShowSettings settings;
  ShowList list;
  try {
    ParseQuickShow(text, wanted, settings, list);
    if (!ShowPlaysAMessage(settings)) throw DiskError("a show that plays no message");
  } catch (const DiskError& error) {
    const bool playing = wanted == s.showFile;
    Report(s, "show", wanted + " does not parse (" + Reason(error, wanted) + ")" +
                          (playing ? "; the show goes on as it was" : "; waiting for a good one"));
    if (playing) return ShowFile::Same;
    s.showFile.clear();
    return ShowFile::Unplayable;
  }
  Resolved(s, "show");
  s.showFile = wanted;
  s.showText = std::move(text);
  s.settings = settings;
  s.list = std::move(list);
  return ShowFile::Changed;
}

// Reads a message of the show, or reports it (once) and gives nullopt
// when it is missing or damaged: the show then plays another.
std::optional<int> ReadOrReport(Glowtype& g, SignSession& s, const std::string& name) {
  const std::string topic = "message " + UpperCase(name);
  try {
    g.message.clear();
    if (!g.m.files.exists(name + ".MES")) throw DiskError("missing");
    const int lastRow = readMessageForPlayer(g.m.files, name, g.message);
    Resolved(s, topic);
    return lastRow;
  } catch (const DiskError& error) {
    Report(s, topic, "skipping message " + name + ": " + Reason(error, name + ".MES"));
    return std::nullopt;
  }
}

}  // namespace

int SecondsToScheduleChange(const SignSession& s, const LocalTime& now, int limit) {
  if (!s.scheduleText) return limit;
  const int minute = now.secondOfDay / 60;
  const auto current = ShowAt(s.schedule, now.weekday, minute);
  for (int k = 1;; ++k) {
    const int seconds = k * 60 - now.secondOfDay % 60;
    if (seconds >= limit) return limit;
    const int at = minute + k;
    if (ShowAt(s.schedule, (now.weekday + at / 1440) % 7, at % 1440) != current) return seconds;
  }
}

SignShowEnd RunSignShow(Glowtype& g, SignSession& s) {
  Machine& m = g.m;
  std::optional<std::string> wanted;
  bool loaded = false;  // the show in force is in g.show
  ShowLoopHooks hooks;
  hooks.refresh = [&] {
    for (;;) {
      RefreshSchedule(m, s);
      const LocalTime now = m.host.localTime();
      wanted = WantedShow(s, now);
      if (!wanted) {
        s.showFile.clear();
        loaded = false;
        SetStatus(g, s, SignState::Off, "", "");
        // Looked at again on the next minute, when a rule may begin.
        if (!BlackFor(g, std::min(kRetrySeconds, 60.0 - now.secondOfDay % 60))) return Between::Stop;
        continue;
      }
      const ShowFile file = RefreshShow(m, s, *wanted);
      if (file == ShowFile::Unplayable) {
        loaded = false;
        SetStatus(g, s, SignState::WaitingForFiles, *wanted, "");
        if (!BlackFor(g, kRetrySeconds)) return Between::Stop;
        continue;
      }
      if (file == ShowFile::Same && loaded) return Between::Go;
      g.show = s.settings;
      g.showList = s.list;
      loaded = true;
      return Between::NewShow;
    }
  };
  // Cut at the next change of the schedule, so that the next show (or the
  // black of "off") comes on time.
  hooks.intermissionPart = [&](int32_t left) {
    return static_cast<int32_t>(SecondsToScheduleChange(s, m.host.localTime(), left));
  };
  hooks.read = [&](const std::string& name) { return ReadOrReport(g, s, name); };
  hooks.nothingReadable = [&] {
    SetStatus(g, s, SignState::WaitingForFiles, *wanted, "");
    return BlackFor(g, kRetrySeconds);
  };
  hooks.started = [&](int position) {
    SetStatus(g, s, SignState::Playing, *wanted, g.showList[position]);
    Resolved(s, "disk");
  };
  hooks.over = [] { return true; };  // a COUNTED or TIMED show that is over begins again
  return RunShowLoop(g, hooks) == ShowLoopEnd::StoppedInShow ? SignShowEnd::StoppedInShow
                                                              : SignShowEnd::StoppedOnBlank;
}

void SignDiskErrorHandler(Machine& m, SignSession& s, const std::string& what) {
  Report(s, "disk", "disk error (" + what + "); the show starts again in 10 seconds");
  DrawDiskErrorScreen(m);
  HoldUnlessKey(m, kDiskErrorSeconds, [](const std::string& key) { return KeyChar(key) == kEnter; });
}

}  // namespace glowtype
