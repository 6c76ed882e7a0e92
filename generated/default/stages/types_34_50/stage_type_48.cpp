// Stage type 48's class: construction and destruction, the event method, and the event task's
// construction and run.
#include "stages/types_34_50/stage_type_48.h"

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType48Task1),
                                    .construct = StageType48Task1::Construct,
                                    .centre = Fixed16(768)};

static_assert(std::size(StageType48Task1{}.results) == StageType48Task1::kSlot10 + 1);

}  // namespace

void StageType48::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventMethodTask(g, stage, kEvent);
}

GuestAddr StageType48Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructEventMethodTask<StageType48Task1>(g, task, stage, kStageType48Task1Class, kEvent);
}

}  // namespace qf
