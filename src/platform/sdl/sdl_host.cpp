#include "platform/sdl/sdl_host.h"

#include "platform/real_clock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include <unistd.h>

#include "platform/draw_cost.h"
#include "platform/sdl/bare_x.h"
#include "platform/sdl/frame_convert.h"
#include "platform/sdl/key_map.h"
#include "platform/letterbox.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/video_drivers.h"
#include "platform/sdl/window_state.h"

namespace glowtype {

namespace {

// The BIOS clock ticks 1193182 / 65536 times a second (about 18.2).
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// The last stretch of a sleep is spun, as the system's sleep overshoots;
// kept short, since a late wake-up is made up by the next waits anyway.
constexpr int64_t kSpinNs = 50'000;
// Long sleeps are cut into slices so that the window stays alive.
constexpr int64_t kSliceNs = 5'000'000;
// A busy program has the window's events looked at this often (an idle
// one blocks on them): a key is seen within this time, and asking the
// window system more often costs more than it brings.
constexpr int64_t kBusyPumpNs = 1'000'000;
constexpr int64_t kMsNs = 1'000'000;
// An idle wait lasts at most this many frames (100 ms).
constexpr int64_t kIdleFrames = 6;
// After a change of state the window's real size is looked at this often,
// for this long; a size seen this many looks in a row is the window
// manager's answer rather than a resize under way.
constexpr int64_t kSizeCheckGapNs = 100'000'000;
constexpr int64_t kSizeCheckNs = 2'000'000'000;
constexpr int kSizeAnswerLooks = 3;
constexpr int kAudioRate = 44100;
constexpr Sint16 kAudioLevel = 4000;  // a speaker, not an alarm

// The largest whole factor of 640x480 that fits the desktop with room for
// the window's frame (1280x960 on a 1920x1080 desktop).
int StartFactor(int display) {
  constexpr int kFrameRoom = 64;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  const int factor =
      std::min((usable.w - kFrameRoom) / kScreenWidth, (usable.h - kFrameRoom) / kScreenHeight);
  return std::max(factor, 1);
}

// Starts SDL's video on the first driver of the list that works: those
// SDL_VIDEODRIVER names, else X11 or Wayland, never a driver that shows
// nothing unless it is named.
void StartVideo() {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  const std::vector<std::string> drivers = VideoDriversToTry(named);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) throw SdlUnavailable(std::string("cannot start SDL: ") + SDL_GetError());
  std::string errors;
  for (const std::string& driver : drivers) {
    // Over the environment's value, which may be a list SDL cannot read;
    // cleared again, so that it does not outlive this start.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) return;
    errors += (errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
  }
  SDL_Quit();
  if (OnlyDesktopDrivers(drivers)) throw SdlUnavailable(NoDisplayLine(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY")));
  throw SdlUnavailable("cannot start SDL video (" + errors + ")");
}

}  // namespace

SdlHost::SdlHost(SdlHostOptions options) : options_(options), frame_(kScreenPixels, 0xFF000000u) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  StartVideo();
  // A monitor that is not there (unplugged since the sign was set up) is
  // the first one, said once on stderr.
  const int monitors = SDL_GetNumVideoDisplays();
  const int display = options_.display < monitors ? options_.display : 0;
  if (display != options_.display)
    std::fprintf(stderr, "glowtype: there is no display %d (%d found); using the first\n", options_.display, monitors);
  const int factor = StartFactor(display);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Glowtype", SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(display), kScreenWidth * factor, kScreenHeight * factor,
                             flags);
  window_w_ = kScreenWidth * factor;
  window_h_ = kScreenHeight * factor;
  if (window_) {
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    presenter_ =
        std::make_unique<Presenter>(window_, options_.scaling, options_.rotation, options_.renderer, options_.device_dir);
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
      gate_ = VsyncGate(1'000'000'000LL / mode.refresh_rate);
  }
  if (!presenter_ || !presenter_->ok()) {
    std::string error = std::string("cannot open a window: ") + SDL_GetError();
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw SdlUnavailable(error);
  }
  std::fprintf(stderr, "glowtype: %s\n", presenter_->path().c_str());
  SDL_StartTextInput();
  no_window_manager_ = WithoutWindowManager(window_);
  if (options_.fullscreen) coverDisplayIfAlone();
  windowChanged();

  if (options.open_audio) openAudio();

  present();
  clock_origin_ns_ = WallNs();
}

void SdlHost::openAudio() {
  // Without a sound card ALSA fills the terminal with complaints before it
  // gives up; then only a sound server can play, so try only those.
  if (!SDL_getenv("SDL_AUDIODRIVER") && access("/dev/snd", F_OK) != 0)
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ != 0) {
      audio_rate_ = have.freq;
      SDL_PauseAudioDevice(audio_, 0);
    }
  }
}

