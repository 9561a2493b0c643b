// The real host: the screen in an SDL window, the keyboard from SDL events,
// real time through a deadline clock, and the speaker as a square wave on
// the sound card.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/idle_polls.h"
#include "platform/sdl/deadline_clock.h"
#include "platform/sdl/service_notify.h"
#include "platform/letterbox.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/vsync_gate.h"

// Only this host's own files see SDL itself.
struct SDL_Window;
union SDL_Event;

namespace glowtype {

class Presenter;

struct SdlHostOptions {
  bool open_audio = true;  // off: tones are silent waits of their length
  bool fullscreen = false;  // start full screen rather than in a window
  Scaling scaling = Scaling::Sharp;
  int rotation = 0;  // degrees clockwise: 0, 90, 180 or 270
  int display = 0;   // the monitor the window (and a full screen) opens on
  bool hide_cursor = false;  // no mouse cursor, in a window too (a sign)
  RendererChoice renderer = RendererChoice::Auto;
  std::string device_dir = "/dev";  // where the automatic renderer choice looks for a graphics device
};

// SDL could not give us a window (no display, no video driver).
struct SdlUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlHost : public Host {
 public:
  // The BIOS keyboard buffer's size: a key typed into a full buffer is lost.
  static constexpr size_t kKeyBufferSize = 15;

  explicit SdlHost(SdlHostOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::string pollKey() override;
  void waitDisplayCycles(int64_t cycles) override;
  void waitVerticalRetrace() override;
  double timer() override;
  std::string keyWithin(double start, double seconds) override;
  LocalTime localTime() override;
  void tone(double freq_hz, double seconds) override;
  void chargeDrawing(int64_t nanoseconds) override;
  uint32_t randomSeed() override;
  void reportStatus(const std::string& line) override { notifier_.status(line); }
  Screen& screen() override { return screen_; }

  // What the window shows now, 640x480 ARGB pixels (for tests).
  const std::vector<uint32_t>& shownFrame() const { return frame_; }
  int64_t framesShown() const { return frames_shown_; }
  // Full screen as the window system has it, however it got there.
  bool fullscreen() const { return fullscreen_; }
  // Where the last frame went on the window, and what the window shows
  // now as 0xAARRGGBB (for tests).
  PictureRect pictureRect() const;
  std::vector<uint32_t> readWindow(int* w, int* h) const;
  bool hasAudio() const { return audio_ != 0; }
  // The picture is scaled on the processor rather than by a renderer.
  bool onProcessor() const;
  // Takes in the waiting SDL events without reading a key (for tests).
  void pumpEvents();
  // While the display sleeps, SDL must not keep the X screen saver (and
  // with it DPMS) reset, or the server wakes the display again.
  void allowScreenSaver(bool allow);

 private:
  static int64_t WallNs();
  void openAudio();
  // Events, and a frame when one is due; throws HostShutdown after a close.
  void service();
  void handle(const SDL_Event& event);
  void pushKey(std::string key);
  // Shows the frame when it changed (or the window needs it) and a frame
  // period has passed since the last one. until_ns: the end of the sleep
  // the program is about to take (none: it is not about to sleep); on a
  // display with vsync a present is made only where the blank falls
  // inside that sleep, so that waiting for it never makes a wait longer.
  void presentWhenDue(int64_t until_ns = -1);
  void present();
  // Moves the virtual clock by the cost of drawing or a key test; sleeps
  // it off once a millisecond of them has gathered.
  void charge(int64_t nanoseconds);
  // A poll or clock read of an idle loop: blocks on the window's events
  // until a frame is due to be shown, the BIOS clock ticks (when the loop
  // reads it) or the sixth frame boundary comes, whichever is first.
  void idleWait();
  // Blocks on the window's events until wallNow() reaches target_ns (one
  // that comes sooner is taken in, and the rest waiting after it).
  void sleepOnEvents(int64_t target_ns);
  // Nanoseconds of the steady clock since the host started.
  int64_t wallNow() const { return WallNs() - clock_origin_ns_; }
  // Sleeps until the virtual clock when it is more than min_debt_ns ahead.
  void settle(int64_t min_debt_ns);
  void sleepUntil(int64_t wall_ns);
  // The time of day in seconds, exact, and the BIOS clock's reading of it.
  static double SecondOfDay();
  static double BiosTime(double second_of_day);
  void toggleFullscreen();
  // Reads the window's full-screen state again after a window event.
  void windowChanged();
  // With no window manager to do it, lays a full screen over the display.
  void coverDisplayIfAlone();
  // For a while after a change of state, compares the window's real size
  // with SDL's and tells SDL the real one when a window manager turned
  // down the size asked for (matchbox keeps every window full screen):
  // the picture is then fitted to the window as it is.
  void checkWindowSize();

  SdlHostOptions options_;
  Screen screen_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  uint32_t audio_ = 0;  // SDL_AudioDeviceID; 0 when there is no sound
  int audio_rate_ = 0;
  double audio_phase_ = 0;  // of the square wave, in periods

  std::vector<uint32_t> frame_;
  uint64_t shown_changes_ = 0;
  bool redraw_ = true;  // the window needs a frame even without a change
  int64_t last_frame_wall_ns_ = 0;
  VsyncGate gate_{0};
  int64_t frames_shown_ = 0;
  bool fullscreen_ = false;
  int window_w_ = 0, window_h_ = 0;  // the window's size when last not full screen
  bool no_window_manager_ = false;    // an X server with nobody to make a full screen
  int64_t check_size_until_ns_ = 0;   // wallNow() until which checkWindowSize looks
  int64_t next_size_check_ns_ = 0;
  int size_mismatches_ = 0;           // looks in a row that found the same other size
  int mismatch_w_ = 0, mismatch_h_ = 0;

  std::deque<std::string> keys_;
  bool drop_next_text_ = false;  // the text of a key already taken as a key
  bool closed_ = false;
  int64_t last_pump_wall_ns_ = 0;

  ServiceNotifier notifier_;
  DeadlineClock clock_;
  int64_t clock_origin_ns_ = 0;
  int64_t checked_now_ns_ = 0;  // the virtual time of the last settle in charge
  IdlePolls idle_;
  int64_t next_tick_ns_ = 0;  // wall time of the BIOS clock's next tick after the last read
};

}  // namespace glowtype
