#include "sign/sign_show.h"

#include <algorithm>
#include <memory>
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
#include "toolkit/timing.h"

namespace glowtype {

namespace {

constexpr double kRetrySeconds = 10;
// While a new show waits for its messages the files are looked at this
// often, for at most kPendingSeconds (then every kRetrySeconds).
constexpr double kPendingLookSeconds = 1;
constexpr double kPendingSeconds = 60;
// The longest part of an intermission between two looks at the files.
constexpr int32_t kFileLookSeconds = 60;
// The most lines of schedule.txt named as bad at each change of it.
constexpr size_t kScheduleErrorsSaid = 10;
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

// The problem of a topic is over: said in one line (cleared) when it was
// said at all.
void Resolved(SignSession& s, const std::string& topic, const std::string& cleared = "") {
  if (s.reported.erase(topic) && !cleared.empty()) std::fprintf(stderr, "glowtype: %s\n", cleared.c_str());
}

// False when the file is absent (only that is "missing"). One that is
// there but cannot be read, its permissions or a folder in its place,
// throws DiskError naming what is wrong, and is taken as a file that does
// not parse.
bool Present(Files& files, const std::string& name) {
  switch (files.kind(name)) {
    case EntryKind::None:
      return false;
    case EntryKind::Unreadable:
      throw DiskError("cannot read " + name + ": permission denied");
    case EntryKind::Folder:
      throw DiskError(name + " is a folder");
    case EntryKind::Other:
      throw DiskError(name + " is not a plain file");
    case EntryKind::File:
      break;
  }
  return true;
}

// The text of a file the sign plays from; nullopt when it is absent.
// Throws DiskError, with the line to say, when it cannot be read.
std::optional<std::string> ReadPresent(Files& files, const std::string& name, size_t maxBytes) {
  if (!Present(files, name)) return std::nullopt;
  try {
    return files.read(name, maxBytes);
  } catch (const DiskError& error) {
    throw DiskError("cannot read " + name + ": " + error.what());
  }
}

// A DiskError's text without the file name it may begin with.
std::string Reason(const DiskError& error, const std::string& file) {
  std::string what = error.what();
  if (what.starts_with(file + ": ")) what.erase(0, file.size() + 2);
  return what;
}

void SetStatus(Machine& m, SignSession& s, SignState state, const std::string& show, const std::string& message) {
  SetSignStatus(m, s.report, SignStatus{.state = state, .show = show, .message = message});
}

// The screen black for the given time. False when a key came.
bool BlackFor(Machine& m, PlayerState& player, double seconds) {
  ClearShowScreen(m, player);
  return HoldUnlessKey(m, seconds);
}

void RefreshSchedule(Machine& m, SignSession& s) {
  std::optional<std::string> read;
  try {
    read = ReadPresent(m.files, kScheduleFile, kMaxScheduleBytes);
  } catch (const DiskError& error) {
    // The schedule in force stays, as for one that does not read.
    Report(s, "schedule", std::string(error.what()) + (s.scheduleText ? "; the schedule in force stays" : ""));
    return;
  }
  Resolved(s, "schedule", "schedule.txt reads again");
  if (!read) {
    if (s.scheduleText) std::fprintf(stderr, "glowtype: schedule.txt is gone; the saved show plays all day\n");
    s.scheduleText.reset();
    s.schedule = {};
    return;
  }
  std::string text = std::move(*read);
  if (s.scheduleText == text) return;
  s.scheduleChangedAt = Timer(m);
  s.scheduleText = text;
  s.schedule = ParseSchedule(text);
  // A file of nothing but bad lines says a few of them, not thousands.
  const size_t said = std::min(s.schedule.errors.size(), kScheduleErrorsSaid);
  for (size_t i = 0; i < said; ++i) {
    const ScheduleError& e = s.schedule.errors[i];
    std::fprintf(stderr, "glowtype: schedule.txt line %d: %s; line ignored\n", e.line, e.reason.c_str());
  }
  if (const size_t more = s.schedule.errors.size() - said; more > 0)
    std::fprintf(stderr, "glowtype: schedule.txt: ... and %zu more line%s that do%s not read\n", more,
                 more == 1 ? "" : "s", more == 1 ? "es" : "");
  if (s.schedule.rows.empty()) std::fprintf(stderr, "glowtype: schedule.txt has no rules; the saved show plays all day\n");
}

std::optional<std::string> WantedShow(const SignSession& s, const LocalTime& now) {
  if (!s.scheduleText) return std::string(kQuickShowFile);
  return ShowAt(s.schedule, now.weekday, now.secondOfDay / 60);
}

enum class ShowFile { Same, Changed, Unplayable };

// Seconds since `since` by the timer (across midnight too).
double SecondsSince(Machine& m, double since) {
  const double elapsed = Timer(m) - since;
  return elapsed < 0 ? elapsed + 86400 : elapsed;
}

// True when at least one message of the list reads.
bool AnyMessageReads(Files& files, const ShowList& list) {
  auto message = std::make_unique<MessageBuffer>();
  for (size_t i = 1; i < list.size(); ++i) {
    try {
      if (!Present(files, list[i] + ".MES")) continue;
      readMessageForPlayer(files, list[i], *message);
      return true;
    } catch (const DiskError&) {
    }
  }
  return false;
}

// How long the sign waits before it looks at the files again.
double LookAgainSeconds(Machine& m, const SignSession& s) {
  return s.pendingSince >= 0 && SecondsSince(m, s.pendingSince) < kPendingSeconds ? kPendingLookSeconds
                                                                                 : kRetrySeconds;
}

// Reads the wanted show file again; it replaces the show in force only
// when it parses completely.
ShowFile RefreshShow(Machine& m, SignSession& s, const std::string& wanted) {
  const std::string topic = "show " + wanted;
  const bool playing = wanted == s.showFile;
  std::optional<std::string> read;
  try {
    read = ReadPresent(m.files, wanted, kMaxQuickShowBytes);
  } catch (const DiskError& error) {
    Report(s, topic, std::string(error.what()) + (playing ? "; the show goes on as it was" : "; waiting for a good one"));
    if (playing) return ShowFile::Same;
    s.showFile.clear();
    return ShowFile::Unplayable;
  }
  if (!read) {
    // One named by a schedule that has just come may still be on its way;
    // one the clock reaches, or still missing a minute on, is a fault to see.
    if (!playing && !s.showFile.empty() && s.scheduleChangedAt >= 0 &&
        SecondsSince(m, s.scheduleChangedAt) < kPendingSeconds) {
      if (s.pendingSince < 0) s.pendingSince = Timer(m);
      Report(s, topic, wanted + " is not here yet; the show in force goes on");
      return ShowFile::Same;
    }
    Report(s, topic, wanted + " is missing; waiting for it");
    s.showFile.clear();
    return ShowFile::Unplayable;
  }
  std::string text = std::move(*read);
  if (playing && text == s.showText) {
    Resolved(s, topic, wanted + " reads again");
    return ShowFile::Same;
  }
  ShowSettings settings;
  ShowList list;
  try {
    ParseQuickShow(text, wanted, settings, list);
    if (!ShowPlaysAMessage(settings)) throw DiskError("a show that plays no message");
  } catch (const DiskError& error) {
    Report(s, topic, wanted + " does not parse (" + Reason(error, wanted) + ")" +
                         (playing ? "; the show goes on as it was" : "; waiting for a good one"));
    if (playing) return ShowFile::Same;
    s.showFile.clear();
    return ShowFile::Unplayable;
  }
  if (!AnyMessageReads(m.files, list)) {
    if (s.pendingSince < 0) s.pendingSince = Timer(m);
    // A show whose messages are still on their way does not black out
    // the one playing: that one goes on until one of them is here.
    if (!s.showFile.empty()) {
      Report(s, topic, wanted + " has none of its messages here yet; the show in force goes on");
      return ShowFile::Same;
    }
  } else {
    s.pendingSince = -1;
  }
  Resolved(s, topic, wanted + " reads again");
  s.showFile = wanted;
  s.showText = std::move(text);
  s.settings = settings;
  s.list = std::move(list);
  return ShowFile::Changed;
}

std::string MessageTopic(const std::string& name) { return "message " + UpperCase(name); }

// Reads a message of the show, or reports it (once) and gives nullopt
// when it is missing or damaged: the show then plays another. One that
// failed while it played is passed over until kRetrySeconds have gone.
std::optional<int> ReadOrReport(Machine& m, MessageBuffer& message, SignSession& s, const std::string& name) {
  const std::string topic = MessageTopic(name);
  if (const auto failed = s.failedInPlay.find(UpperCase(name)); failed != s.failedInPlay.end()) {
    if (SecondsSince(m, failed->second) < kRetrySeconds) return std::nullopt;
    s.failedInPlay.erase(failed);
  }
  try {
    message.clear();
    if (!Present(m.files, name + ".MES")) throw DiskError("missing");
    return readMessageForPlayer(m.files, name, message);
  } catch (const DiskError& error) {
    Report(s, topic, "skipping message " + name + ": " + Reason(error, name + ".MES"));
    return std::nullopt;
  }
}

}  // namespace

int SecondsToScheduleChange(const SignSession& s, const LocalTime& now, int limit) {
  if (!s.scheduleText || s.schedule.rows.empty()) return limit;
  const int minute = now.secondOfDay / 60;
  const auto current = ShowAt(s.schedule, now.weekday, minute);
  for (int k = 1;; ++k) {
    const int seconds = k * 60 - now.secondOfDay % 60;
    if (seconds >= limit) return limit;
    const int at = minute + k;
    if (ShowAt(s.schedule, (now.weekday + at / 1440) % 7, at % 1440) != current) return seconds;
  }
}

SignShowEnd RunSignShow(Machine& m, PlayerState& player, ShowState& show, MessageBuffer& message, Activity& activity,
                        SignSession& s) {
  std::optional<std::string> wanted;
  bool loaded = false;  // the show in force is in `show`
  // A problem with a message or the intermission is over once it has
  // played through (a message may read and still fail as it plays).
  std::string playing;               // the message now playing
  bool intermissionRunning = false;  // a part of the intermission began
  auto playedThrough = [&] {
    if (!playing.empty()) Resolved(s, MessageTopic(playing), UpperCase(playing) + ".MES plays again");
    playing.clear();
    if (intermissionRunning) Resolved(s, "intermission", "the intermission plays again");
    intermissionRunning = false;
  };

  ShowLoopHooks hooks;
  hooks.refresh = [&] {
    playedThrough();
    for (;;) {
      RefreshSchedule(m, s);
      const LocalTime now = m.host.localTime();
      wanted = WantedShow(s, now);
      if (!wanted) {
        s.showFile.clear();
        loaded = false;
        SetStatus(m, s, SignState::Off, "", "");
        // Looked at again on the next minute, when a rule may begin.
        if (!BlackFor(m, player, std::min(kRetrySeconds, 60.0 - now.secondOfDay % 60))) return Between::Stop;
        continue;
      }
      const ShowFile file = RefreshShow(m, s, *wanted);
      if (file == ShowFile::Unplayable) {
        loaded = false;
        SetStatus(m, s, SignState::WaitingForFiles, *wanted, "");
        if (!BlackFor(m, player, kRetrySeconds)) return Between::Stop;
        continue;
      }
      if (file == ShowFile::Same && loaded) return Between::Go;
      show.show = s.settings;
      show.showList = s.list;
      loaded = true;
      return Between::NewShow;
    }
  };
  // Cut at the next change of the schedule, so that the next show (or the
  // black of "off") comes on time, and into minutes, so that a changed
  // show or schedule is taken within one (the intermission then ends).
  hooks.intermissionPart = [&](int32_t left) {
    intermissionRunning = true;
    // A show waiting for its messages is looked for again every second.
    const int32_t part = s.pendingSince >= 0 ? std::min<int32_t>(left, 1) : std::min(left, kFileLookSeconds);
    return static_cast<int32_t>(SecondsToScheduleChange(s, m.host.localTime(), part));
  };
  hooks.read = [&](const std::string& name) { return ReadOrReport(m, message, s, name); };
  hooks.nothingReadable = [&] {
    SetStatus(m, s, SignState::WaitingForFiles, *wanted, "");
    return BlackFor(m, player, LookAgainSeconds(m, s));
  };
  hooks.started = [&](int position) {
    SetStatus(m, s, SignState::Playing, s.showFile, show.showList[position]);
    s.pendingSince = -1;
    Resolved(s, "disk", "the show plays again");
    playing = show.showList[position];
  };
  // A damaged font or picture found while a message or the intermission
  // plays: that one is passed over (said once), the show goes on.
  hooks.failed = [&](const std::string& name, const DiskError& error) {
    if (name.empty()) {
      intermissionRunning = false;
      Report(s, "intermission", std::string("skipping the intermission: ") + error.what());
    } else {
      playing.clear();
      s.failedInPlay[UpperCase(name)] = Timer(m);
      Report(s, MessageTopic(name), "skipping message " + name + ": " + error.what());
    }
    return true;
  };
  hooks.over = [] { return true; };  // a COUNTED or TIMED show that is over begins again
  const ShowLoopEnd end = RunShowLoop(m, player, show, message, activity, hooks);
  return end == ShowLoopEnd::StoppedInShow ? SignShowEnd::StoppedInShow : SignShowEnd::StoppedOnBlank;
}

void SignDiskErrorHandler(Machine& m, SignSession& s, const std::string& what) {
  Report(s, "disk", "disk error (" + what + "); the show starts again in 10 seconds");
  SetSignStatus(m, s.report, SignStatus{.state = SignState::DiskError, .show = s.showFile});
  DrawDiskErrorScreen(m);
  HoldUnlessKey(m, kDiskErrorSeconds, [](const std::string& key) { return KeyChar(key) == kEnter; });
}

}  // namespace glowtype
