// The export's progress on standard error: a bar redrawn in place at most
// ten times a second on a terminal (virtual time done of total, frames,
// speed as a multiple of real time, time left), a plain line at every 10%
// otherwise, nothing when quiet. Of a film whose length is not known
// before (frames 0): the virtual time and frames done, a line every ten
// seconds of film when not on a terminal, and the last at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace glowtype {

class Progress {
 public:
  enum class Style { None, Bar, Lines };
  // Bar when err is a terminal, Lines when not; None when quiet.
  static Style StyleFor(std::FILE* err, bool quiet);

  Progress(Style style, int64_t frames, int fps, std::FILE* err = stderr);
  // done frames of the total are written.
  void update(int64_t done);
  // The last report (the bar ends its line).
  void finish();
  // A bar cut short (an interruption, a failure) ends its line too, so
  // that what is said next starts on a line of its own.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  void draw(int64_t done);

  Style style_;
  int64_t frames_;
  int fps_;
  std::FILE* err_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_{};
  int lastTenth_ = 0;
  int64_t done_ = 0;
  int64_t drawn_ = -1;     // the frames done at the last report
  bool lineOpen_ = false;  // the bar has been drawn and its line not ended
};

}  // namespace glowtype
