/*
 * Waits for SDL events, hands each one to the registered windows, then runs posted functions and
 * paints. A posted function or quit request pushes a private wake event, so the wait ends early.
 * PaintPeriodNs sets one pace for all windows, and last_paint_ns_ with painted_ links NextWaitMs
 * to PaintWindows: the first sleeps until the moment the second accepts. Initialize must succeed
 * before the loop runs.
 */
#include "rex/ui/sdl_windowed_app_context.h"

#include <SDL.h>

#include <algorithm>

#include "rex/input/sdl_controller_driver.h"
#include "rex/logging.h"
#include "rex/ui/presenter.h"
#include "rex/ui/window.h"

namespace rex::ui {

SDLWindowedAppContext::SDLWindowedAppContext() : clock_(&SystemDisplayClock()) {}

SDLWindowedAppContext::~SDLWindowedAppContext() {
  // SDL counts subsystem starts, so this stop must match exactly one successful Initialize.
  if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SDLWindowedAppContext::Initialize() {
  if (initialized_) return true;
  // The program decides itself how a close or a termination signal ends it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    CoreLog().error("SDL video could not start: {}", SDL_GetError());
    return false;
  }
  wake_event_type_ = SDL_RegisterEvents(1);
  if (wake_event_type_ == uint32_t(-1)) {
    CoreLog().error("SDL has no user event left for the UI loop");
    // Undone by hand: initialized_ is still false here, so the destructor would not do it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  initialized_ = true;
  // Real controllers reach the game through every input system the runtime makes from now on.
  RegisterSDLControllerDriver();
  CoreLog().debug("UI loop on SDL video driver '{}'", SDL_GetCurrentVideoDriver());
  return true;
}

void SDLWindowedAppContext::NotifyUILoopOfPendingFunctions() {
  if (!initialized_) return;
  SDL_Event e{};
  e.type = wake_event_type_;
  SDL_PushEvent(&e);  // thread-safe; a full queue still wakes the loop
}

// The pushed event ends a wait without timeout, so the loop gets to test HasQuitFromUIThread.
void SDLWindowedAppContext::PlatformQuitFromUIThread() {
  NotifyUILoopOfPendingFunctions();
}

void SDLWindowedAppContext::RegisterWindow(Window* window) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
    windows_.push_back(window);
  }
}

void SDLWindowedAppContext::UnregisterWindow(Window* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

int64_t SDLWindowedAppContext::PaintPeriodNs() const {
  int64_t period = 0;
  // The fastest display sets the pace: with periods of 16,666,667 and 6,944,444 ns the result is
  // 6,944,444.
  for (Window* w : windows_) {
    if (Presenter* p = w->presenter()) {
      int64_t own = p->refresh_period_ns();
      if (period == 0 || own < period) period = own;
    }
  }
  return period;
}

void SDLWindowedAppContext::Dispatch(const SDL_Event& event) {
  if (event.type == wake_event_type_) return;  // the queue is run after the events
  if (event.type == SDL_QUIT) {
    QuitFromUIThread();
    return;
  }
  // Copy: a handler may close (and unregister) a window.
  std::vector<Window*> windows = windows_;
  for (Window* w : windows) {
    // Compares the pointer only, since a window unregistered by an earlier handler may already be
    // destroyed.
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) continue;
    w->HandleSDLEvent(event);
  }
}

int SDLWindowedAppContext::NextWaitMs() {
  const int64_t period = PaintPeriodNs();
  if (period == 0) return -1;
  if (!painted_) return 0;
  const int64_t left = last_paint_ns_ + period - clock_->NowNs();
  // Rounded up: with 6,666,667 ns left the wait is 7 ms. After 6 ms the paint would not be due
  // yet, and the loop would spin on waits of 0.
  return left <= 0 ? 0 : int((left + 999'999) / 1'000'000);
}

void SDLWindowedAppContext::PaintWindows() {
  const int64_t period = PaintPeriodNs();
  if (period == 0) return;
  const int64_t now = clock_->NowNs();
  if (painted_ && now - last_paint_ns_ < period) return;
  painted_ = true;
  // Taken before painting, so the time spent in Paint counts towards the period.
  last_paint_ns_ = now;
  std::vector<Window*> windows = windows_;
  for (Window* w : windows) {
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) continue;
    if (Presenter* p = w->presenter()) p->Paint();
  }
}

void SDLWindowedAppContext::PumpOnce() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Dispatch(e);
  ExecutePendingFunctionsFromUIThread();
  PaintWindows();
}

int SDLWindowedAppContext::RunMainMessageLoop() {
  while (!HasQuitFromUIThread()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, NextWaitMs())) {
      // Drains the whole queue before painting, so a burst of events costs one paint, not one
      // each.
      Dispatch(e);
      while (!HasQuitFromUIThread() && SDL_PollEvent(&e)) Dispatch(e);
    }
    ExecutePendingFunctionsFromUIThread();
    // A posted function may have quit.
    if (!HasQuitFromUIThread()) PaintWindows();
  }
  return 0;
}

}  // namespace rex::ui