SdlHost::~SdlHost() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

int64_t SdlHost::WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---- keys -----------------------------------------------------------------

std::string SdlHost::pollKey() {
  // A program waiting for a key polls without pause; once that is all it
  // does, the host sleeps on the window's events instead (and that wait
  // takes the events in itself).
  if (keys_.empty() && idle_.emptyPoll(screen_.changes)) {
    idleWait();
    if (keys_.empty()) return {};
  } else {
    service();
    charge(drawcost::kKeyTestNs);
    if (keys_.empty()) return {};
  }
  idle_.keyRead();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void SdlHost::idleWait() {
  clock_.limitLag(wallNow());
  // Up to a frame boundary. Frames in which nothing is to be shown are
  // slept through (a key or a window event wakes the host at once): each
  // wake-up costs about what a frame's SDL_WaitEventTimeout costs a bare
  // program, and a key wait should cost next to nothing.
  int64_t target = clock_.nextFrame() + (kIdleFrames - 1) * kFrameNs;
  if (next_tick_ns_ > clock_.now_ns) target = std::min(target, next_tick_ns_);
  // The host sleeps until the target anyway: a present may wait for the
  // display's blank here. A change drawn just before the loop began and
  // not yet due is shown when it is.
  presentWhenDue(target);
  if (screen_.changes != shown_changes_ || redraw_) {
    const int64_t due = last_frame_wall_ns_ - clock_origin_ns_ + kFrameNs;
    if (due > wallNow()) target = std::min(target, due);
  }
  sleepOnEvents(target);
  notifier_.alive(WallNs());
  clock_.idledUntil(target, wallNow());
  checked_now_ns_ = clock_.now_ns;
  if (closed_) throw HostShutdown{0};
  checkWindowSize();
  presentWhenDue();
}

void SdlHost::sleepOnEvents(int64_t target_ns) {
  // SDL counts whole milliseconds: round up, so that the wait ends after
  // the target rather than spinning to it (the overshoot is lag that the
  // next waits make up).
  const int64_t left = target_ns - wallNow();
  if (left <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>((left + kMsNs - 1) / kMsNs))) {
    handle(event);
    pumpEvents();
  }
  last_pump_wall_ns_ = WallNs();
}

void SdlHost::allowScreenSaver(bool allow) {
  if (allow) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void SdlHost::pumpEvents() {
  last_pump_wall_ns_ = WallNs();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      const KeyDownResult result = MapKeyDown(k.sym, k.scancode, k.mod);
      // A key taken with Ctrl or Alt may still send its letter as text
      // right after it; that text is not a second key.
      drop_next_text_ = result.kind != KeyDownResult::Kind::None && (k.mod & (KMOD_CTRL | KMOD_ALT));
      if (result.kind == KeyDownResult::Kind::Key) {
        pushKey(result.text);
      } else if (result.kind == KeyDownResult::Kind::ToggleFullscreen && !event.key.repeat) {
        toggleFullscreen();
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (drop_next_text_) {
        drop_next_text_ = false;
        break;
      }
      for (std::string& key : MapTextInput(event.text.text)) pushKey(std::move(key));
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          windowChanged();
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:  // the textures' contents are gone; the next frame fills them
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:  // the textures are gone
      presenter_->deviceReset();
      redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::pushKey(std::string key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(std::move(key));
}

void SdlHost::toggleFullscreen() {
  const bool flagged = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!fullscreen_) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    coverDisplayIfAlone();
  } else {
    // A full screen the window manager made is one SDL does not know of:
    // take it over first, so that leaving it asks the window manager to.
    if (!flagged) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowFullscreen(window_, 0);
    // Back to the window it was (SDL may only know the full screen's size).
    SDL_SetWindowSize(window_, window_w_, window_h_);
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  windowChanged();
  redraw_ = true;
  check_size_until_ns_ = wallNow() + kSizeCheckNs;
  next_size_check_ns_ = 0;
  size_mismatches_ = 0;
}

void SdlHost::checkWindowSize() {
  const int64_t now = wallNow();
  if (now >= check_size_until_ns_ || now < next_size_check_ns_) return;
  next_size_check_ns_ = now + kSizeCheckGapNs;
  int real_w = 0, real_h = 0, w = 0, h = 0;
  if (!XWindowSize(window_, &real_w, &real_h)) return;
  SDL_GetWindowSize(window_, &w, &h);
  if (real_w == w && real_h == h) {
    size_mismatches_ = 0;
    return;
  }
  if (size_mismatches_ == 0 || real_w != mismatch_w_ || real_h != mismatch_h_) {
    size_mismatches_ = 1;
    mismatch_w_ = real_w;
    mismatch_h_ = real_h;
    return;
  }
  if (++size_mismatches_ < kSizeAnswerLooks) return;
  size_mismatches_ = 0;
  // Asks for what the window already has: SDL takes it as its size.
  SDL_SetWindowSize(window_, real_w, real_h);
  windowChanged();
  redraw_ = true;
}

void SdlHost::coverDisplayIfAlone() {
  if (!no_window_manager_) return;
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) == 0)
    CoverDisplay(window_, bounds.x, bounds.y, bounds.w, bounds.h);
}

