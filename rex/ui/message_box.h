// A blocking message box with one OK button, for messages the user must see (start-up errors).
#pragma once

#include <string_view>

namespace rex {

enum class SimpleMessageBoxType : int {
  kHelp = 0,
  kWarning = 1,
  kError = 2,
};

// Shows `message` in SDL's message box titled `title` (the program's name; empty: the kind of
// message, "Error" or "Warning") and waits for the user. Where no message box can be shown (no
// display; on X11 also missing core fonts), the message goes to standard error instead as
// "<title>: <message>", followed by a line "(no message box: <why>)". Any thread.
void ShowSimpleMessageBox(SimpleMessageBoxType type, std::string_view message,
                          std::string_view title = {});

}  // namespace rex
