// The lobby scene 17's state machine, all but its lobby menu: the fade-in, the progress-entry and
// connect choices, the leave confirmation, the online notice, the privilege and sign-in notices
// and two-choice messages, the pause before the online dialog, the two system flow dialogs, the
// fade-out with the session's shares, and the hand-over of the exit code. Each handler answers 0
// after requesting another state (its entry then runs in the same frame) and 1 when the frame's
// work is done.
#include <array>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene17_steps.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/panels/lobby_lists.h"
#include "ui/widgets/widget.h"

namespace qf {

using namespace lobby;
using S = Scene17;
using rex::AddrOf;

namespace {

constexpr int32_t kLobbyMusic = 7;

// A two-choice message's choice 0 (go on without the online step): the set-up flag cleared, then
// the leave confirmation for a game with a saved run, else the way out.
uint32_t GoOnWithoutOnline(Guest g, GuestAddr scene) {
  // The lobby and the entry choice make their online check only while this is nonzero, so clearing
  // it lets the player go on offline.
  g.ref<Settings>(GetSettings(g)).slotsMode = 0;
  // The exit code was chosen before the message appeared. With 3 (scene 5) the scene leaves at
  // once even if a run is saved; with 2 (scene 4) and a saved run the player is asked to confirm
  // first.
  if (S17(g, scene).base.exitCode != S::kToScene4 || !ProgressSaved(g)) {
    Go(g, scene, S::kLeave);
    return 1;
  }
  Go(g, scene, S::kLeaveConfirm);
  return 0;
}

// States 8 and 11: a message with two choices, opened without touching its input flag.
uint32_t RunTwoChoiceMessage(Guest g, GuestAddr scene, GuestAddr menu, int16_t back) {
  if (Entering(g, scene)) Open(g, menu);
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    Close(g, menu);
    // The selection is read after the close, so closing the menu must not reset it.
    if (Selected(g, menu) == 0) return GoOnWithoutOnline(g, scene);
    Go(g, scene, back);
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, back);
  return 1;
}

// States 7 and 10: a notice that only goes back, with the decide sound either way.
uint32_t RunNotice(Guest g, GuestAddr scene, GuestAddr menu, bool enable) {
  if (Entering(g, scene)) {
    Open(g, menu);
    if (enable) EnableInput(g, menu);
  }
  if (Decided(g, menu) || Cancelled(g, menu)) {
    Sound(g, kSoundDecide);
    Close(g, menu);
    // Goes back to whichever state requested the notice: a sign-in notice raised by the connect
    // choice (4) returns to 4, one raised by the lobby menu (2) returns to 2. Their entry code
    // tells from the previous state what to bring back.
    Go(g, scene, Previous(g, scene));
  }
  return 1;
}

// Polled by both dialog states on every pass: 1 goes forward, 2 goes back, and any other value
// keeps waiting.
uint32_t FlowResult(Guest g, GuestAddr scene) {
  return S17(g, scene).systemFlow.flowResult;
}
// Changes the kind alone. The argC set by the lobby for item 6 travels with the request.
void PostDialog(Guest g, GuestAddr scene, uint32_t kind) {
  S17(g, scene).dialogRequest.kind = kind;
  SystemFlow::PostDialogRequest(g, AddrOf(scene, &S::systemFlow), AddrOf(scene, &S::dialogRequest));
}

}  // namespace

uint32_t S::RunFadeIn(Guest g, GuestAddr scene) {
  return FadeInToState(g, scene, kLobbyMusic, S17(g, scene).stateAfterFadeIn);
}

