// Stage type 60's class: construction and destruction, the event method and its spawner, and the
// event task's construction and run.
#include "stages/types_51_65/stage_type_60.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "stages/shape/event_cast.h"

namespace qf {

namespace {

constexpr uint8_t kEvent1 = 1;
constexpr int32_t kEntryCue = 1054;
constexpr int32_t kCentre = 0x04000000;     // 1024.0
constexpr int32_t kOpenRight = 0x70000000;  // 28672.0

// Slots 7 to 13 after slot 0 and the principal slots, their answers kept in order.
constexpr auto kWatched = EventWatches<7>({
    KeptSlot(7, kEventOwnResults + 0),
    KeptSlot(8, kEventOwnResults + 1),
    KeptSlot(9, kEventOwnResults + 2),
    KeptSlot(10, kEventOwnResults + 3),
    KeptSlot(11, kEventOwnResults + 4),
    KeptSlot(12, kEventOwnResults + 5),
    KeptSlot(13, kEventOwnResults + 6),
});
static_assert(kWatched.size() == std::size(StageType60Task1{}.results));
static_assert(kWatched[StageType60Task1::kSlot7].slot == StageType60::kRunnerSlot);
static_assert(kWatched[StageType60Task1::kSlot9].slot == StageType60::kActorSlot);

// The show alone writes the stage result: without memory the phase is entered again on the next
// frame. The cue plays on every entry, also when the task could not be made.
void PlayEntryCue(Guest g, GuestAddr stage) {
  GamePlayScene::PlayCueOnActiveTrack(g, stage, kEntryCue);
}
constexpr SpawnerRow kSpawn1{.event = kEvent1,
                             .size = sizeof(StageType60Task1),
                             .construct = StageType60Task1::Construct,
                             .wait = nullptr,
                             .retry = true,
                             .enter = PlayEntryCue};

void DestructStageType60(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType60Class);
}

}  // namespace

GuestAddr StageType60::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType60Class);
}

GuestAddr StageType60::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType60>(g, stage, flags);
}

void StageType60::AdvanceEvents(Guest g, GuestAddr stage) {
  constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType60::SpawnEventTask1}});
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType60::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kSpawn1);
}

GuestAddr StageType60Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType60Task1>(g, task, stage, kStageType60Task1Class, 1, true);
  SnapEventView(g, task, kCentre, 0, kOpenRight);
  GameStateView(g).nextStageType = StageType60::kNextStage;
  return task;
}

void StageType60Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched, Step);
}

}  // namespace qf
