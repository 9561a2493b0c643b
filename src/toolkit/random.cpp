/*
 * Fills the generator's state from one seed and renews all 624 words in place whenever draw() has
 * used them up.
 */
#include "toolkit/random.h"

namespace glowtype {

namespace {

constexpr int kShift = 397;

uint32_t Mix(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
  return far ^ (y >> 1) ^ ((y & 1u) * 0x9908b0dfu);
}

}  // namespace

void Random::seed(uint32_t value) {
  state_[0] = value;
  for (uint32_t i = 1; i < kWords; ++i) state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
  next_ = kWords;
}

void Random::twist() {
  int i = 0;
  for (; i < kWords - kShift; ++i) state_[i] = Mix(state_[i], state_[i + 1], state_[i + kShift]);
  // From i = 227 on, i + kShift would pass the end, so the index wraps to words this pass has
  // already renewed.
  for (; i < kWords - 1; ++i) state_[i] = Mix(state_[i], state_[i + 1], state_[i + kShift - kWords]);
  state_[kWords - 1] = Mix(state_[kWords - 1], state_[0], state_[kShift - 1]);
  next_ = 0;
}

}  // namespace glowtype
