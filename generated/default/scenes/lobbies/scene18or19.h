// Scenes 18 and 19, the lobby between loading and play: a top menu of three ways to play, the
// controllers joining player slots, the session set-up and progress menus with two status panels,
// a profile page set, the system text check of the selected profile's name with its renaming on
// the on-screen keyboard, four message panels for failed checks, three session dialogs of the
// system flow, and a fade-out after which the scene hands its exit code to its holder: 2 scene 4,
// 3 scene 5, 4 scene 6, 5 scene 7, any other the main menu. Id 19 differs from id 18 only by the
// flag its enter routine passes, copied into the session request when a session service exists.
// Main thread only.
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
#include "ui/option_pages/paged_menus.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_option_menus.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene18Or19 {
  static constexpr GuestAddr kVTable = 0x82089A4C;
  static constexpr uint32_t kPads = 4;
  static constexpr uint32_t kMessagePanels = 4;  // states 12 to 15
  static constexpr uint32_t kStatusPanels = 2;
  static constexpr uint32_t kKeyboardUnits = 17;
  enum State : int16_t {
    kRelease,
    kFadeIn,
    kTopMenu,
    kJoinPanels,
    kSecondMenu,
    kProgressEntryMenu,
    kPlayerMenu,
    kProfilePages,
    kMessageChoice,
    kNameCheck,
    kNameCheckMessage,
    kRenameKeyboard,
    kNoMultiplayerPrivilege,
    kNoContentPrivilege,
    kNotSignedIn,
    kSessionNotReady,
    kSessionCheck,
    kSessionFlow2,
    kSessionFlow1,
    kSessionFlow0,
    kFadeOut,
    kPublish,
    kStates
  };
  // Exit codes, by the scene that follows.
  enum ExitCode : uint32_t {
    kToMainMenu = 1,
    kToScene4 = 2,
    kToScene5 = 3,
    kToScene6 = 4,
    kToScene7 = 5,
  };

  Scene base;
  StateLatch state;                            // +12
  StateLatch spareState;                       // +22: initialised, not otherwise used
  TimedCallbackSlot timer;                     // +32: stepped at the end of every update
  InputListener listener;                      // +48: player slot 0's controller
  UiSpritePair spritePair;                     // +256
  UiTextBoxList helpTexts;                     // +624
  MenuWidget topMenu;                          // +6540: state 2
  SessionSetupMenu secondMenu;                 // +8256: state 4
  MenuWidget progressMenu;                     // +9988: state 5, one item per usable progress entry
  MenuWidget sessionMenu;                      // +11704: updated and drawn, opened by no state
  PlayerCountMenu playerMenu;                  // +13420: state 6
  JoinPanel joinPanels[kPads];                 // +15148: state 3, panel k for controller k
  SystemDialogView profilePages;               // +22572: state 7
  MenuWidget messageMenu;                      // +105732: state 8
  WaitingList waitMessage;                     // +107448: state 9
  MenuWidget nameCheckMessage;                 // +109168: state 10
  MenuWidget messagePanels[kMessagePanels];    // +110884: states 12 to 15
  SlotImagePanel statusPanels[kStatusPanels];  // +117748: sides 0 and 1
  uint8_t pad121300[4];
  SystemFlow flow;               // +121304: states 17 to 19
  DialogRequest request;         // +229072
  be<int16_t> stateAfterFadeIn;  // +229100: 2, or 19 with a session service
  be<int16_t> stateAfterCheck;   // +229102: state 16's way on
  be<int16_t> stateAfterJoin;    // +229104: state 3's way on
  uint8_t pad229106[2];
  be<uint32_t> clearedWord;       // +229108: cleared on entry to most states, read by none
  GraphicsObjectQuad background;  // +229112: block 99 of the main pack
  be<uint16_t> keyboardText[kKeyboardUnits];  // +229336: state 11's result
  uint8_t pad229370[6];

  // `CreateScene18Or19`: operator new of the scene, then the constructor with the flag; 0 without
  // memory. The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x82512BC0, GuestAddr, Create, uint32_t is19);
  static GuestAddr Construct(Guest g, GuestAddr scene, uint32_t is19);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The state machine until a state ends the frame, every member's update, the timer.
  static void Update(Guest g, GuestAddr scene);
  // The pulse, the background and every member's draw.
  static void Draw(Guest g, GuestAddr scene);
  // One pass: 0 after a state requested another (run again at once), 1 when the frame's work is
  // done; state 21 publishes the exit code.
  static uint32_t RunState(Guest g, GuestAddr scene);

  // The state handlers (state 0 is ReleaseResourcePackAndAdvanceState).
  static uint32_t StateFadeIn(Guest g, GuestAddr scene);                  // 1
  static uint32_t StateTopMenu(Guest g, GuestAddr scene);                 // 2
  static uint32_t StateJoinPanels(Guest g, GuestAddr scene);              // 3
  static uint32_t StateSecondMenu(Guest g, GuestAddr scene);              // 4
  static uint32_t StateProgressEntryMenu(Guest g, GuestAddr scene);       // 5
  static uint32_t StatePlayerMenu(Guest g, GuestAddr scene);              // 6
  static uint32_t StateProfilePages(Guest g, GuestAddr scene);            // 7
  static uint32_t StateMessageChoice(Guest g, GuestAddr scene);           // 8
  static uint32_t StateNameCheck(Guest g, GuestAddr scene);               // 9
  static uint32_t StateNameCheckMessage(Guest g, GuestAddr scene);        // 10
  static uint32_t StateRenameKeyboard(Guest g, GuestAddr scene);          // 11
  static uint32_t StateNoMultiplayerPrivilege(Guest g, GuestAddr scene);  // 12
  static uint32_t StateNoContentPrivilege(Guest g, GuestAddr scene);      // 13
  static uint32_t StateNotSignedIn(Guest g, GuestAddr scene);             // 14
  static uint32_t StateSessionNotReady(Guest g, GuestAddr scene);         // 15
  static uint32_t StateSessionCheck(Guest g, GuestAddr scene);            // 16
  static uint32_t StateSessionFlow2(Guest g, GuestAddr scene);            // 17
  static uint32_t StateSessionFlow1(Guest g, GuestAddr scene);            // 18
  static uint32_t StateSessionFlow0(Guest g, GuestAddr scene);            // 19
  static uint32_t StateFadeOut(Guest g, GuestAddr scene);                 // 20

  // For player slots 0 to 3 in order, the presence of each slot's controller (when it has one).
  static void SetPresenceForAssignedPads(Guest g, GuestAddr scene, int32_t index);

  static GuestAddr JoinPanelAt(GuestAddr scene, uint32_t k) {
    return rex::AddrOf(scene, &Scene18Or19::joinPanels) + uint32_t(sizeof(JoinPanel)) * k;
  }
  static GuestAddr MessagePanelAt(GuestAddr scene, uint32_t k) {
    return rex::AddrOf(scene, &Scene18Or19::messagePanels) + uint32_t(sizeof(MenuWidget)) * k;
  }
  static GuestAddr StatusPanelAt(GuestAddr scene, uint32_t k) {
    return rex::AddrOf(scene, &Scene18Or19::statusPanels) + uint32_t(sizeof(SlotImagePanel)) * k;
  }
};
static_assert(offsetof(Scene18Or19, state) == 12);
static_assert(offsetof(Scene18Or19, spareState) == 22);
static_assert(offsetof(Scene18Or19, timer) == 32);
static_assert(offsetof(Scene18Or19, listener) == 48);
static_assert(offsetof(Scene18Or19, listener) + offsetof(InputListener, memberIndex) == 71);
static_assert(offsetof(Scene18Or19, listener) + offsetof(InputListener, pad) +
                  offsetof(PadRecord, pressed) ==
              76);
