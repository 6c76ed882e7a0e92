// Stage type 6's class: the conditions of its phases.
#include <array>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "stages/types_00_06/stage_type_06.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr int16_t kHandedOver = 4;    // event 1's kind-49 controller after the hand-over
constexpr int16_t kQuarterGauge = 2;  // event 3's kind-50 controller at a quarter of gauge A
constexpr int32_t kDefaultTaskRounds = 2;

// Whether slot 7's fighter is gone, has no controller linked (treated as gone), or its
// controller's state is `state`.
bool WatchedControllerIn(Guest g, int16_t state) {
  const GuestAddr f = SlotFighter(g, StageType06::kWatchedSlot);
  if (!f) return true;
  const GuestAddr c = HandleGet(g, AddrOf(f, &GameObject::controlLink));
  if (!c) return true;
  return g.ref<FighterController>(c).parameter == state;
}

}  // namespace

// The waits: non-zero while the phase goes on waiting once its task has ended.
uint32_t StageType06::WaitAfterHerd(Guest g, GuestAddr stage) {
  if (!WatchedControllerIn(g, kHandedOver)) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

uint32_t StageType06::WaitAfterVisitor(Guest g, GuestAddr stage) {
  const GuestAddr task = StageView(g, stage).scriptTask;
  const int32_t rounds = task ? int32_t(g.ref<StageScriptTask>(task).recordIndex) : 0;
  if (rounds < kDefaultTaskRounds) return 1;
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0;
}

uint32_t StageType06::WaitAfterFight(Guest g, GuestAddr) {
  return WatchedControllerIn(g, kQuarterGauge) ? 0 : 1;
}

static_assert(StageType06::kPhases.size() == StageType06::kEnd);
static_assert(StageType06Task1::kWatched.size() == 14 && StageType06Task2::kWatched.size() == 12 &&
              StageType06Task3::kWatched.size() == 8);

}  // namespace qf
