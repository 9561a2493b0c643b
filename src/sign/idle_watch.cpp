#include "sign/idle_watch.h"

#include <algorithm>

namespace glowtype {

void IdleWatchHost::tickAt(double now) {
  if (!tick_ || ticking_) return;
  if (lastTick_ >= 0 && now >= lastTick_ && now - lastTick_ < 1) return;
  lastTick_ = now;
  ticking_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{ticking_};
  tick_(now);
}

void IdleWatchHost::countCall() {
  if (!tick_ || ++calls_ < kPollsPerLook) return;
  calls_ = 0;
  tickAt(inner_.timer());
}

std::string IdleWatchHost::pollKey() {
  std::string key = inner_.pollKey();
  if (!key.empty()) {
    since_ = -1;  // the quiet begins at the next look
    return key;
  }
  const bool watching = watched_ != nullptr && limitSeconds_ > 0;
  if ((!watching && !tick_) || ++polls_ < kPollsPerLook) return key;
  polls_ = 0;
  const double now = inner_.timer();
  tickAt(now);
  if (!watching) return key;
  if (since_ < 0 || watched_->showPlaying || watched_->editing) {
    since_ = now;
    return key;
  }
  double quiet = now - since_;
  if (quiet < 0) quiet += 86400;  // midnight passed
  if (quiet >= limitSeconds_) {
    since_ = -1;
    throw ResumeShow{};
  }
  return key;
}

std::string IdleWatchHost::keyWithin(double start, double seconds) {
  // Where the show may come back meanwhile, the hold polls through the
  // watch; elsewhere the inner host may sleep, a second at a time, so
  // that the tick comes.
  if (watched_ != nullptr && limitSeconds_ > 0 && !watched_->showPlaying && !watched_->editing)
    return Host::keyWithin(start, seconds);
  for (;;) {
    const double now = inner_.timer();
    const double elapsed = now - start;
    if (elapsed < 0 || elapsed >= seconds) return {};
    tickAt(now);
    std::string key = inner_.keyWithin(start, tick_ ? std::min(seconds, elapsed + 1) : seconds);
    if (!key.empty()) {
      since_ = -1;
      return key;
    }
  }
}

}  // namespace glowtype
