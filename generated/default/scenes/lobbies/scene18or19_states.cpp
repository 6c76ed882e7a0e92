// The lobby scene's state machine: the fade-in, the top menu, the session set-up, progress and
// player menus with the status panels, the profile page set, the text check of the selected
// profile's name and its renaming on the keyboard, the four message panels, the session check,
// the three session dialogs, the fade-out and the hand-over of the exit code. Each handler answers
// 0 after requesting another state (its entry then runs in the same frame) and 1 when the frame's
// work is done.
#include <array>

#include "core/drawing/fader.h"
#include "core/input/player_slots.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/random/primary_random.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/leaderboards.h"
#include "core/system/online_group.h"
#include "core/system/system_dialogs.h"
#include "core/system/text_verify.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene18or19.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/online_info_panel.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using S = Scene18Or19;

// Runs the lobby as a table of state handlers: each opens its widgets on its entry frame, polls
// them afterwards and requests the next state. The state before decides how a menu comes back,
// either newly opened or reactivated with the sprite pair and help lines restored to match what
// was put away. On the way the menus fill the exit code, the dialog request and the stateAfter
// fields, which later states consume. The session states post that request and branch on the
// flow's result, and the fade-out ends the run. A new route between two states therefore also
// needs a fitting branch in the target's entry code.
constexpr int32_t kLobbyMusic = 13;
constexpr int32_t kPresenceLobby = 6;
using lobby::BackTo;
using lobby::Cancelled;
using lobby::ClearSessionSwitches;
using lobby::Close;
using lobby::Decided;
using lobby::EnableInput;
using lobby::Entering;
using lobby::Help;
using lobby::HelpWithSelection;
using lobby::kSoundBack;
using lobby::kSoundDecide;
using lobby::kSoundProgressDecide;
using lobby::Open;
using lobby::PairAway;
using lobby::PairIn;
using lobby::Previous;
using lobby::ProgressSaved;
using lobby::Reactivate;
using lobby::Request;
using lobby::Selected;
using lobby::SignedIn;
using lobby::Sound;
// Sources 0 and 1 go through without the content privilege or the name check; from 2 upwards the
// player menu asks for the privilege and StateNameCheck has the text checked.
constexpr int32_t kFirstProfileGroup = 2;

S& View(Guest g, GuestAddr scene) {
  return g.ref<S>(scene);
}
// Called on entry by the menu and message states. The session check and the three session dialog
// states leave the word as they find it.
void ClearWord(Guest g, GuestAddr scene) {
  View(g, scene).clearedWord = 0;
}
// Stores the code well before it is used: it counts only once the fade-out is reached, and a later
// choice overwrites it. For example, kToScene4 set in the second menu is replaced by kToMainMenu
// if the player backs out through the top menu.
void SetExit(Guest g, GuestAddr scene, uint32_t code) {
  View(g, scene).base.exitCode = code;
}

// The panels lie side by side in the scene, so the shared helper gets the first address, the count
// and the panel size as its stride. The opening twin below must pass the same three values.
void CloseStatusPanels(Guest g, GuestAddr scene) {
  lobby::CloseStatusPanels(g, S::StatusPanelAt(scene, 0), S::kStatusPanels, sizeof(SlotImagePanel));
}
void OpenStatusPanels(Guest g, GuestAddr scene) {
  lobby::OpenStatusPanels(g, S::StatusPanelAt(scene, 0), S::kStatusPanels, sizeof(SlotImagePanel));
}

// The call answers whether the group is unavailable, so zero is the good case here.
bool SessionReady(Guest g) {
  return IsGroupCallUnavailable(g) == 0;
}
PlayerSetup& Setup(Guest g) {
  return g.ref<PlayerSetup>(GetPlayerSetup(g));
}

// The checks before a session: a player not signed in, or a session group not ready, is sent to
// its message with the sprite pair put away and the help lines hidden. True when sent.
bool SentToCheckMessage(Guest g, GuestAddr scene) {
  // The sign-in test comes first, so a player who fails both tests sees the sign-in message. The
  // order also decides the way back: that message returns to the calling menu, while the session
  // one leads to the top menu.
  int16_t next;
  if (!SignedIn(g)) {
    next = S::kNotSignedIn;
  } else if (!SessionReady(g)) {
    next = S::kSessionNotReady;
  } else {
    return false;
  }
  PairAway(g, scene);
  Help(g, scene, UiTextBoxList::kSlotHideAll);
  Request(g, scene, next);
  return true;
}

}  // namespace

