// Stage type 40's class: construction and destruction, the event method, and the event task's
// construction and run.
#include "stages/types_34_50/stage_type_40.h"

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType40Task1),
                                    .construct = StageType40Task1::Construct,
                                    .centre = Fixed16(128)};

// The event watches slots 7 to 11 (answers kept, in slot order).
constexpr auto kWatched = EventWatches<5>({
    KeptSlot(7, StageType40Task1::ResultOf(7)),
    KeptSlot(8, StageType40Task1::ResultOf(8)),
    KeptSlot(9, StageType40Task1::ResultOf(9)),
    KeptSlot(10, StageType40Task1::ResultOf(10)),
    KeptSlot(11, StageType40Task1::ResultOf(11)),
});
static_assert(kWatched.size() == std::size(StageType40Task1{}.results));

}  // namespace

void StageType40::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventMethodTask(g, stage, kEvent);
}

GuestAddr StageType40Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructEventMethodTask<StageType40Task1>(g, task, stage, kStageType40Task1Class, kEvent);
}

void StageType40Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched, Step);
}

}  // namespace qf
