// Stage type 6's class: construction and destruction, the event method with its four phases and
// their conditions, and the four event tasks' construction and runs.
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
constexpr int32_t kEventCountdown = 112;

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

namespace {
uint32_t WaitAfterVisitor(Guest g, GuestAddr stage) {
  const GuestAddr task = StageView(g, stage).scriptTask;
  const int32_t rounds = task ? int32_t(g.ref<StageScriptTask>(task).recordIndex) : 0;
  if (rounds < kDefaultTaskRounds) return 1;
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0;
}
}  // namespace

uint32_t StageType06::WaitAfterFight(Guest g, GuestAddr) {
  return WatchedControllerIn(g, kQuarterGauge) ? 0 : 1;
}

namespace {

constexpr SpawnerRow kEvent2{2, sizeof(StageType06Task2), StageType06Task2::Construct,
                             WaitAfterVisitor, false};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {StageType06::kHerd, StageType06::SpawnEventTask1},
    {StageType06::kVisitor, StageType06::SpawnEventTask2},
    {StageType06::kFight, StageType06::SpawnEventTask3},
    {StageType06::kClosing, StageType06::SpawnEventTask4},
});
static_assert(kPhases.size() == StageType06::kEnd);

constexpr auto kTask2Watched = EventWatches<6>(
    {KeptSlot(7, StageType06Task2::Slot(7)), KeptSlot(8, StageType06Task2::Slot(8)),
     KeptSlot(9, StageType06Task2::Slot(9)), KeptSlot(10, StageType06Task2::Slot(10)),
     KeptSlot(11, StageType06Task2::Slot(11)), KeptSlot(12, StageType06Task2::Slot(12))});
static_assert(StageType06Task1::kWatched.size() == 14 && kTask2Watched.size() == 12 &&
              StageType06Task3::kWatched.size() == 8);

// Events 2 to 4: the view's participants captured and the event countdown set.
template <typename Task>
GuestAddr ConstructCountedTask(Guest g, GuestAddr task, GuestAddr stage,
                               const rex::ClassTable& cls) {
  ConstructEventTask<Task>(g, task, stage, cls, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = kEventCountdown;
  return task;
}

}  // namespace

namespace {}  // namespace

void StageType06::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventDispatch(g, stage, DispatchState);
}

uint32_t StageType06::DispatchState(Guest g, GuestAddr stage) {
  return DispatchEventPhase(g, stage, kPhases);
}

uint32_t StageType06::SpawnEventTask2(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kEvent2);
}

GuestAddr StageType06Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructCountedTask<StageType06Task2>(g, task, stage, kStageType06Task2Class);
  StageType06Task2& t = g.ref<StageType06Task2>(task);
  t.fadeIn = 0;
  t.soundCountdown = 0;
  return task;
}
GuestAddr StageType06Task3::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructCountedTask<StageType06Task3>(g, task, stage, kStageType06Task3Class);
}
GuestAddr StageType06Task4::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructCountedTask<StageType06Task4>(g, task, stage, kStageType06Task4Class);
}

void StageType06Task2::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kTask2Watched, Step);
}

}  // namespace qf