static_assert(offsetof(Scene18Or19, spritePair) == 256);
static_assert(offsetof(Scene18Or19, helpTexts) == 624);
static_assert(offsetof(Scene18Or19, topMenu) == 6540);
static_assert(offsetof(Scene18Or19, topMenu) + offsetof(Widget, selectedIndex) == 7720);
static_assert(offsetof(Scene18Or19, secondMenu) == 8256);
static_assert(offsetof(Scene18Or19, progressMenu) == 9988);
static_assert(offsetof(Scene18Or19, sessionMenu) == 11704);
static_assert(offsetof(Scene18Or19, playerMenu) == 13420);
static_assert(offsetof(Scene18Or19, joinPanels) == 15148);
static_assert(offsetof(Scene18Or19, profilePages) == 22572);
static_assert(offsetof(Scene18Or19, profilePages) + offsetof(SystemDialogView, page) == 24288);
static_assert(offsetof(Scene18Or19, messageMenu) == 105732);
static_assert(offsetof(Scene18Or19, waitMessage) == 107448);
static_assert(offsetof(Scene18Or19, nameCheckMessage) == 109168);
static_assert(offsetof(Scene18Or19, messagePanels) == 110884);
static_assert(offsetof(Scene18Or19, messagePanels) + 3 * sizeof(MenuWidget) == 116032);
static_assert(offsetof(Scene18Or19, statusPanels) == 117748);
static_assert(offsetof(Scene18Or19, statusPanels) + sizeof(SlotImagePanel) == 119524);
static_assert(offsetof(Scene18Or19, flow) == 121304);
static_assert(offsetof(Scene18Or19, flow) + offsetof(SystemFlow, flowResult) == 228552);
static_assert(offsetof(Scene18Or19, flow) + offsetof(SystemFlow, flowArgA) == 228556);
static_assert(offsetof(Scene18Or19, flow) + offsetof(SystemFlow, flowHostFailed) == 229065);
static_assert(offsetof(Scene18Or19, request) == 229072);
static_assert(offsetof(Scene18Or19, request) + offsetof(DialogRequest, argD) == 229085);
static_assert(offsetof(Scene18Or19, stateAfterFadeIn) == 229100);
static_assert(offsetof(Scene18Or19, stateAfterCheck) == 229102);
static_assert(offsetof(Scene18Or19, stateAfterJoin) == 229104);
static_assert(offsetof(Scene18Or19, clearedWord) == 229108);
static_assert(offsetof(Scene18Or19, background) == 229112);
static_assert(offsetof(Scene18Or19, keyboardText) == 229336);
static_assert(sizeof(Scene18Or19) == 229376);
// The scene switch creates it by its rows.
static_assert(SceneSwitchRowOf(18).creator == Scene18Or19::CreateAddress &&
              SceneSwitchRowOf(19).creator == Scene18Or19::CreateAddress);

