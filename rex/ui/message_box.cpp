/*
 * Puts a message in SDL's blocking box and falls back to standard error when SDL cannot open one.
 * The reason for the failure is gathered only on that path and worded by NoMessageBoxLine, which
 * reads neither the environment nor SDL and so depends on its arguments alone.
 */
#include "rex/ui/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rex {

void ShowSimpleMessageBox(SimpleMessageBoxType type, std::string_view message,
                          std::string_view given_title, MessageOnStderr on_stderr) {
  uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
  const char* kind = "Information";
  switch (type) {
    case SimpleMessageBoxType::kWarning:
      flags = SDL_MESSAGEBOX_WARNING;
      kind = "Warning";
      break;
    case SimpleMessageBoxType::kError:
      flags = SDL_MESSAGEBOX_ERROR;
      kind = "Error";
      break;
    // kHelp, or a value outside the enum, keeps the information icon and kind set above.
    default:
      break;
  }
  // SDL needs null-terminated strings, which a string_view does not promise, so title and message
  // are both copied.
  const std::string title = given_title.empty() ? std::string(kind) : std::string(given_title);
  std::string text(message);
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) == 0) return;
  // Why there is no box (no display, or on X11 no core fonts) goes along with the message.
  const bool have_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty still counts as a display, because only getenv's pointer is
  // tested.
  const std::string why = NoMessageBoxLine(have_display, SDL_GetError());
  if (on_stderr == MessageOnStderr::kAlready) {
    std::fprintf(stderr, "%s\n", why.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n%s\n", title.c_str(), text.c_str(), why.c_str());
  }
  std::fflush(stderr);
}

std::string NoMessageBoxLine(bool have_display, std::string_view sdl_error) {
  std::string why = have_display
                        ? "the display did not show one"
                        : "there is no display here (DISPLAY and WAYLAND_DISPLAY are unset)";
  if (have_display && !sdl_error.empty()) why += " (" + std::string(sdl_error) + ")";
  return "(no message box could be shown: " + why +
         "; the message above is what it would have said)";
}

}  // namespace rex
