// Scenes 15 and 16, the lobby in front of multiplayer play: a first menu, the controllers joining
// player slots on four join panels, a session menu with its option and settings lists, the profile
// page set, the system text check of the selected profile's name with its correction on the
// on-screen keyboard, three message panels for failed checks, two session dialogs and the resumed
// session of the system flow, and a fade-out after which the scene hands its exit code to its
// holder: 2 the session player list (scene 7), 3 text entry (scene 14), any other the main menu.
// Id 16 differs from id 15 only by the flag its enter routine passes: it starts both menus on
// fixed items where id 15 restores the cursors the last lobby saved. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "scenes/lobbies/lobby_steps.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"
#include "ui/profile_dialog/profile_dialog.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene15Or16 {
  static constexpr uint32_t kPads = 4;
  static constexpr uint32_t kMessagePanels = 3;  // states 11 to 13
  static constexpr uint32_t kKeyboardUnits = 17;
  enum State : int16_t {
    kRelease,
    kFadeIn,
    kTopMenu,
    kJoinPanels,
    kSessionMenu,
    kOptionMenu,
    kSettingsMenu,
    kProfilePicker,
    kNameCheck,
    kNameRejected,
    kNameEntry,
    kNoMultiplayerPrivilege,
    kNoContentPrivilege,
    kNotSignedIn,
    kSessionFlow0,
    kSessionFlow1,
    kResumeSession,
    kFadeOut,
    kPublish,
    kStates
  };
  // Exit codes, by the scene that follows.
  enum ExitCode : uint32_t { kToMainMenu = 1, kToPlayerList = 2, kToTextEntry = 3 };

  Scene base;
  StateLatch state;                          // +12
  StateLatch spareState;                     // +22: initialised, not otherwise used
  TimedCallbackSlot timer;                   // +32: stepped at the end of every update
  InputListener listener;                    // +48: player slot 0's controller
  UiSpritePair spritePair;                   // +256
  UiTextBoxList helpTexts;                   // +624
  MenuWidget topMenu;                        // +6540: state 2, three items
  MenuWidget sessionMenu;                    // +8256: state 4
  OptionList optionMenu;                     // +9972: state 5
  SettingsList settingsMenu;                 // +11696: state 6
  JoinPanel joinPanels[kPads];               // +13436: state 3, panel k for controller k
  SystemDialogView profilePages;             // +20860: state 7
  WaitingList waitMessage;                   // +104020: state 8
  MenuWidget nameCheckMessage;               // +105740: state 9
  MenuWidget messagePanels[kMessagePanels];  // +107456: states 11 to 13
  uint8_t pad112604[4];
  // States 14 to 16. The request's mode (+220384) set to 1 and its byte C (+220388) send a
  // session flow that did not succeed back to the session menu.
  SystemFlow flow;               // +112608
  DialogRequest request;         // +220376
  be<int16_t> stateAfterFadeIn;  // +220404: 2, or 16 with a session service
  uint8_t pad220406[6];
  GraphicsObjectQuad background;              // +220412: block 99 of the main pack
  be<uint16_t> keyboardText[kKeyboardUnits];  // +220636: state 10's result
  uint8_t pad220670[2];

  // `CreateScene15Or16`: operator new of the scene, then the constructor with the flag; 0 without
  // memory. The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x8250C7D8, GuestAddr, Create, uint32_t is16);
  static GuestAddr Construct(Guest g, GuestAddr scene, uint32_t is16);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The state machine until a state ends the frame, every member's update, the timer.
  static void Update(Guest g, GuestAddr scene);
  // The pulse, the background and every member's draw.
  static void Draw(Guest g, GuestAddr scene);
  // One pass: 0 after a state requested another (run again at once), 1 when the frame's work is
  // done; state 18 publishes the exit code.
  static uint32_t RunState(Guest g, GuestAddr scene);

  // The state handlers (state 0 is ReleaseResourcePackAndAdvanceState).
  static uint32_t StateFadeIn(Guest g, GuestAddr scene);                  // 1
  static uint32_t StateTopMenu(Guest g, GuestAddr scene);                 // 2
  static uint32_t StateJoinPanels(Guest g, GuestAddr scene);              // 3
  static uint32_t StateSessionMenu(Guest g, GuestAddr scene);             // 4
  static uint32_t StateMenuB(Guest g, GuestAddr scene);                   // 5
  static uint32_t StateMenuC(Guest g, GuestAddr scene);                   // 6
  static uint32_t StateProfilePicker(Guest g, GuestAddr scene);           // 7
  static uint32_t StateNameCheck(Guest g, GuestAddr scene);               // 8
  static uint32_t StateNameRejected(Guest g, GuestAddr scene);            // 9
  static uint32_t StateNameEntry(Guest g, GuestAddr scene);               // 10
  static uint32_t StateNoMultiplayerPrivilege(Guest g, GuestAddr scene);  // 11
  static uint32_t StateNoContentPrivilege(Guest g, GuestAddr scene);      // 12
  static uint32_t StateNotSignedIn(Guest g, GuestAddr scene);             // 13
  static uint32_t StateSessionFlow0(Guest g, GuestAddr scene);            // 14
  static uint32_t StateSessionFlow1(Guest g, GuestAddr scene);            // 15
  static uint32_t StateResumeSession(Guest g, GuestAddr scene);           // 16
  static uint32_t StateFadeOut(Guest g, GuestAddr scene);                 // 17

  // For player slots 0 to 3 in order, the presence of each slot's controller (when it has one):
  // `index`, or for -1 the leaving presence, 8 with more than one player or a session in its
  // sixth state, else 7.
  static void SetPresenceForAssignedPads(Guest g, GuestAddr scene, int32_t index);

  static GuestAddr JoinPanelAt(GuestAddr scene, uint32_t k) {
    return rex::AddrOf(scene, &Scene15Or16::joinPanels) + uint32_t(sizeof(JoinPanel)) * k;
  }
  static GuestAddr MessagePanelAt(GuestAddr scene, uint32_t k) {
    return rex::AddrOf(scene, &Scene15Or16::messagePanels) + uint32_t(sizeof(MenuWidget)) * k;
  }
};
static_assert(offsetof(Scene15Or16, state) == 12);
static_assert(offsetof(Scene15Or16, spareState) == 22);
static_assert(offsetof(Scene15Or16, timer) == 32);
static_assert(offsetof(Scene15Or16, listener) == 48);
static_assert(offsetof(Scene15Or16, listener) + offsetof(InputListener, memberIndex) == 71);
static_assert(offsetof(Scene15Or16, listener) + offsetof(InputListener, pad) +
                  offsetof(PadRecord, pressed) ==
              76);
