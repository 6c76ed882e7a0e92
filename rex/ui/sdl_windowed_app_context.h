// The UI loop on SDL2: SDL's event queue carries window events and the wake-ups of functions
// posted from other threads. Windows that have a presenter get at most one paint per refresh of
// their display; between paints the loop sleeps in SDL's event wait.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/ui/display_pacing.h"
#include "rex/ui/windowed_app_context.h"

union SDL_Event;

namespace rex::ui {

class Window;

class SDLWindowedAppContext final : public WindowedAppContext {
 public:
  SDLWindowedAppContext();
  ~SDLWindowedAppContext() override;

  // Starts SDL's video and event subsystems. False (and logged) when there is no usable display.
  bool Initialize();
  // Runs until QuitFromUIThread; returns the process exit code (0). UI thread.
  int RunMainMessageLoop();

  // Windows register while they are open so that events reach them. UI thread.
  void RegisterWindow(Window* window);
  void UnregisterWindow(Window* window);

  // One pass of the loop without waiting: events, queued functions, painting when one is due.
  // Tests drive the loop with this. UI thread.
  void PumpOnce();
  // How long the loop waits for events before the next paint is due: whole milliseconds,
  // rounded up; -1 (until an event comes) when no window has a presenter. UI thread.
  int NextWaitMs();

  // The clock the paints are timed by (tests give a simulated one). UI thread.
  void SetClock(DisplayClock& clock) { clock_ = &clock; }

 protected:
  void NotifyUILoopOfPendingFunctions() override;
  void PlatformQuitFromUIThread() override;

 private:
  void Dispatch(const SDL_Event& event);
  void PaintWindows();
  // The shortest refresh period of the displays of the windows that have a presenter, or 0
  // when none has.
  int64_t PaintPeriodNs() const;

  bool initialized_ = false;
  uint32_t wake_event_type_ = 0;
  std::vector<Window*> windows_;
  DisplayClock* clock_;
  int64_t last_paint_ns_ = 0;
  bool painted_ = false;
};

}  // namespace rex::ui
