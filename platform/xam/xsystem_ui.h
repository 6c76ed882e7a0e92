// The console's message box and on-screen keyboard. They are shown by the host (in the game
// window) through SystemUiHost, which the platform never implements itself: the program installs
// one when it has a window. The system-UI notification is posted open when a box or keyboard is
// shown and closed when it is answered. Without a host nothing is shown: the box answers its focus
// button and the keyboard its default text, and the message is logged. Both complete through the
// caller's completion record (see xoverlapped.h). One box or keyboard at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::xam {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kMaxMessageBoxButtons = 3;
// The button word of a box closed without a button.
inline constexpr uint32_t kNoButton = 0xFFFFFFFFu;
// Longest guest text read for a title, message, caption or default text.
inline constexpr uint32_t kMaxSystemUiText = 2048;

struct MessageBoxRequest {
  uint32_t user = 0;
  std::u16string title, text;
  std::vector<std::u16string> buttons;
  uint32_t focus = 0;
  uint32_t flags = 0;
};

struct MessageBoxAnswer {
  bool cancelled = false;
  uint32_t button = 0;
};

struct KeyboardRequest {
  uint32_t user = 0;
  uint32_t flags = 0;
  std::u16string default_text, title, description;
  uint32_t max_length = 0;  // characters the result may hold, the terminator included
};

struct KeyboardAnswer {
  bool cancelled = false;
  std::u16string text;
};

// What the host provides. Each call shows one dialog and calls `done` exactly once, from any
// thread, with the player's answer.
class SystemUiHost {
 public:
  virtual ~SystemUiHost() = default;
  virtual void ShowMessageBox(MessageBoxRequest request,
                              std::function<void(MessageBoxAnswer)> done) = 0;
  virtual void ShowKeyboard(KeyboardRequest request, std::function<void(KeyboardAnswer)> done) = 0;
};

// Installs the host (nullptr: none). The host must outlive its dialogs.
void SetSystemUiHost(SystemUiHost* host);

// Shows a box with `count` (at most 3) buttons whose caption addresses are the words at `buttons`.
// 997 when shown: on completion the chosen button is at `result` (0xFFFFFFFF when cancelled,
// with a non-zero extended error). 87 for bad arguments, 5 while another box or keyboard is open.
uint32_t XamShowMessageBoxUI(Guest g, uint32_t user, GuestAddr title, GuestAddr text,
                             uint32_t count, GuestAddr buttons, uint32_t focus, uint32_t flags,
                             GuestAddr result, GuestAddr overlapped);
// Shows the keyboard; 997 when shown: on completion `buffer` holds the text, big-endian UTF-16,
// cut to `length` - 1 characters and zero-terminated. 87 for bad arguments, 5 while busy.
uint32_t XamShowKeyboardUI(Guest g, uint32_t user, uint32_t flags, GuestAddr default_text,
                           GuestAddr title, GuestAddr description, GuestAddr buffer,
                           uint32_t length, GuestAddr overlapped);

// A zero-terminated guest UTF-16 text, read up to `limit` characters (0: the empty text).
std::u16string ReadGuestWideText(Guest g, GuestAddr text, uint32_t limit = kMaxSystemUiText);
// UTF-8 of a UTF-16 text and back (malformed UTF-8 gives U+FFFD), for logs and the host's dialogs.
std::string Utf8(const std::u16string& text);
std::u16string Utf16(const std::string& text);

// Whether a box or keyboard is open (tests; a dialog left open ends with ResetSystemUi).
bool SystemUiOpen();
void ResetSystemUi();

}  // namespace qf::xam
