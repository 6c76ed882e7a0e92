// The parts of the window that follow the configuration (full-screen mode, configured size).
#include <SDL.h>

#include <charconv>
#include <string>

#include "rex/cvar.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/ui/window.h"

namespace rex::ui {

void Window::ApplyFullscreen() {
  if (!sdl_window_) return;
  uint32_t flags = 0;
  if (fullscreen_) {
    // Exclusive mode may switch the display's video mode, while the desktop kind covers the screen
    // at its current one. The setting is read on each call, so RefreshFullscreen picks up a
    // change.
    flags = cvar::Query<bool>("fullscreen_exclusive") ? SDL_WINDOW_FULLSCREEN
                                                      : SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  if (SDL_SetWindowFullscreen(sdl_window_, flags) != 0) {
    CoreLog().warn("full screen could not be {}: {}", fullscreen_ ? "entered" : "left",
                   SDL_GetError());
  }
  // Applies a size that was set during full screen and only stored then.
  if (!fullscreen_) {
    SDL_SetWindowSize(sdl_window_, int(desired_width_), int(desired_height_));
  }
}

namespace {
// "1920x1080" (also with 'X' or '*'); nothing for any other text.
bool ParseResolution(std::string_view text, uint32_t& width, uint32_t& height) {
  size_t sep = text.find_first_of("xX*");
  if (sep == std::string_view::npos) return false;
  uint32_t w = 0, h = 0;
  auto a = text.substr(0, sep), b = text.substr(sep + 1);
  auto ra = std::from_chars(a.data(), a.data() + a.size(), w);
  auto rb = std::from_chars(b.data(), b.data() + b.size(), h);
  // Each number must fill its whole part, so "1920x1080p" fails, as do signs, blanks, empty parts
  // and overflow. The outputs stay untouched on failure.
  if (ra.ec != std::errc() || ra.ptr != a.data() + a.size() || rb.ec != std::errc() ||
      rb.ptr != b.data() + b.size() || w == 0 || h == 0 || w > 16384 || h > 16384) {
    return false;
  }
  width = w;
  height = h;
  return true;
}
}  // namespace

// Fills each value separately: 0 and 900 with a resolution of "1920x1080" give 1920 x 900. A valid
// resolution keeps window_width and window_height from being read.
void Window::ResolveConfiguredLogicalSize(uint32_t& width, uint32_t& height) {
  uint32_t w = width, h = height;
  if (w == 0 || h == 0) {
    std::string res = cvar::Query<std::string>("resolution");
    uint32_t rw = 0, rh = 0;
    if (!res.empty() && ParseResolution(res, rw, rh)) {
      if (w == 0) w = rw;
      if (h == 0) h = rh;
    } else {
      if (!res.empty()) {
        CoreLog().warn("resolution '{}' is not WIDTHxHEIGHT; ignored", ShortenForLog(res));
      }
      int32_t cw = cvar::Query<int32_t>("window_width");
      int32_t ch = cvar::Query<int32_t>("window_height");
      // Zero or negative settings count as unset and leave the default to apply.
      if (w == 0 && cw > 0) w = uint32_t(cw);
      if (h == 0 && ch > 0) h = uint32_t(ch);
    }
  }
  width = w ? w : 1280;
  height = h ? h : 720;
}

}  // namespace rex::ui
