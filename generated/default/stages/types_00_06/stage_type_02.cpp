// Stage type 2's class: the spawners of its two phases and event 2's construction.
#include <array>
#include <cstring>

#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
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

// Event 1's constructor, which the game writes out in its spawner.
GuestAddr ConstructTask1(Guest g, GuestAddr task, GuestAddr stage) {
  std::memset(g.host(task), 0, sizeof(StageType02Task1));
  StageTask::Construct(g, task, stage, 1);
  g.ref<StageTask>(task).vtable = rex::ClassTableAddress(g, kStageType02Task1Class);
  return task;
}

}  // namespace

uint32_t StageType02::SpawnEventTask1(Guest g, GuestAddr stage) {
  // Without memory the phase stays, with no cue, and the task is tried again next tick.
  if (!NewEventTask(g, stage, 1, sizeof(StageType02Task1), ConstructTask1)) return 1;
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
  // Without memory the phase stays and the task is tried again next tick.
  if (!NewEventTask(g, stage, 2, sizeof(StageType02Task2), StageType02Task2::Construct)) return 1;
  RequestNextPhase(StageView(g, stage));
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
