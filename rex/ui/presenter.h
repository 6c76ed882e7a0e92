// The presenter paints a window: it owns the window's SDL renderer, clears the picture and lets
// the UI drawers (the ImGui overlays, the graphics system's notices) draw on top, in z-order. It
// paints only when something changed since the last picture: a drawer's content, the drawers
// themselves, or the window (exposed, resized, a new renderer). UI thread only, except
// refresh_period_ns().
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace rex::ui {

class Presenter;
class Window;

class UIDrawer {
 public:
  virtual ~UIDrawer() = default;
  // Builds this refresh's content without drawing it. True when it differs from what the last
  // picture showed; a drawer whose content changes only with the window answers false.
  virtual bool Prepare(Presenter& presenter) { return true; }
  // Draws the content Prepare built into the picture being painted.
  virtual void Draw(Presenter& presenter) = 0;
};

class Presenter {
 public:
  Presenter() = default;
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Called by Window::SetPresenter and when the window opens or closes.
  bool AttachToWindow(Window* window);
  void DetachFromWindow(Window* window);
  Window* window() const { return window_; }
  // Null until the presenter is attached to an open window.
  SDL_Renderer* renderer() const { return renderer_; }
  // Bumped whenever the renderer is replaced, so drawers know to set up again.
  uint64_t renderer_generation() const { return renderer_generation_; }

  void AddUIDrawer(UIDrawer* drawer, size_t z_order);
  void RemoveUIDrawer(UIDrawer* drawer);

  // The picture on the window is out of date (exposed, resized): the next Paint paints it.
  void Invalidate() { damaged_ = true; }
  // Paints one picture now when anything changed since the last one; true when it painted.
  bool Paint();
  // Pictures painted.
  uint64_t paint_count() const { return paint_count_; }

  // The refresh rate of the display the window is on: read when the presenter is attached and
  // again by ReadRefreshRate (the window moved to another display). 0 means unknown, which
  // counts as the fallback rate.
  void ReadRefreshRate();
  void SetRefreshRateHz(int hz);
  int refresh_rate_hz() const { return refresh_rate_hz_.load(std::memory_order_relaxed); }
  // Nanoseconds between refreshes of that display. Any thread.
  int64_t refresh_period_ns() const;

 private:
  Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t renderer_generation_ = 0;
  uint64_t paint_count_ = 0;
  bool damaged_ = true;
  std::atomic<int> refresh_rate_hz_{0};
  std::vector<std::pair<UIDrawer*, size_t>> drawers_;
};

// Drawing primitives for the overlays on the presenter's renderer.
class ImmediateDrawer {
 public:
  ImmediateDrawer() = default;
  void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
  Presenter* presenter() const { return presenter_; }
  SDL_Renderer* renderer() const { return presenter_ ? presenter_->renderer() : nullptr; }

 private:
  Presenter* presenter_ = nullptr;
};

}  // namespace rex::ui