uint32_t S::RunEntryChoice(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::entryMenu);
  if (Entering(g, scene)) {
    // Built again on each entry, although Construct already did it, so the list follows the
    // progress data as it is now.
    BuildProgressListItems(g, menu);
    const int16_t p = Previous(g, scene);
    // The failed check below puts the sprite pair and the text boxes away before a message is
    // shown, so coming back from one has to restore them. Coming from the lobby menu they are
    // still up, and the menu is simply opened.
    if (p == kPrivilegeNotice || p == kPrivilegeChoice || p == kSignInNotice ||
        p == kSignInChoice) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Boxes(g, scene, UiTextBoxList::kSlotReopenAll);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
    // Needed on every entry, because a failed check closes the panels.
    OpenStatusPanels(g, S::StatusPanelAt(scene, 0), kStatusPanels, sizeof(SlotImagePanel));
    // Ends the frame here, so a decision is first read on the next one.
    return 1;
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundProgressDecide);
    ClearSessionSwitches(g);
    // The row chosen is the slot number, replacing the 0 that the lobby's confirmation stored.
    g.ref<PlayerSetup>(GetPlayerSetup(g)).slotNumber = int8_t(Selected(g, menu) & 0xFF);
    S17(g, scene).base.exitCode = kToScene5;
    for (uint32_t k = 0; k < kStatusPanels; ++k) Widget::RequestState4(g, StatusPanelAt(scene, k));
    Boxes(g, scene, UiTextBoxList::kSlotCloseAll);
    // Without a session set up there is nothing to check online, so the scene goes straight to the
    // fade-out.
    if (g.ref<Settings>(GetSettings(g)).slotsMode == 0) {
      Go(g, scene, kLeave);
      return 0;
    }
    const int16_t check = OnlineCheckFailure(g);
    // A negative result means the check passed; 0 leads to the sign-in choice and any other to the
    // privilege choice.
    if (check >= 0) {
      Close(g, menu);
      PairAway(g, scene);
      Boxes(g, scene, UiTextBoxList::kSlotHideAll);
      for (uint32_t k = 0; k < kStatusPanels; ++k) Close(g, StatusPanelAt(scene, k));
      Go(g, scene, check == 0 ? kSignInChoice : kPrivilegeChoice);
      return 1;
    }
    Go(g, scene, kDialogKind1);
    return 0;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kLobbyMenu);
  return 1;
}

uint32_t S::RunConnectChoice(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::connectMenu);
  if (Entering(g, scene)) {
    const int16_t p = Previous(g, scene);
    // The previous state decides how much is restored: after a notice the menu, the pair and the
    // boxes, after the online dialog the menu and the boxes, and otherwise the menu is opened
    // afresh.
    if (p == kPrivilegeNotice || p == kSignInNotice) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Boxes(g, scene, UiTextBoxList::kSlotReopenAll);
    } else if (p == kDialogKind0) {
      Reactivate(g, menu);
      Boxes(g, scene, UiTextBoxList::kSlotReopenAll);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    // A choice other than 0 leaves with the exit code 3 that the lobby set. Choice 0 goes through
    // the online dialog, whose success replaces it with 4.
    if (Selected(g, menu) != 0) {
      Go(g, scene, kLeave);
      return 0;
    }
    Close(g, menu);
    Boxes(g, scene, UiTextBoxList::kSlotHideAll);
    // Asked again although the lobby checked on the way here, because the player may have signed
    // out since.
    Go(g, scene, SignedIn(g) ? kDialogKind0 : kSignInNotice);
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kLobbyMenu);
  return 1;
}

uint32_t S::RunLeaveConfirm(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::leaveConfirmMenu);
  if (Entering(g, scene)) {
    Open(g, menu);
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    // Choice 0 keeps the exit code already set by the lobby and fades out. Any other answer
    // returns to the lobby menu, where the next confirmation sets a new code.
    if (Selected(g, menu) == 0) {
      Go(g, scene, kLeave);
      return 0;
    }
    Close(g, menu);
    Go(g, scene, kLobbyMenu);
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kLobbyMenu);
  return 1;
}

uint32_t S::RunOnlineNotice(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::onlineNoticeMenu);
  if (Entering(g, scene)) {
    Open(g, menu);
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    // The lobby put the pair away before requesting this notice, so both answers and the cancel
    // bring it back.
    PairIn(g, scene);
    Close(g, menu);
    if (Selected(g, menu) != 0) {
      Go(g, scene, kLobbyMenu);
      return 1;
    }
    // Set on acceptance only: after a refusal or a cancel the lobby shows the notice again next
    // time.
    S17(g, scene).onlineNoticeShown = 1;
    // Nonzero when lobby item 6 led here, which goes to the online dialog by way of the pause.
    // Zero means item 7, which goes to the connect choice.
    if (S17(g, scene).dialogRequest.argC != 0) {
      Go(g, scene, kPause);
      return 0;
    }
    const GuestAddr lobby = AddrOf(scene, &S::lobbyMenu);
    // The lobby branched off to this notice before adding item 7's label to the text boxes, so it
    // is added here.
    rex::CallVirtual<void>(g, AddrOf(scene, &S::textBoxes), UiTextBoxList::kSlotAdd,
                           ListWidgetGetItemTextAt(g, lobby, 7));
    Go(g, scene, kConnectChoice);
    return 0;
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    Close(g, menu);
    PairIn(g, scene);
    Go(g, scene, kLobbyMenu);
  }
  return 1;
}

uint32_t S::RunPrivilegeNotice(Guest g, GuestAddr scene) {
  return RunNotice(g, scene, AddrOf(scene, &S::privilegeNoticeMenu), true);
}

