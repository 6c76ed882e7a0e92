#include "rex/ui/presenter.h"

#include <SDL.h>

#include <algorithm>

#include "rex/logging.h"
#include "rex/ui/display_pacing.h"
#include "rex/ui/window.h"

namespace rex::ui {

Presenter::~Presenter() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool Presenter::AttachToWindow(Window* window) {
  if (window_ != window && window_) DetachFromWindow(window_);
  window_ = window;
  if (!window || !window->sdl_window()) return false;
  ReadRefreshRate();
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
  damaged_ = true;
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
  damaged_ = true;
}

void Presenter::RemoveUIDrawer(UIDrawer* drawer) {
  auto gone = std::remove_if(drawers_.begin(), drawers_.end(),
                             [&](const auto& entry) { return entry.first == drawer; });
  if (gone == drawers_.end()) return;
  drawers_.erase(gone, drawers_.end());
  damaged_ = true;
}

bool Presenter::Paint() {
  if (!renderer_) return false;
  // A drawer may remove itself or another one while it runs: walk a copy and skip the gone.
  auto snapshot = drawers_;
  auto still_there = [&](UIDrawer* drawer) {
    return std::any_of(drawers_.begin(), drawers_.end(),
                       [&](const auto& entry) { return entry.first == drawer; });
  };
  bool changed = damaged_;
  damaged_ = false;
  // Every drawer prepares, changed or not: the overlays run their frame (and take input) here.
  for (const auto& [drawer, z] : snapshot) {
    if (still_there(drawer) && drawer->Prepare(*this)) changed = true;
  }
  if (!changed) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Lowest z-order first, so higher ones end up on top.
  for (const auto& [drawer, z] : snapshot) {
    if (still_there(drawer)) drawer->Draw(*this);
  }
  SDL_RenderPresent(renderer_);
  ++paint_count_;
  return true;
}

void Presenter::ReadRefreshRate() {
  if (!window_ || !window_->sdl_window()) return;
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_->sdl_window());
  int hz = 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
  SetRefreshRateHz(hz);
  if (hz > 0) {
    CoreLog().debug("display {} refreshes at {} Hz", display, hz);
  } else {
    CoreLog().debug("display {} reports no refresh rate; taken as {} Hz", display,
                    kFallbackRefreshHz);
  }
}

void Presenter::SetRefreshRateHz(int hz) {
  refresh_rate_hz_.store(std::max(hz, 0), std::memory_order_relaxed);
}

int64_t Presenter::refresh_period_ns() const {
  return RefreshPeriodNs(refresh_rate_hz());
}

}  // namespace rex::ui
