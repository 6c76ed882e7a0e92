/*
 * Keeps one process-wide table of named key binds and runs their actions on key presses.
 * Registration resolves the key name to a virtual key once, so a key event only compares codes.
 * The table's mutex guards each access to it, and actions are copied out under the lock and run
 * after it is released.
 */
#include "rex/ui/binds.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "rex/logging.h"

namespace rex::ui {
namespace {

struct Bind {
  std::string name;
  std::string key_name;
  // Empty when key_name was not recognised: the bind is still listed and can be replaced, but no
  // key event matches it.
  std::optional<VirtualKey> key;
  std::string description;
  std::function<void()> action;
};

struct BindTable {
  std::mutex mutex;
  std::vector<Bind> binds;  // in registration order
};

BindTable& table() {
  static BindTable* t = new BindTable;  // never destroyed: binds may be dropped at exit
  return *t;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<VirtualKey> VirtualKeyFromName(std::string_view name) {
  // Letters and digits have their upper-case ASCII code as virtual key, so "a" gives 0x41. A lone
  // "F" is the letter, which is why function keys need two characters below.
  if (name.size() == 1) {
    char c = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return VirtualKey(uint16_t(c));
    if (c >= '0' && c <= '9') return VirtualKey(uint16_t(c));
    if (c == '`') return VirtualKey::kOem3;
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    bool digits = true;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      n = n * 10 + (c - '0');
    }
    // "F12" gives n = 12 and so kF1 + 11; "F0", "F25" and "Fx" fall through to the table of names
    // and find nothing there.
    if (digits && n >= 1 && n <= 24) return VirtualKey(uint16_t(VirtualKey::kF1) + n - 1);
  }
  static constexpr std::pair<std::string_view, VirtualKey> kNames[] = {
      {"Backtick", VirtualKey::kOem3},  {"Grave", VirtualKey::kOem3},
      {"Tilde", VirtualKey::kOem3},     {"Escape", VirtualKey::kEscape},
      {"Tab", VirtualKey::kTab},        {"Space", VirtualKey::kSpace},
      {"Enter", VirtualKey::kReturn},   {"Return", VirtualKey::kReturn},
      {"Backspace", VirtualKey::kBack}, {"Insert", VirtualKey::kInsert},
      {"Delete", VirtualKey::kDelete},  {"Home", VirtualKey::kHome},
      {"End", VirtualKey::kEnd},        {"PageUp", VirtualKey::kPrior},
      {"PageDown", VirtualKey::kNext},  {"Pause", VirtualKey::kPause},
      {"Left", VirtualKey::kLeft},      {"Right", VirtualKey::kRight},
      {"Up", VirtualKey::kUp},          {"Down", VirtualKey::kDown},
  };
  for (const auto& [n, key] : kNames) {
    if (EqualsIgnoreCase(n, name)) return key;
  }
  return std::nullopt;
}

bool RegisterBind(std::string name, std::string_view default_key, std::string description,
                  std::function<void()> action) {
  std::optional<VirtualKey> key = VirtualKeyFromName(default_key);
  if (!key)
    CoreLog().warn("bind {}: unknown key name '{}'; the bind has no key", name, default_key);
  BindTable& t = table();
  std::lock_guard lock(t.mutex);
  auto it =
      std::find_if(t.binds.begin(), t.binds.end(), [&](const Bind& b) { return b.name == name; });
  Bind bind{std::move(name), std::string(default_key), key, std::move(description),
            std::move(action)};
  // Replacing in place keeps the bind's position, and with it the order in which binds are listed
  // and run.
  if (it != t.binds.end()) {
    *it = std::move(bind);
  } else {
    t.binds.push_back(std::move(bind));
  }
  return key.has_value();
}

void UnregisterBind(std::string_view name) {
  BindTable& t = table();
  std::lock_guard lock(t.mutex);
  t.binds.erase(
      std::remove_if(t.binds.begin(), t.binds.end(), [&](const Bind& b) { return b.name == name; }),
      t.binds.end());
}

bool IsBindRegistered(std::string_view name) {
  BindTable& t = table();
  std::lock_guard lock(t.mutex);
  return std::any_of(t.binds.begin(), t.binds.end(), [&](const Bind& b) { return b.name == name; });
}

std::vector<BindInfo> ListBinds() {
  BindTable& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<BindInfo> out;
  for (const Bind& b : t.binds) out.push_back({b.name, b.key_name, b.description});
  return out;
}

void ProcessKeyEvent(KeyEvent& event) {
  if (event.prev_state() || event.virtual_key() == VirtualKey::kNone) return;
  // Run the actions outside the lock: an action may register or drop binds.
  std::vector<std::function<void()>> actions;
  {
    BindTable& t = table();
    std::lock_guard lock(t.mutex);
    for (const Bind& b : t.binds) {
      // Binds may share a key: each match is collected, in registration order. Empty actions are
      // left out, as an empty std::function cannot be called.
      if (b.key == event.virtual_key() && b.action) actions.push_back(b.action);
    }
  }
  // These are copies, so an action whose bind was dropped by an earlier one in this loop still
  // runs.
  for (auto& action : actions) action();
  if (!actions.empty()) event.set_handled(true);
}

}  // namespace rex::ui
