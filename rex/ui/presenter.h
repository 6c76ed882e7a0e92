// The presenter paints a window: it owns the window's SDL renderer, clears the picture and lets
// the UI drawers (the ImGui overlays) draw on top, in z-order. UI thread only.
#pragma once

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

  // Paints one picture now.
  void Paint();
  uint64_t paint_count() const { return paint_count_; }

 private:
  Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t renderer_generation_ = 0;
  uint64_t paint_count_ = 0;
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
