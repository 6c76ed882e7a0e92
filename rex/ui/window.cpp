/*
 * Wraps an SDL window whose handle exists only between Open and Close; title, monitor, size and
 * full-screen state set while it is closed are kept for Open. HandleSDLEvent drops events of other
 * windows, then passes the rest to the raw handlers, the presenter and the listeners, in that
 * order. Callbacks may add or remove listeners, so the dispatch loops run over copies. Listeners
 * and the presenter are held as plain pointers and are not owned.
 */
#include "rex/ui/window.h"

#include <SDL.h>

#include <algorithm>

#include "rex/logging.h"
#include "rex/ui/presenter.h"
#include "rex/ui/sdl_windowed_app_context.h"

namespace rex::ui {

std::unique_ptr<Window> Window::Create(WindowedAppContext& app_context, std::string title,
                                       uint32_t desired_logical_width,
                                       uint32_t desired_logical_height) {
  auto* sdl_context = dynamic_cast<SDLWindowedAppContext*>(&app_context);
  if (!sdl_context) return nullptr;
  // Replaces sizes of 0 here; as SetDesiredLogicalSize ignores 0 too, the desired size is never 0.
  ResolveConfiguredLogicalSize(desired_logical_width, desired_logical_height);
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<Window>(
      new Window(*sdl_context, std::move(title), desired_logical_width, desired_logical_height));
}

Window::Window(SDLWindowedAppContext& app_context, std::string title, uint32_t width,
               uint32_t height)
    : app_context_(app_context),
      title_(std::move(title)),
      desired_width_(width),
      desired_height_(height) {}

// Unlike Close, this calls no listener. A presenter still set is used here, so it must outlive the
// window or be removed first with SetPresenter(nullptr).
Window::~Window() {
  if (presenter_) presenter_->DetachFromWindow(this);
  if (sdl_window_) {
    app_context_.UnregisterWindow(this);
    SDL_DestroyWindow(sdl_window_);
  }
}

WindowedAppContext& Window::app_context() const {
  return app_context_;
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  if (sdl_window_) SDL_SetWindowTitle(sdl_window_, title_.c_str());
}

// Leaves monitor_ as it was asked for, so a display connected later can still be used. With two
// displays, 0 and 1 are valid and 2 gives 0; a failed count is negative and gives 0 as well.
int Window::ValidMonitor() const {
  int count = SDL_GetNumVideoDisplays();
  return (monitor_ >= 0 && monitor_ < count) ? monitor_ : 0;
}

bool Window::Open() {
  // Already open counts as success, without a second OnOpened.
  if (sdl_window_) return true;
  int display = ValidMonitor();
  // With high DPI allowed, window sizes are in logical units and the drawable may have more
  // pixels.
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  sdl_window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                 SDL_WINDOWPOS_CENTERED_DISPLAY(display), int(desired_width_),
                                 int(desired_height_), flags);
  if (!sdl_window_) {
    CoreLog().error("SDL could not create the window: {}", SDL_GetError());
    return false;
  }
  app_context_.RegisterWindow(this);
  // Full screen comes before the presenter attaches, so that it meets the window in its requested
  // mode.
  if (fullscreen_) ApplyFullscreen();
  if (presenter_) presenter_->AttachToWindow(this);
  int w = 0, h = 0;
  // Read back, because full screen or the window manager may give a size other than the desired
  // one.
  SDL_GetWindowSize(sdl_window_, &w, &h);
  UISetupEvent e(this, uint32_t(w), uint32_t(h));
  ForEachListener([&](WindowListener* l) { l->OnOpened(e); });
  return true;
}

void Window::RequestClose() {
  if (!sdl_window_) return;
  UIEvent e(this);
  bool close = true;
  // The listener is called on the left of &&, so each one is asked even after another refused.
  // Answers of false, then true, give true && false, and the window stays open.
  ForEachListener([&](WindowListener* l) { close = l->OnCloseRequested(e) && close; });
  if (close) Close();
}

