// The UI loop on SDL2: SDL's event queue carries window events and the wake-ups of functions
// posted from other threads; windows that have a presenter are painted about 60 times a second.
#pragma once

#include <cstdint>
#include <vector>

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

  // One pass of the loop without waiting: events, queued functions, painting. Tests drive the
  // loop with this. UI thread.
  void PumpOnce();

 protected:
  void NotifyUILoopOfPendingFunctions() override;
  void PlatformQuitFromUIThread() override;

 private:
  void Dispatch(const SDL_Event& event);
  void PaintWindows();
  bool AnyWindowPresents() const;

  bool initialized_ = false;
  uint32_t wake_event_type_ = 0;
  std::vector<Window*> windows_;
  uint64_t last_paint_ns_ = 0;
};

}  // namespace rex::ui
