// One tick of stage type 1 while its event script waits in state 6 (the dialogue on show), as the
// stage update makes it: the event method (the phase's spawner, the stage's timer, the first
// principal's upkeep), then the event task's run (nine slot commands on live fighters: the five
// principals at rest, the four enemies leaving; the step, the task's timer, its counter and the
// scroll window's ease) and its finished test. Its floor: the virtual calls the tick makes (the
// event method, the run, the finished test, the nine slot commands and the two timers' callbacks),
// each answered at once.
#include <benchmark/benchmark.h>

#include "bench/bench_guest.h"
#include "bench/bench_image.h"
#include "bench/ratios.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type01.h"
#include "stages/types_07_13/task_finished_tests.h"
#include "world/fighters/fighter.h"

namespace {

using namespace qf;
using qf::bench::kStandInAddress;

constexpr uint32_t kClassSlots = 32;
constexpr uint32_t kWatched = 9;
constexpr uint32_t kTimers = 2;

__attribute__((noinline)) void AnswerAtOnce(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 1;
}

struct Type01Tick : bench::BenchGuest {
  uint32_t stage = 0, task = 0, bare = 0;

  Type01Tick() {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    rt.RegisterFunction(kStandInAddress, &AnswerAtOnce);
    // The image tables of the stage and its task.
    rex::StoreU32(g.base, kStageType01Table + 4 * Stage::kSlotSetSlotValue,
                  StageType01::RunSlotCommandAddress);
    rex::StoreU32(g.base, kStageType01Table + 4 * Stage::kSlotRunSteps,
                  StageType01::AdvanceEventsAddress);
    rex::StoreU32(g.base, kStageType01Task1Table + 4 * StageTask::kSlotRun,
                  StageType01Task1::RunAddress);
    rex::StoreU32(g.base, kStageType01Task1Table + 4 * StageTask::kSlotIsFinished,
                  StageType11Task2::IsFinishedAddress);
    BindClasses();
    InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
    stage = rt.heap().Alloc(sizeof(Stage));
    g.ref<Stage>(stage).scene.base.base.vtable = kStageType01Table;
    for (int32_t k = 0; k < 5; ++k) g.ref<Stage>(stage).principalSlots[k] = k + 1;
    // Live fighters in the nine watched slots; their table answers every slot at once.
    const uint32_t fighter_table = rt.heap().Alloc(4 * 256);
    for (uint32_t s = 0; s < 256; ++s) g.set_u32(fighter_table + 4 * s, kStandInAddress);
    for (uint32_t slot : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 11u}) {
      const uint32_t f = rt.heap().Alloc(sizeof(Fighter));
      g.set_u32(f, fighter_table);
      HandleRelease(g, GameStateSlotHandle(slot), f);
    }
    task = crt::OperatorNew(g, sizeof(StageType01Task1));
    StageType01Task1::Construct(g, task, stage);
    // The principals at rest; the enemies leaving, far from the view's end.
    for (uint32_t slot : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 11u}) {
      g.ref<Stage>(stage).slotCommandBlock.commands[slot] = slot < 8 ? 1 : 9;
    }
    StateLatchInit(g, rex::AddrOf(task, &StageTask::step), 6);
    // Countdowns that run for the whole run.
    g.ref<StageTask>(task).timer.count = 1 << 30;
    g.ref<Stage>(stage).stepTimer.table = addr::kDefaultCallbackTable;
    g.ref<Stage>(stage).stepTimer.count = 1 << 30;
    // The event phase entered and its task running; the first principal is a player's.
    StateLatchInit(g, rex::AddrOf(stage, &Stage::stepLatch), 0);
    StateLatchCommit(g, rex::AddrOf(stage, &Stage::stepLatch));
    g.ref<Stage>(stage).eventTask = task;
    GameStateView(g).slotEntries[1] = 0;
    MessageWindow::PushMessage(g, rex::AddrOf(stage, &Stage::messageWindow), 1);
    // The floor's object: a table that answers every slot at once.
    const uint32_t table = rt.heap().Alloc(4 * kClassSlots);
    for (uint32_t s = 0; s < kClassSlots; ++s) g.set_u32(table + 4 * s, kStandInAddress);
    bare = rt.heap().Alloc(16);
    g.set_u32(bare, table);
  }
};

void BM_StageType01TickState6(benchmark::State& state) {
  Type01Tick t;
  for (auto _ : state) {
    rex::CallVirtual<void>(t.g, t.stage, Stage::kSlotRunSteps);
    rex::CallVirtual<void>(t.g, t.task, StageTask::kSlotRun);
    benchmark::DoNotOptimize(rex::CallVirtual<uint32_t>(t.g, t.task, StageTask::kSlotIsFinished));
  }
  if (t.g.ref<StageTask>(t.task).step.current != 6) state.SkipWithError("the script left state 6");
}
BENCHMARK(BM_StageType01TickState6);

void BM_StageType01TickCalls(benchmark::State& state) {
  Type01Tick t;
  for (auto _ : state) {
    rex::CallVirtual<void>(t.g, t.bare, Stage::kSlotRunSteps);
    rex::CallVirtual<void>(t.g, t.bare, StageTask::kSlotRun);
    for (uint32_t k = 0; k < kWatched; ++k) {
      benchmark::DoNotOptimize(
          rex::CallVirtual<int32_t>(t.g, t.bare, Stage::kSlotSetSlotValue, int32_t(k), 255u));
    }
    for (uint32_t k = 0; k < kTimers; ++k) rex::CallVirtual<void>(t.g, t.bare, 0);
    benchmark::DoNotOptimize(rex::CallVirtual<uint32_t>(t.g, t.bare, StageTask::kSlotIsFinished));
  }
}
BENCHMARK(BM_StageType01TickCalls);

QF_BENCH_RATIO("stage type 1, a tick in state 6 / its 14 virtual calls answered at once",
               "BM_StageType01TickState6", "BM_StageType01TickCalls");

}  // namespace
