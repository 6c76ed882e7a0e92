// The lobby scene 17's menu state: the lobby menu opened or resumed, the two status panels kept in
// step with the highlight, and a confirmed item sent on: item 0 to the progress-entry choice or
// out to the fighter setup, items 1 to 5 out to loading (after the leave confirmation when a run
// is saved), items 6 and 7 to the online notice, the online dialog or the connect choice, with the
// sign-in and privilege checks where the item needs them; a cancel leaves for the main menu.
#include "core/flow/system_flow.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene17_steps.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget.h"

namespace qf {

using namespace lobby;
using S = Scene17;
using rex::AddrOf;

namespace {

constexpr int32_t kContinueItem = 0, kOnlineItem = 6, kConnectItem = 7;

void CloseShownStatusPanels(Guest g, GuestAddr scene) {
  CloseStatusPanels(g, S::StatusPanelAt(scene, 0), S::kStatusPanels, sizeof(SlotImagePanel));
}
void ForceCloseShownStatusPanels(Guest g, GuestAddr scene) {
  for (uint32_t k = 0; k < S::kStatusPanels; ++k) {
    const GuestAddr panel = S::StatusPanelAt(scene, k);
    if (Widget::IsInStates1To3(g, panel)) Close(g, panel);
  }
}
bool SessionSetUp(Guest g) {
  return g.ref<Settings>(GetSettings(g)).slotsMode != 0;
}
// The selected item's label to the text boxes (slot 0), then `state` at once.
uint32_t WithLabel(Guest g, GuestAddr scene, int16_t state) {
  rex::CallVirtual<void>(g, AddrOf(scene, &S::textBoxes), UiTextBoxList::kSlotAdd,
                         ListWidgetGetSelectedValue(g, AddrOf(scene, &S::lobbyMenu)));
  Go(g, scene, state);
  return 0;
}
// A failed online check: the menu closed, the pair and the boxes put away, its screen requested.
void ToCheckScreen(Guest g, GuestAddr scene, int16_t state) {
  Close(g, AddrOf(scene, &S::lobbyMenu));
  PairAway(g, scene);
  Boxes(g, scene, UiTextBoxList::kSlotHideAll);
  Go(g, scene, state);
}

uint32_t ConfirmContinue(Guest g, GuestAddr scene) {
  if (CountTailResultsFlags(g, GetProgressData(g)) >= 2) {
    return WithLabel(g, scene, S::kEntryChoice);
  }
  S17(g, scene).base.exitCode = S::kToScene5;
  CloseShownStatusPanels(g, scene);
  if (!SessionSetUp(g)) {
    Go(g, scene, S::kLeave);
    return 0;
  }
  Close(g, AddrOf(scene, &S::lobbyMenu));
  ForceCloseShownStatusPanels(g, scene);
  const int16_t check = OnlineCheckFailure(g);
  if (check >= 0) {
    PairAway(g, scene);
    Boxes(g, scene, UiTextBoxList::kSlotHideAll);
    Go(g, scene, check == 0 ? S::kSignInChoice : S::kPrivilegeChoice);
    return 1;
  }
  Go(g, scene, S::kDialogKind1);
  return 0;
}

uint32_t ConfirmOnline(Guest g, GuestAddr scene, int32_t item) {
  const int16_t check = OnlineCheckFailure(g);
  if (check == 0) {
    ToCheckScreen(g, scene, S::kSignInNotice);
    return 0;
  }
  if (check == 1) {
    ToCheckScreen(g, scene, S::kPrivilegeNotice);
    return 1;
  }
  S17(g, scene).base.exitCode = S::kToScene5;
  Close(g, AddrOf(scene, &S::lobbyMenu));
  if (item == kOnlineItem) S17(g, scene).dialogRequest.argC = 1;
  if (ProgressSaved(g) && S17(g, scene).onlineNoticeShown == 0) {
    PairAway(g, scene);
    Go(g, scene, S::kOnlineNotice);
    return 0;
  }
  if (item == kOnlineItem) {
    Go(g, scene, S::kDialogKind0);
    return 0;
  }
  return WithLabel(g, scene, S::kConnectChoice);
}

uint32_t ConfirmGame(Guest g, GuestAddr scene) {
  S17(g, scene).base.exitCode = S::kToScene4;
  if (SessionSetUp(g)) {
    const int16_t check = OnlineCheckFailure(g);
    if (check >= 0) {
      ToCheckScreen(g, scene, check == 0 ? S::kSignInChoice : S::kPrivilegeChoice);
      return check == 0 ? 0 : 1;
    }
  }
  if (!ProgressSaved(g)) {
    Go(g, scene, S::kLeave);
    return 0;
  }
  Close(g, AddrOf(scene, &S::lobbyMenu));
  PairAway(g, scene);
  Go(g, scene, S::kLeaveConfirm);
  return 0;
}

}  // namespace

uint32_t S::RunLobbyMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::lobbyMenu);
  if (Entering(g, scene)) {
    switch (Previous(g, scene)) {
      case kFadeIn:
        Open(g, menu);
        PairIn(g, scene);
        break;
      case kLeaveConfirm:
      case kOnlineNotice:
      case kPrivilegeNotice:
      case kPrivilegeChoice:
      case kSignInNotice:
      case kSignInChoice:
        Reactivate(g, menu);
        PairIn(g, scene);
        Boxes(g, scene, UiTextBoxList::kSlotPrepare);
        break;
      default:
        Reactivate(g, menu);
        Boxes(g, scene, UiTextBoxList::kSlotPrepare);
        break;
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    g.ref<PlayerSetup>(GetPlayerSetup(g)).slotNumber = 0;
    ClearSessionSwitches(g);
    ResetStatusRecord18(g, AddrOf(scene, &S::dialogRequest));
    const int32_t item = Selected(g, menu);
    if (item == kContinueItem) return ConfirmContinue(g, scene);
    if (item == kOnlineItem || item == kConnectItem) return ConfirmOnline(g, scene, item);
    return ConfirmGame(g, scene);
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    CloseShownStatusPanels(g, scene);
    PairAway(g, scene);
    S17(g, scene).base.exitCode = kToMainMenu;
    Go(g, scene, kLeave);
    return 0;
  }
  if (Selected(g, menu) == kContinueItem && ProgressSaved(g)) {
    OpenStatusPanels(g, StatusPanelAt(scene, 0), kStatusPanels, sizeof(SlotImagePanel));
  } else {
    CloseShownStatusPanels(g, scene);
  }
  return 1;
}

}  // namespace qf