// The order matters: OnClosing still sees a live window, the presenter lets go before SDL destroys
// what it paints on, and OnClosed runs once the handle is null. By then IsOpen is false and
// another Close returns at once.
void Window::Close() {
  if (!sdl_window_) return;
  UIEvent e(this);
  ForEachListener([&](WindowListener* l) { l->OnClosing(e); });
  if (presenter_) presenter_->DetachFromWindow(this);
  app_context_.UnregisterWindow(this);
  SDL_DestroyWindow(sdl_window_);
  sdl_window_ = nullptr;
  ForEachListener([&](WindowListener* l) { l->OnClosed(e); });
}

// On a closed window this stores the state for Open and still tells the listeners. The flag holds
// what was asked for: ApplyFullscreen logs a refusal by SDL but does not change it.
void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen_ == fullscreen) return;
  fullscreen_ = fullscreen;
  ApplyFullscreen();
  UIEvent e(this);
  ForEachListener([&](WindowListener* l) { l->OnFullscreenChanged(e); });
}

void Window::RefreshFullscreen() {
  // The flag itself does not change, so no listener is called.
  ApplyFullscreen();
}

void Window::CenterOnMonitor() {
  if (!sdl_window_) return;
  int display = ValidMonitor();
  SDL_SetWindowPosition(sdl_window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// On a closed window the index is only stored, and no listener hears of it.
void Window::SetMonitor(int index) {
  monitor_ = index;
  if (!sdl_window_) return;
  if (index != ValidMonitor()) {
    CoreLog().warn("monitor {} does not exist; using monitor 0", index);
  }
  if (fullscreen_) {
    // A full-screen window stays on its display; leave, move, and enter again.
    SDL_SetWindowFullscreen(sdl_window_, 0);
    CenterOnMonitor();
    ApplyFullscreen();
  } else {
    CenterOnMonitor();
  }
  // Carries the display in use, which is 0 when the index asked for does not exist.
  MonitorUpdateEvent e(this, ValidMonitor());
  ForEachListener([&](WindowListener* l) { l->OnMonitorUpdate(e); });
}

// A 0 keeps the current value: 0 and 900 on a 1280 x 720 window give 1280 x 900. In full screen
// the size is only stored, and ApplyFullscreen uses it on leaving.
void Window::SetDesiredLogicalSize(uint32_t width, uint32_t height) {
  if (width) desired_width_ = width;
  if (height) desired_height_ = height;
  if (sdl_window_ && !fullscreen_) {
    SDL_SetWindowSize(sdl_window_, int(desired_width_), int(desired_height_));
  }
}

void Window::AddListener(WindowListener* listener) {
  // A second entry would make the listener get each event twice.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void Window::RemoveListener(WindowListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Window::AddInputListener(WindowInputListener* listener, size_t z_order) {
  // Removed first, so adding a known listener again changes its z-order instead of duplicating it.
  RemoveInputListener(listener);
  // Stable: among equal z-orders, the earlier listener keeps its place.
  auto at = std::find_if(input_listeners_.begin(), input_listeners_.end(),
                         [&](const auto& entry) { return entry.second < z_order; });
  input_listeners_.insert(at, {listener, z_order});
}

void Window::RemoveInputListener(WindowInputListener* listener) {
  input_listeners_.erase(std::remove_if(input_listeners_.begin(), input_listeners_.end(),
                                        [&](const auto& entry) { return entry.first == listener; }),
                         input_listeners_.end());
}

void Window::SetPresenter(Presenter* presenter) {
  // Setting the same presenter again must not detach and attach it.
  if (presenter_ == presenter) return;
  if (presenter_) presenter_->DetachFromWindow(this);
  presenter_ = presenter;
  // For a closed window, Open does the attaching.
  if (presenter_ && sdl_window_) presenter_->AttachToWindow(this);
}

void Window::SetRawEventHandler(void* owner, RawEventHandler handler) {
  // Keeps one handler per owner; a replacement moves to the end of the calling order.
  ClearRawEventHandler(owner);
  raw_handlers_.emplace_back(owner, std::move(handler));
}

void Window::ClearRawEventHandler(void* owner) {
  raw_handlers_.erase(std::remove_if(raw_handlers_.begin(), raw_handlers_.end(),
                                     [&](const auto& entry) { return entry.first == owner; }),
                      raw_handlers_.end());
}

template <class F>
void Window::ForEachListener(F&& f) {
  // A listener may remove itself or others while it runs: call only those still registered.
  std::vector<WindowListener*> snapshot = listeners_;
  for (WindowListener* l : snapshot) {
    // Looks at the pointer value only, so a listener removed and deleted during the round is not
    // touched. One added during the round is first called for the next event.
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(l);
  }
}

void Window::DispatchKey(const SDL_Event& event, bool down) {
  const SDL_KeyboardEvent& k = event.key;
  uint16_t mods = k.keysym.mod;
  // SDL tells only that a key repeats, not how often, so a repeat is reported as count 2 and a
  // first press as 1. The previous state is true only for a repeated key-down, never for a key-up.
  KeyEvent e(this, VirtualKeyFromSDL(k.keysym.sym), k.repeat ? 2 : 1, down && k.repeat != 0,
             (mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0);
  // The loop runs in z-order over a copy and skips entries removed meanwhile. All listeners share
  // one event object, which is how the handled mark of one stops the rest.
  auto snapshot = input_listeners_;
  for (const auto& [listener, z] : snapshot) {
    bool still = std::any_of(input_listeners_.begin(), input_listeners_.end(),
                             [l = listener](const auto& entry) { return entry.first == l; });
    if (!still) continue;
    if (down) {
      listener->OnKeyDown(e);
    } else {
      listener->OnKeyUp(e);
    }
    if (e.is_handled()) break;
  }
}

void Window::HandleSDLEvent(const SDL_Event& event) {
  if (!sdl_window_) return;
  uint32_t id = SDL_GetWindowID(sdl_window_);
  uint32_t event_window = 0;
  // SDL_Event is a union and each kind keeps its window ID in its own member, so the type must be
  // known before the ID is read. Kinds not listed are dropped here, before the raw handlers.
  switch (event.type) {
    case SDL_WINDOWEVENT:
      event_window = event.window.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event_window = event.key.windowID;
      break;
    case SDL_TEXTINPUT:
      event_window = event.text.windowID;
      break;
    case SDL_MOUSEMOTION:
      event_window = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event_window = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      event_window = event.wheel.windowID;
      break;
    default:
      return;
  }
  if (event_window != id) return;

  // Runs over a copy, so a handler can set or clear handlers without breaking the iteration.
  for (auto& [owner, handler] : std::vector(raw_handlers_)) handler(event);

  switch (event.type) {
    case SDL_WINDOWEVENT:
      // Done before the listeners run, so they find the presenter with the new refresh rate.
      UpdatePresenter(event.window.event);
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        // SDL sends this for every size change, also one made by the program.
        // SDL_WINDOWEVENT_RESIZED follows it for outside changes only, so handling both would
        // report those twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          UISetupEvent e(this, uint32_t(event.window.data1), uint32_t(event.window.data2));
          ForEachListener([&](WindowListener* l) { l->OnResize(e); });
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          UIEvent e(this);
          ForEachListener([&](WindowListener* l) { l->OnFocusGained(e); });
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          UIEvent e(this);
          ForEachListener([&](WindowListener* l) { l->OnFocusLost(e); });
          break;
        }
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          // For this event data1 is the index of the new display.
          MonitorUpdateEvent e(this, event.window.data1);
          ForEachListener([&](WindowListener* l) { l->OnMonitorUpdate(e); });
          break;
        }
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      DispatchKey(event, true);
      break;
    case SDL_KEYUP:
      DispatchKey(event, false);
      break;
    // Text and mouse events end here: only the raw handlers have seen them.
    default:
      break;
  }
}

void Window::UpdatePresenter(uint8_t window_event) {
  if (!presenter_) return;
  switch (window_event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // A new size may come with a new video mode (exclusive full screen) or display.
      presenter_->ReadRefreshRate();
      presenter_->Invalidate();
      break;
    // The picture may be lost or uncovered while the display mode stays, so a repaint is enough.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      presenter_->Invalidate();
      break;
    default:
      break;
  }
}

// Runs of consecutive codes are mapped by offset, the rest one by one. SDL names letter keys by
// their lowercase character, with or without Shift: SDLK_c is 2 past SDLK_a and gives 0x41 + 2 =
// 0x43.
VirtualKey VirtualKeyFromSDL(int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return VirtualKey(uint16_t(VirtualKey::kA) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return VirtualKey(uint16_t(VirtualKey::k0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VirtualKey(uint16_t(VirtualKey::kF1) + (k - SDLK_F1));
  // SDL's F13 does not directly follow its F12, so this is a second range. 0x7C is kF1 + 12, and
  // F14 gives 0x7D.
  if (k >= SDLK_F13 && k <= SDLK_F24) return VirtualKey(0x7C + (k - SDLK_F13));
  // SDL puts keypad 0 after 9, so the range starts at 1 and 0 has its own case. Keypad 5 gives
  // 0x60 + 1 + 4 = 0x65.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
    return VirtualKey(uint16_t(VirtualKey::kNumpad0) + 1 + (k - SDLK_KP_1));
  }
  switch (k) {
    case SDLK_KP_0:
      return VirtualKey::kNumpad0;
    case SDLK_BACKSPACE:
      return VirtualKey::kBack;
    case SDLK_TAB:
      return VirtualKey::kTab;
    case SDLK_RETURN:
    // Listeners cannot tell the keypad's Enter from the main one.
    case SDLK_KP_ENTER:
      return VirtualKey::kReturn;
    case SDLK_PAUSE:
      return VirtualKey::kPause;
    case SDLK_CAPSLOCK:
      return VirtualKey::kCapital;
    case SDLK_ESCAPE:
      return VirtualKey::kEscape;
    case SDLK_SPACE:
      return VirtualKey::kSpace;
    case SDLK_PAGEUP:
      return VirtualKey::kPrior;
    case SDLK_PAGEDOWN:
      return VirtualKey::kNext;
    case SDLK_END:
      return VirtualKey::kEnd;
    case SDLK_HOME:
      return VirtualKey::kHome;
    case SDLK_LEFT:
      return VirtualKey::kLeft;
    case SDLK_UP:
      return VirtualKey::kUp;
    case SDLK_RIGHT:
      return VirtualKey::kRight;
    case SDLK_DOWN:
      return VirtualKey::kDown;
    case SDLK_INSERT:
      return VirtualKey::kInsert;
    case SDLK_DELETE:
      return VirtualKey::kDelete;
    case SDLK_KP_MULTIPLY:
      return VirtualKey::kMultiply;
    case SDLK_KP_PLUS:
      return VirtualKey::kAdd;
    case SDLK_KP_MINUS:
      return VirtualKey::kSubtract;
    case SDLK_KP_PERIOD:
      return VirtualKey::kDecimal;
    case SDLK_KP_DIVIDE:
      return VirtualKey::kDivide;
    // Modifiers keep their side; the sideless kShift, kControl and kMenu are not returned here.
    case SDLK_LSHIFT:
      return VirtualKey::kLShift;
    case SDLK_RSHIFT:
      return VirtualKey::kRShift;
    case SDLK_LCTRL:
      return VirtualKey::kLControl;
    case SDLK_RCTRL:
      return VirtualKey::kRControl;
    case SDLK_LALT:
      return VirtualKey::kLMenu;
    case SDLK_RALT:
      return VirtualKey::kRMenu;
    // SDL key codes follow the keyboard layout, so these cases match the character of the key, not
    // its position.
    case SDLK_SEMICOLON:
      return VirtualKey::kOem1;
    case SDLK_EQUALS:
      return VirtualKey::kOemPlus;
    case SDLK_COMMA:
      return VirtualKey::kOemComma;
    case SDLK_MINUS:
      return VirtualKey::kOemMinus;
    case SDLK_PERIOD:
      return VirtualKey::kOemPeriod;
    case SDLK_SLASH:
      return VirtualKey::kOem2;
    case SDLK_BACKQUOTE:
      return VirtualKey::kOem3;
    case SDLK_LEFTBRACKET:
      return VirtualKey::kOem4;
    case SDLK_BACKSLASH:
      return VirtualKey::kOem5;
    case SDLK_RIGHTBRACKET:
      return VirtualKey::kOem6;
    case SDLK_QUOTE:
      return VirtualKey::kOem7;
    default:
      // DispatchKey still delivers such keys, so listeners must expect kNone.
      return VirtualKey::kNone;
  }
}

}  // namespace rex::ui
