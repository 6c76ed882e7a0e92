// Stage type 64's ceremony task's construction (the view and the party's colour factor).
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

// Each watched slot has its own result word; a watch added without widening results stops the
// build here.
static_assert(StageType64Task1::kWatched.size() == std::size(StageType64Task1{}.results));

constexpr EventViewRow kView{.centre = Fixed16(496), .wait = 16};

}  // namespace

GuestAddr StageType64Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  // The base construction comes first, since the view setup works on the constructed task.
  ConstructEventTask<StageType64Task1>(g, task, stage, kStageType64Task1Class, 1, true);
  SetUpEventView(g, task, kView);
  const float low = g.ref<be<float>>(addr::kCoordLow);
  // Command 9 later writes the high factor to the fighter it runs on. An empty slot is passed over
  // here.
  for (uint32_t slot : {0u, 1u, 2u, 6u}) {
    if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = low;
  }
  return task;
}

}  // namespace qf
