// A blocking message box with one OK button, for messages the user must see (start-up errors).
#pragma once

#include <string>
#include <string_view>

namespace rex {

enum class SimpleMessageBoxType : int {
  kHelp = 0,
  kWarning = 1,
  kError = 2,
};

// Whether the message was written to standard error already (as a log line).
enum class MessageOnStderr : bool { kNotYet, kAlready };

// Shows `message` in SDL's message box titled `title` (the program's name; empty: the kind of
// message, "Error" or "Warning") and waits for the user. Where no message box can be shown (no
// display; on X11 also missing core fonts), the message goes to standard error instead as
// "<title>: <message>", followed by the line NoMessageBoxLine gives; only that line when
// `on_stderr` says the message is there already. Any thread.
void ShowSimpleMessageBox(SimpleMessageBoxType type, std::string_view message,
                          std::string_view title = {},
                          MessageOnStderr on_stderr = MessageOnStderr::kNotYet);

// The line after a message that no box could show: that the message above is all there is, and
// why there was no box: no display at all (`have_display` false: neither DISPLAY nor
// WAYLAND_DISPLAY is set), else what SDL reported.
std::string NoMessageBoxLine(bool have_display, std::string_view sdl_error);

}  // namespace rex
