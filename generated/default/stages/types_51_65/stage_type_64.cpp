// Stage type 64's class: construction and destruction, the event method and its spawner, and the
// event task's construction and run.
#include "stages/types_51_65/stage_type_64.h"

#include <array>

#include "core/records/game_state.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType64Task1),
                             .construct = StageType64Task1::Construct,
                             .wait = nullptr,
                             .retry = false};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType64::SpawnEventTask1},
});

constexpr auto kWatched =
    EventWatches<2>({KeptSlot(StageType64::kWokenSlot, StageType64Task1::kSlot7),
                     KeptSlot(StageType64::kGiantSlot, StageType64Task1::kSlot8)});
static_assert(kWatched.size() == std::size(StageType64Task1{}.results));

constexpr EventViewRow kView{.centre = Fixed16(496),
                             .halfWidth = Fixed16(320),
                             .snap = true,
                             .scrollLeft = 0,
                             .scrollRight = 0x70000000,
                             .heightY = Fixed16(-160),
                             .depthFromMax = true,
                             .wait = 16};

void DestructStageType64(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType64Class);
}

}  // namespace

GuestAddr StageType64::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType64Class);
}

GuestAddr StageType64::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType64>(g, stage, flags);
}

void StageType64::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType64::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent1);
}

GuestAddr StageType64Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType64Task1>(g, task, stage, kStageType64Task1Class, 1, true);
  SetUpEventView(g, task, kView);
  const float low = g.ref<be<float>>(addr::kCoordLow);
  for (uint32_t slot : {0u, 1u, 2u, 6u}) {
    if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = low;
  }
  return task;
}

void StageType64Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched, Step);
}

}  // namespace qf
