// Stage type 24's class: construction and destruction, the event method with its phases (events 1
// to 3, then the intermediate stage's closing phases), and the event tasks' construction and runs.
#include "stages/types_21_33/stage_type_24.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/intermediate_frame.h"

namespace qf {

namespace {

static_assert(StageType24::kPhases.size() == 11 &&
              StageType24::kPhases.back().phase == IntermediateStage::kClosingIdleState);

static_assert(StageType24Task1::kWatched.size() == std::size(StageType24Task1{}.results));
static_assert(StageType24Task2::kWatched.size() == std::size(StageType24Task2{}.results));
static_assert(StageType24Task3::kWatched.size() == std::size(StageType24Task3{}.results));

// Event 1's view and play range.
constexpr int32_t kWindowCentre = Fixed16(640);
constexpr int32_t kPlayLeft = Fixed16(128);
constexpr int32_t kPlayRight = Fixed16(1152);

// Event 2's wait: no fighter in slots 8 to 31.
uint32_t EnemiesLeft(Guest g, GuestAddr) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0 ? 1 : 0;
}

constexpr SpawnerRow kEvent2{2, sizeof(StageType24Task2), StageType24Task2::Construct, EnemiesLeft,
                             false};

constexpr IntermediateEventRow kEvent1{1, sizeof(StageType24Task1), StageType24Task1::Construct};
constexpr IntermediateEventRow kEvent3{3, sizeof(StageType24Task3), StageType24Task3::Construct};
static_assert(StageType24::kHandOverEvent == kHandOverEvent);

}  // namespace

uint32_t StageType24::SpawnEventTask1(Guest g, GuestAddr stage) {
  return SpawnThenAwaitWornDown(g, stage, kEvent1, kOpponentSlot, kWornDownPart);
}

uint32_t StageType24::SpawnEventTask2(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent2);
}

uint32_t StageType24::SpawnEventTask3(Guest g, GuestAddr stage) {
  return SpawnThenAwaitHandOver(g, stage, kEvent3);
}

GuestAddr StageType24Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType24Task1>(g, task, stage, kStageType24Task1Class, 1, true);
  SnapEventView(g, task, kWindowCentre, kPlayLeft, kPlayRight);
  return task;
}

}  // namespace qf
