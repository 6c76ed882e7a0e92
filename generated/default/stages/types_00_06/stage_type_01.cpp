// Stage type 1's class: the event method with the first principal fighter's upkeep, and its two
// phases.
#include "stages/types_00_06/stage_type_01.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType01Task1),
                             .construct = StageType01Task1::Construct,
                             .wait = [](Guest g, GuestAddr) {
                               return CountLiveSlots(
                                   g, GlobalRecordAddress(GlobalRecord::kGameState),
                                   StageType01::kFirstEnemySlot, StageType01::kLastSlot);
                             }};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType01::SpawnEventTask1},
    {1, StageType01::RunPhase1},
});

}  // namespace

// The upkeep comes after the phases on every call, whichever phase is current, so it sees the
// state the phase has just left.
void StageType01::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
  RunPrincipalUpkeep(g, stage, kType01Upkeep);
}

uint32_t StageType01::SpawnEventTask1(Guest g, GuestAddr stage) {
  const uint32_t done = RunSpawner(g, stage, kEvent1);
  // RunSpawner answers 0 once the event is over, so the byte is written on the finishing call and
  // not while waiting.
  if (!done) GameStateView(g).scriptByte947 = 0xFF;
  return done;
}

uint32_t StageType01::RunPhase1(Guest g, GuestAddr stage) {
  // A stage without its script task reads as one that has opened no record.
  const GuestAddr script = StageView(g, stage).scriptTask;
  // Record indexes 0 to 2 keep waiting. Index 3 or above lets the enemy count decide.
  if (!script || g.ref<StageScriptTask>(script).recordIndex < kExitRecord) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), kFirstEnemySlot,
                     kLastSlot)) {
    return 1;
  }
  // The mark is made before the exit test, so the kind is recorded even if nobody has reached the
  // exit yet.
  MarkKindInBitSet(g, GetProgressData(g), kEnemyKind);
  for (uint32_t slot : {1u, 2u}) {
    const GuestAddr f = SlotFighter(g, slot);
    // Both sides are 16.16, so the bound is 2560 * 65536. An empty slot is skipped, and one
    // fighter of the two is enough.
    if (f && g.ref<GameObject>(f).body.position[0] >= kExitX) {
      GameStateView(g).scriptByte945 = -1;
      Stage& s = StageView(g, stage);
      // The request is built from current, not pending: phase 1 asks for 2, and repeating it
      // before the latch commits still asks for 2.
      s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
      break;
    }
  }
  return 1;
}

}  // namespace qf