// The target is read from the scene, so the lobby can open on a state other than the top menu, as
// chosen before the fade-in.
uint32_t S::StateFadeIn(Guest g, GuestAddr scene) {
  return FadeInToState(g, scene, kLobbyMusic, View(g, scene).stateAfterFadeIn);
}

// Each entry restores what the state before changed, then resets the pads. A decision does not
// lead straight to its menu: it records the target in stateAfterCheck and passes through
// StateSessionCheck, which goes on to that target or comes back here.
uint32_t S::StateTopMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::topMenu);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    const int16_t p = Previous(g, scene);
    if (p == kFadeIn) {
      Open(g, menu);
      PairIn(g, scene);
    } else if (p >= kNoMultiplayerPrivilege && p <= kSessionNotReady) {
      // Messages 12 to 15 are shown after the pair was put away, so it has to be brought in again
      // here; otherwise the menu would return without it.
      Reactivate(g, menu);
      PairIn(g, scene);
      Help(g, scene, UiTextBoxList::kSlotHideAll);
    } else if (p == kSessionCheck || p == kSessionFlow2 || p == kSessionFlow0) {
      // The session check and the dialog behind it are entered from here with the pair still in
      // place, so only the menu needs waking.
      Reactivate(g, menu);
    } else {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
    }
    EnableInput(g, menu);
    SetPresenceForActiveUser(g, kPresenceLobby);
    // The pads are reset on every entry, not just the first, so a player who backs out of the
    // player menu has to go through the join panels again. The user mask is refreshed after the
    // reset so that it is built from the new pad state.
    PlayerSetup::ResetPads(g, GetPlayerSetup(g));
    RefreshActivePadUserMask(g);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    const bool signed_in = SignedIn(g);
    // The privilege is asked for only when someone is signed in, because the test stops at the
    // first failure. The same flag then picks which of the two messages is shown.
    if (!signed_in || !CheckMultiplayerPrivilege(g)) {
      Close(g, menu);
      PairAway(g, scene);
      Help(g, scene, UiTextBoxList::kSlotHideAll);
      Request(g, scene, signed_in ? kNoMultiplayerPrivilege : kNotSignedIn);
      return 1;
    }
    switch (Selected(g, menu)) {
      case 1:
        View(g, scene).stateAfterCheck = kSecondMenu;
        break;
      case 2:
        // Two hops are laid out in advance: the session check goes on to the join panels, and
        // their confirmation goes on to stateAfterJoin, the player menu.
        View(g, scene).stateAfterCheck = kJoinPanels;
        View(g, scene).stateAfterJoin = kPlayerMenu;
        break;
      default:
        View(g, scene).stateAfterCheck = kSessionFlow2;
        break;
    }
    Close(g, menu);
    Request(g, scene, kSessionCheck);
    return 1;
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    PairAway(g, scene);
    SetExit(g, scene, kToMainMenu);
    Request(g, scene, kFadeOut);
    return 0;
  }
  return 1;
}

