// Stage type 19's class: the duel's wait and event 1's construction.
#include "stages/types_14_20/stage_type_19.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr int32_t kWindowStart = Fixed16(1280);  // event 1's window centre
constexpr int32_t kRangeLeft = Fixed16(512);
constexpr int32_t kRangeRight = Fixed16(4096);

}  // namespace

// Event 2's wait: the slot-7 fighter's gauge A down to a quarter of its maximum (toward zero),
// then held there. Without the fighter the phase waits.
uint32_t StageType19::DuelWait(Guest g, GuestAddr) {
  const GuestAddr f = SlotFighter(g, StageType19::kDuelSlot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn, "stage type 19: no fighter in slot 7; event 2 waits");
    return 1;
  }
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int32_t limit = rex::ppc::DivS32(int16_t(a.gaugeAMax), 4);
  if (int16_t(a.gaugeA) > limit) return 1;
  a.gaugeA = int16_t(limit);
  return 0;
}

namespace {

static_assert(StageType19::kPhases.size() == StageType19::kEnd);

static_assert(StageType19Task2::kWatched.size() == std::size(StageType19Task2{}.results));

}  // namespace

GuestAddr StageType19Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType19Task1>(g, task, stage, kStageType19Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowStart;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = kRangeLeft;
  view.scrollRight = kRangeRight;
  return task;
}

}  // namespace qf
