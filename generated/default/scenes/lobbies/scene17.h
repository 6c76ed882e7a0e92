// Scene 17, the lobby after loading: a menu of eight ways to play (continue the saved run, the
// session set-ups, the online match and its connect choice), the progress-entry and connect
// choices, a leave confirmation, the online, sign-in and privilege notices and choices, two system
// flow dialogs, and a fade-out after which the scene hands its exit code to its holder: 2 scene 4,
// 3 scene 5, 4 scene 6, any other the main menu. Main thread only.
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
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/panels/lobby_option_menus.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene17 {
  static constexpr GuestAddr kVTable = 0x82089904;
  static constexpr uint32_t kStatusPanels = 2;
  static constexpr int32_t kPauseFrames = 12;
  enum State : int16_t {
    kRelease,
    kFadeIn,
    kLobbyMenu,
    kEntryChoice,
    kConnectChoice,
    kLeaveConfirm,
    kOnlineNotice,
    kPrivilegeNotice,
    kPrivilegeChoice,
    kUnused9,  // no handler: answers 1
    kSignInNotice,
    kSignInChoice,
    kPause,
    kDialogKind0,
    kDialogKind1,
    kLeave,
    kPublish,
    kStates
  };
  // Exit codes, by the scene that follows.
  enum ExitCode : uint32_t { kToMainMenu = 1, kToScene4 = 2, kToScene5 = 3, kToScene6 = 4 };

  Scene base;
  StateLatch latch;  // +12
  uint8_t pad22[10];
  TimedCallbackSlot callbackSlot;              // +32: state 12's pause
  InputListener input;                         // +48: player slot 0's controller
  UiSpritePair spritePair;                     // +256
  UiTextBoxList textBoxes;                     // +624
  SessionSetupMenuLong lobbyMenu;              // +6540: state 2, eight items
  MenuWidget entryMenu;                        // +8288: state 3, the two progress entries
  LobbyGameOptionsMenu connectMenu;            // +10004: state 4
  MenuWidget leaveConfirmMenu;                 // +11736: state 5
  MenuWidget onlineNoticeMenu;                 // +13452: state 6
  MenuWidget privilegeNoticeMenu;              // +15168: state 7
  MenuWidget privilegeChoiceMenu;              // +16884: state 8
  uint8_t pad18600[1716];                      // +18600: a menu's room that nothing builds or reads
  MenuWidget signInNoticeMenu;                 // +20316: state 10
  MenuWidget signInChoiceMenu;                 // +22032: state 11
  SlotImagePanel statusPanels[kStatusPanels];  // +23748: sides 0 and 1
  uint8_t pad27300[4];
  SystemFlow systemFlow;         // +27304: states 13 and 14
  DialogRequest dialogRequest;   // +135072: argC set when started from lobby item 6
  be<int16_t> stateAfterFadeIn;  // +135100
  uint8_t pad135102[6];
  GraphicsObjectQuad background;  // +135108: block 99 of the main pack
  uint8_t onlineNoticeShown;      // +135332: accepted once this visit
  uint8_t pad135333[3];

  // `CreateScene17`: operator new of the scene, then the constructor; 0 without memory.
  QF_STATIC_ROUTINE(0x8250F790, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The state machine until a state ends the frame, every member's update, the pause's countdown.
  static void Update(Guest g, GuestAddr scene);
  // The pulse, the background and every member's draw.
  static void Draw(Guest g, GuestAddr scene);
  // One pass: 0 after a state requested another (run again at once), 1 when the frame's work is
  // done; state 16 publishes the exit code.
  static uint32_t RunState(Guest g, GuestAddr scene);

  // The state handlers (state 0 is ReleaseResourcePackAndAdvanceState; 12 and 16 are RunState's).
  static uint32_t RunFadeIn(Guest g, GuestAddr scene);           // 1
  static uint32_t RunLobbyMenu(Guest g, GuestAddr scene);        // 2
  static uint32_t RunEntryChoice(Guest g, GuestAddr scene);      // 3
  static uint32_t RunConnectChoice(Guest g, GuestAddr scene);    // 4
  static uint32_t RunLeaveConfirm(Guest g, GuestAddr scene);     // 5
  static uint32_t RunOnlineNotice(Guest g, GuestAddr scene);     // 6
  static uint32_t RunPrivilegeNotice(Guest g, GuestAddr scene);  // 7
  static uint32_t RunPrivilegeChoice(Guest g, GuestAddr scene);  // 8
  static uint32_t RunSignInNotice(Guest g, GuestAddr scene);     // 10
  static uint32_t RunSignInChoice(Guest g, GuestAddr scene);     // 11
  static uint32_t RunDialogKind0(Guest g, GuestAddr scene);      // 13
  static uint32_t RunDialogKind1(Guest g, GuestAddr scene);      // 14
  static uint32_t RunLeave(Guest g, GuestAddr scene);            // 15

  static GuestAddr StatusPanelAt(GuestAddr scene, uint32_t k) {
    return scene + uint32_t(offsetof(Scene17, statusPanels) + sizeof(SlotImagePanel) * k);
  }
};
static_assert(offsetof(Scene17, latch) == 12);
static_assert(offsetof(Scene17, callbackSlot) == 32);
static_assert(offsetof(Scene17, input) == 48);
static_assert(offsetof(Scene17, input) + offsetof(InputListener, memberIndex) == 71);
static_assert(offsetof(Scene17, spritePair) == 256);
static_assert(offsetof(Scene17, textBoxes) == 624);
static_assert(offsetof(Scene17, lobbyMenu) == 6540);
static_assert(offsetof(Scene17, lobbyMenu) + offsetof(Widget, selectedIndex) == 7720);
static_assert(offsetof(Scene17, entryMenu) == 8288);
static_assert(offsetof(Scene17, connectMenu) == 10004);
static_assert(offsetof(Scene17, leaveConfirmMenu) == 11736);
static_assert(offsetof(Scene17, onlineNoticeMenu) == 13452);
static_assert(offsetof(Scene17, privilegeNoticeMenu) == 15168);
static_assert(offsetof(Scene17, privilegeChoiceMenu) == 16884);
static_assert(offsetof(Scene17, pad18600) == 18600);
static_assert(offsetof(Scene17, signInNoticeMenu) == 20316);
static_assert(offsetof(Scene17, signInChoiceMenu) == 22032);
static_assert(offsetof(Scene17, statusPanels) == 23748);
static_assert(offsetof(Scene17, statusPanels) + sizeof(SlotImagePanel) == 25524);
static_assert(offsetof(Scene17, systemFlow) == 27304);
static_assert(offsetof(Scene17, systemFlow) + offsetof(SystemFlow, flowResult) == 134552);
static_assert(offsetof(Scene17, systemFlow) + offsetof(SystemFlow, flowHostFailed) == 135065);
static_assert(offsetof(Scene17, dialogRequest) == 135072);
static_assert(offsetof(Scene17, dialogRequest) + offsetof(DialogRequest, argC) == 135084);
static_assert(offsetof(Scene17, stateAfterFadeIn) == 135100);
static_assert(offsetof(Scene17, background) == 135108);
static_assert(offsetof(Scene17, onlineNoticeShown) == 135332);
static_assert(sizeof(Scene17) == 135336);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(17).creator == Scene17::CreateAddress);

// The menus updated and drawn, in offset order.
inline constexpr auto kScene17Menus = std::to_array<uint32_t>({
    offsetof(Scene17, lobbyMenu),
    offsetof(Scene17, entryMenu),
    offsetof(Scene17, connectMenu),
    offsetof(Scene17, leaveConfirmMenu),
    offsetof(Scene17, onlineNoticeMenu),
    offsetof(Scene17, privilegeNoticeMenu),
    offsetof(Scene17, privilegeChoiceMenu),
    offsetof(Scene17, signInNoticeMenu),
    offsetof(Scene17, signInChoiceMenu),
    offsetof(Scene17, statusPanels) + 0 * sizeof(SlotImagePanel),
    offsetof(Scene17, statusPanels) + 1 * sizeof(SlotImagePanel),
});

inline constexpr rex::SlotRow kScene17Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene17::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene17::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene17::Update),
};
inline constexpr rex::ClassTable kScene17Class{
    .name = "Scene17", .image = Scene17::kVTable, .rows = kScene17Slots};

}  // namespace qf
