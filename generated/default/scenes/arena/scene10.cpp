// Scene 10: the two-fighter arena. Its object, the phase dispatcher, the participant start and the
// exit phase; the fighters' levels go back into the game-mode-2 character records when the scene
// is destroyed (stored as level - 100 in a byte: the saved format, so level 50 leaves 206).
#include <array>
#include <cstring>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/arena/option_driven_controller.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "world/attacks/launcher_familiars.h"
#include "world/display/display_construction.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

namespace {

// Builds the arena object on top of scene 9's, runs one phase routine at a time and takes the
// object down again. Construct readies both watches and the extra display before any phase runs.
// RunPhase commits the phase latch and then calls the routine in the matching table row, whose
// return value tells the caller whether to run again in the same frame. Destruct looks each
// fighter up through the slot number kept in its watch, so those numbers link the play to the
// saved records.
constexpr uint8_t kLauncherKind = 56;
constexpr uint8_t kDefaultControllerOption = 3;  // Settings +109: the kind's own controller

struct Scene10PhaseRow {
  int16_t phase;
  GuestAddr routine;
};
// RunPhase indexes this table by phase number and does not read the phase field, so the rows must
// stay in ascending order without gaps. The assertion below checks just the row count.
constexpr auto kScene10Phases = std::to_array<Scene10PhaseRow>({
    {0, ScenePhaseCancelLoadsAddress},
    {1, AdvanceSceneStateWhenWorkersIdleAddress},
    {2, Scene9::RunLoadPhaseAddress},
    {3, Scene10::PhaseSetUpAddress},
    {4, Scene9::RunFadeInPhaseAddress},
    {5, Scene10::PhaseResultAddress},
    {6, Scene10::PhaseLeaveAddress},
    {7, Scene10::RunExitPhaseAddress},
});
static_assert(kScene10Phases.size() == size_t(Scene10::kPhases));

// The game-mode-2 character record of fighter slot `slot` (0 or 1).
GuestAddr Mode2Record(Guest g, uint32_t slot) {
  return GetSettings(g) + uint32_t(offsetof(Settings, mode2Choices)) +
         uint32_t(sizeof(SlotEntry)) * slot;
}

// Both watches begin with slot 0 and expired countdowns; PhaseSetUp later gives the second watch
// slot 1.
void SetUpWatch(Scene10PlayerWatch& w) {
  w.vtable = Scene10PlayerWatch::kVTable;
  w.slot = 0;
  for (TimedCallbackSlot* t : {&w.restTimer, &w.tallyTimer}) {
    t->table = addr::kDefaultCallbackTable;
    t->count = 0;
    t->total = 0;
    t->floor = 0;
  }
  w.downFlag = 0;
}

}  // namespace

GuestAddr Scene10::Create(Guest g) {
  return NewArenaScene(g, sizeof(Scene10), &Construct);
}

GuestAddr Scene10::Construct(Guest g, GuestAddr scene) {
  ConstructOnScene9(g, scene, sizeof(Scene10), Scene10::kVTable);
  Scene10& s = g.ref<Scene10>(scene);
  for (Scene10PlayerWatch& w : s.watches) SetUpWatch(w);
  ConstructDisplayClass<54>(g, scene + uint32_t(offsetof(Scene10, extensionDisplay)));
  return scene;
}

void Scene10::Destruct(Guest g, GuestAddr scene) {
  GraphicsObject::Destruct(g, scene + uint32_t(offsetof(Scene10, extensionDisplay)));
  // The watches go down in reverse order, 1 before 0, and scene 9's part follows last, mirroring
  // the construction.
  for (uint32_t i : {1u, 0u}) {
    Scene10PlayerWatch& w = g.ref<Scene10>(scene).watches[i];
    w.vtable = Scene10PlayerWatch::kVTable;
    const uint32_t slot = w.slot;
    if (slot > 1) continue;  // only the two records of game mode 2 exist
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    const uint8_t level = g.ref<Fighter>(f).object.actor.level;
    // Only the low eight bits are kept: level 120 is stored as 20, while a level below 100 gives a
    // negative offset.
    g.ref<SlotEntry>(Mode2Record(g, slot)).levelOffset = int8_t(level - kLevelOffset);
  }
  Scene9::Destruct(g, scene);
}

uint32_t Scene10::RunPhase(Guest g, GuestAddr scene) {
  // The commit comes before the read, so a phase requested through pending is the one dispatched
  // now.
  StateLatchCommit(g, rex::AddrOf(scene, &GamePlayScene::phase));
  const int16_t phase = g.ref<GamePlayScene>(scene).phase.current;
  // An out-of-range phase returns 1, which ends the caller's loop instead of reading past the
  // table.
  if (phase < 0 || phase >= kPhases) return 1;
  return rex::CallGuest<uint32_t>(g, kScene10Phases[size_t(phase)].routine, scene);
}

void Scene10::SpawnParticipantsAndStart(Guest g, GuestAddr scene) {
  // The slots are read after this call, and an empty one is skipped.
  SpawnParticipantFighter(g, scene);
  for (uint32_t slot : {0u, 1u}) {
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    rex::CallVirtual(g, f, Fighter::kSlotRequestAction, kStartFighterAction);
    if (g.ref<Fighter>(f).object.body.kind == kLauncherKind) CreateLauncherObject07(g, f);
  }
  const GuestAddr second = SlotFighter(g, 1);
  if (!second) return;
  uint32_t controller = kPartnerController;
  // Slot 1 gets kPartnerController unless the option is 3; then its kind record supplies the
  // controller word, or 0 stands in when the fighter has no record.
  if (g.ref<Settings>(GetSettings(g)).stanceOption == kDefaultControllerOption) {
    const GuestAddr record = g.ref<Fighter>(second).object.actor.descriptor;
    controller = record ? uint32_t(g.ref<FighterKindRecord>(record).controllerWord) : 0;
  }
  ControllerFactory(g, second, controller);
}

uint32_t Scene10::RunExitPhase(Guest g, GuestAddr scene) {
  const uint32_t result = Scene::SettleExitCode(g, scene, 1);
  SoundStopAll(g, 1);  // the pending requests go too, whatever the result
  Scene::HandResultToHolder(g, scene, result, "scene 10");
  // Returning 1 ends this frame's phase loop, since no further phase is requested here.
  return 1;
}

}  // namespace qf