void SdlHost::windowChanged() {
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) display = {};
  PictureRect window;
  SDL_GetWindowPosition(window_, &window.x, &window.y);
  SDL_GetWindowSize(window_, &window.w, &window.h);
  const bool flagged = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  fullscreen_ = IsFullscreen(flagged, window, {display.x, display.y, display.w, display.h});
  if (!fullscreen_) {
    window_w_ = window.w;
    window_h_ = window.h;
  }
  // The mouse has nothing to do on a sign: no cursor over a full screen,
  // nor over a sign's window.
  SDL_ShowCursor(fullscreen_ || options_.hide_cursor ? SDL_DISABLE : SDL_ENABLE);
}

PictureRect SdlHost::pictureRect() const { return presenter_->lastFit(); }

bool SdlHost::onProcessor() const { return presenter_->onProcessor(); }

std::vector<uint32_t> SdlHost::readWindow(int* w, int* h) const { return presenter_->readOutput(w, h); }

// ---- presentation -----------------------------------------------------------

void SdlHost::service() {
  // Asking the window system costs some microseconds; the program may ask
  // the clock or the keyboard far more often than that is useful.
  notifier_.alive(WallNs());
  if (WallNs() - last_pump_wall_ns_ >= kBusyPumpNs) pumpEvents();
  if (closed_) throw HostShutdown{0};
  checkWindowSize();
  presentWhenDue();
}

void SdlHost::presentWhenDue(int64_t until_ns) {
  if (screen_.changes == shown_changes_ && !redraw_) return;
  const int64_t wall = WallNs();
  if (wall - last_frame_wall_ns_ < kFrameNs) return;
  if (presenter_->vsync()) {
    const int64_t now = wall - clock_origin_ns_;
    const int64_t due = last_frame_wall_ns_ - clock_origin_ns_ + kFrameNs;
    if (!gate_.mayPresent(now, until_ns < 0 ? now : until_ns, due)) return;
  }
  present();
}

void SdlHost::present() {
  ConvertFrame(screen_, frame_.data(), kScreenWidth);
  shown_changes_ = screen_.changes;
  redraw_ = false;
  last_frame_wall_ns_ = WallNs();
  ++frames_shown_;
  // Ready with the first frame the program drew (not the window's first black).
  if (shown_changes_ != 0) notifier_.frameShown(last_frame_wall_ns_);

  const int64_t start = wallNow();
  presenter_->show(frame_.data());
  gate_.presented(start, wallNow());
}

// ---- time -------------------------------------------------------------------

void SdlHost::waitDisplayCycles(int64_t cycles) {
  idle_.activity();
  service();
  clock_.limitLag(wallNow());
  clock_.addCycles(cycles);
  settle(DeadlineClock::kSleepDebtNs);
}

void SdlHost::waitVerticalRetrace() {
  idle_.activity();
  service();
  clock_.limitLag(wallNow());
  clock_.toNextFrame();
  settle(DeadlineClock::kSleepDebtNs);
}

void SdlHost::chargeDrawing(int64_t nanoseconds) {
  idle_.activity();
  charge(nanoseconds);
}

void SdlHost::charge(int64_t nanoseconds) {
  clock_.add(nanoseconds);
  // Drawing and key tests come in many small charges: look at the wall
  // clock (and the window) only once a millisecond of them has gathered,
  // and then sleep off all that is owed.
  if (clock_.now_ns - checked_now_ns_ < DeadlineClock::kSleepDebtNs) return;
  service();
  clock_.limitLag(wallNow());
  settle(0);
}

void SdlHost::settle(int64_t min_debt_ns) {
  if (clock_.mustSleep(wallNow(), min_debt_ns)) sleepUntil(clock_.now_ns);
  checked_now_ns_ = clock_.now_ns;
}

