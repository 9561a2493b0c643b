#include "sign/sign_show.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/traps.h"
#include "message/message_file.h"
#include "platform/disk_error.h"
#include "player/player.h"
#include "show/quickshow_file.h"
#include "show/run_show.h"
#include "show/show_position.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/timing.h"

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
  Machine& m = g.m;
  ClearShowScreen(g);
  const double start = Timer(m);
  for (;;) {
    if (!ReadKey(m).empty()) return false;
    const double now = Timer(m);
    if (now - start >= seconds || now < start) return true;
    WaitVerticalRetrace(m);
  }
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
    if ((settings.repeatMode == 3 && settings.timesToShow <= 0) ||
        (settings.repeatMode == 2 && TimedShowSeconds(settings) <= 0))
      throw DiskError("a show that plays no message");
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

// Chooses the next message as the show does and reads it into the
// MessageBuffer, skipping those that cannot be read. Returns its lastRow,
// or nullopt when none of the show's messages can be read.
std::optional<int> ReadNextMessage(Glowtype& g, SignSession& s, int& position) {
  const ShowSettings& show = g.show;
  const int count = show.messageCount;
  std::vector<bool> bad(count + 1, false);
  int badCount = 0;
  int from = position;  // RANDOM never repeats the last one; ALPHABETICAL moves on past the bad
  for (;;) {
    if (badCount == count) return std::nullopt;
    int p;
    if (count - badCount == 1 && position >= 1 && position <= count && !bad[position]) {
      p = position;  // the last one played is the only one left
    } else {
      do {
        p = NextShowPosition(show.displayOrder, count, from, g.m.random);
        if (show.displayOrder == 2) from = p;
      } while (bad[p]);
    }
    const std::string& name = g.showList[p];
    const std::string topic = "message " + UpperCase(name);
    try {
      g.message.clear();
      if (!g.m.files.exists(name + ".MES")) throw DiskError("missing");
      const int lastRow = readMessageForPlayer(g.m.files, name, g.message);
      Resolved(s, topic);
      position = p;
      return lastRow;
    } catch (const DiskError& error) {
      Report(s, topic, "skipping message " + name + ": " + Reason(error, name + ".MES"));
      bad[p] = true;
      ++badCount;
    }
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
  struct Playing {
    bool& flag;
    explicit Playing(bool& f) : flag(f) { flag = true; }
    ~Playing() { flag = false; }
  } playing(g.showPlaying);

  int position = 0;
  int played = 0;
  double start = Timer(m);
  int32_t intermissionLeft = 0;
  bool loaded = false;  // the show in force is in g.show
  for (;;) {
    // Between two messages (an intermission counts as between).
    RefreshSchedule(m, s);
    const LocalTime now = m.host.localTime();
    const std::optional<std::string> wanted = WantedShow(s, now);
    if (!wanted) {
      s.showFile.clear();
      loaded = false;
      SetStatus(g, s, SignState::Off, "", "");
      // Looked at again on the next minute, when a rule may begin.
      if (!BlackFor(g, std::min(kRetrySeconds, 60.0 - now.secondOfDay % 60))) return SignShowEnd::StoppedOnBlank;
      continue;
    }
    const ShowFile file = RefreshShow(m, s, *wanted);
    if (file == ShowFile::Unplayable) {
      loaded = false;
      SetStatus(g, s, SignState::WaitingForFiles, *wanted, "");
      if (!BlackFor(g, kRetrySeconds)) return SignShowEnd::StoppedOnBlank;
      continue;
    }
    if (file == ShowFile::Changed || !loaded) {
      g.show = s.settings;
      g.showList = s.list;
      position = 0;
      played = 0;
      start = Timer(m);
      intermissionLeft = 0;
      loaded = true;
    }
    if (intermissionLeft > 0) {
      // Cut at the next change of the schedule, so that the next show (or
      // the black of "off") comes on time.
      const int32_t part = SecondsToScheduleChange(s, m.host.localTime(), intermissionLeft);
      if (!RunIntermissionFor(g, part)) return SignShowEnd::StoppedInShow;
      intermissionLeft -= part;
      continue;
    }

    ClearShowScreen(g);
    const ShowSettings& show = g.show;
    if (show.repeatMode == 3 && ++played == show.timesToShow + 1) {  // COUNTED is over: again
      played = 1;
      position = 0;
    }
    if (show.repeatMode == 2) {
      const double t = Timer(m);
      if (t < start) start = t;  // midnight passed: the time before it is not counted
      if (t - start >= TimedShowSeconds(show)) {  // TIMED is over: again
        start = t;
        position = 0;
      }
    }

    const std::optional<int> lastRow = ReadNextMessage(g, s, position);
    if (!lastRow) {
      SetStatus(g, s, SignState::WaitingForFiles, *wanted, "");
      if (!BlackFor(g, kRetrySeconds)) return SignShowEnd::StoppedOnBlank;
      continue;
    }
    SetStatus(g, s, SignState::Playing, *wanted, g.showList[position]);
    Resolved(s, "disk");
    RestoreDefaultPalette(m);
    g.screenVisible = 1;
    if (PlayMessage(g, *lastRow, 1) == PlayEnd::Stopped) return SignShowEnd::StoppedInShow;
    intermissionLeft = IntermissionSeconds(show);
  }
}

void SignDiskErrorHandler(Machine& m, SignSession& s, const std::string& what) {
  Report(s, "disk", "disk error (" + what + "); the show starts again in 10 seconds");
  DrawDiskErrorScreen(m);
  const double start = Timer(m);
  for (;;) {
    if (KeyChar(ReadKey(m)) == kEnter) return;
    const double now = Timer(m);
    if (now - start >= kDiskErrorSeconds || now < start) return;
    WaitVerticalRetrace(m);
  }
}

}  // namespace glowtype
