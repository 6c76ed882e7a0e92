// Stage type 17's class: the wait of its phases, event 1's spawner and its construction.
#include "stages/types_14_20/stage_type_17.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

constexpr int32_t kWindowStart = Fixed16(1280);  // event 1's window centre
constexpr uint32_t kHandOverSlot = 7;

uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}

// Event 1's wait: the stage script's second wave reached and no fighter in slots 8 to 31.
uint32_t OpeningWait(Guest g, GuestAddr stage) {
  if (StageWaveIndex(g, stage) < StageType17::kWavesNeeded) return 1;
  return LiveSlots(g, 8, 31) != 0 ? 1 : 0;
}

}  // namespace

// Event 2's wait: the slot-7 fighter in action 114, then switched to action 101 with command
// byte 1. Without the fighter the phase waits.
uint32_t StageType17::AdvanceWait(Guest g, GuestAddr) {
  const GuestAddr f = SlotFighter(g, kHandOverSlot);
  if (!f || CurrentAction(g, f) != StageType17::kHandOverAction) return 1;
  StartFighterAction(g, f, StageType17::kAfterHandOver);
  g.ref<GameObject>(f).actor.command = 1;
  return 0;
}

namespace {

void PlayOpeningCue(Guest g, GuestAddr stage) {
  GamePlayScene::PlayCueOnActiveTrack(g, stage, StageType17::kOpeningCue);
}
constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType17Task1),
                             .construct = StageType17Task1::Construct,
                             .wait = OpeningWait,
                             .enter = PlayOpeningCue};

static_assert(StageType17::kPhases.size() == StageType17::kEnd);

static_assert(StageType17Task3::kWatched.size() == std::size(StageType17Task3{}.results));

}  // namespace

uint32_t StageType17::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kEvent1);
}

GuestAddr StageType17Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType17Task1>(g, task, stage, kStageType17Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowStart;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  g.ref<StageType17Task1>(task).frames = 0;
  return task;
}

}  // namespace qf
