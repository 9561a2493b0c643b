#include "platform/sim/sim_host.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/disk_error.h"
#include "platform/draw_cost.h"
#include "platform/png.h"
#include "platform/raw_capture.h"
#include "platform/screen_text.h"

namespace glowtype {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kNsPerDay = 86'400 * kNsPerSecond;
// The BIOS tick: the timer chip's 1 193 182 Hz divided by 65 536, 18.2065 a second.
constexpr int64_t kTimerHz = 1'193'182;
constexpr int64_t kTickDivisor = 65'536;

// The whole BIOS ticks in ns: ns * kTimerHz / (kTickDivisor * kNsPerSecond)
// rounded down, read at every clock read. Both sides share a factor 2, and
// the rest of the divisor is 2^15 * 10^9: a shift, then a 64-bit division
// by a constant (a multiply), where the 128-bit division is a library call.
// Exact for any time of day (the shifted product stays below 2^51).
int64_t TicksAt(int64_t ns) {
  if (ns < 0 || ns >= kNsPerDay) return static_cast<int64_t>(static_cast<__int128>(ns) * kTimerHz / (kTickDivisor * kNsPerSecond));
  static_assert(kTimerHz % 2 == 0 && kTickDivisor == 2 << 15);
  const unsigned __int128 product = static_cast<unsigned __int128>(ns) * (kTimerHz / 2);
  return static_cast<int64_t>(static_cast<uint64_t>(product >> 15) / static_cast<uint64_t>(kNsPerSecond));
}

// Scan lines of 1/31469 s; frames of 1/59.94 s (100 000 000 000 / 5 994 ns).
constexpr int64_t kScanLinesPerSecond = 31'469;
constexpr int64_t kFrameNumerator = 100'000'000'000;
constexpr int64_t kFrameDenominator = 5'994;

// Days from 1 January 1970 to Monday 1 January 2024.
constexpr int64_t kCalendarStartDays = 19'723;

// The proleptic Gregorian date of a count of days since 1 January 1970.
LocalTime CivilDate(int64_t days) {
  days += 719'468;
  const int64_t era = days / 146'097;
  const int64_t dayOfEra = days - era * 146'097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

}  // namespace

namespace {

// The time limit in ns; a limit beyond what the clock can count (or an
// infinite one) is no limit.
int64_t LimitNs(double maxSeconds) {
  const double ns = maxSeconds * 1e9;
  if (!(ns < 9.0e18)) return std::numeric_limits<int64_t>::max();
  return ns <= 0 ? 0 : static_cast<int64_t>(std::llround(ns));
}

}  // namespace

SimHost::SimHost(SimOptions options)
    : options_(options), limit_ns_(LimitNs(options.maxSeconds)), hang_ns_(LimitNs(options.hangSeconds)) {}

void SimHost::setScript(std::vector<SimToken> tokens) {
  tokens_ = std::move(tokens);
  next_ = 0;
  key_offered_ = false;
  previous_done_ns_ = now_ns_;
}

void SimHost::typeKey(const std::string& key) {
  if (static_cast<int>(buffer_.size()) < kKeyBufferSize) buffer_.push_back(key);
}

void SimHost::pollStep() {
  if (!idle_.emptyPoll(screen_.changes)) {
    advanceBy(drawcost::kKeyTestNs);
    return;
  }
  // An idle loop: step on, but no further than the next thing the script
  // does, so that a scripted key is seen the moment it is offered.
  int64_t to = now_ns_ + kIdleStepNs;
  const int64_t event = nextEventNs();
  if (event > now_ns_ && event < to) to = event;
  advanceTo(to);
}

void SimHost::reacted() {
  if (!reacting_) return;
  reacting_ = false;
  runScript();
}

void SimHost::programEnded() {
  while (reacting_ && next_ < tokens_.size()) {
    const SimToken& t = tokens_[next_];
    if (t.kind != SimToken::Kind::Shot && t.kind != SimToken::Kind::Raw && t.kind != SimToken::Kind::Text) break;
    capture(t);
    ++next_;
  }
  reacting_ = false;
}

std::string SimHost::pollKey() {
  reacted();
  runScript();
  if (buffer_.empty()) {
    pollStep();
    if (buffer_.empty()) return "";
  } else {
    advanceBy(drawcost::kKeyTestNs);
  }
  idle_.keyRead();
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  if (key_offered_) {
    // A scripted key is offered only into an empty buffer, so the first key
    // read after it is offered is that key.
    key_offered_ = false;
    previous_done_ns_ = now_ns_;
    ++next_;
    // The captures after it wait until the program has drawn its reaction.
    reacting_ = true;
    runScript();
  }
  return key;
}

void SimHost::waitDisplayCycles(int64_t cycles) {
  idle_.activity();
  reacted();
  if (cycles <= 0) return;
  advanceBy((cycles * kNsPerSecond + kScanLinesPerSecond / 2) / kScanLinesPerSecond);
}

void SimHost::waitVerticalRetrace() {
  idle_.activity();
  reacted();
  // The first frame boundary after now.
  const int64_t frame = now_ns_ * kFrameDenominator / kFrameNumerator + 1;
  advanceTo((frame * kFrameNumerator + kFrameDenominator - 1) / kFrameDenominator);
}

double SimHost::timer() {
  pollStep();
  // Read at every step of an effect, a hundred times a tick and more: the
  // seconds are worked out when the tick moves.
  const int64_t ticks = TicksAt(timeOfDayNs());
  if (ticks != timer_ticks_) {
    timer_ticks_ = ticks;
    timer_seconds_ = static_cast<double>(ticks) * kTickDivisor / kTimerHz;
  }
  return timer_seconds_;
}

void SimHost::tone(double freq_hz, double seconds) {
  idle_.activity();
  if (seconds > 0) reacted();
  tones.push_back({freq_hz, seconds, now_ns_});
  if (seconds > 0) advanceBy(std::llround(seconds * 1e9));
}

void SimHost::chargeDrawing(int64_t nanoseconds) {
  idle_.activity();
  if (nanoseconds > 0) advanceBy(nanoseconds);
}

uint32_t SimHost::randomSeed() {
  // The time of day in ticks, as the program would seed itself, mixed with
  // the run's seed so that runs differ only when asked to.
  const auto ticks = static_cast<uint32_t>(TicksAt(timeOfDayNs()));
  return options_.seed * 2654435761u ^ ticks;
}

LocalTime SimHost::localTime() {
  pollStep();
  // The run's calendar starts on the week of Monday 1 January 2024.
  const int64_t sinceMidnightOfStart = options_.startTime_s % 86'400 * kNsPerSecond + now_ns_;
  const int64_t days = options_.startDay + sinceMidnightOfStart / kNsPerDay;
  LocalTime t = CivilDate(kCalendarStartDays + days);
  t.weekday = static_cast<int>(days % 7);
  t.secondOfDay = static_cast<int>(timeOfDayNs() / kNsPerSecond);
  return t;
}

int64_t SimHost::timeOfDayNs() const {
  return (options_.startTime_s % 86'400 * kNsPerSecond + now_ns_) % kNsPerDay;
}

void SimHost::setAlarm(int64_t at_ns, std::function<void()> wake) {
  alarm_ns_ = at_ns;
  wake_ = std::move(wake);
}

void SimHost::advanceTo(int64_t target_ns) {
  // With the script done, no alarm set and the target inside the limit,
  // nothing can happen on the way: the clock just moves. Drawing and
  // polling come here several times a shape, so this is kept short.
  if (next_ >= tokens_.size() && alarm_ns_ < 0 && now_ns_ <= target_ns && target_ns < limit_ns_) {
    now_ns_ = target_ns;
    return;
  }
  runScript();
  for (;;) {
    int64_t step_to = std::min(target_ns, limit_ns_);
    const int64_t event = nextEventNs();
    if (event > now_ns_ && event < step_to) step_to = event;
    if (alarm_ns_ >= 0 && alarm_ns_ < step_to) step_to = std::max(alarm_ns_, now_ns_);
    const bool watching = key_offered_ && hang_ns_ > 0 && hang_ns_ < limit_ns_;
    if (watching) step_to = std::min(step_to, key_offered_ns_ + hang_ns_);
    if (step_to > now_ns_) now_ns_ = step_to;
    if (watching && now_ns_ >= key_offered_ns_ + hang_ns_) throw HostShutdown{kHangStatus};
    runScript();
    while (alarm_ns_ >= 0 && alarm_ns_ <= now_ns_) {
      alarm_ns_ = -1;
      std::function<void()> wake = std::move(wake_);
      wake();
    }
    if (now_ns_ >= limit_ns_) throw HostShutdown{124};
    if (now_ns_ >= target_ns) return;
  }
}

int64_t SimHost::nextEventNs() const {
  if (next_ >= tokens_.size()) return -1;
  const SimToken& t = tokens_[next_];
  switch (t.kind) {
    case SimToken::Kind::Key:
      if (key_offered_ || !buffer_.empty()) return -1;
      return previous_done_ns_ + options_.keyGap_ms * kNsPerMs;
    case SimToken::Kind::Wait:
      return previous_done_ns_ + t.wait_ms * kNsPerMs;
    default:
      return now_ns_;
  }
}

void SimHost::runScript() {
  while (next_ < tokens_.size()) {
    const SimToken& t = tokens_[next_];
    switch (t.kind) {
      case SimToken::Kind::Key:
        // Done when the program reads it (pollKey).
        if (key_offered_ || !buffer_.empty() || now_ns_ < previous_done_ns_ + options_.keyGap_ms * kNsPerMs) return;
        buffer_.push_back(t.key);
        key_offered_ = true;
        key_offered_ns_ = now_ns_;
        return;
      case SimToken::Kind::Wait: {
        const int64_t end = previous_done_ns_ + t.wait_ms * kNsPerMs;
        if (now_ns_ < end) return;
        previous_done_ns_ = end;
        ++next_;
        reacting_ = false;  // captures after a wait are taken at once
        break;
      }
      case SimToken::Kind::Stop:
        if (reacting_) return;
        ++next_;
        throw HostShutdown{0};
      case SimToken::Kind::Shot:
      case SimToken::Kind::Raw:
      case SimToken::Kind::Text:
        if (reacting_) return;
        capture(t);
        previous_done_ns_ = now_ns_;
        ++next_;
        break;
      default:
        capture(t);
        previous_done_ns_ = now_ns_;
        ++next_;
        break;
    }
  }
}

void SimHost::capture(const SimToken& token) {
  // A capture that cannot be written is the script's trouble, not the
  // program's: it is reported and the run goes on.
  if (!options_.writeCaptures) return;
  try {
    if (token.kind == SimToken::Kind::Shot) {
      WritePng(screen_, token.file);
    } else if (token.kind == SimToken::Kind::Raw) {
      WriteRawCapture(screen_, token.file);
    } else if (token.kind == SimToken::Kind::Text) {
      std::ofstream out(token.file, std::ios::binary | std::ios::trunc);
      for (const std::string& line : ScreenText(screen_)) out << line << '\n';
      if (!out) throw DiskError("cannot write " + token.file);
    } else if (token.kind == SimToken::Kind::Copy) {
      // Written whole under another name, then renamed, as a sync tool
      // delivers a file: the program never sees it half written.
      std::error_code ec;
      const std::string part = token.file + ".sim-part";
      std::filesystem::copy_file(token.source, part, std::filesystem::copy_options::overwrite_existing, ec);
      if (!ec) std::filesystem::rename(part, token.file, ec);
      if (ec) throw DiskError("cannot copy " + token.source + " to " + token.file + ": " + ec.message());
    } else if (token.kind == SimToken::Kind::Chmod) {
      if (::chmod(token.file.c_str(), token.mode) != 0) throw DiskError("cannot change the mode of " + token.file);
    } else if (token.kind == SimToken::Kind::Remove) {
      std::error_code ec;
      if (!std::filesystem::remove(token.file, ec)) throw DiskError("cannot remove " + token.file);
    }
  } catch (const DiskError& error) {
    std::fprintf(stderr, "glowtype-sim: capture not written: %s\n", error.what());
  }
}

}  // namespace glowtype
