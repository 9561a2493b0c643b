/*
 * Turns counts of finished frames into reports on a stream, with speed measured against a steady
 * clock started in the constructor. update decides whether a report is due, by tenths for lines
 * and by elapsed time for the bar; draw formats it and records what was drawn. finish and the
 * destructor rely on that record to add a last report or to end an open bar line.
 */
#include "export/progress.h"

#include <unistd.h>

#include <string>

namespace glowtype {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds to the nearest second and takes negatives as zero: 75.4 gives 1:15, 3725 gives 1:02:05.
std::string Clock2(double seconds) {
  const long s = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

Progress::Style Progress::StyleFor(std::FILE* err, bool quiet) {
  if (quiet) return Style::None;
  return isatty(fileno(err)) ? Style::Bar : Style::Lines;
}

Progress::Progress(Style style, int64_t frames, int fps, std::FILE* err)
    : style_(style), frames_(frames), fps_(fps), err_(err), start_(Clock::now()) {}

void Progress::update(int64_t done) {
  done_ = done;
  if (style_ == Style::None) return;
  if (style_ == Style::Lines) {
    // Of a length not known before: a line every ten seconds of film.
    const int tenth = static_cast<int>(frames_ > 0 ? done * 10 / frames_ : done / (10 * fps_));
    // Of 250 frames, 25 to 49 all give 1, so only frame 25 prints; a jump over several tenths
    // prints one line.
    if (tenth > lastTenth_) {
      lastTenth_ = tenth;
      draw(done);
    }
    return;
  }
  const auto now = Clock::now();
  // The last frame of a known length skips the 100 ms limit, so the bar ends on its full count.
  if ((frames_ <= 0 || done < frames_) && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  draw(done);
}

void Progress::finish() {
  // Of a length not known before, the last report says how long the film is.
  if (style_ != Style::None && frames_ <= 0 && done_ != drawn_) draw(done_);
  if (style_ == Style::Bar) std::fputc('\n', err_);
  // Keeps the destructor from ending the line a second time.
  lineOpen_ = false;
  std::fflush(err_);
}

Progress::~Progress() {
  if (!lineOpen_) return;
  std::fputc('\n', err_);
  std::fflush(err_);
}

void Progress::draw(int64_t done) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  const double filmDone = static_cast<double>(done) / fps_;
  const double filmTotal = static_cast<double>(frames_) / fps_;
  // Film seconds per real second: with 30 s of film to go at a speed of 2, 15 s are left.
  const double speed = elapsed > 0 ? filmDone / elapsed : 0;
  const double left = speed > 0 ? (filmTotal - filmDone) / speed : 0;
  if (frames_ <= 0) {
    std::fprintf(err_, style_ == Style::Lines ? "glowtype-export: %.1f s, %lld frames, %.1fx real time\n"
                                              : "\r%.1f s  %lld frames  %.1fx \x1b[K",
                 filmDone, static_cast<long long>(done), speed);
  } else if (style_ == Style::Lines) {
    std::fprintf(err_, "glowtype-export: %3d%%  %.1f s of %.1f s, %lld of %lld frames, %.1fx real time, %s left\n",
                 static_cast<int>(done * 100 / frames_), filmDone, filmTotal, static_cast<long long>(done),
                 static_cast<long long>(frames_), speed, Clock2(left).c_str());
  } else {
    // 60 of 240 frames fill 6 of the 24 cells. done must stay within frames_, as the number of
    // dashes may not go negative.
    constexpr int kWidth = 24;
    const int filled = static_cast<int>(done * kWidth / frames_);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '-');
    // The carriage return goes back to the line's start, and the closing escape erases what a
    // longer earlier report left behind.
    std::fprintf(err_, "\r[%s] %.1f/%.1f s  %lld/%lld frames  %.1fx  %s left \x1b[K", bar.c_str(), filmDone,
                 filmTotal, static_cast<long long>(done), static_cast<long long>(frames_), speed,
                 Clock2(left).c_str());
  }
  drawn_ = done;
  lineOpen_ = style_ == Style::Bar;
  std::fflush(err_);
}

}  // namespace glowtype
