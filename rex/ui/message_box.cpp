#include "rex/ui/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace rex {

void ShowSimpleMessageBox(SimpleMessageBoxType type, std::string_view message) {
  uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
  const char* title = "Information";
  switch (type) {
    case SimpleMessageBoxType::kWarning:
      flags = SDL_MESSAGEBOX_WARNING;
      title = "Warning";
      break;
    case SimpleMessageBoxType::kError:
      flags = SDL_MESSAGEBOX_ERROR;
      title = "Error";
      break;
    default:
      break;
  }
  std::string text(message);
  if (SDL_ShowSimpleMessageBox(flags, title, text.c_str(), nullptr) == 0) return;
  // Why there is no box (no display, or on X11 no core fonts) goes along with the message.
  std::fprintf(stderr, "%s: %s\n(no message box: %s)\n", title, text.c_str(), SDL_GetError());
  std::fflush(stderr);
}

}  // namespace rex
