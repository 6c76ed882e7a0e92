#include "quillfang_pch.h"

#include "ui/menus/save_data_panel.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/records/global_records.h"
#include "core/records/save_image.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/storage/content_requests.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "ui/menus/menu_items.h"
#include "ui/panels/message_boxes.h"
#include "ui/widgets/element_states.h"

namespace qf {

namespace {

constexpr int32_t kSoundDismissed = 333;

constexpr size_t kOverwriteTexts = dialog::TextGetterRow(8, 7);
constexpr size_t kNoDeviceTexts = dialog::TextGetterRow(8, 2);
constexpr size_t kDamagedTexts = dialog::TextGetterRow(8, 3);
constexpr size_t kButtonTexts = dialog::TextGetterRow(0, 32);
constexpr uint32_t kMaxButtons = 3;  // the box shows no more

enum class Buttons : uint8_t { kAllOfMap32, kFirstTwo };
struct Question {
  size_t texts;
  GuestAddr separator;  // after each text piece, or 0
  Buttons buttons;
};
constexpr Question kOverwrite = {kOverwriteTexts, 0, Buttons::kAllOfMap32};
constexpr Question kNoDevice = {kNoDeviceTexts, kSessionLegendLead, Buttons::kAllOfMap32};
constexpr Question kDamaged = {kDamagedTexts, kSessionLegendLead, Buttons::kFirstTwo};

uint32_t ShowQuestion(Guest g, const Question& q) {
  dialog::LocalWString message(g);
  AppendMapEntries(g, message.addr(), q.texts, q.separator);
  GuestAddr buttons[kMaxButtons] = {};
  int32_t count = 2;
  if (q.buttons == Buttons::kAllOfMap32) {
    count = g.ref<TextMapRecord>(text_getters::kTextGetters[kButtonTexts].record).count;
    count = std::clamp<int32_t>(count, 0, kMaxButtons);
  }
  for (int32_t k = 0; k < count; ++k) buttons[k] = dialog::Text<0, 32>(g, k);
  return ShowTitledMessageBox(g, message.data(), std::span(buttons, size_t(count)));
}

enum class Answer : uint8_t { kWaiting, kFirstButton, kOther, kFailed };
Answer PollQuestion(Guest g) {
  if (IsMessageBoxDone(g)) {
    return HasMessageBoxResult(g) && GetMessageBoxButton(g) == 0 ? Answer::kFirstButton
                                                                 : Answer::kOther;
  }
  return HasMessageBoxFailed(g) ? Answer::kFailed : Answer::kWaiting;
}

// The steps' answers.
constexpr uint32_t kRunAgain = 0;
constexpr uint32_t kFrameDone = 1;

uint32_t GoTo(Guest g, GuestAddr panel, int16_t state) {
  g.ref<SubStateMenuPanel>(panel).subState.pending = state;
  return kRunAgain;
}
// A refused request: the state's entry runs again on the next frame.
void RetryEntry(Guest g, GuestAddr panel) {
  g.ref<SubStateMenuPanel>(panel).subState.first = 1;
}

// The notice's dismissal: a confirm or back button of the widget (nothing while input is off).
bool NoticeDismissed(Guest g, GuestAddr panel) {
  const auto& w = g.ref<Widget>(panel);
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  return (pressed & (w.acceptMask | w.backMask)) != 0;
}

void ShowNotice(Guest g, GuestAddr panel) {
  BuildSignInNotice(g, panel);
  g.ref<SubStateMenuPanel>(panel).keepSubState = 1;
  g.ref<Widget>(panel).state.pending = kWidgetOpeningFromZero;
}

// Decided and closed by back, the list emptied, the notice gone, the widget closing.
void Finish(Guest g, GuestAddr panel) {
  auto& w = g.ref<Widget>(panel);
  w.closedByAccept = 1;
  w.closedByBack = 1;
  MenuWidget::ClearItems(g, panel);
  g.ref<SubStateMenuPanel>(panel).keepSubState = 0;
  w.state.pending = kWidgetClosing;  // not RequestState4, which clears the transition bytes
}

uint32_t UpdateWith(Guest g, GuestAddr panel, uint32_t (*step)(Guest, GuestAddr)) {
  StepUntilDone(rex::UiLog(), "a save data panel's states",
                [&] { return step(g, panel) != kRunAgain; });
  const StateLatch& s = g.ref<Widget>(panel).state;
  return s.pending == s.current ? 1 : 0;
}

uint32_t AchievementsStep(Guest g, GuestAddr panel) {
  using S = AchievementsPanel::State;
  StateLatch& latch = g.ref<SubStateMenuPanel>(panel).subState;
  StateLatchCommit(g, AddrOf(panel, &SubStateMenuPanel::subState));
  const bool entry = latch.changed != 0;
  switch (latch.current) {
    case S::kStart:
      return GoTo(g, panel, IsActivePadSignedInA(g) ? S::kSystemView : S::kNotice);
    case S::kSystemView:
      // Whether the view opened or not, the panel waits for the system UI and closes.
      if (entry) {
        ShowAchievementsForActivePad(g);
        return kFrameDone;
      }
      return IsSystemUiBusyThunk(g) ? kFrameDone : GoTo(g, panel, S::kFinish);
    case S::kNotice:
      if (entry) {
        ShowNotice(g, panel);
        return kFrameDone;
      }
      if (!NoticeDismissed(g, panel)) return kFrameDone;
      RequestSoundById(g, kSoundDismissed, 0);
      return GoTo(g, panel, S::kFinish);
    case S::kFinish:
      Finish(g, panel);
      return kFrameDone;
    default:
      return kFrameDone;
  }
}

}  // namespace

void BuildSignInNotice(Guest g, GuestAddr menu) {
  WorkItem item(g);
  float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  item.Align(kTextItemCentre);
  item.Rgb(full, dim, dim);
  for (int32_t k = 0; k < 3; ++k) {
    if (k == 1) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
    item.Kind(kTextItemPlain);
    item.SetText(dialog::Text<4, 4>(g, k));
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
}

uint32_t SaveDataPanel::Update(Guest g, GuestAddr panel) {
  return UpdateWith(g, panel, &Step);
}

uint32_t SaveDataPanel::Step(Guest g, GuestAddr panel) {
  auto& p = g.ref<SaveDataPanel>(panel);
  StateLatch& latch = p.panel.subState;
  StateLatchCommit(g, AddrOf(panel, &SubStateMenuPanel::subState));
  const bool entry = latch.changed != 0;
  const GuestAddr image = GetSaveImage(g);
  const GuestAddr probe = AddrOf(panel, &SaveDataPanel::probe);
  // An entry that starts a system dialog is retried next frame when the system refuses it.
  auto start = [&](uint32_t started) {
    if (!started) RetryEntry(g, panel);
    return kFrameDone;
  };
  switch (latch.current) {
    case kStart:
      return GoTo(g, panel, IsActivePadSignedInA(g) ? kDevice : kNotice);
    case kDevice:
      if (entry) return start(ShowDeviceSelector(g, p.panel.forceDeviceSelection, 0));
      if (IsDeviceSelectorBusy(g)) return kFrameDone;
      if (!IsStorageDeviceSelected(g)) return GoTo(g, panel, kNoDeviceQuestion);
      GetContentDeviceData(g);
      return GoTo(g, panel, kRead);
    case kRead: {
      // The file is read into the panel's own buffer in both modes and reaches the game's image
      // only once judged sound: a refused file leaves nothing of its own there for a later save
      // to write out (the image's pad bytes travel as they are).
      // A read the storage layer refuses (another request runs) is asked for again, rather than
      // judging a buffer nothing was read into.
      if (entry) return start(RequestSaveLoad(g, image, probe));
      if (IsPlatformRequestPending(g)) return kFrameDone;
      if (IsPlatformResultNotFound(g)) {
        // No save on the device: a new one (the defaults in load mode, the game's records in
        // check-and-write mode, see kWrite).
        return GoTo(g, panel, kWrite);
      }
      // A read that failed otherwise leaves nothing to judge: no save is written over the device.
      if (!IsPlatformResultOk(g)) return GoTo(g, panel, kNoDeviceQuestion);
      if (!GetStorageDeviceChosenFlag(g)) return GoTo(g, panel, kFinish);
      // A file shorter than a save fills only the start of the buffer: whatever the rest still
      // holds (an earlier read) is not the save's, so it is damaged however it checks.
      if (const uint32_t read = g.u32(kBytesRead); read != sizeof(SaveImage)) {
        rex::FileLog().warn("the save file held {} bytes, not the {} of a save; refused as damaged",
                            read, sizeof(SaveImage));
        return GoTo(g, panel, kDamagedQuestion);
      }
      if (ValidateSaveImage(g, probe) != 0) return GoTo(g, panel, kDamagedQuestion);
      if (!p.panel.loadMode) {
        GoTo(g, panel, kOverwriteQuestion);
        return kFrameDone;
      }
      std::memcpy(g.host(image), g.host(probe), sizeof(SaveImage));
      LoadSaveImage(g, image);
      return GoTo(g, panel, kFinish);
    }
    case kOverwriteQuestion:
    case kNoDeviceQuestion:
    case kDamagedQuestion: {
      const int16_t state = latch.current;
      const Question& q = state == kOverwriteQuestion  ? kOverwrite
                          : state == kNoDeviceQuestion ? kNoDevice
                                                       : kDamaged;
      if (entry) return start(ShowQuestion(g, q));
      const int16_t refused = state == kDamagedQuestion ? kNoDeviceQuestion : kDevice;
      switch (PollQuestion(g)) {
        case Answer::kWaiting:
          return kFrameDone;
        case Answer::kOther:
        case Answer::kFailed:
          return GoTo(g, panel, refused);
        case Answer::kFirstButton:
          break;
      }
      if (state == kOverwriteQuestion) {
        p.panel.overwriteConfirmed = 1;
        return GoTo(g, panel, kWrite);
      }
      if (state == kDamagedQuestion) return GoTo(g, panel, kRecheck);
      SetStorageDeviceChosenFlag(g, 0);
      ForgetStorageDevice(g);
      return GoTo(g, panel, kFinish);
    }
    case kWrite:
      if (entry) {
        // After a read that found no save, check-and-write mode writes the game's records
        // whether or not they changed. So does the write after the recheck: it has just removed
        // the damaged file, and records unchanged since the last save would otherwise be skipped
        // as up to date, leaving the device with no save at all.
        const bool after_not_found = latch.previous == kRead;
        const bool after_recheck = latch.previous == kRecheck;
        const bool force =
            p.panel.overwriteConfirmed || after_recheck || (after_not_found && !p.panel.loadMode);
        WriteSaveImage(g, image, p.panel.loadMode, force ? 1 : 0);
        return kFrameDone;
      }
      return IsPlatformRequestPending(g) ? kFrameDone : GoTo(g, panel, kFinish);
    case kRecheck:
      if (entry) {
        RequestSaveFileSearch(g, 0, 0);
        return kFrameDone;
      }
      return IsPlatformRequestPending(g) ? kFrameDone : GoTo(g, panel, kWrite);
    case kNotice:
      if (entry) {
        ShowNotice(g, panel);
        return kFrameDone;
      }
      if (!NoticeDismissed(g, panel)) return kFrameDone;
      RequestSoundById(g, kSoundDismissed, 0);
      return GoTo(g, panel, kFinish);
    case kFinish:
      Finish(g, panel);
      return kFrameDone;
    default:
      return kFrameDone;
  }
}

uint32_t AchievementsPanel::Update(Guest g, GuestAddr panel) {
  return UpdateWith(g, panel, &AchievementsStep);
}

}  // namespace qf