// The members updated and drawn between the fixed ones, in offset order.
inline constexpr auto kScene18Or19Widgets = std::to_array<uint32_t>({
    offsetof(Scene18Or19, topMenu),
    offsetof(Scene18Or19, secondMenu),
    offsetof(Scene18Or19, progressMenu),
    offsetof(Scene18Or19, sessionMenu),
    offsetof(Scene18Or19, playerMenu),
    offsetof(Scene18Or19, joinPanels) + 0 * sizeof(JoinPanel),
    offsetof(Scene18Or19, joinPanels) + 1 * sizeof(JoinPanel),
    offsetof(Scene18Or19, joinPanels) + 2 * sizeof(JoinPanel),
    offsetof(Scene18Or19, joinPanels) + 3 * sizeof(JoinPanel),
    offsetof(Scene18Or19, profilePages),
    offsetof(Scene18Or19, messageMenu),
    offsetof(Scene18Or19, waitMessage),
    offsetof(Scene18Or19, nameCheckMessage),
    offsetof(Scene18Or19, messagePanels) + 0 * sizeof(MenuWidget),
    offsetof(Scene18Or19, messagePanels) + 1 * sizeof(MenuWidget),
    offsetof(Scene18Or19, messagePanels) + 2 * sizeof(MenuWidget),
    offsetof(Scene18Or19, messagePanels) + 3 * sizeof(MenuWidget),
    offsetof(Scene18Or19, statusPanels) + 0 * sizeof(SlotImagePanel),
    offsetof(Scene18Or19, statusPanels) + 1 * sizeof(SlotImagePanel),
});
static_assert(kScene18Or19Widgets.size() == 19);

inline constexpr rex::SlotRow kScene18Or19Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene18Or19::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene18Or19::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene18Or19::Update),
};
inline constexpr rex::ClassTable kScene18Or19Class{
    .name = "Scene18Or19", .image = Scene18Or19::kVTable, .rows = kScene18Or19Slots};

}  // namespace qf