// The first row starts or continues a run through session dialog 1, by way of the progress menu if
// there is a choice to make. The other rows leave for scene 4, with a question in between when
// progress is saved.
uint32_t S::StateSecondMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::secondMenu);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    const int16_t p = Previous(g, scene);
    if (p == kMessageChoice || p == kNoMultiplayerPrivilege || p == kNoContentPrivilege ||
        p == kNotSignedIn) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Help(g, scene, UiTextBoxList::kSlotReopenAll);
    } else if (p == kProgressEntryMenu || p == kSessionFlow0) {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    // Every decision begins from slot 0 without session switches, so nothing from an abandoned
    // choice remains. The progress menu overwrites the slot number with its own row.
    Setup(g).slotNumber = 0;
    ClearSessionSwitches(g);
    const GuestAddr request = AddrOf(scene, &S::request);
    InitDialogRequestKind2(g, request);
    // Zero marks the request as coming from this menu or the progress menu, and the player menu
    // writes 1. StateSessionFlow1 reads the value after a failed dialog to find the menu to return
    // to.
    g.ref<DialogRequest>(request).argA = 0;
    if (Selected(g, menu) != 0) {
      // Set ahead of the checks because the message choice may follow, and its first row fades out
      // without choosing an exit itself.
      SetExit(g, scene, kToScene4);
      if (SentToCheckMessage(g, scene)) return 0;
      if (ProgressSaved(g)) {
        Close(g, menu);
        PairAway(g, scene);
        Request(g, scene, kMessageChoice);
      } else {
        Help(g, scene, UiTextBoxList::kSlotCloseAll);
        Request(g, scene, kFadeOut);
      }
      return 0;
    }
    // The progress menu appears only when there is more than one entry to choose from. With a
    // count of 0 or 1 the slot number stays at the 0 set above and the session dialog comes next.
    if (CountTailResultsFlags(g, GetProgressData(g)) >= 2) {
      HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, menu);
      Request(g, scene, kProgressEntryMenu);
      return 0;
    }
    SetExit(g, scene, kToScene5);
    CloseStatusPanels(g, scene);
    if (!SentToCheckMessage(g, scene)) {
      Help(g, scene, UiTextBoxList::kSlotHideAll);
      Request(g, scene, kSessionFlow1);
    }
    return 0;
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    CloseStatusPanels(g, scene);
    Close(g, menu);
    Request(g, scene, kTopMenu);
    return 1;
  }
  // While idle the status panels follow the selection: shown on the first row with a saved run.
  if (Selected(g, menu) == 0 && ProgressSaved(g)) {
    OpenStatusPanels(g, scene);
  } else {
    CloseStatusPanels(g, scene);
  }
  return 1;
}

// The selected row becomes the slot number, so the third row, index 2, stores slot 2. The dialog
// request is not touched here: it is still the one the second menu prepared, which is why a failed
// session dialog returns to that menu.
uint32_t S::StateProgressEntryMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::progressMenu);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    BuildProgressListItems(g, menu);
    const int16_t p = Previous(g, scene);
    if (p == kNoMultiplayerPrivilege || p == kNoContentPrivilege || p == kNotSignedIn) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Help(g, scene, UiTextBoxList::kSlotReopenAll);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
    OpenStatusPanels(g, scene);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundProgressDecide);
    ClearSessionSwitches(g);
    Setup(g).slotNumber = int8_t(Selected(g, menu) & 0xFF);
    SetExit(g, scene, kToScene5);
    for (uint32_t k = 0; k < kStatusPanels; ++k) Widget::RequestState4(g, StatusPanelAt(scene, k));
    if (SentToCheckMessage(g, scene)) {
      // The check has just requested its message, so the pending state tells which one it was. The
      // sign-in message comes back to this menu, whose entry opens the status panels again, so
      // they are closed fully first.
      if (View(g, scene).state.pending == kNotSignedIn) {
        for (uint32_t k = 0; k < kStatusPanels; ++k) Close(g, StatusPanelAt(scene, k));
      }
    } else {
      Help(g, scene, UiTextBoxList::kSlotCloseAll);
      Request(g, scene, kSessionFlow1);
    }
    return 0;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kSecondMenu);
  return 1;
}