uint32_t S::RunSignInNotice(Guest g, GuestAddr scene) {
  return RunNotice(g, scene, AddrOf(scene, &S::signInNoticeMenu), false);
}

uint32_t S::RunPrivilegeChoice(Guest g, GuestAddr scene) {
  // The way back is the state that asked: 2 for the lobby menu, 3 for the entry choice.
  return RunTwoChoiceMessage(g, scene, AddrOf(scene, &S::privilegeChoiceMenu), Previous(g, scene));
}

uint32_t S::RunSignInChoice(Guest g, GuestAddr scene) {
  const int16_t p = Previous(g, scene);
  // After a failed dialog the way back is the lobby menu, since entering state 13 or 14 again
  // would post the request again.
  return RunTwoChoiceMessage(g, scene, AddrOf(scene, &S::signInChoiceMenu),
                             p == kDialogKind1 ? int16_t(kLobbyMenu) : p);
}

uint32_t S::RunDialogKind0(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) PostDialog(g, scene, 0);
  switch (FlowResult(g, scene)) {
    case 1:
      S17(g, scene).base.exitCode = kToScene6;
      Go(g, scene, kLeave);
      return 0;
    case 2:
      // Item 6 came straight from the lobby menu and returns there; item 7 came through the
      // connect choice and returns to it.
      Go(g, scene, S17(g, scene).dialogRequest.argC != 0 ? kLobbyMenu : kConnectChoice);
      return 1;
    default:
      return 1;
  }
}

uint32_t S::RunDialogKind1(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) PostDialog(g, scene, 1);
  switch (FlowResult(g, scene)) {
    case 1:
      // The exit code is left alone: the continue item or the entry choice already set it to 3.
      Go(g, scene, kLeave);
      return 0;
    case 2:
      // A failed host leads to the sign-in choice, where the player can go on without the online
      // step; otherwise the lobby menu returns.
      Go(g, scene, S17(g, scene).systemFlow.flowHostFailed != 0 ? kSignInChoice : kLobbyMenu);
      return 1;
    default:
      return 1;
  }
}

uint32_t S::RunLeave(Guest g, GuestAddr scene) {
  // Done on entry only, as this handler runs again on every frame of the fade. The shares are
  // taken before the membership is reset.
  if (Entering(g, scene)) {
    if (SessionServiceIsState6(g)) {
      TakeSessionShares(g);
      ResetSessionMembership(g);
      PairAway(g, scene);
    }
  }
  // Moves on to the state numbered after this one, so kPublish has to stay directly behind kLeave.
  return FadeOutToNextState(g, scene);
}

namespace {

// State 12: the pause of twelve frames before the online dialog.
uint32_t RunPause(Guest g, GuestAddr scene) {
  S& s = S17(g, scene);
  if (Entering(g, scene)) {
    s.callbackSlot.count = S::kPauseFrames;
    s.callbackSlot.total = S::kPauseFrames;
  }
  // The handler only watches the count; Update's last step lowers it once a frame. Set to 12 on
  // entry, it holds the scene for twelve frames, and the dialog is requested on the following one.
  if (s.callbackSlot.count > 0) return 1;
  Go(g, scene, S::kDialogKind0);
  return 0;
}
// Fills index 9 so that later handlers keep their numbers. Answering 1 matters: a 0 would make
// Update run the same state again without end.
uint32_t NoState(Guest, GuestAddr) {
  return 1;
}
// State 16: the exit code (1 when none was set) to the holder, every call.
uint32_t Publish(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, S::kToMainMenu), "scene 17");
  return 1;
}

// Indexed by the State value, so each handler must stand at its enumerator's position.
constexpr auto kScene17States = std::to_array<StateHandler>({
    ReleaseResourcePackAndAdvanceState,  // 0
    S::RunFadeIn,                        // 1
    S::RunLobbyMenu,                     // 2
    S::RunEntryChoice,                   // 3
    S::RunConnectChoice,                 // 4
    S::RunLeaveConfirm,                  // 5
    S::RunOnlineNotice,                  // 6
    S::RunPrivilegeNotice,               // 7
    S::RunPrivilegeChoice,               // 8
    NoState,                             // 9
    S::RunSignInNotice,                  // 10
    S::RunSignInChoice,                  // 11
    RunPause,                            // 12
    S::RunDialogKind0,                   // 13
    S::RunDialogKind1,                   // 14
    S::RunLeave,                         // 15
    Publish,                             // 16
});
// Catches a missing or extra entry, but not two handlers in swapped places.
static_assert(kScene17States.size() == S::kStates);

}  // namespace

uint32_t S::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &S::latch), kScene17States);
}

}  // namespace qf
