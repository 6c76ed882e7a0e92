// Stage type 19's class: construction and destruction, the event method with its three phases and
// their waits, and the event tasks' construction and runs.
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

constexpr int32_t kWindowStart = 0x5000000;  // 1280.0: event 1's window centre
constexpr int32_t kRangeLeft = 0x2000000;    // 512.0
constexpr int32_t kRangeRight = 0x10000000;  // 4096.0
constexpr int32_t kFadeCountdown = 112;

// Event 2's wait: the slot-7 fighter's gauge A down to a quarter of its maximum (toward zero),
// then held there. Without the fighter the phase waits.
uint32_t DuelWait(Guest g, GuestAddr) {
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

// Event 3's task alone writes the stage result: without memory it is tried again.
constexpr SpawnerRow kEvent1{1, sizeof(StageType19Task1), StageType19Task1::Construct,
                             WaitForNoEnemiesThenFiles, false};
constexpr SpawnerRow kEvent2{2, sizeof(StageType19Task2), StageType19Task2::Construct, DuelWait,
                             false};
constexpr SpawnerRow kEvent3{3, sizeof(StageType19Task3), StageType19Task3::Construct, nullptr,
                             true};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {StageType19::kOpening, StageType19::SpawnEventTask1},
    {StageType19::kDuel, StageType19::SpawnEventTask2},
    {StageType19::kClosing, StageType19::SpawnEventTask3},
});
static_assert(kPhases.size() == StageType19::kEnd);

uint32_t DispatchPhase(Guest g, GuestAddr stage) {
  return DispatchEventPhase(g, stage, kPhases);
}

// Slots 14 to 17 are never run.
constexpr auto kTask1Watched = EventWatches<5>({
    ScriptSlot(9),
    ScriptSlot(10),
    ScriptSlot(11),
    ScriptSlot(12),
    ScriptSlot(13),
});
constexpr auto kTask2Watched = EventWatches<1>({KeptSlot(7, StageType19Task2::kSlot7)});
static_assert(kTask2Watched.size() == std::size(StageType19Task2{}.results));
constexpr auto kTask3Watched = EventWatches<7>({
    KeptSlot(7, StageType19Task3::kSlot7),
    KeptSlot(8, StageType19Task3::kSlot8),
    ScriptSlot(9),
    ScriptSlot(10),
    ScriptSlot(11),
    ScriptSlot(12),
    ScriptSlot(13),
});

void DestructStageType19(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType19Class);
}

}  // namespace

GuestAddr StageType19::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType19Class);
}

GuestAddr StageType19::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType19>(g, stage, flags);
}

void StageType19::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventDispatch(g, stage, DispatchPhase);
}

uint32_t StageType19::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent1);
}

uint32_t StageType19::SpawnEventTask2(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent2);
}

uint32_t StageType19::SpawnEventTask3(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent3);
}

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

GuestAddr StageType19Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType19Task2>(g, task, stage, kStageType19Task2Class, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = kFadeCountdown;
  return task;
}

GuestAddr StageType19Task3::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType19Task3>(g, task, stage, kStageType19Task3Class, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = kFadeCountdown;
  return task;
}

void StageType19Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kTask1Watched, Step);
}

void StageType19Task2::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kTask2Watched, Step);
}

void StageType19Task3::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kTask3Watched, Step);
}

}  // namespace qf
