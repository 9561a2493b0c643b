#include "export/film.h"

#include <limits>
#include <memory>
#include <vector>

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

// What the program's end at end_ns adds: a message's last screen stays a second.
int64_t LengthAfter(const FilmSource& source, int64_t end_ns) {
  return end_ns + (source.kind == FilmSource::Kind::Message ? kNsPerSecond : 0);
}

}  // namespace

int64_t PlayFilm(const FilmSource& source, int fps, int64_t frames, FrameSink& sink,
                 const std::function<void(int64_t)>& done) {
  const bool ownLength = frames == 0;
  const double limit = !ownLength                                 ? std::numeric_limits<double>::infinity()
                       : source.kind == FilmSource::Kind::Script ? static_cast<double>(source.limit_s)
                                                                 : 86'400.0;
  auto host = std::make_unique<SimHost>(HeadlessOptions(source, limit));
  int64_t next = 0;
  // Gives the sink the tones sounded before the frame, then the frame.
  auto give = [&](const Screen& shown, std::vector<SimTone>& tones) {
    StopIfInterrupted();
    for (const SimTone& t : tones) sink.tone(t);
    tones.clear();
    sink.frame(shown, next);
    ++next;
    if (done) done(next);
  };
  // A show's own film ends where the show does, and a frame at that very
  // moment is not part of it: each frame is held back, with the tones
  // sounded before it, until the show is seen to go on past it.
  const bool holdBack = ownLength && source.kind == FilmSource::Kind::Show;
  std::unique_ptr<Screen> held;
  uint64_t heldChanges = 0;  // the screen's changes when it was copied
  std::vector<SimTone> heldTones;
  auto hold = [&](const Screen& screen) {
    if (held)
      give(*held, heldTones);
    else
      held = std::make_unique<Screen>();
    // Copied only when it changed: most frames of a show hold still.
    if (next == 0 || screen.changes != heldChanges) *held = Shown(screen);
    heldChanges = screen.changes;
    heldTones.swap(host->tones);
  };
  int64_t sampled = 0;  // frames taken from the screen so far
  std::function<void()> wake = [&] {
    if (holdBack)
      hold(host->screen());
    else
      give(Shown(host->screen()), host->tones);
    ++sampled;
    if (!ownLength && next >= frames) throw HostShutdown{0};
    host->setAlarm(FrameTimeNs(sampled, fps), wake);
  };
  host->setAlarm(0, wake);
  RunHeadless(source, *host);
  const int64_t end = LengthAfter(source, host->nowNs());
  if (held && FrameTimeNs(sampled - 1, fps) < end) give(*held, heldTones);
  // The program ended before the film: its last screen stays.
  if (ownLength) frames = std::max(next, FramesOf(end, fps));
  while (next < frames) give(Shown(host->screen()), host->tones);
  return frames;
}

}  // namespace glowtype
