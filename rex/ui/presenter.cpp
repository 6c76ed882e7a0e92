#include "rex/ui/presenter.h"

#include <SDL.h>

#include <algorithm>

#include "rex/logging.h"
#include "rex/ui/window.h"

namespace rex::ui {

Presenter::~Presenter() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool Presenter::AttachToWindow(Window* window) {
  if (window_ != window && window_) DetachFromWindow(window_);
  window_ = window;
  if (!window || !window->sdl_window()) return false;
  if (renderer_) return true;
  // The software renderer draws into the window as it is. An accelerated one may have SDL
  // re-create the window for its graphics API, which drops requests already sent to the first
  // one (a close, a move); the overlays are light enough to draw in software.
  // The same goes for the window surface the software renderer draws into: SDL would back it
  // with an accelerated renderer (and a re-created window) unless told to use the plain one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window->sdl_window(), -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    CoreLog().error("SDL could not create a renderer for the window: {}", SDL_GetError());
    return false;
  }
  ++renderer_generation_;
  return true;
}

void Presenter::DetachFromWindow(Window* window) {
  if (window_ != window) return;
  if (renderer_) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    ++renderer_generation_;
  }
  window_ = nullptr;
}

void Presenter::AddUIDrawer(UIDrawer* drawer, size_t z_order) {
  RemoveUIDrawer(drawer);
  auto at = std::find_if(drawers_.begin(), drawers_.end(),
                         [&](const auto& entry) { return entry.second > z_order; });
  drawers_.insert(at, {drawer, z_order});
}

void Presenter::RemoveUIDrawer(UIDrawer* drawer) {
  drawers_.erase(std::remove_if(drawers_.begin(), drawers_.end(),
                                [&](const auto& entry) { return entry.first == drawer; }),
                 drawers_.end());
}

void Presenter::Paint() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Lowest z-order first, so higher ones end up on top.
  auto snapshot = drawers_;
  for (const auto& [drawer, z] : snapshot) {
    bool still = std::any_of(drawers_.begin(), drawers_.end(),
                             [&](const auto& entry) { return entry.first == drawer; });
    if (still) drawer->Draw(*this);
  }
  SDL_RenderPresent(renderer_);
  ++paint_count_;
}

}  // namespace rex::ui