void SdlHost::sleepUntil(int64_t target_ns) {
  for (;;) {
    const int64_t left = target_ns - wallNow();
    if (left <= 0) return;
    if (left > kSpinNs) {
      // A frame waiting for the display's blank is shown here, in time the
      // program sleeps anyway; what is left is slept after it.
      presentWhenDue(target_ns);
      const int64_t rest = target_ns - wallNow();
      if (rest > kSpinNs) std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(rest - kSpinNs, kSliceNs)));
      if (rest > kSliceNs) service();
    }
    // else: spin out the last fraction of a millisecond
  }
}

double SdlHost::SecondOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::max(0.0, fraction);
}

double SdlHost::BiosTime(double second_of_day) { return std::floor(second_of_day * kTicksPerSecond) / kTicksPerSecond; }

double SdlHost::timer() {
  // A clock read is a poll too: a loop that waits for the clock to reach
  // a time sleeps like one that waits for a key.
  if (idle_.emptyPoll(screen_.changes)) {
    idleWait();
  } else {
    service();
    charge(drawcost::kKeyTestNs);
  }
  const double of_day = SecondOfDay();
  const double ticks = std::floor(of_day * kTicksPerSecond);
  // A loop on the clock waits for its next tick: an idle wait ends there.
  next_tick_ns_ = wallNow() + static_cast<int64_t>(std::ceil(((ticks + 1) / kTicksPerSecond - of_day) * 1e9));
  return ticks / kTicksPerSecond;
}

std::string SdlHost::keyWithin(double start, double seconds) {
  idle_.activity();
  for (;;) {
    service();  // throws once the window is closed
    if (!keys_.empty()) {
      idle_.keyRead();
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    const double of_day = SecondOfDay();
    const double now = BiosTime(of_day);
    if (now - start >= seconds || now < start) return {};
    // Asleep on the window's events until the clock's tick that ends the
    // hold, at most a second (the watchdog's ping), or until a frame
    // drawn before is due: a key or a window event wakes the host at once.
    const double end_ticks = std::ceil((start + seconds) * kTicksPerSecond - 1e-6);
    const double left_s = std::clamp(end_ticks / kTicksPerSecond - of_day, 0.0, 1.0);
    int64_t target = wallNow() + static_cast<int64_t>(std::ceil(left_s * 1e9));
    // A frame already due is shown within this sleep (at a blank that
    // comes before its end), not by waking again at once: a display that
    // holds presents for its blank would have the hold spin until then.
    if (screen_.changes != shown_changes_ || redraw_) {
      const int64_t due = last_frame_wall_ns_ - clock_origin_ns_ + kFrameNs;
      if (due > wallNow()) target = std::min(target, due);
    }
    if (wallNow() < check_size_until_ns_) target = std::min(target, std::max(next_size_check_ns_, wallNow()));
    presentWhenDue(target);
    sleepOnEvents(target);
    // The program's own clock follows the time slept.
    clock_.limitLag(wallNow());
    clock_.idledUntil(wallNow(), wallNow());
    checked_now_ns_ = clock_.now_ns;
  }
}

LocalTime SdlHost::localTime() {
  service();
  return RealLocalTime();
}

uint32_t SdlHost::randomSeed() {
  const auto ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
  return static_cast<uint32_t>(ns ^ (ns >> 32));
}

// ---- speaker ----------------------------------------------------------------

void SdlHost::tone(double freq_hz, double seconds) {
  idle_.activity();
  service();
  if (!(seconds > 0)) return;
  clock_.limitLag(wallNow());
  if (audio_ != 0) {
    // A queue that ran far ahead of the clock would put every later note
    // late; drop it.
    if (SDL_GetQueuedAudioSize(audio_) > static_cast<Uint32>(audio_rate_) * sizeof(Sint16)) SDL_ClearQueuedAudio(audio_);
    const auto count = static_cast<size_t>(std::llround(seconds * audio_rate_));
    std::vector<Sint16> samples(count, 0);
    // Rests and tones above half the sample rate are silence, queued all
    // the same so that the notes after them keep their places.
    if (freq_hz > 0 && freq_hz < audio_rate_ / 2.0) {
      const double step = freq_hz / audio_rate_;
      for (Sint16& s : samples) {
        s = audio_phase_ < 0.5 ? kAudioLevel : static_cast<Sint16>(-kAudioLevel);
        audio_phase_ += step;
        audio_phase_ -= std::floor(audio_phase_);
      }
    }
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
  }
  clock_.add(static_cast<int64_t>(std::llround(seconds * 1e9)));
  settle(DeadlineClock::kSleepDebtNs);
}

}  // namespace glowtype
