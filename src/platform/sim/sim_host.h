// The simulated host: a virtual clock, keys from a script and captures of
// the screen. Virtual time moves only by waits (exactly their length), by
// the charged cost of drawing, by one key test at every poll and clock
// read, and by a bigger step (at most 1 ms) at the polls of an idle loop,
// so that every polling loop moves on, durations agree with the SDL host's
// and a run is the same every time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/idle_polls.h"
#include "platform/screen.h"

namespace glowtype {

struct SimOptions {
  int64_t keyGap_ms = 250;          // between taking one scripted key and offering the next
  double maxSeconds = 600;          // virtual seconds before HostShutdown{124} (infinity: none)
  int64_t startTime_s = 12 * 3600;  // time of day at the start, seconds since midnight
  int startDay = 0;                 // day of the week at the start, 0 = Monday .. 6 = Sunday
  uint32_t seed = 1;
  // false: capture, copy and remove tokens are carried out at their time
  // but touch no file (a film of a script keeps its timing and leaves no
  // files behind).
  bool writeCaptures = true;
  // A scripted key left unread this many virtual seconds ends the run with
  // kHangStatus: the program has stopped reading the keyboard (0: never).
  double hangSeconds = 0;
};

struct SimToken {
  enum class Kind { Key, Wait, Shot, Raw, Text, Copy, Remove, Chmod, Stop };
  Kind kind = Kind::Key;
  std::string key;      // Key: the key text
  int64_t wait_ms = 0;  // Wait
  std::string file;     // Shot, Raw, Text: where the capture goes; Copy: the copy; Remove, Chmod: the file
  std::string source;   // Copy: the file copied
  unsigned mode = 0;    // Chmod: the permission bits
  friend bool operator==(const SimToken&, const SimToken&) = default;
};

// A token the script cannot carry out.
struct SimScriptError : std::runtime_error {
  explicit SimScriptError(const std::string& what) : std::runtime_error(what) {}
};

// The tokens of a script, separated by blanks (tabs and line ends count as
// blanks; "#" outside a quoted text starts a comment up to the line end).
// A quoted text becomes one key token per character, in code page 437; a
// word of one character types that character. Throws SimScriptError.
std::vector<SimToken> ParseSimTokens(std::string_view script);

// "HH:MM:SS" as seconds since midnight; throws SimScriptError.
int64_t ParseTimeOfDay(std::string_view text);
// "Mon".."Sun" (any case) as 0..6; throws SimScriptError.
int ParseWeekday(std::string_view text);

// One tone the speaker sounded, from start_ns of virtual time on.
struct SimTone {
  double freq_hz;
  double seconds;
  int64_t start_ns = 0;
};

class SimHost : public Host {
 public:
  static constexpr int kKeyBufferSize = 15;
  // The status of a run ended by SimOptions::hangSeconds.
  static constexpr int kHangStatus = 125;
  // The step of a poll or a clock read of an idle loop: it ends early
  // when the script offers a key on the way.
  static constexpr int64_t kIdleStepNs = 1'000'000;

  explicit SimHost(SimOptions options = {});

  void setScript(std::vector<SimToken> tokens);

  std::string pollKey() override;
  void waitDisplayCycles(int64_t cycles) override;
  void waitVerticalRetrace() override;
  double timer() override;
  void tone(double freq_hz, double seconds) override;
  void chargeDrawing(int64_t nanoseconds) override;
  LocalTime localTime() override;
  uint32_t randomSeed() override;
  Screen& screen() override { return screen_; }

  // Virtual nanoseconds since the start of the run.
  int64_t nowNs() const { return now_ns_; }
  // The program has ended: the captures that waited for its reaction to
  // the last key read are taken now, of the screen it left.
  void programEnded();
  // True when every token of the script was carried out.
  bool scriptDone() const { return next_ >= tokens_.size(); }
  // Puts a key straight into the keyboard buffer, as a typist would; it is
  // dropped when the buffer is full.
  void typeKey(const std::string& key);
  size_t keysWaiting() const { return buffer_.size(); }
  // Calls wake once when virtual time reaches at_ns (on the next move of the
  // clock when it has already), before the program draws anything at that
  // time: the screen is then as a capture token at that time would see it.
  // One alarm at a time; wake may set the next one, or throw HostShutdown to
  // end the run there.
  void setAlarm(int64_t at_ns, std::function<void()> wake);
  // Every tone sounded, in order.
  std::vector<SimTone> tones;

 private:
  // Moves virtual time to target, carrying out the script on the way.
  void advanceTo(int64_t target_ns);
  void advanceBy(int64_t ns) { advanceTo(now_ns_ + ns); }
  // Carries out every token that can be carried out at the current time.
  void runScript();
  // When the current token can next make progress by time alone (-1: it
  // cannot, it waits for the program to read a key).
  int64_t nextEventNs() const;
  void capture(const SimToken& token);
  int64_t timeOfDayNs() const;
  // The time one poll or clock read takes.
  void pollStep();
  // The program polls or waits again: what waited for its reaction to a
  // scripted key is carried out.
  void reacted();

  SimOptions options_;
  Screen screen_;
  int64_t now_ns_ = 0;
  int64_t limit_ns_;
  std::deque<std::string> buffer_;
  std::vector<SimToken> tokens_;
  size_t next_ = 0;             // the token being carried out
  int64_t previous_done_ns_ = 0;  // when the token before it was done
  bool key_offered_ = false;    // the current key token's key is in the buffer
  int64_t key_offered_ns_ = 0;  // since when
  int64_t hang_ns_;             // 0: no hang rule
  // A scripted key was read: the captures and the stop after it wait
  // until the program next polls the keyboard or waits (it has then drawn
  // its reaction to the key).
  bool reacting_ = false;
  IdlePolls idle_;
  int64_t alarm_ns_ = -1;       // -1: no alarm set
  int64_t timer_ticks_ = -1;    // the tick timer_seconds_ was worked out for
  double timer_seconds_ = 0;
  std::function<void()> wake_;
};

}  // namespace glowtype
