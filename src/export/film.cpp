#include "export/film.h"

#include <limits>
#include <memory>

#include "export/headless_run.h"
#include "export/interruption.h"
#include "platform/files.h"

namespace glowtype {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;

// The text mode shows nothing but black, whatever its pixels hold.
const Screen& BlackScreen() {
  static const auto black = [] {
    auto s = std::make_unique<Screen>();
    s->setGraphicsMode();
    return s;
  }();
  return *black;
}

const Screen& Shown(const Screen& s) { return s.mode == VideoMode::Text ? BlackScreen() : s; }

// Looks for an interruption every tenth of a virtual second of a run
// that gives no frames; look holds the alarm and lives as long as the run.
void WatchForInterruptions(SimHost& host, std::function<void()>& look) {
  static constexpr int64_t kStepNs = kNsPerSecond / 10;
  look = [&host, &look] {
    StopIfInterrupted();
    host.setAlarm(host.nowNs() + kStepNs, look);
  };
  host.setAlarm(kStepNs, look);
}

// What the program's end at end_ns adds: a message's last screen stays a second.
int64_t LengthAfter(const FilmSource& source, int64_t end_ns) {
  return end_ns + (source.kind == FilmSource::Kind::Message ? kNsPerSecond : 0);
}

}  // namespace

int64_t FilmLength(const FilmSource& source) {
  const bool script = source.kind == FilmSource::Kind::Script;
  // A show or message that never ends is cut at a day.
  auto host = std::make_unique<SimHost>(HeadlessOptions(source, script ? source.limit_s : 86'400));
  std::function<void()> look;
  WatchForInterruptions(*host, look);
  RunHeadless(source, *host);
  return LengthAfter(source, host->nowNs());
}

int64_t PlayFilm(const FilmSource& source, int fps, int64_t frames, FrameSink& sink,
                 const std::function<void(int64_t)>& done) {
  const bool ownLength = frames == 0;
  const double limit = !ownLength                                 ? std::numeric_limits<double>::infinity()
                       : source.kind == FilmSource::Kind::Script ? static_cast<double>(source.limit_s)
                                                                 : 86'400.0;
  auto host = std::make_unique<SimHost>(HeadlessOptions(source, limit));
  int64_t next = 0;
  auto giveTones = [&] {
    for (const SimTone& t : host->tones) sink.tone(t);
    host->tones.clear();
  };
  auto give = [&](const Screen& screen) {
    StopIfInterrupted();
    giveTones();
    sink.frame(Shown(screen), next);
    ++next;
    if (done) done(next);
  };
  std::function<void()> wake = [&] {
    give(host->screen());
    if (!ownLength && next >= frames) throw HostShutdown{0};
    host->setAlarm(FrameTimeNs(next, fps), wake);
  };
  host->setAlarm(0, wake);
  RunHeadless(source, *host);
  // The program ended before the film: its last screen stays.
  if (ownLength) frames = std::max(next, FramesOf(LengthAfter(source, host->nowNs()), fps));
  while (next < frames) give(host->screen());
  return frames;
}

}  // namespace glowtype
