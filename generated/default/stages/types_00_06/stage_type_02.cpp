// Stage type 2's class: the spawners of its two phases and event 2's construction.
#include <array>
#include <cstring>

#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "stages/types_00_06/stage_type_02.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

static_assert(offsetof(StageType02Task1, foeResult) == kTaskResults + 4 * 6);
static_assert(offsetof(StageType02Task2, foeResult) == kTaskResults + 4 * 6);

void RequestNextPhase(Stage& s) {
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
}

}  // namespace

uint32_t StageType02::SpawnEventTask1(Guest g, GuestAddr stage) {
  GuestAddr task = crt::OperatorNew(g, sizeof(StageType02Task1));
  if (task) {
    std::memset(g.host(task), 0, sizeof(StageType02Task1));
    StageTask::Construct(g, task, stage, 1);
    g.ref<StageTask>(task).vtable = rex::ClassTableAddress(g, kStageType02Task1Class);
  }
  Stage& s = StageView(g, stage);
  s.eventTask = task;
  if (task) {
    GameStateView(g).stageEvent = 1;
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn, "stage type 2: no memory for event 1's task; skipped");
  }
  GamePlayScene::PlayCueOnActiveTrack(g, stage, kOpeningCue);
  RequestNextPhase(StageView(g, stage));
  return 0;
}

uint32_t StageType02::SpawnEventTask2(Guest g, GuestAddr stage) {
  if (StageView(g, stage).eventTask) return 1;
  RunPrincipalUpkeep(g, stage, kType02Upkeep);
  const GuestAddr foe = SlotFighter(g, kFoeSlot);
  if (!foe) return 1;
  const ActorRecord& a = g.ref<GameObject>(foe).actor;
  const int32_t threshold = rex::ppc::DivS32(int16_t(a.gaugeAMax), 20) * 19;
  if (int16_t(a.gaugeA) > threshold) return 1;
  GuestAddr task = crt::OperatorNew(g, sizeof(StageType02Task2));
  if (task) task = StageType02Task2::Construct(g, task, stage);
  if (!task) {
    // Only event 2 writes the stage result: the next tick tries again.
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 2: no memory for event 2's task; tried again next tick");
    return 1;
  }
  Stage& s = StageView(g, stage);
  s.eventTask = task;
  GameStateView(g).stageEvent = 2;
  RequestNextPhase(s);
  return 1;
}

GuestAddr StageType02Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  std::memset(g.host(task), 0, sizeof(StageType02Task2));
  StageTask::Construct(g, task, stage, 1);
  StageType02Task2& t = g.ref<StageType02Task2>(task);
  t.task.vtable = rex::ClassTableAddress(g, kStageType02Task2Class);
  CueSlotInit(g, AddrOf(task, &StageType02Task2::cueSlot));
  t.heraldResult = 0;
  for (auto& r : t.results) r = 0;
  t.foeResult = 0;
  StageTask::CaptureScrollParticipants(g, task);
  t.cueStopped = 0;
  t.effectMade = 0;
  return task;
}

}  // namespace qf