static_assert(offsetof(Scene15Or16, spritePair) == 256);
static_assert(offsetof(Scene15Or16, helpTexts) == 624);
static_assert(offsetof(Scene15Or16, topMenu) == 6540);
static_assert(offsetof(Scene15Or16, topMenu) + offsetof(Widget, selectedIndex) == 7720);
static_assert(offsetof(Scene15Or16, sessionMenu) == 8256);
static_assert(offsetof(Scene15Or16, optionMenu) == 9972);
static_assert(offsetof(Scene15Or16, settingsMenu) == 11696);
static_assert(offsetof(Scene15Or16, joinPanels) == 13436);
static_assert(offsetof(Scene15Or16, joinPanels) + offsetof(Widget, state) == 13440);
static_assert(offsetof(Scene15Or16, profilePages) == 20860);
static_assert(offsetof(Scene15Or16, profilePages) + offsetof(SystemDialogView, page) == 22576);
static_assert(offsetof(Scene15Or16, waitMessage) == 104020);
static_assert(offsetof(Scene15Or16, nameCheckMessage) == 105740);
static_assert(offsetof(Scene15Or16, messagePanels) == 107456);
static_assert(offsetof(Scene15Or16, messagePanels) + 2 * sizeof(MenuWidget) == 110888);
static_assert(offsetof(Scene15Or16, flow) == 112608);
static_assert(offsetof(Scene15Or16, flow) + offsetof(SystemFlow, flowResult) == 219856);
static_assert(offsetof(Scene15Or16, flow) + offsetof(SystemFlow, flowHostFailed) == 220369);
static_assert(offsetof(Scene15Or16, request) == 220376);
static_assert(offsetof(Scene15Or16, request) + offsetof(DialogRequest, mode) == 220384);
static_assert(offsetof(Scene15Or16, request) + offsetof(DialogRequest, argC) == 220388);
static_assert(offsetof(Scene15Or16, stateAfterFadeIn) == 220404);
static_assert(offsetof(Scene15Or16, background) == 220412);
static_assert(offsetof(Scene15Or16, keyboardText) == 220636);
static_assert(sizeof(Scene15Or16) == 220672);
// The scene switch creates it by its rows.
static_assert(SceneSwitchRowOf(15).creator == Scene15Or16::CreateAddress &&
              SceneSwitchRowOf(16).creator == Scene15Or16::CreateAddress);

// The members updated and drawn between the fixed ones, in offset order.
inline constexpr auto kScene15Or16Widgets = std::to_array<uint32_t>({
    offsetof(Scene15Or16, topMenu),
    offsetof(Scene15Or16, sessionMenu),
    offsetof(Scene15Or16, optionMenu),
    offsetof(Scene15Or16, settingsMenu),
    offsetof(Scene15Or16, joinPanels) + 0 * sizeof(JoinPanel),
    offsetof(Scene15Or16, joinPanels) + 1 * sizeof(JoinPanel),
    offsetof(Scene15Or16, joinPanels) + 2 * sizeof(JoinPanel),
    offsetof(Scene15Or16, joinPanels) + 3 * sizeof(JoinPanel),
    offsetof(Scene15Or16, profilePages),
    offsetof(Scene15Or16, waitMessage),
    offsetof(Scene15Or16, nameCheckMessage),
    offsetof(Scene15Or16, messagePanels) + 0 * sizeof(MenuWidget),
    offsetof(Scene15Or16, messagePanels) + 1 * sizeof(MenuWidget),
    offsetof(Scene15Or16, messagePanels) + 2 * sizeof(MenuWidget),
});
static_assert(kScene15Or16Widgets.size() == 14);

// No known word of the image holds the scene's table: it is laid out at run time from the plain
// scene's.
inline constexpr rex::SlotRow kScene15Or16Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene15Or16::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene15Or16::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene15Or16::Update),
};
inline constexpr rex::ClassTable kScene15Or16Class{
    .name = "Scene15Or16", .slots = 3, .baseImage = Scene::kVTable, .rows = kScene15Or16Slots};

}  // namespace qf
