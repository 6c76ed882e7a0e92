// The lobby scene's state machine, its first half: the fade-in, the first menu, the join panels,
// the session menu and its option and settings lists, the profile page set and the three message
// panels, and the dispatcher that runs every state and hands the exit code over. Each handler
// answers 0 after requesting another state (its entry then runs in the same frame) and 1 when the
// frame's work is done.
#include <array>

#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/system/leaderboards.h"
#include "core/system/user_signin.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene15or16.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using S = Scene15Or16;
using lobby::BackTo;
using lobby::Cancelled;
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
using lobby::Reactivate;
using lobby::Request;
using lobby::Selected;
using lobby::SignedIn;
using lobby::Sound;

constexpr int32_t kLobbyMusic = 3;
constexpr int32_t kPresenceLobby = 5;
constexpr uint32_t kConfirmBit = 0x00400000, kBackBits = 0x00802000;
constexpr int16_t kFirstProfileGroup = 2;
// The first menu's item that leads on to the session menu (its joining needs signed-in users),
// and the one that leaves for text entry.
constexpr int32_t kTopSessionItem = 1, kTopTextEntryItem = 2;

S& View(Guest g, GuestAddr scene) {
  return g.ref<S>(scene);
}
void SetExit(Guest g, GuestAddr scene, uint32_t code) {
  View(g, scene).base.exitCode = code;
}
bool IsMessageState(int16_t state) {
  return state >= S::kNoMultiplayerPrivilege && state <= S::kNotSignedIn;
}
// A failed check: the menu closed at once, the sprite pair put away and the help lines hidden,
// `state` (a message) next. Answers 1.
uint32_t ToMessage(Guest g, GuestAddr scene, GuestAddr menu, int16_t state) {
  Close(g, menu);
  PairAway(g, scene);
  Help(g, scene, UiTextBoxList::kSlotHideAll);
  Request(g, scene, state);
  return 1;
}
// A way out of the scene: the sprite pair put away, the exit code, the fade-out at once.
uint32_t Leave(Guest g, GuestAddr scene, uint32_t code) {
  PairAway(g, scene);
  SetExit(g, scene, code);
  Request(g, scene, S::kFadeOut);
  return 0;
}
// A sub-menu shown again after a message or a session dialog reactivates with the help lines
// reopened (and the sprite pair back after a message).
void Reopen(Guest g, GuestAddr scene, GuestAddr menu, bool after_message) {
  Reactivate(g, menu);
  if (after_message) PairIn(g, scene);
  Help(g, scene, UiTextBoxList::kSlotReopenAll);
}

}  // namespace

uint32_t S::StateFadeIn(Guest g, GuestAddr scene) {
  return FadeInToState(g, scene, kLobbyMusic, View(g, scene).stateAfterFadeIn);
}

uint32_t S::StateTopMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::topMenu);
  if (Entering(g, scene)) {
    const int16_t p = Previous(g, scene);
    if (p == kFadeIn) {
      Open(g, menu);
      PairIn(g, scene);
    } else if (IsMessageState(p)) {
      Reactivate(g, menu);
      PairIn(g, scene);
      Help(g, scene, UiTextBoxList::kSlotHideAll);
    } else {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
      SetPresenceForActiveUser(g, kPresenceLobby);
    }
    EnableInput(g, menu);
    RefreshActivePadUserMask(g);
  }
  if (Decided(g, menu)) {
    if (Selected(g, menu) == kTopTextEntryItem) {
      Sound(g, kSoundProgressDecide);
      return Leave(g, scene, kToTextEntry);
    }
    Sound(g, kSoundDecide);
    Close(g, menu);
    HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, menu);
    Request(g, scene, kJoinPanels);
    return 1;
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    return Leave(g, scene, kToMainMenu);
  }
  return 1;
}

