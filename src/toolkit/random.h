// The program's one random generator (BASIC's RND): uniform in [0, 1),
// seeded from the time of day.
#pragma once

#include <cstdint>
#include <random>

namespace glowtype {

class Random {
 public:
  void seed(uint32_t value) { engine_.seed(value); }
  // RND: uniform in [0, 1).
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{1};
};

}  // namespace glowtype
