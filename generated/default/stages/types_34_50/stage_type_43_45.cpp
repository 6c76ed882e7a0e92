// The class of stage types 43 and 45: construction and destruction, the event method with its
// spawner, and the event task's construction and run.
#include "stages/types_34_50/stage_type_43_45.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"
#include "stages/types_34_50/event_method_task.h"

namespace qf {

namespace {

constexpr int8_t kStageResult = -1;  // 255
constexpr uint8_t kEvent = 1;

// The task's view: the window snapped on 128.0 with no half-width, play from 0 to the far right.
constexpr EventMethodTaskRow kTaskView{.size = sizeof(StageType43And45Task1),
                                       .construct = StageType43And45Task1::Construct,
                                       .centre = Fixed16(128)};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType43And45::SpawnEventTask1},
});

// The event watches slots 7 to 10 (answers kept, in slot order).
constexpr auto kWatched = EventWatches<4>({
    KeptSlot(7, StageType43And45Task1::ResultOf(7)),
    KeptSlot(8, StageType43And45Task1::ResultOf(8)),
    KeptSlot(9, StageType43And45Task1::ResultOf(9)),
    KeptSlot(10, StageType43And45Task1::ResultOf(10)),
});
static_assert(kWatched.size() == std::size(StageType43And45Task1{}.results));

void DestructStageType43And45(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType43And45Class);
}

}  // namespace

GuestAddr StageType43And45::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType43And45Class);
}

GuestAddr StageType43And45::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType43And45>(g, stage, flags);
}

void StageType43And45::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType43And45::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    // Without memory the event is skipped (its number still written); from the next tick the
    // end test runs without a task.
    StartPhaseTask(g, stage, kEvent, sizeof(StageType43And45Task1),
                   StageType43And45Task1::Construct, false);
    return 1;
  }
  if (s.eventTask) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  // The state stays 0: this runs again on every later tick (the award queue keeps one pair).
  MarkKindInBitSet(g, GetProgressData(g), kMarkedKind);
  GameStateView(g).scriptByte945 = kStageResult;
  return 1;
}

GuestAddr StageType43And45Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructEventMethodTask<StageType43And45Task1>(g, task, stage,
                                                         kStageType43And45Task1Class, kTaskView);
}

void StageType43And45Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched, Step);
}

}  // namespace qf