// The first row runs the chain of checks towards a session, the second opens the profile pages,
// and the rest fade out at once with the same exit code but without the session checks or dialog.
uint32_t S::StatePlayerMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::playerMenu);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    const int16_t p = Previous(g, scene);
    if (p == kProfilePages) {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
    } else if (p >= kNameCheck && p <= kNotSignedIn) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Help(g, scene, UiTextBoxList::kSlotReopenAll);
    } else if (p == kSessionFlow1 || p == kSessionFlow0) {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotReopenAll);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    switch (Selected(g, menu)) {
      case 0: {
        // Starts as the success case, and each failed test replaces it. The tests run from sign-in
        // through session and multiplayer privilege to content privilege, so the first failure
        // decides the message.
        int16_t next = kNameCheck;
        if (!SignedIn(g)) {
          next = kNotSignedIn;
        } else if (!SessionReady(g)) {
          PairAway(g, scene);
          Help(g, scene, UiTextBoxList::kSlotHideAll);
          Request(g, scene, kSessionNotReady);
          return 0;
        } else if (!CheckMultiplayerPrivilege(g)) {
          next = kNoMultiplayerPrivilege;
        } else if (g.ref<Settings>(GetSettings(g)).profileSource >= kFirstProfileGroup &&
                   !CheckPrivilege247(g) && !CheckPrivilege246(g)) {
          next = kNoContentPrivilege;
        }
        Close(g, menu);
        if (next != kNameCheck) PairAway(g, scene);
        Help(g, scene, UiTextBoxList::kSlotHideAll);
        if (next == kNameCheck) {
          const GuestAddr request = AddrOf(scene, &S::request);
          InitDialogRequestKind2(g, request);
          SetExit(g, scene, kToScene7);
          // Marks the request as the player menu's, so that a failed session dialog returns here.
          // The kind set by the line above is changed to 1 later, on entry to StateSessionFlow1.
          g.ref<DialogRequest>(request).argA = 1;
        }
        Request(g, scene, next);
        return 1;
      }
      case 1:
        Close(g, menu);
        HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, menu);
        Request(g, scene, kProfilePages);
        return 1;
      default:
        PairAway(g, scene);
        SetExit(g, scene, kToScene7);
        Request(g, scene, kFadeOut);
        return 0;
    }
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kTopMenu);
  return 1;
}

// Deciding and cancelling do the same thing: both store the selection, so there is no way to leave
// the pages and drop a change.
uint32_t S::StateProfilePages(Guest g, GuestAddr scene) {
  const GuestAddr view = AddrOf(scene, &S::profilePages);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    lobby::OpenProfilePages(g, view);
  }
  if (Decided(g, view) || Cancelled(g, view)) {
    Sound(g, kSoundBack);
    Close(g, view);
    lobby::SaveProfileSelection(g, view);
    Request(g, scene, kPlayerMenu);
    return 1;
  }
  return 1;
}

// The exit code was already set by the second menu, so accepting needs only the fade-out. Any
// other row, like cancelling, goes back to that menu.
uint32_t S::StateMessageChoice(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::messageMenu);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    Open(g, menu);
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    if (Selected(g, menu) == 0) {
      Request(g, scene, kFadeOut);
      return 0;
    }
    Close(g, menu);
    Request(g, scene, kSecondMenu);
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kSecondMenu);
  return 1;
}

uint32_t S::StateNameCheck(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) ClearWord(g, scene);
  // One of the two fixed pages: nothing to check.
  const bool needed = g.ref<Settings>(GetSettings(g)).profileSource >= kFirstProfileGroup;
  // The two states passed are the ways out: on to the session dialog, or to the message panel.
  // With needed false there is no text to verify.
  return lobby::RunNameCheck(g, scene, needed, AddrOf(scene, &S::waitMessage), kSessionFlow1,
                             kNameCheckMessage);
}

uint32_t S::StateNameCheckMessage(Guest g, GuestAddr scene) {
  const GuestAddr panel = AddrOf(scene, &S::nameCheckMessage);
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    BuildOnlineInfoPanelItems(g, panel);
    Open(g, panel);
    EnableInput(g, panel);
  }
  if (Decided(g, panel) || Cancelled(g, panel)) {
    Sound(g, kSoundBack);
    Close(g, panel);
    // The poll is read again when the panel closes. A nonzero answer gives up the attempt and
    // returns to the player menu, while zero opens the keyboard for another name.
    Request(g, scene, TextVerifyPoll(g) ? kPlayerMenu : kRenameKeyboard);
    return 1;
  }
  return 1;
}

uint32_t S::StateRenameKeyboard(Guest g, GuestAddr scene) {
  // The two states passed are the ways out of the keyboard: the player menu, or the name check, so
  // that a newly typed name is checked before a session starts.
  return lobby::RunNameEntry(g, scene, AddrOf(scene, &S::keyboardText), kKeyboardUnits, kPlayerMenu,
                             kNameCheck);
}

