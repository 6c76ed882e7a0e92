// Scenes 5 and 6, the fighter setup screen before a stage: one FighterSetupPanel per local player,
// on which each spends level points on six stats (after choosing a fighter, where the panel starts
// with the choice). Meanwhile the scene requests the coming stage type's files, fades in, writes
// the save image, lets a second local player join a one-player setup, answers a second session
// member and the loss of the connection, and ends by handing its exit code to its holder: 1 the
// stage, 2 scene 6, 3 scene 5, 4 scene 3. Id 6 differs from id 5 only by the flag its enter routine
// passes: both panels from the start. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "scenes/fighter_setup/fighter_setup_panel.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The layout file (a C string of the image): block 1 the panels' texture, blocks 2 to 6 the
// portraits of fighter items 0 to 4.
inline constexpr GuestAddr kSetupLayoutFileName = 0x820890E8;

struct Scene5Or6 {
  static constexpr GuestAddr kVTable = 0x82089028;
  static constexpr uint32_t kPanels = 2;
  enum State : int16_t {
    kRequestFiles,
    kSessionWait,
    kFadeIn,
    kSetup,
    kAddSecondPanel,
    kJoinNotice,
    kWaitSession,
    kPartnerDialog,
    kResumeAfterDialog,
    kFadeOut,
    kPublish,
    kStates
  };
  // Exit codes, by the scene that follows.
  enum ExitCode : uint32_t { kToStage = 1, kToScene6 = 2, kToScene5 = 3, kToScene3 = 4 };

  Scene base;
  StateLatch state;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot countdown;  // +24: state 8's pause
  be<uint32_t> panelCount;      // +40
  uint8_t joinAllowed;          // +44: a second local player may join
  uint8_t pad45[3];
  SystemFlow flow;          // +48: the join notice and the partner dialog
  DialogRequest request;    // +107816
  uint8_t connectionCheck;  // +107844: the update watches the connection
  uint8_t pad107845[3];
  be<uint32_t> clearedWord;       // +107848: cleared on every entry into state 3, read by no state
  be<uint32_t> layoutFile;        // +107852: GPU memory
  GraphicsObjectQuad background;  // +107856: block 99 of the main pack
  be<uint32_t> panels[kPanels];   // +108080: player 1's, player 2's; 0 without one

  // `CreateScene5Or6`: operator new of the scene, then the constructor with the flag; 0 without
  // memory. The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x82502D08, GuestAddr, Create, uint32_t is6);
  static GuestAddr Construct(Guest g, GuestAddr scene, uint32_t is6);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The connection check, the state machine, the flow's step and the countdown.
  static void Update(Guest g, GuestAddr scene);
  // The pulse, the background, the panels and the flow's drawing.
  static void Draw(Guest g, GuestAddr scene);
  // One pass of the state machine; always 1.
  static uint32_t RunState(Guest g, GuestAddr scene);

  // The state handlers (state 1 is AdvanceSceneStepUnlessSessionWait, state 10 is done by
  // RunState): 0 after requesting another state, 1 when the frame's work is done.
  static uint32_t RequestStageResources(Guest g, GuestAddr scene);  // 0
  static uint32_t FadeIn(Guest g, GuestAddr scene);                 // 2
  static uint32_t RunSetup(Guest g, GuestAddr scene);               // 3
  static uint32_t AddSecondPanel(Guest g, GuestAddr scene);         // 4
  static uint32_t RunJoinNotice(Guest g, GuestAddr scene);          // 5
  static uint32_t WaitSessionState6End(Guest g, GuestAddr scene);   // 6
  static uint32_t RunPartnerDialog(Guest g, GuestAddr scene);       // 7
  static uint32_t ResumeAfterDialog(Guest g, GuestAddr scene);      // 8
  static uint32_t FadeOut(Guest g, GuestAddr scene);                // 9
  // State 3's step: a join press or a second session member; 1 when nothing happened.
  static uint32_t CheckJoinAndSession(Guest g, GuestAddr scene);

  // One step round the ring of fighter items 0..4 (4 only while it is unlocked); direction 0 is
  // back. The cursor is clamped to the ring first.
  static int32_t StepFighterCursor(Guest g, GuestAddr scene, int32_t cursor, uint32_t direction);
  // The step (when `stepFirst`), then once more when the other player's panel rests on the item:
  // the two players never rest on one fighter.
  static int32_t MoveCursorAvoidingOther(Guest g, GuestAddr scene, uint32_t player, int32_t cursor,
                                         uint32_t direction, uint32_t stepFirst);

  // Shared by the construction and state 4. Presence index 4 for the two players: by the pads of
  // player slots 0 and 1, or by the ready session members 0 and 1 while the service is in state 6.
  static void SetPresenceForPlayers(Guest g);
  // A panel for `player`, stored in its slot; 0 (and nothing stored) without memory.
  static GuestAddr NewPanel(Guest g, GuestAddr scene, uint32_t player);
};
static_assert(offsetof(Scene5Or6, state) == 12);
static_assert(offsetof(Scene5Or6, countdown) == 24);
static_assert(offsetof(Scene5Or6, panelCount) == 40);
static_assert(offsetof(Scene5Or6, joinAllowed) == 44);
static_assert(offsetof(Scene5Or6, flow) == 48);
static_assert(offsetof(Scene5Or6, flow) + offsetof(SystemFlow, flowResult) == 107296);
static_assert(offsetof(Scene5Or6, request) == 107816);
static_assert(offsetof(Scene5Or6, connectionCheck) == 107844);
static_assert(offsetof(Scene5Or6, clearedWord) == 107848);
static_assert(offsetof(Scene5Or6, layoutFile) == 107852);
static_assert(offsetof(Scene5Or6, background) == 107856);
static_assert(offsetof(Scene5Or6, panels) == 108080);
static_assert(sizeof(Scene5Or6) == 108088);
// The scene switch creates it by its rows.
static_assert(SceneSwitchRowOf(5).creator == Scene5Or6::CreateAddress &&
              SceneSwitchRowOf(6).creator == Scene5Or6::CreateAddress);

inline constexpr rex::SlotRow kScene5Or6Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene5Or6::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene5Or6::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene5Or6::Update),
};
inline constexpr rex::ClassTable kScene5Or6Class{
    .name = "Scene5Or6", .image = Scene5Or6::kVTable, .rows = kScene5Or6Slots};

}  // namespace qf
