#include "export/longest_held.h"

namespace glowtype {

namespace {

bool SamePicture(const Screen& a, const Screen& b) { return a.dac == b.dac && a.pixels == b.pixels; }

void Keep(std::unique_ptr<Screen>& into, const Screen& screen) {
  if (!into) into = std::make_unique<Screen>();
  into->mode = screen.mode;
  into->pixels = screen.pixels;
  into->dac = screen.dac;
}

}  // namespace

void LongestHeld::add(const Screen& screen, int64_t duration) {
  if (current_ && SamePicture(*current_, screen)) {
    currentFor_ += duration;
  } else {
    Keep(current_, screen);
    currentFor_ = duration;
  }
  // As long or longer: on a tie the later picture wins (the one a
  // viewer was left with).
  if (currentFor_ >= bestFor_ && currentFor_ > 0) {
    if (!best_ || bestFor_ == 0 || !SamePicture(*best_, *current_)) Keep(best_, *current_);
    bestFor_ = currentFor_;
  }
}

const Screen* LongestHeld::longest() const { return best_.get(); }

}  // namespace glowtype