namespace {

// States 12 to 15: a message panel shown until it is decided or cancelled.
struct MessagePanelRow {
  int16_t state;
  bool input;  // the panel's input is enabled on entry
};
// The row index is also the panel index in the scene, and the four handlers below pass it as 0 to
// 3. The assertion guards only the count, so keep the order in step with the panels.
constexpr auto kMessagePanelRows = std::to_array<MessagePanelRow>({
    {S::kNoMultiplayerPrivilege, true},
    {S::kNoContentPrivilege, true},
    {S::kNotSignedIn, false},
    {S::kSessionNotReady, false},
});
static_assert(kMessagePanelRows.size() == S::kMessagePanels);

// Shared body of the four message states. The privilege messages return to whichever state
// requested them; that state then finds the message as its own previous state and restores its
// menu accordingly.
uint32_t RunMessagePanel(Guest g, GuestAddr scene, uint32_t k) {
  const GuestAddr panel = S::MessagePanelAt(scene, k);
  const MessagePanelRow& row = kMessagePanelRows[k];
  if (Entering(g, scene)) {
    ClearWord(g, scene);
    Open(g, panel);
    if (row.input) EnableInput(g, panel);
  }
  if (!Decided(g, panel) && !Cancelled(g, panel)) return 1;
  Sound(g, kSoundDecide);
  Close(g, panel);
  const int16_t previous = Previous(g, scene);
  switch (row.state) {
    case S::kNotSignedIn:
      // Going back to session dialog 1 would run its entry again and post the same request, so the
      // top menu is used instead. Other callers get their own menu back.
      Request(g, scene, previous == S::kSessionFlow1 ? int16_t(S::kTopMenu) : previous);
      break;
    case S::kSessionNotReady:
      // This message always ends at the top menu, even when it came from a deeper one, so the help
      // lines collected on the way down are cleared.
      UiTextBoxList::Clear(g, AddrOf(scene, &S::helpTexts));
      Request(g, scene, S::kTopMenu);
      break;
    default:
      Request(g, scene, previous);
      break;
  }
  return 1;
}

// State 16's way on once the session is ready: the help line of the top menu's choice for the
// menus it leads to.
uint32_t LeaveSessionCheck(Guest g, GuestAddr scene) {
  const int16_t next = View(g, scene).stateAfterCheck;
  if (next == S::kJoinPanels || next == S::kSecondMenu) {
    HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, AddrOf(scene, &S::topMenu));
  }
  Request(g, scene, next);
  return 0;
}

void PostRequest(Guest g, GuestAddr scene) {
  SystemFlow::PostDialogRequest(g, AddrOf(scene, &S::flow), AddrOf(scene, &S::request));
}
uint32_t FlowResult(Guest g, GuestAddr scene) {
  return View(g, scene).flow.flowResult;
}

}  // namespace

uint32_t S::StateNoMultiplayerPrivilege(Guest g, GuestAddr scene) {
  return RunMessagePanel(g, scene, 0);
}
uint32_t S::StateNoContentPrivilege(Guest g, GuestAddr scene) {
  return RunMessagePanel(g, scene, 1);
}
uint32_t S::StateNotSignedIn(Guest g, GuestAddr scene) {
  return RunMessagePanel(g, scene, 2);
}
uint32_t S::StateSessionNotReady(Guest g, GuestAddr scene) {
  return RunMessagePanel(g, scene, 3);
}

// Asks for the group once and shows the system's own panel if it is not ready. Later frames wait
// until that panel is gone and test a second time; if the group is still missing, the player
// returns to the top menu.
uint32_t S::StateSessionCheck(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    if (SessionReady(g)) return LeaveSessionCheck(g, scene);
    if (ShowGroupUiForActiveUser(g)) return 1;
    Request(g, scene, kTopMenu);
    return 1;
  }
  if (IsSystemUiBusy(g)) return 1;
  if (SessionReady(g)) return LeaveSessionCheck(g, scene);
  Request(g, scene, kTopMenu);
  return 1;
}

uint32_t S::StateSessionFlow2(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    InitDialogRequestKind2(g, AddrOf(scene, &S::request));
    PostRequest(g, scene);
  }
  // The result is read in the entry frame too, right after posting. 1 means go on and 2 means go
  // back; any other value keeps the state waiting.
  switch (FlowResult(g, scene)) {
    case 1:
      // The flow's own argument, not the menu row, picks the scene here: nonzero gives scene 7 and
      // zero gives scene 6.
      SetExit(g, scene, View(g, scene).flow.flowArgA != 0 ? kToScene7 : kToScene6);
      Request(g, scene, kFadeOut);
      return 0;
    case 2:
      Request(g, scene, kTopMenu);
      return 1;
    default:
      return 1;
  }
}

