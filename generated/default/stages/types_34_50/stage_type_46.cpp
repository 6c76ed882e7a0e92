// Stage type 46's event task construction (its view and the fighters it fades in).
#include "stages/types_34_50/stage_type_46.h"

#include <array>

#include "core/records/game_state.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

constexpr int32_t kCentre = Fixed16(496);

// The task's view: the window snapped on 496.0 with a half-width of 320.0, play from 96.0 to
// 896.0 at height -160.0 and the stage's full depth, and 16 ticks on the countdown.
constexpr EventViewRow kView{
    .centre = kCentre, .scrollLeft = Fixed16(96), .scrollRight = Fixed16(896), .wait = 16};

static_assert(StageType46Task1::kWatched.size() == std::size(StageType46Task1{}.results));

}  // namespace

GuestAddr StageType46Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType46Task1>(g, task, stage, kStageType46Task1Class, 1, true);
  g.ref<StageType46Task1>(task).landingSounded = 0;
  SetUpEventView(g, task, kView);
  const float clear = g.f32(addr::kCoordLow);
  for (uint32_t slot : kFadedSlots) {
    if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = clear;
  }
  return task;
}

}  // namespace qf
