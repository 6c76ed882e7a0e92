// Key binds: a named action on a key, run when the key goes down in the window. The program's
// overlays and the settings menu register theirs at start-up. UI thread (registration is also
// safe from other threads).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rex/ui/ui_event.h"

namespace rex::ui {

// Registers (or replaces) bind `name` on the key named `default_key` ("F1".."F24", "A".."Z",
// "0".."9", "Backtick", "Escape", "Tab", "Space", "Enter", ...). A key name that is not known is
// logged and the bind is kept without a key. Returns whether the key was known.
bool RegisterBind(std::string name, std::string_view default_key, std::string description,
                  std::function<void()> action);
void UnregisterBind(std::string_view name);
bool IsBindRegistered(std::string_view name);

struct BindInfo {
  std::string name;
  std::string key;
  std::string description;
};
std::vector<BindInfo> ListBinds();

// Runs the binds on the event's key for a fresh key press (not for auto-repeats) and marks the
// event handled when one ran.
void ProcessKeyEvent(KeyEvent& event);

// The virtual key of a key name, or nothing.
std::optional<VirtualKey> VirtualKeyFromName(std::string_view name);

}  // namespace rex::ui
