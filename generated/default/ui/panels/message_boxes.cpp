/*
 * Puts localized texts into system message boxes with the standard title and one standard button.
 * The notices and the connection check build their wording in a local wide string, from a text map
 * or from direct texts of bank 4, and pass it down to ShowTitledMessageBox, which answers whether
 * the box came up. The connection check alone keeps state between calls: a countdown in guest
 * memory that spaces its boxes out.
 */
#include "quillfang_pch.h"

#include "ui/panels/message_boxes.h"

#include "core/containers/guest_containers.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/system/notification_pump.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"

namespace qf {

using rex::ppc::SubW;

namespace {

// Direct texts of text bank 4 that the connection check and the fixed notice show.
enum ConnectionText : int32_t {
  kTextBadState = 109,
  kTextCauseOther = 111,
  kTextGeneral = 124,
  kTextFixedNotice = 125,
  kTextCauseLink = 255,
  kTextOnlineIdle = 262,
  kTextOnlineInGame = 263,
};
constexpr uint32_t kNotificationPumpsPerWait = 10;
constexpr uint32_t kMessageBoxStyle = 2;

// Rows of the text getters' table, worked out at compile time from bank and map number;
// AppendMapEntries indexes the table with them.
constexpr size_t kNoticeMap5 = dialog::TextGetterRow(4, 5);
constexpr size_t kNoticeMap24 = dialog::TextGetterRow(4, 24);

GuestAddr Direct(Guest g, int32_t id) {
  return dialog::Text<4, -1>(g, id);
}

// A box with the one standard button.
uint32_t ShowOneButtonBox(Guest g, GuestAddr message) {
  const GuestAddr button[] = {dialog::Text<0, 32>(g, 0)};
  return ShowTitledMessageBox(g, message, button);
}

uint32_t ShowMapNotice(Guest g, size_t row) {
  dialog::LocalWString message(g);
  AppendMapEntries(g, message.addr(), row, kSessionLegendLead);
  return ShowOneButtonBox(g, message.data());
}

}  // namespace

// The button list is a guest vector whose header lives in this stack frame. It must be zeroed
// before the first push, since an empty vector is all zeros, and its storage must be freed by hand
// once the call has returned.
uint32_t ShowTitledMessageBox(Guest g, GuestAddr message, std::span<const GuestAddr> buttons) {
  rex::GuestStackFrame frame(g, sizeof(GuestVector));
  GuestAddr list = frame.addr();
  GuestMemset(g.base, list, 0, sizeof(GuestVector));
  for (GuestAddr button : buttons) GuestVectorPushWord(g, list, button);
  uint32_t shown = ShowMessageBox(g, dialog::Text<8, 0>(g, 0), message, list, 0, kMessageBoxStyle);
  VectorFreeStorage(g, list);
  return shown;
}

// The separator also follows the last entry: two entries give text 0, separator, text 1,
// separator.
void AppendMapEntries(Guest g, GuestAddr message, size_t row, GuestAddr separator) {
  const TextGetter& getter = text_getters::kTextGetters[row];
  int32_t count = g.ref<TextMapRecord>(getter.record).count;
  for (int32_t i = 0; i < count; ++i) {
    stl::WString::AppendText(g, message, LookupText(g, getter, i));
    if (separator) stl::WString::AppendText(g, message, separator);
  }
}

uint32_t CheckOnlineConnectionAndWarn(Guest g, int32_t reason) {
  // After a shown box the countdown is 15, so the next 14 calls leave 14 down to 1 and only pump
  // notifications, ten times each; the fifteenth reaches 0 and goes on to the box.
  int32_t left = SubW(g.u32(kConnectionWarningCountdown), 1);
  g.set_u32(kConnectionWarningCountdown, uint32_t(left));
  if (left > 0) {
    for (uint32_t i = 0; i < kNotificationPumpsPerWait; ++i) NotificationPump(g);
    return 0;
  }
  dialog::LocalWString message(g);
  auto add = [&](int32_t id) { stl::WString::AppendText(g, message.addr(), Direct(g, id)); };
  // Session mode one counts as good even without sign-in or link. In the good case the reason is
  // ignored and the game mode picks the text.
  bool good = (IsActivePadSignedIn(g) && IsEthernetLinkUp(g)) || IsSessionModeOne(g);
  if (good) {
    if (GameStateView(g).gameMode == 0) {
      add(kTextOnlineIdle);
    } else {
      add(kTextOnlineInGame);
      add(kTextGeneral);
    }
  } else {
    // The bad state takes two texts, the state and then its cause: reason 2 gives 109 followed by
    // 111, reason 7 gives 109 followed by 124.
    add(kTextBadState);
    add(reason == 1 ? kTextCauseLink : reason == 2 ? kTextCauseOther : kTextGeneral);
  }
  // A refused box leaves the countdown at 0 or below, so the next call gets past the wait again.
  if (!ShowOneButtonBox(g, message.data())) return 0;
  g.set_u32(kConnectionWarningCountdown, uint32_t(kConnectionWarningInterval));
  return 1;
}

uint32_t ShowLocalizedMessageBox(Guest g) {
  return ShowMapNotice(g, kNoticeMap5);
}

uint32_t ShowSessionNoticeMessageBox(Guest g) {
  return ShowMapNotice(g, kNoticeMap24);
}

uint32_t ShowFixedNoticeMessageBox(Guest g) {
  dialog::LocalWString message(g);
  stl::WString::AppendText(g, message.addr(), Direct(g, kTextFixedNotice));
  return ShowOneButtonBox(g, message.data());
}

}  // namespace qf
