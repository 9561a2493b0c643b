// The program's one random generator (BASIC's RND): uniform in [0, 1),
// seeded from the time of day.
//
// The numbers are those of std::mt19937 read through
// std::uniform_real_distribution<double>(0, 1) as GCC's library computes
// it (two 32-bit draws, the second the high half, over 2^64); written out
// here because the library's version works out its bit counts with long
// double logarithms on every call, four times the cost of the rest, and
// the effects draw six numbers a shape.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace glowtype {

class Random {
 public:
  Random() { seed(1); }
  void seed(uint32_t value);
  // RND: uniform in [0, 1).
  double next() {
    const double low = draw(), high = draw();
    const double r = (low + high * 4294967296.0) * (1.0 / 18446744073709551616.0);
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
  }

 private:
  static constexpr int kWords = 624;
  uint32_t draw() {
    if (next_ >= kWords) twist();
    uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  void twist();

  std::array<uint32_t, kWords> state_;
  int next_ = kWords;
};

}  // namespace glowtype
