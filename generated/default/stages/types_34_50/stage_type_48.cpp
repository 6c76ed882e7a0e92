// Stage type 48's class: construction and destruction, the event method, and the event task's
// construction and run.
#include "stages/types_34_50/stage_type_48.h"

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType48Task1),
                                    .construct = StageType48Task1::Construct,
                                    .centre = 0x03000000};  // 768.0

// The event watches slots 7, 8 (answers kept), 9, 11 (answers dropped) and 10 (kept), in that
// order.
constexpr auto kWatched = EventWatches<5>({
    KeptSlot(7, StageType48Task1::kSlot7),
    KeptSlot(8, StageType48Task1::kSlot8),
    ScriptSlot(9),
    ScriptSlot(11),
    KeptSlot(10, StageType48Task1::kSlot10),
});
static_assert(std::size(StageType48Task1{}.results) == StageType48Task1::kSlot10 + 1);

void DestructStageType48(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType48Class);
}

}  // namespace

GuestAddr StageType48::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType48Class);
}

GuestAddr StageType48::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType48>(g, stage, flags);
}

void StageType48::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventMethodTask(g, stage, kEvent);
}

GuestAddr StageType48Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructEventMethodTask<StageType48Task1>(g, task, stage, kStageType48Task1Class, kEvent);
}

void StageType48Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched, Step);
}

}  // namespace qf
