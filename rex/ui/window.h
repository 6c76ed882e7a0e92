// A top-level window on SDL2: title, full screen, monitor and size, the listeners that receive its
// events, and the presenter that paints it. Everything here runs on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rex/ui/window_listener.h"

struct SDL_Window;
union SDL_Event;

namespace rex::ui {

class Presenter;
class SDLWindowedAppContext;
class WindowedAppContext;

class Window {
 public:
  // A closed window; Open() shows it. Null when the context is not an SDL context. A size of 0
  // takes the configured size (ResolveConfiguredLogicalSize).
  static std::unique_ptr<Window> Create(WindowedAppContext& app_context, std::string title,
                                        uint32_t desired_logical_width = 0,
                                        uint32_t desired_logical_height = 0);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowedAppContext& app_context() const;
  SDL_Window* sdl_window() const { return sdl_window_; }
  bool IsOpen() const { return sdl_window_ != nullptr; }

  const std::string& title() const { return title_; }
  void SetTitle(std::string title);

  // Shows the window; false when SDL could not create it.
  bool Open();
  // Asks the listeners like a click on the close button would; closes when they all agree.
  void RequestClose();
  // Closes without asking (listeners still see OnClosing and OnClosed).
  void Close();

  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  // Applies the full-screen state again, for example after the exclusive-mode setting changed.
  void RefreshFullscreen();
  int monitor() const { return monitor_; }
  // Moves the window (or its full screen) to display `index`; an index SDL does not know means
  // display 0.
  void SetMonitor(int index);

  uint32_t desired_logical_width() const { return desired_width_; }
  uint32_t desired_logical_height() const { return desired_height_; }
  void SetDesiredLogicalSize(uint32_t width, uint32_t height);
  // The window size the configuration asks for, for each of the two values still 0: the
  // "WxH" text of resolution when it is set, else window_width and window_height, else 1280 x 720.
  static void ResolveConfiguredLogicalSize(uint32_t& width, uint32_t& height);

  void AddListener(WindowListener* listener);
  void RemoveListener(WindowListener* listener);
  // Listeners with a higher z-order see input first; one that marks an event handled stops it.
  void AddInputListener(WindowInputListener* listener, size_t z_order);
  void RemoveInputListener(WindowInputListener* listener);

  Presenter* presenter() const { return presenter_; }
  // The presenter paints the window from now on (null: nothing paints it).
  void SetPresenter(Presenter* presenter);

  // Raw SDL events of this window, seen before the listeners (the ImGui drawer's input).
  using RawEventHandler = std::function<void(const SDL_Event&)>;
  void SetRawEventHandler(void* owner, RawEventHandler handler);
  void ClearRawEventHandler(void* owner);

  // Called by the app context for every SDL event; ignores other windows' events.
  void HandleSDLEvent(const SDL_Event& event);

 private:
  Window(SDLWindowedAppContext& app_context, std::string title, uint32_t width, uint32_t height);
  void ApplyFullscreen();
  void CenterOnMonitor();
  int ValidMonitor() const;
  void DispatchKey(const SDL_Event& event, bool down);
  // Tells the presenter what a window event changed for its picture.
  void UpdatePresenter(uint8_t window_event);
  template <class F>
  void ForEachListener(F&& f);

  SDLWindowedAppContext& app_context_;
  std::string title_;
  SDL_Window* sdl_window_ = nullptr;
  bool fullscreen_ = false;
  int monitor_ = 0;
  uint32_t desired_width_, desired_height_;
  std::vector<WindowListener*> listeners_;
  std::vector<std::pair<WindowInputListener*, size_t>> input_listeners_;
  Presenter* presenter_ = nullptr;
  std::vector<std::pair<void*, RawEventHandler>> raw_handlers_;
};

// Maps an SDL key code to its virtual-key code (kNone for keys the program has no code for).
VirtualKey VirtualKeyFromSDL(int32_t sdl_keycode);

}  // namespace rex::ui
