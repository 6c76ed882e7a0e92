/*
 * Opens the system message box and keyboard, and turns their completion records into simple
 * answers for polling. An opener zeroes its record, hands it to the system and reports whether the
 * request is pending; the done and failed tests then read the same record through Outcome. Each
 * dialog has a single fixed record, so a second request must wait for the first. The remaining
 * routines read or clear shared invite and interface flags and copy displayed names.
 */
#include "quillfang_pch.h"

#include <cstring>

#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xinput.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kAnyUser = 0xFF;
constexpr uint32_t kKeyboardDevice = 2;
constexpr uint32_t kKeystrokeRecord = 8;
// Keystrokes drained before the keyboard opens, at most, in one call.
constexpr int kMaxDrainedKeystrokes = 10000;

uint32_t MessageBoxOverlapped() {
  return AddrOf(kMessageBoxState, &MessageBoxState::overlapped);
}

// 0 pending, 1 done, 2 failed.
int Outcome(Guest g, GuestAddr overlapped) {
  const auto& record = g.ref<xam::XOverlapped>(overlapped);
  if (record.status == rex::kErrorIoPending) return 0;
  return record.extended_error == 0 ? 1 : 2;
}

}  // namespace

uint32_t ShowMessageBox(Guest g, GuestAddr title, GuestAddr message, GuestAddr buttons,
                        uint32_t focus, uint32_t flags) {
  auto& box = g.ref<MessageBoxState>(kMessageBoxState);
  std::memset(&box.overlapped, 0, sizeof box.overlapped);
  uint32_t span = g.u32(buttons + 4) - g.u32(buttons);
  uint32_t n = uint32_t(int32_t(span) >> 2);
  // The list holds 4-byte text addresses: a span of 20 bytes gives 5 captions, of which 3 are
  // used.
  uint32_t count = std::min<uint32_t>(n, 3);
  if (span >= 4) {
    for (uint32_t i = 0; i < count; ++i) box.buttonTexts[i] = g.u32(g.u32(buttons) + 4 * i);
  }
  uint32_t r =
      xam::XamShowMessageBoxUI(g, kAnyUser, title, message, count, kMessageBoxState + 0, focus,
                               flags, kMessageBoxState + 12, MessageBoxOverlapped());
  return r == rex::kErrorIoPending ? 1 : 0;
}

uint32_t IsMessageBoxDone(Guest g) {
  // While system interface is up, both this test and HasMessageBoxFailed answer 0, so a caller
  // must read two zeros as "keep waiting".
  if (IsSystemUiBusy(g)) return 0;
  return Outcome(g, MessageBoxOverlapped()) == 1 ? 1 : 0;
}

uint32_t HasMessageBoxFailed(Guest g) {
  if (IsSystemUiBusy(g)) return 0;
  return Outcome(g, MessageBoxOverlapped()) == 2 ? 1 : 0;
}

uint32_t HasMessageBoxResult(Guest g) {
  return GetMessageBoxButton(g) != 0xFFFFFFFFu ? 1 : 0;
}

uint32_t GetMessageBoxButton(Guest g) {
  return g.ref<MessageBoxState>(kMessageBoxState).buttonChosen;
}

uint32_t IsSystemUiBusy(Guest g) {
  return g.u8(kSystemUiVisible) != 0 || g.u8(kSignInUiRequested) != 0 ? 1 : 0;
}

void ClearInviteAcceptedRequest(Guest g) {
  g.set_u8(kInvitePending, 0);
  g.set_u32(kInviteUser, 0);
}

uint32_t GetInviteAcceptedUser(Guest g) {
  return g.u32(kInviteUser);
}

void ClearInviteInfoReady(Guest g) {
  g.set_u8(kInviteFetched, 0);
}

uint32_t SessionServiceExists(Guest g) {
  return g.u32(kSessionService) != 0 ? 1 : 0;
}

uint32_t ShowKeyboard(Guest g, GuestAddr buffer, uint32_t length, GuestAddr default_text,
                      GuestAddr title, GuestAddr description, uint32_t user, uint32_t flags) {
  {
    // Keystrokes already queued are read and discarded before the keyboard opens. The limit ends
    // the loop even if the queue keeps filling.
    rex::GuestStackFrame keystroke(g, kKeystrokeRecord);
    int drained = 0;
    while (xinput::XamInputGetKeystrokeEx(g, user, kKeyboardDevice, keystroke.addr()) ==
           rex::kErrorSuccess) {
      if (++drained >= kMaxDrainedKeystrokes) {
        REX_LOG_ONCE(rex::SystemLog(), warn, "keystroke drain stopped after {} keystrokes",
                     kMaxDrainedKeystrokes);
        break;
      }
    }
  }
  // The length counts 16-bit characters, so 16 of them clear 32 bytes; with length 0 the buffer is
  // not touched.
  if (length > 0) std::memset(g.host(buffer), 0, size_t(length) * 2);
  std::memset(g.host(kKeyboardRequest), 0, sizeof(xam::XOverlapped));
  uint32_t r = xam::XamShowKeyboardUI(g, user, flags, default_text, title, description, buffer,
                                      length, kKeyboardRequest);
  return r == rex::kErrorIoPending ? 1 : 0;
}

uint32_t ShowKeyboardForLanguage(Guest g, GuestAddr buffer, uint32_t length, GuestAddr default_text,
                                 GuestAddr title, GuestAddr description, uint32_t user) {
  // Language index 0 gets the full style; the others get the default one.
  uint32_t flags = GetLanguageIndex(g) == 0 ? kKeyboardStyleFull : kKeyboardStyleDefault;
  return ShowKeyboard(g, buffer, length, default_text, title, description, user, flags);
}

// Unlike the message box tests, the keyboard tests do not consult IsSystemUiBusy.
uint32_t IsKeyboardDone(Guest g) {
  return Outcome(g, kKeyboardRequest) == 1 ? 1 : 0;
}

uint32_t HasKeyboardFailed(Guest g) {
  return Outcome(g, kKeyboardRequest) == 2 ? 1 : 0;
}

void ResetKeyboardRequest(Guest g) {
  std::memset(g.host(kKeyboardRequest), 0, sizeof(xam::XOverlapped));
}

// `max` limits the characters read, not the length of the result, because a replacement text may
// differ in length from the character it stands for. A zero character ends the copy early, and a
// `max` of 0 or less leaves `out` empty. Since `out` is emptied before reading starts, `source`
// must not point into its text.
void CopyWideTextToString(Guest g, GuestAddr source, int32_t max, GuestAddr out) {
  stl::WString::Assign(g, out, 0, 0);
  for (int32_t k = 0; k < max; ++k) {
    char16_t c = char16_t(g.u16(source + 2 * uint32_t(k)));
    if (c == 0) break;
    if (c == u'\\') {
      stl::WString::AppendText(g, out, kReverseSolidusText);
    } else if (c == u'\u00A4') {
      stl::WString::AppendText(g, out, kCurrencySignText);
    } else {
      stl::WString::AppendRepeated(g, out, 1, c);
    }
  }
}

}  // namespace qf