uint32_t S::StateJoinPanels(Guest g, GuestAddr scene) {
  const bool to_session = Selected(g, AddrOf(scene, &S::topMenu)) == kTopSessionItem;
  if (Entering(g, scene)) {
    for (uint32_t k = 0; k < kPads; ++k) {
      const GuestAddr panel = JoinPanelAt(scene, k);
      Widget::RequestState1(g, panel);
      EnableInput(g, panel);
      if (to_session) {
        SetPanelFlagByte(g, panel);
      } else {
        ClearPanelFlagByte(g, panel);
      }
    }
  }
  // Presses while the panels open are not looked at.
  if (g.ref<Widget>(JoinPanelAt(scene, 0)).state.current != kWidgetActive) return 1;
  const uint32_t pressed = View(g, scene).listener.pad.pressed;
  if (pressed & kConfirmBit) {
    Sound(g, kSoundDecide);
    if (to_session) {
      lobby::AssignJoinedPads(g, JoinPanelAt(scene, 0));
      SetPresenceForAssignedPads(g, scene, kPresenceLobby);
      Request(g, scene, kSessionMenu);
      return 1;
    }
    for (uint32_t k = 0; k < kPads; ++k) Widget::RequestState4(g, JoinPanelAt(scene, k));
    PairAway(g, scene);
    Help(g, scene, UiTextBoxList::kSlotCloseAll);
    SetPresenceForAssignedPads(g, scene, -1);
    SetExit(g, scene, kToPlayerList);
    Request(g, scene, kFadeOut);
    return 0;
  }
  if (pressed & kBackBits) {
    Sound(g, kSoundBack);
    for (uint32_t k = 0; k < kPads; ++k) Close(g, JoinPanelAt(scene, k));
    PlayerSetup::ResetPads(g, GetPlayerSetup(g));
    Request(g, scene, kTopMenu);
    return 1;
  }
  return 1;
}

uint32_t S::StateSessionMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::sessionMenu);
  if (Entering(g, scene)) {
    const int16_t p = Previous(g, scene);
    if (p == kJoinPanels) {
      Open(g, menu);
    } else if (IsMessageState(p)) {
      Reopen(g, scene, menu, true);
    } else if (p == kSessionFlow0 || p == kResumeSession) {
      Reopen(g, scene, menu, false);
    } else {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    const int32_t item = Selected(g, menu);
    // Searching (0), setting up (1) and the items past the settings need a signed-in user; the
    // first two also the multiplayer privilege.
    if ((item <= 1 || item >= 4) && !SignedIn(g)) return ToMessage(g, scene, menu, kNotSignedIn);
    if (item <= 1 && !CheckMultiplayerPrivilege(g)) {
      return ToMessage(g, scene, menu, kNoMultiplayerPrivilege);
    }
    if (item == 0 || item == 2) {
      Close(g, menu);
      Help(g, scene, UiTextBoxList::kSlotHideAll);
    } else {
      HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, menu);
    }
    const GuestAddr request = AddrOf(scene, &S::request);
    InitDialogRequestKind0Arg1(g, request);
    switch (item) {
      case 0:
        g.ref<DialogRequest>(request).argC = 1;
        Request(g, scene, kSessionFlow0);
        break;
      case 1:
        Close(g, menu);
        Request(g, scene, kOptionMenu);
        break;
      case 2:
        g.ref<DialogRequest>(request).mode = 1;
        Request(g, scene, kSessionFlow0);
        break;
      default:
        Close(g, menu);
        Request(g, scene, kSettingsMenu);
        break;
    }
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kTopMenu);
  return 1;
}

uint32_t S::StateMenuB(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::optionMenu);
  if (Entering(g, scene)) {
    const int16_t p = Previous(g, scene);
    if (IsMessageState(p)) {
      Reopen(g, scene, menu, true);
    } else if (p == kSessionFlow0 || p == kResumeSession) {
      Reopen(g, scene, menu, false);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    if (Selected(g, menu) != 0) return Leave(g, scene, kToPlayerList);
    Close(g, menu);
    Help(g, scene, UiTextBoxList::kSlotHideAll);
    if (SignedIn(g)) {
      Request(g, scene, kSessionFlow0);
    } else {
      PairAway(g, scene);
      Request(g, scene, kNotSignedIn);
    }
    return 1;
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kSessionMenu);
  return 1;
}