uint32_t S::StateSessionFlow1(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    // The other fields stay as the states before left them.
    View(g, scene).request.kind = 1;
    PostRequest(g, scene);
  }
  switch (FlowResult(g, scene)) {
    case 1:
      Request(g, scene, kFadeOut);
      return 0;
    case 2:
      // A host failure is tested before the origin of the request, so it leads to the sign-in
      // message whichever menu began the session.
      if (View(g, scene).flow.flowHostFailed) {
        Request(g, scene, kNotSignedIn);
      } else if (View(g, scene).request.argA != 0) {
        Request(g, scene, kPlayerMenu);
      } else {
        Request(g, scene, kSecondMenu);
      }
      return 1;
    default:
      return 1;
  }
}

uint32_t S::StateSessionFlow0(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    View(g, scene).request.kind = 0;
    PostRequest(g, scene);
    // Cleared only after posting, so this request still carries the value and the next one does
    // not.
    View(g, scene).request.argE = 0;
  }
  switch (FlowResult(g, scene)) {
    case 1:
      SetExit(g, scene, kToScene7);
      Request(g, scene, kFadeOut);
      return 0;
    case 2: {
      const GuestAddr top = AddrOf(scene, &S::topMenu);
      // No menu of this visit has run a decision for this dialog, so the way back comes from the
      // remembered cursor. Cursor 2 goes straight to the player menu, passing over the join panels
      // that the top menu would lead to.
      switch (Setup(g).lobbyTopMenuCursor) {
        case 1:
          HelpWithSelection(g, scene, UiTextBoxList::kSlotRemoveLast, top);
          Request(g, scene, kSecondMenu);
          break;
        case 2:
          HelpWithSelection(g, scene, UiTextBoxList::kSlotRemoveLast, top);
          Request(g, scene, kPlayerMenu);
          break;
        default:
          Request(g, scene, kTopMenu);
          break;
      }
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t S::StateFadeOut(Guest g, GuestAddr scene) {
  return lobby::FadeOutTakingSession(g, scene, AddrOf(scene, &S::spritePair));
}

namespace {

constexpr auto kScene18Or19States = std::to_array<lobby::StateRow>({
    {S::kRelease, ReleaseResourcePackAndAdvanceState},
    {S::kFadeIn, S::StateFadeIn},
    {S::kTopMenu, S::StateTopMenu},
    {S::kJoinPanels, S::StateJoinPanels},
    {S::kSecondMenu, S::StateSecondMenu},
    {S::kProgressEntryMenu, S::StateProgressEntryMenu},
    {S::kPlayerMenu, S::StatePlayerMenu},
    {S::kProfilePages, S::StateProfilePages},
    {S::kMessageChoice, S::StateMessageChoice},
    {S::kNameCheck, S::StateNameCheck},
    {S::kNameCheckMessage, S::StateNameCheckMessage},
    {S::kRenameKeyboard, S::StateRenameKeyboard},
    {S::kNoMultiplayerPrivilege, S::StateNoMultiplayerPrivilege},
    {S::kNoContentPrivilege, S::StateNoContentPrivilege},
    {S::kNotSignedIn, S::StateNotSignedIn},
    {S::kSessionNotReady, S::StateSessionNotReady},
    {S::kSessionCheck, S::StateSessionCheck},
    {S::kSessionFlow2, S::StateSessionFlow2},
    {S::kSessionFlow1, S::StateSessionFlow1},
    {S::kSessionFlow0, S::StateSessionFlow0},
    {S::kFadeOut, S::StateFadeOut},
});
// Rows cover state 0 up to the one before kPublish, and the next assertion checks their order. A
// new state therefore needs its row at the position of its number.
static_assert(kScene18Or19States.size() == S::kPublish);
static_assert(lobby::StatesInOrder(kScene18Or19States));

}  // namespace

uint32_t S::RunState(Guest g, GuestAddr scene) {
  return lobby::RunStatesThenPublishExit(g, scene, kScene18Or19States, kToMainMenu, "scene 18/19");
}

}  // namespace qf
