#include "sign/sign_display.h"

#include <cstdio>

#include "platform/disk_error.h"
#include "sign/sign_folder.h"

namespace glowtype {

namespace {

// display.txt is looked at this often.
constexpr double kOrderLookSeconds = 5;

double Since(double now, double then) {
  const double elapsed = now - then;
  return elapsed < 0 ? elapsed + 86400 : elapsed;  // midnight passed
}

// The sign's own folder, signs/NAME, where its display.txt is.
Files& Own(Machine& m, const SignReport& report) { return report.folder ? *report.folder : m.files; }

void RemoveOrder(Files& own, SignDisplay& d) {
  d.order.reset();
  try {
    own.remove(kDisplayOrderFile);
  } catch (const DiskError& error) {
    std::fprintf(stderr, "glowtype: cannot remove %s: %s\n", kDisplayOrderFile, error.what());
  }
}

// The text of a display.txt in files; nullopt when there is no such file.
std::optional<std::string> OrderText(Files& files) {
  if (files.kind(kDisplayOrderFile) != EntryKind::File) return std::nullopt;
  try {
    return files.read(kDisplayOrderFile, kMaxDisplayOrderBytes);
  } catch (const DiskError& error) {
    return std::string("(") + error.what() + ")";
  }
}

// A display.txt at the top of a folder many signs share would be every
// sign's order at once: it is not obeyed, and said once for each text.
void SayFolderOrder(Machine& m, SignDisplay& d, const SignReport& report) {
  const auto text = report.folder ? OrderText(m.files) : std::nullopt;
  if (text && d.folderOrderSaid != text)
    std::fprintf(stderr,
                 "glowtype: %s at the top of the folder is not obeyed: each sign obeys its own, %s/%s/%s "
                 "(what the page's buttons on its card write)\n",
                 kDisplayOrderFile, kSignsFolder, report.name.c_str(), kDisplayOrderFile);
  d.folderOrderSaid = text;
}

void ReadOrder(Files& own, SignDisplay& d) {
  const auto read = OrderText(own);
  if (!read) {
    d.order.reset();
    return;
  }
  const std::string& text = *read;
  d.order = ParseDisplayOrder(text);
  if (!d.order && d.orderSaid != text) {
    std::fprintf(stderr, "glowtype: %s says neither \"on\", \"off\" nor \"off until YYYY-MM-DDTHH:MM\"; ignored\n",
                 kDisplayOrderFile);
    d.orderSaid = text;
  }
}


// The answer of work aside, when it has one (as of the virtual seconds
// since its start, on the simulated host).
template <typename T>
std::optional<T> Answer(const SignDisplay& d, WorkAside<T>& work, double started, double now) {
  return AnswerOf(work, d.options.keepPace ? Since(now, started) : -1);
}

// A switch's tool has answered: the display is what it was told, or its
// state is unknown and the problem is said.
void Switched(SignDisplay& d, DisplayInfo& info, const std::string& problem, double now) {
  const bool on = d.switchingOn;
  d.toldAsleep = !on;
  if (problem.empty()) {
    if (d.problemSaid) std::fprintf(stderr, "glowtype: the display switches again (%s)\n", info.method.c_str());
    d.problemSaid = false;
    info.problem.clear();
    info.state = on ? "on" : "asleep";
    if (d.options.power.ask) d.askFrom = now;
  } else {
    if (!d.problemSaid)
      std::fprintf(stderr, "glowtype: cannot %s the display: %s; the sign goes on black\n",
                   on ? "wake" : "put to sleep", problem.c_str());
    d.problemSaid = true;
    info.problem = problem;
    info.state = "unknown";
  }
}

// The display has said whether it followed: what it said is kept, and
// when it did not follow, that is the problem (and its state what it
// says).
void Asked(SignDisplay& d, DisplayInfo& info, const DisplayAnswer& answer) {
  info.check = answer.words;
  if (answer.says != DisplayAnswer::Says::Otherwise) return;
  if (!d.problemSaid) std::fprintf(stderr, "glowtype: the display did not follow: %s\n", answer.words.c_str());
  d.problemSaid = true;
  info.problem = answer.words;
  info.state = d.toldAsleep ? "on" : "asleep";
}

// Starts switching the display to the last wish: aside, or at once for a
// switch that does nothing slow.
void StartSwitch(SignDisplay& d, DisplayInfo& info, double now) {
  const bool on = !d.asleep;
  if (d.options.beforeSwitch) d.options.beforeSwitch(on);
  d.switchingOn = on;
  d.switchStarted = now;
  info.check.clear();  // it was about the switch before
  if (d.options.power.instant) {
    Switched(d, info, d.options.power.set(on), now);
    return;
  }
  d.switching = StartAside<std::string>([set = d.options.power.set, on] { return set(on); });
}

}  // namespace

void EndSignDisplay(SignDisplay& d) {
  if (!d.options.power.set) return;
  if (d.switching) {
    d.switching->answer.wait();
    d.switching.reset();
    d.toldAsleep = !d.switchingOn;
  }
  d.asking.reset();  // waits for its tool
  if (!d.toldAsleep) return;
  if (d.options.beforeSwitch) d.options.beforeSwitch(true);
  d.options.power.set(true);
  d.toldAsleep = false;
}

void SignDisplayTick(Machine& m, SignDisplay& d, SignReport& report, const Schedule* schedule, double now) {
  DisplayInfo info = report.display;
  info.method = d.options.power.name;
  const SignState state = report.status ? report.status->state : SignState::Playing;

  if (state == SignState::Off) {
    if (d.offSince < 0) d.offSince = now;
  } else {
    d.offSince = -1;
  }
  if (d.lookedAt < 0 || Since(now, d.lookedAt) >= kOrderLookSeconds) {
    d.lookedAt = now;
    ReadOrder(Own(m, report), d);
    SayFolderOrder(m, d, report);
  }
  const LocalTime local = m.host.localTime();
  // A key that stops the show is a person at the sign: it wants the screen.
  const bool keyCame = state == SignState::StoppedByKey && !d.stoppedByKey;
  d.stoppedByKey = state == SignState::StoppedByKey;
  if (d.order && (keyCame || (d.order->off && !d.order->until.empty() && MinuteStamp(local) >= d.order->until))) {
    RemoveOrder(Own(m, report), d);  // over
  } else if (d.order && !d.order->off) {
    // "on": awake now; the black of "off" counts again from here.
    RemoveOrder(Own(m, report), d);
    if (d.offSince >= 0) d.offSince = now;
  }

  DisplayFacts facts;
  facts.schedule = schedule;
  facts.now = local;
  facts.offSeconds = d.offSince < 0 ? -1 : Since(now, d.offSince);
  facts.offAfterMinutes = d.options.offAfterMinutes;
  facts.order = d.order;
  facts.asleep = d.asleep;
  const DisplayStep step = d.options.power.set ? DecideDisplay(facts) : DisplayStep::Stay;
  if (step != DisplayStep::Stay) d.asleep = step == DisplayStep::Sleep;
  bool changed = step != DisplayStep::Stay;

  if (d.switching) {
    if (auto problem = Answer(d, *d.switching, d.switchStarted, now)) {
      d.switching.reset();
      Switched(d, info, *problem, now);
      changed = true;
    }
  }
  if (d.asking) {
    if (auto answer = Answer(d, *d.asking, d.askStarted, now)) {
      d.asking.reset();
      // An answer about a switch that a newer wish overtakes is no news.
      if (d.asleep == d.toldAsleep) Asked(d, info, *answer);
      changed = true;
    }
  }
  if (!d.switching && !d.asking && d.asleep != d.toldAsleep) {
    d.askFrom = -1;  // the next switch is asked about in its turn
    StartSwitch(d, info, now);
    changed = true;
  } else if (!d.switching && !d.asking && d.askFrom >= 0 && Since(now, d.askFrom) >= kDisplayAskAfterSeconds) {
    d.askFrom = -1;
    const bool toldOn = !d.toldAsleep;
    d.askStarted = now;
    d.asking = StartAside<DisplayAnswer>([ask = d.options.power.ask, toldOn] { return ask(toldOn); });
  }
  // What is under way, or waits for the display's answer.
  info.switching.clear();
  if (d.switching) info.switching = d.switchingOn ? "on" : "asleep";
  else if (d.asleep != d.toldAsleep) info.switching = d.asleep ? "asleep" : "on";

  // When it wakes, looked for again at each switch and each minute (the
  // schedule may have changed): a week of minutes is not for every second.
  if (changed || d.untilAt < 0 || Since(now, d.untilAt) >= 60) {
    d.untilAt = now;
    info.until.clear();
    if (d.asleep && info.state == "asleep") {
      if (d.order && d.order->off) {
        info.until = d.order->until;
      } else if (const auto start = NextRuleStart(schedule, local)) {
        info.until = MinuteStamp(*start);
      }
    }
  }
  // Why it sleeps, when an order of the page is the reason.
  info.order.clear();
  if (d.order && d.order->off) {
    info.order = FormatDisplayOrder(*d.order);
    info.order.pop_back();  // its line end
  }
  SetSignDisplay(m, report, info);
}

}  // namespace glowtype
