#include "rex/ui/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace rex {

void ShowSimpleMessageBox(SimpleMessageBoxType type, std::string_view message,
                          std::string_view given_title) {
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
    default:
      break;
  }
  const std::string title = given_title.empty() ? std::string(kind) : std::string(given_title);
  std::string text(message);
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) == 0) return;
  // Why there is no box (no display, or on X11 no core fonts) goes along with the message.
  std::fprintf(stderr, "%s: %s\n(no message box: %s)\n", title.c_str(), text.c_str(),
               SDL_GetError());
  std::fflush(stderr);
}

}  // namespace rex