uint32_t S::StateMenuC(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::settingsMenu);
  if (Entering(g, scene)) {
    const int16_t p = Previous(g, scene);
    if (p == kProfilePicker) {
      Reactivate(g, menu);
      Help(g, scene, UiTextBoxList::kSlotPrepare);
    } else if (p >= kNameCheck && p <= kNotSignedIn) {
      Reopen(g, scene, menu, true);
    } else if (p == kSessionFlow1 || p == kResumeSession) {
      Reopen(g, scene, menu, false);
    } else {
      Open(g, menu);
    }
    EnableInput(g, menu);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    switch (Selected(g, menu)) {
      case 0: {
        InitDialogRequestKind0Arg1(g, AddrOf(scene, &S::request));
        const Settings& settings = g.ref<Settings>(GetSettings(g));
        if (settings.option223 == 1) {
          View(g, scene).request.mode = 1;
        } else {
          if (!SignedIn(g)) return ToMessage(g, scene, menu, kNotSignedIn);
          if (!CheckMultiplayerPrivilege(g)) {
            return ToMessage(g, scene, menu, kNoMultiplayerPrivilege);
          }
          // A profile's name goes to the session only with the content privilege.
          if (settings.profileSource >= kFirstProfileGroup && !CheckPrivilege247(g) &&
              !CheckPrivilege246(g)) {
            return ToMessage(g, scene, menu, kNoContentPrivilege);
          }
        }
        Close(g, menu);
        Help(g, scene, UiTextBoxList::kSlotHideAll);
        Request(g, scene, kNameCheck);
        return 1;
      }
      case 1:
        Close(g, menu);
        HelpWithSelection(g, scene, UiTextBoxList::kSlotAdd, menu);
        Request(g, scene, kProfilePicker);
        return 1;
      default:
        return Leave(g, scene, kToPlayerList);
    }
  }
  if (Cancelled(g, menu)) return BackTo(g, scene, menu, kSessionMenu);
  return 1;
}

uint32_t S::StateProfilePicker(Guest g, GuestAddr scene) {
  const GuestAddr view = AddrOf(scene, &S::profilePages);
  if (Entering(g, scene)) lobby::OpenProfilePages(g, view);
  if (Decided(g, view) || Cancelled(g, view)) {
    Sound(g, kSoundBack);
    Close(g, view);
    lobby::SaveProfileSelection(g, view);
    Request(g, scene, kSettingsMenu);
  }
  return 1;
}

namespace {

// States 11 to 13: a message panel shown until it is decided or cancelled, then the menu that
// led to it again.
uint32_t RunMessagePanel(Guest g, GuestAddr scene, uint32_t k) {
  const GuestAddr panel = S::MessagePanelAt(scene, k);
  if (Entering(g, scene)) {
    Open(g, panel);
    EnableInput(g, panel);
  }
  if (!Decided(g, panel) && !Cancelled(g, panel)) return 1;
  Sound(g, kSoundDecide);
  Close(g, panel);
  Request(g, scene, Previous(g, scene));
  return 1;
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

namespace {

constexpr auto kScene15Or16States = std::to_array<lobby::StateRow>({
    {S::kRelease, ReleaseResourcePackAndAdvanceState},
    {S::kFadeIn, S::StateFadeIn},
    {S::kTopMenu, S::StateTopMenu},
    {S::kJoinPanels, S::StateJoinPanels},
    {S::kSessionMenu, S::StateSessionMenu},
    {S::kOptionMenu, S::StateMenuB},
    {S::kSettingsMenu, S::StateMenuC},
    {S::kProfilePicker, S::StateProfilePicker},
    {S::kNameCheck, S::StateNameCheck},
    {S::kNameRejected, S::StateNameRejected},
    {S::kNameEntry, S::StateNameEntry},
    {S::kNoMultiplayerPrivilege, S::StateNoMultiplayerPrivilege},
    {S::kNoContentPrivilege, S::StateNoContentPrivilege},
    {S::kNotSignedIn, S::StateNotSignedIn},
    {S::kSessionFlow0, S::StateSessionFlow0},
    {S::kSessionFlow1, S::StateSessionFlow1},
    {S::kResumeSession, S::StateResumeSession},
    {S::kFadeOut, S::StateFadeOut},
});
static_assert(kScene15Or16States.size() == S::kPublish);
static_assert(lobby::StatesInOrder(kScene15Or16States));

}  // namespace

uint32_t S::RunState(Guest g, GuestAddr scene) {
  return lobby::RunStatesThenPublishExit(g, scene, kScene15Or16States, kToMainMenu, "scene 15/16");
}

}  // namespace qf
