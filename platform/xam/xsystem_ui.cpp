/*
 * Turns a guest request for a message box or keyboard into a host dialog and carries the answer
 * back into guest memory. Both entry points check the arguments, copy the guest texts, claim the
 * single open flag and begin the operation before the host is called. The answer callback releases
 * the flag, then finishes the operation with a function that writes the guest result. g_mutex
 * guards only the host pointer; the open flag is atomic.
 */
#include "platform/xam/xsystem_ui.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/xam/xnotify.h"
#include "platform/xapi/xcodepage.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf::xam {
namespace {

std::mutex g_mutex;
SystemUiHost* g_host = nullptr;
std::atomic<bool> g_open{false};

// The lock is dropped before the pointer is used, so a host may answer from inside its Show call
// without meeting g_mutex.
SystemUiHost* Host() {
  std::lock_guard lock(g_mutex);
  return g_host;
}

// Marks a dialog open; false when one already is.
bool Open() {
  bool expected = false;
  // Test and set are one atomic step, so two guest threads asking together cannot both win.
  return g_open.compare_exchange_strong(expected, true);
}

void Closed() {
  // Cleared before the notification goes out, so code reacting to it can already open the next
  // dialog.
  g_open.store(false);
  PostNotification(kNotifySystemUi, 0);
}

// Writes `text` as big-endian UTF-16 into `buffer` of `length` characters, zero-terminated.
void WriteText(uint8_t* base, GuestAddr buffer, uint32_t length, const std::u16string& text) {
  // There is no room even for the terminator, and `length - 1` below would wrap to 0xFFFFFFFF.
  if (length == 0) return;
  // One unit is kept for the terminator: 8 units into a buffer of 5 give n = 4, with the zero
  // stored at byte offset 8.
  uint32_t n = uint32_t(std::min<size_t>(text.size(), length - 1));
  for (uint32_t i = 0; i < n; ++i) rex::StoreU16(base, buffer + 2 * i, uint16_t(text[i]));
  rex::StoreU16(base, buffer + 2 * n, 0);
}

}  // namespace

void SetSystemUiHost(SystemUiHost* host) {
  std::lock_guard lock(g_mutex);
  g_host = host;
}

std::u16string ReadGuestWideText(Guest g, GuestAddr text, uint32_t limit) {
  std::u16string out;
  if (text == 0) return out;
  for (uint32_t i = 0; i < limit; ++i) {
    char16_t c = char16_t(g.u16(text + 2 * i));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low half
      // is then skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no UTF-8 form, so it becomes the replacement
      // character.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      // For 0x1F600 the four bytes are F0 9F 98 80.
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf16(const std::string& text) {
  return xapi::DecodeCodePage(xapi::kCodePageUtf8, text);
}

uint32_t XamShowMessageBoxUI(Guest g, uint32_t user, GuestAddr title, GuestAddr text,
                             uint32_t count, GuestAddr buttons, uint32_t focus, uint32_t flags,
                             GuestAddr result, GuestAddr overlapped) {
  // Zero buttons need no array, but the result word and the record are required: the answer
  // arrives only through them.
  if (count > kMaxMessageBoxButtons || (count > 0 && buttons == 0) || result == 0 ||
      overlapped == 0)
    return rex::kErrorInvalidParameter;
  MessageBoxRequest request{
      user, ReadGuestWideText(g, title), ReadGuestWideText(g, text), {}, focus, flags};
  for (uint32_t i = 0; i < count; ++i)
    request.buttons.push_back(ReadGuestWideText(g, g.u32(buttons + 4 * i)));
  // The last check, made before BeginAsync so that a refused call starts no operation. Each path
  // after it has to clear the flag again.
  if (!Open()) return rex::kErrorAccessDenied;

  Operation op = BeginAsync(g, overlapped);
  // Captures by value, because the host may call this long after the function has returned.
  auto answer = [op, result](MessageBoxAnswer a) {
    Closed();
    uint32_t button = a.cancelled ? kNoButton : a.button;
    Finish(op, {a.cancelled ? rex::kErrorCancelled : rex::kErrorSuccess,
                a.cancelled ? rex::kExtendedCancelled : 0, 0,
                [result, button](uint8_t* base) { rex::StoreU32(base, result, button); }});
  };
  SystemUiHost* host = Host();
  if (!host) {
    rex::SystemLog().info("message box \"{}\": \"{}\" (no window: button {} answered)",
                          rex::QuoteForLog(Utf8(request.title)),
                          rex::QuoteForLog(Utf8(request.text)), focus);
    // Clears the flag directly instead of through Closed(): no open notification was posted, so no
    // closing one may follow.
    g_open.store(false);
    Finish(op, {rex::kErrorSuccess, 0, 0,
                [result, focus](uint8_t* base) { rex::StoreU32(base, result, focus); }});
    return rex::kErrorIoPending;
  }
  // Posted before the host is called; a host that answers at once would otherwise have the closing
  // notification come first.
  PostNotification(kNotifySystemUi, 1);
  host->ShowMessageBox(std::move(request), std::move(answer));
  return rex::kErrorIoPending;
}

uint32_t XamShowKeyboardUI(Guest g, uint32_t user, uint32_t flags, GuestAddr default_text,
                           GuestAddr title, GuestAddr description, GuestAddr buffer,
                           uint32_t length, GuestAddr overlapped) {
  // A length of 0 without a buffer is accepted, since WriteText then stores nothing.
  if ((length > 0 && buffer == 0) || overlapped == 0) return rex::kErrorInvalidParameter;
  // The default text may be a field of the caller's record of `length` units: read no further.
  KeyboardRequest request{user,
                          flags,
                          ReadGuestWideText(g, default_text, std::min(length, kMaxSystemUiText)),
                          ReadGuestWideText(g, title),
                          ReadGuestWideText(g, description),
                          length};
  if (!Open()) return rex::kErrorAccessDenied;

  Operation op = BeginAsync(g, overlapped);
  SystemUiHost* host = Host();
  if (!host) {
    rex::SystemLog().info("keyboard \"{}\": \"{}\" (no window: default text \"{}\" answered)",
                          rex::QuoteForLog(Utf8(request.title)),
                          rex::QuoteForLog(Utf8(request.description)),
                          rex::QuoteForLog(Utf8(request.default_text)));
    g_open.store(false);
    Finish(op,
           {rex::kErrorSuccess, 0, 0, [buffer, length, text = request.default_text](uint8_t* base) {
              WriteText(base, buffer, length, text);
            }});
    return rex::kErrorIoPending;
  }
  auto answer = [op, buffer, length](KeyboardAnswer a) {
    Closed();
    if (a.cancelled) {
      // No writer is passed, so a cancelled keyboard leaves the guest's buffer as it was.
      Finish(op, {rex::kErrorCancelled, rex::kExtendedCancelled, 0, nullptr});
      return;
    }
    Finish(op,
           {rex::kErrorSuccess, 0, 0, [buffer, length, text = std::move(a.text)](uint8_t* base) {
              WriteText(base, buffer, length, text);
            }});
  };
  PostNotification(kNotifySystemUi, 1);
  host->ShowKeyboard(std::move(request), std::move(answer));
  return rex::kErrorIoPending;
}

bool SystemUiOpen() {
  return g_open.load();
}

void ResetSystemUi() {
  // Clears only the flag: no notification is posted and a pending operation is not finished here.
  g_open.store(false);
}

}  // namespace qf::xam
