#include "sign/idle_watch.h"

namespace glowtype {

std::string IdleWatchHost::pollKey() {
  std::string key = inner_.pollKey();
  if (!key.empty()) {
    since_ = -1;  // the quiet begins at the next look
    return key;
  }
  if (watched_ == nullptr || limitSeconds_ <= 0 || ++polls_ < kPollsPerLook) return key;
  polls_ = 0;
  const double now = inner_.timer();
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
  // watch; elsewhere the inner host may sleep all of it.
  if (watched_ != nullptr && limitSeconds_ > 0 && !watched_->showPlaying && !watched_->editing)
    return Host::keyWithin(start, seconds);
  std::string key = inner_.keyWithin(start, seconds);
  if (!key.empty()) since_ = -1;
  return key;
}

}  // namespace glowtype
