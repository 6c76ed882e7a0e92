// One tick of stage type 1 while its event script waits in state 6 (the dialogue on show), as the
// stage update makes it: the event method (the phase's spawner, the stage's timer, the first
// principal's upkeep), then the event task's run (nine slot commands on live fighters: the five
// principals at rest, the four enemies leaving; the step, the task's timer, its counter and the
// scroll window's ease) and its finished test. Its floor: the virtual calls the tick makes (the
// event method, the run, the finished test, the nine slot commands and the two timers' callbacks),
// each answered at once.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_image.h"
#include "bench/ratios.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_06.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_34_50/stage_type_50.h"
#include "stages/types_51_65/stage_type_52.h"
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
    rex::StoreU32(g.base, StageType01::kVTable + 4 * Stage::kSlotSetSlotValue,
                  StageType01::RunSlotCommandAddress);
    rex::StoreU32(g.base, StageType01::kVTable + 4 * Stage::kSlotRunSteps,
                  StageType01::AdvanceEventsAddress);
    rex::StoreU32(g.base, StageType01Task1::kVTable + 4 * StageTask::kSlotRun,
                  StageType01Task1::RunAddress);
    rex::StoreU32(g.base, StageType01Task1::kVTable + 4 * StageTask::kSlotIsFinished,
                  StageType11Task2::IsFinishedAddress);
    BindClasses();
    InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
    stage = rt.heap().Alloc(sizeof(Stage));
    g.ref<Stage>(stage).scene.base.base.vtable = StageType01::kVTable;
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

// Stage type 11's event 2, 40 passes of its run in state 1 (the players gathering, the wave
// walking into formation): per pass the eleven slot commands on live fighters whose slots answer
// at once (so the players never stand idle and the wave never arrives), the step, the task's timer,
// its counter and the scroll window's ease. Its floor: the same 440 interpreter calls in a loop.
namespace {

using namespace qf;
using qf::bench::kStandInAddress;

constexpr uint32_t kWavePasses = 40;
constexpr uint32_t kWaveSlots[] = {1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16};

struct Type11Run : bench::BenchGuest {
  uint32_t stage = 0, task = 0;

  Type11Run() {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    rt.RegisterFunction(kStandInAddress, &AnswerAtOnce);
    rex::StoreU32(g.base, StageType11::kVTable + 4 * Stage::kSlotSetSlotValue,
                  StageType11::InterpretSlotCommandsAddress);
    rex::StoreU32(g.base, StageType11Task2::kVTable + 4 * StageTask::kSlotRun,
                  StageType11Task2::RunAddress);
    BindClasses();
    InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
    stage = rt.heap().Alloc(sizeof(StageType11));
    g.ref<Stage>(stage).scene.base.base.vtable = StageType11::kVTable;
    const uint32_t fighter_table = rt.heap().Alloc(4 * 256);
    for (uint32_t s = 0; s < 256; ++s) g.set_u32(fighter_table + 4 * s, kStandInAddress);
    for (uint32_t slot : kWaveSlots) {
      const uint32_t f = rt.heap().Alloc(sizeof(Fighter));
      g.set_u32(f, fighter_table);
      HandleRelease(g, GameStateSlotHandle(slot), f);
    }
    task = crt::OperatorNew(g, sizeof(WaveStageTask));
    StageType11Task2::Construct(g, task, stage, 1);
    // The players gathering (command 7), the wave walking into formation (command 6).
    for (uint32_t slot : kWaveSlots) {
      g.ref<Stage>(stage).slotCommandBlock.commands[slot] = slot < 8 ? 7 : 6;
    }
    StateLatchInit(g, rex::AddrOf(task, &StageTask::step), 1);
    g.ref<StageTask>(task).timer.count = 1 << 30;
    GameStateView(g).slotEntries[1] = 0;
  }
};

void BM_StageType11Event2Run(benchmark::State& state) {
  Type11Run t;
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kWavePasses; ++pass) {
      rex::CallVirtual<void>(t.g, t.task, StageTask::kSlotRun);
    }
  }
  if (t.g.ref<StageTask>(t.task).step.current != 1) state.SkipWithError("the script left state 1");
  const WaveStageTask& w = t.g.ref<WaveStageTask>(t.task);
  if (w.playerResults[0] != 7 || w.enemyResults[8] != 6) {
    state.SkipWithError("the players or the wave moved on");
  }
}
BENCHMARK(BM_StageType11Event2Run);

void BM_StageType11Event2Interpreter(benchmark::State& state) {
  Type11Run t;
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kWavePasses; ++pass) {
      for (uint32_t slot : kWaveSlots) {
        benchmark::DoNotOptimize(
            StageType11::InterpretSlotCommands(t.g, t.stage, int32_t(slot), 255u));
      }
    }
  }
}
BENCHMARK(BM_StageType11Event2Interpreter);

QF_BENCH_RATIO("stage type 11, event 2's run, 40 passes / its 440 interpreter calls in a loop",
               "BM_StageType11Event2Run", "BM_StageType11Event2Interpreter");

}  // namespace

// One tick of the 14 slots stage type 6's event 1 drives (slot 0 with role 0, the five principals,
// slots 7 and 10 to 16), each through the stage's slot 13 on a live fighter whose command waits:
// slot 0 walks right behind the view (5), the principals wait for the play counter (9), slot 7
// lands (11) and the herd walks off to the left (12). Its floor: the same 14 virtual calls and the
// 8 fighter slots the commands call (slot 0's action, the herd's pose), each answered at once.
namespace {

using namespace qf;
using qf::bench::kStandInAddress;

struct Type06Slot {
  uint32_t slot, role;
  int32_t command;
};
constexpr Type06Slot kType06Event1[] = {
    {0, 0, 5},     {1, 1, 9},     {2, 2, 9},     {3, 3, 9},     {4, 4, 9},
    {5, 5, 9},     {7, 255, 11},  {10, 255, 12}, {11, 255, 12}, {12, 255, 12},
    {13, 255, 12}, {14, 255, 12}, {15, 255, 12}, {16, 255, 12},
};
constexpr uint32_t kType06FighterCalls = 8;

struct Type06Tick : bench::BenchGuest {
  uint32_t stage = 0, bare = 0;

  Type06Tick() {
    rt.RegisterFunction(kStandInAddress, &AnswerAtOnce);
    rex::StoreU32(g.base, StageType06::kVTable + 4 * Stage::kSlotSetSlotValue,
                  StageType06::RunSlotCommandAddress);
    BindClasses();
    InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
    stage = rt.heap().Alloc(sizeof(StageType06));
    g.ref<Stage>(stage).scene.base.base.vtable = StageType06::kVTable;
    g.ref<PlayWork>(GetPlayWork(g)).edgeLeft = 0;
    const uint32_t fighter_table = rt.heap().Alloc(4 * 256);
    for (uint32_t s = 0; s < 256; ++s) g.set_u32(fighter_table + 4 * s, kStandInAddress);
    for (const Type06Slot& t : kType06Event1) {
      const uint32_t f = rt.heap().Alloc(sizeof(Fighter));
      g.set_u32(f, fighter_table);
      // Far to the right of the left bound, above its floor, on line 0.
      g.ref<GameObject>(f).body.position[0] = 0x4000000;
      g.ref<GameObject>(f).body.position[1] = -0x100000;
      HandleRelease(g, GameStateSlotHandle(t.slot), f);
      g.ref<Stage>(stage).slotCommandBlock.commands[t.slot] = t.command;
    }
    const uint32_t table = rt.heap().Alloc(4 * kClassSlots);
    for (uint32_t s = 0; s < kClassSlots; ++s) g.set_u32(table + 4 * s, kStandInAddress);
    bare = rt.heap().Alloc(16);
    g.set_u32(bare, table);
  }
};

void BM_StageType06Event1Slots(benchmark::State& state) {
  Type06Tick t;
  for (auto _ : state) {
    for (const Type06Slot& s : kType06Event1) {
      benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(t.g, t.stage, Stage::kSlotSetSlotValue,
                                                         int32_t(s.slot), s.role));
    }
  }
  for (const Type06Slot& s : kType06Event1) {
    if (t.g.ref<Stage>(t.stage).slotCommandBlock.commands[s.slot] != s.command) {
      state.SkipWithError("a waiting command moved on");
    }
  }
}
BENCHMARK(BM_StageType06Event1Slots);

void BM_StageType06Event1Calls(benchmark::State& state) {
  Type06Tick t;
  for (auto _ : state) {
    for (const Type06Slot& s : kType06Event1) {
      benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(t.g, t.bare, Stage::kSlotSetSlotValue,
                                                         int32_t(s.slot), s.role));
    }
    for (uint32_t k = 0; k < kType06FighterCalls; ++k) {
      benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(t.g, t.bare, 7));
    }
  }
}
BENCHMARK(BM_StageType06Event1Calls);

// The hand port of the 14 slot commands: the stage's slot-value method (a C++ virtual call) finds
// the slot's fighter through its game-state handle and runs its command from the type's table on
// host fighters as large as the game's, whose current action and pose are C++ virtual calls:
// slot 0 walks right behind the view (5), the principals wait for the play counter's shake (9),
// slot 7 lands (11), the herd walks off to the left (12). The other commands of the table are not
// reached here and not ported. Built from the translated stage and fighters after their set-up.
namespace port6 {

constexpr int32_t kDone = 1;
constexpr uint32_t kInputRight = 0x08;
constexpr int32_t kSpeed150 = rex::ppc::Fixed16(1.5);
constexpr int32_t kScrollAhead = rex::ppc::Fixed16(128);
constexpr int32_t kScrollBehind = rex::ppc::Fixed16(48);
constexpr int32_t kLeftExit = rex::ppc::Fixed16(64);

class Fighter {
 public:
  virtual ~Fighter() = default;
  virtual int32_t CurrentAction();
  virtual void Pose(int32_t number);
  virtual void StartAction(int32_t action);

  int32_t x = 0, y = 0, z = 0;
  uint32_t family = 0;
  int32_t velocity_x = 0;
  uint32_t input = 0;
  uint8_t finished = 0;

 private:
  std::byte rest_[sizeof(qf::Fighter) - 40];  // as large as the game's fighter
};
__attribute__((noinline)) int32_t Fighter::CurrentAction() {
  benchmark::DoNotOptimize(this);
  return 1;
}
__attribute__((noinline)) void Fighter::Pose(int32_t number) {
  benchmark::DoNotOptimize(number);
}
__attribute__((noinline)) void Fighter::StartAction(int32_t action) {
  benchmark::DoNotOptimize(action);
}
__attribute__((noinline)) void BeginAction(Fighter* f) {
  benchmark::DoNotOptimize(f);
}
__attribute__((noinline)) void StartScreenShake(int32_t frames, int32_t amplitude) {
  benchmark::DoNotOptimize(frames);
  benchmark::DoNotOptimize(amplitude);
}

struct Holder {
  Fighter* target;
};
struct PlayArea {
  int32_t edge_left = 0;
};
struct Counters {
  int32_t displacement = 0;
};
class Stage;
struct Call {
  Stage* stage;
  uint32_t slot, role;
  Fighter* fighter;
};
using Command = int32_t (*)(const Call&);

class Stage {
 public:
  virtual ~Stage() = default;
  virtual int32_t SetSlotValue(int32_t slot, uint32_t role);

  Holder* slots[kSlotCommandSlots] = {};
  std::span<const Command> table;
  int32_t commands[kSlotCommandSlots] = {};
  int32_t parameters[kSlotCommandSlots] = {};
  int32_t scroll_target = 0;
  PlayArea* play = nullptr;
  Counters* counters = nullptr;
};

[[gnu::cold, gnu::noinline]] int32_t NoSuchSlot(int32_t slot) {
  benchmark::DoNotOptimize(slot);
  return -1;
}
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t
Stage::SetSlotValue(int32_t slot, uint32_t role) {
  if (slot < 0 || uint32_t(slot) >= kSlotCommandSlots) [[unlikely]] {
    return NoSuchSlot(slot);
  }
  const Holder* h = slots[slot];
  Fighter* fighter = h ? h->target : nullptr;
  if (!fighter) return -1;
  const int32_t command = commands[slot];
  const uint32_t index = uint32_t(command) - 2;
  if (index >= table.size()) return command;
  return table[index]({this, uint32_t(slot), role, fighter});
}

int32_t& Word(const Call& c) {
  return c.stage->commands[c.slot];
}
int32_t Finish(const Call& c, int32_t next) {
  return Word(c) = next;
}

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t WalkRight(
    const Call& c) {  // 5
  Fighter* f = c.fighter;
  if (c.role == 0) {
    c.stage->scroll_target = int32_t(uint32_t(f->x) + uint32_t(kScrollAhead));
    int32_t& b = c.stage->parameters[c.slot];
    if (b != 0) {
      b = int32_t(uint32_t(b) - 1u);
      return Word(c);
    }
  }
  if (f->CurrentAction() == 22) {
    BeginAction(f);
    f->velocity_x = kSpeed150;
    f->StartAction(2);
  }
  f->input = kInputRight;
  return Word(c);
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t
WaitForTheShake(const Call& c) {  // 9
  Fighter* f = c.fighter;
  if (f->z != 0) Word(c) = kDone;
  if (c.stage->counters->displacement == 0) return Word(c);
  f->Pose(4);
  c.stage->scroll_target = int32_t(uint32_t(f->x) - uint32_t(kScrollBehind));
  return Finish(c, kDone);
}
int32_t Land(const Call& c) {  // 11
  if (c.fighter->y < int32_t(c.fighter->family)) return Word(c);
  StartScreenShake(8, 64);
  return Finish(c, kDone);
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t LeaveLeft(
    const Call& c) {  // 12
  Fighter* f = c.fighter;
  f->Pose(3);
  if (f->x > int32_t(uint32_t(c.stage->play->edge_left) - uint32_t(kLeftExit))) return Word(c);
  f->finished = 1;
  return Finish(c, kDone);
}
int32_t Unreached(const Call& c) {
  benchmark::DoNotOptimize(c.fighter);
  return Word(c);
}
constexpr auto kTable = [] {
  std::array<Command, 49> t{};
  for (Command& c : t) c = Unreached;
  t[5 - 2] = WalkRight;
  t[9 - 2] = WaitForTheShake;
  t[11 - 2] = Land;
  t[12 - 2] = LeaveLeft;
  return t;
}();

struct Tick {
  std::vector<std::unique_ptr<Fighter>> fighters;
  std::vector<std::unique_ptr<Holder>> holders;
  PlayArea play;
  Counters counters;
  std::unique_ptr<Stage> stage = std::make_unique<Stage>();

  explicit Tick(const Type06Tick& t) {
    rex::Guest g = t.g;
    const qf::Stage& s = g.ref<qf::Stage>(t.stage);
    stage->table = kTable;
    stage->play = &play;
    stage->counters = &counters;
    play.edge_left = g.ref<PlayWork>(GetPlayWork(g)).edgeLeft;
    counters.displacement = g.ref<CountdownRecord>(GetPlayCounters(g)).displacement;
    stage->scroll_target = s.slotCommandBlock.scroll.targetCentre;
    for (uint32_t slot = 0; slot < kSlotCommandSlots; ++slot) {
      stage->commands[slot] = s.slotCommandBlock.commands[slot];
      stage->parameters[slot] = s.slotCommandBlock.parameters[slot];
      const GuestAddr gf = SlotFighter(g, slot);
      if (!gf) continue;
      fighters.push_back(std::make_unique<Fighter>());
      Fighter& f = *fighters.back();
      const BodyRecord& b = g.ref<GameObject>(gf).body;
      f.x = b.position[0];
      f.y = b.position[1];
      f.z = b.position[2];
      f.family = b.familyWord;
      holders.push_back(std::make_unique<Holder>(Holder{&f}));
      stage->slots[slot] = holders.back().get();
    }
  }
};

}  // namespace port6

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_StageType06Event1HandPort(benchmark::State& state) {
  Type06Tick t;
  port6::Tick p(t);
  port6::Stage* stage = p.stage.get();
  for (auto _ : state) {
    for (const Type06Slot& s : kType06Event1) {
      benchmark::DoNotOptimize(stage->SetSlotValue(int32_t(s.slot), s.role));
    }
  }
  for (const Type06Slot& s : kType06Event1) {
    if (stage->commands[s.slot] != s.command) state.SkipWithError("a waiting command moved on");
  }
}
BENCHMARK(BM_StageType06Event1HandPort);

QF_BENCH_RATIO("stage type 6, event 1's 14 slot commands waiting / their 22 virtual calls",
               "BM_StageType06Event1Slots", "BM_StageType06Event1Calls");
QF_BENCH_RATIO("stage type 6, event 1's 14 slot commands waiting / their hand port on host objects",
               "BM_StageType06Event1Slots", "BM_StageType06Event1HandPort");

}  // namespace

// Stage type 14's event 1, 40 passes of its run in its idle state 5: per pass the 13 slot commands
// (slot 0, the five principals, slots 7 to 13) through the stage's slot 13 on live fighters whose
// commands rest (1), the step, the task's timer, its counter and the scroll window's ease. Its
// floor: the same 520 calls of the stage's slot 13 in a loop.
namespace {

using namespace qf;

constexpr uint32_t kType14Passes = 40;
constexpr uint32_t kType14Slots[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13};
constexpr uint32_t kType14Roles[] = {0, 1, 2, 3, 4, 5, 255, 255, 255, 255, 255, 255, 255};

// A stage whose event task runs its slot commands at its final step: the stage's slot 13 and the
// task's run in their image tables, the principals in slots 1 to 5, a live fighter in each watched
// slot whose command rests (1), and a timer that never runs out.
template <class StageT, class TaskT, GuestAddr kStageTable, GuestAddr kTaskTable>
struct SlotCommandRun : bench::BenchGuest {
  uint32_t stage = 0, task = 0;

  explicit SlotCommandRun(std::span<const uint32_t> slots) {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    rex::StoreU32(g.base, kStageTable + 4 * Stage::kSlotSetSlotValue,
                  StageT::RunSlotCommandsAddress);
    rex::StoreU32(g.base, kTaskTable + 4 * StageTask::kSlotRun, TaskT::RunAddress);
    BindClasses();
    InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
    stage = rt.heap().Alloc(sizeof(StageT));
    g.ref<Stage>(stage).scene.base.base.vtable = kStageTable;
    for (int32_t k = 0; k < 5; ++k) g.ref<Stage>(stage).principalSlots[k] = k + 1;
    for (uint32_t slot : slots) {
      const uint32_t f = rt.heap().Alloc(sizeof(Fighter));
      HandleRelease(g, GameStateSlotHandle(slot), f);
    }
    task = crt::OperatorNew(g, sizeof(TaskT));
    TaskT::Construct(g, task, stage);
    for (uint32_t slot : slots) g.ref<Stage>(stage).slotCommandBlock.commands[slot] = 1;
    StateLatchInit(g, rex::AddrOf(task, &StageTask::step), TaskT::kFinished);
    g.ref<StageTask>(task).timer.count = 1 << 30;
  }
};

// The hand port of an event task's run at its final step, on host objects: the same work as the
// translated run, with its calls as C++ virtual calls. Each pass asks the stage's slot-value
// method (a virtual call) for every watched slot (slot 0 with role 0, the five principals through
// the stage's principal slots, the script's own slots), which finds the slot's fighter through its
// game-state handle and answers a resting command as it stands (a command from 2 on would go
// through the type's table); the answers are kept in the task's result words; the step (a virtual
// call) commits its latch and finds its final state, which does nothing; then the task's timer
// ticks through its callback table, its run counter rises under its limit and the scroll window
// eases, writing the play area's bounds. The script's earlier steps are not reached here and not
// ported. Built from the translated task and stage after their construction, so that both sides
// start from the same words.
namespace port {

struct Holder {
  void* target;
};
struct Handle {
  Holder* holder = nullptr;
};
struct PlayArea {
  int32_t x[2] = {};
  int32_t count = 0;
};
struct Game {
  Handle slots[kSlotCommandSlots];
  PlayArea* play = nullptr;
};
struct Scroll {
  int32_t target_centre, centre_speed, half_width_speed, current_centre, current_half_width,
      target_half_width;
};
class Stage;
struct Call {
  Stage* stage;
  uint32_t slot, role;
  void* fighter;
};
using Command = int32_t (*)(const Call&);

[[gnu::cold, gnu::noinline]] int32_t NoSuchSlot(int32_t slot) {
  benchmark::DoNotOptimize(slot);
  return -1;
}

class Stage {
 public:
  virtual ~Stage() = default;
  virtual int32_t SetSlotValue(int32_t slot, uint32_t role);

  Game* game = nullptr;
  std::span<const Command> table;
  int32_t principal_slots[5] = {};
  int32_t commands[kSlotCommandSlots] = {};
  int32_t parameters[kSlotCommandSlots] = {};
  int32_t tick_countdown = 0;
  Scroll scroll{};
};
__attribute__((noinline)) int32_t Stage::SetSlotValue(int32_t slot, uint32_t role) {
  if (slot < 0 || uint32_t(slot) >= kSlotCommandSlots) [[unlikely]] {
    return NoSuchSlot(slot);
  }
  const Holder* h = game->slots[slot].holder;
  void* fighter = h ? h->target : nullptr;
  if (!fighter) return -1;
  const int32_t command = commands[slot];
  const uint32_t index = uint32_t(command) - 2;
  if (index >= table.size()) return command;
  return table[index]({this, uint32_t(slot), role, fighter});
}

// A command of the type's table: none runs here (every watched command rests).
int32_t Unreached(const Call& c) {
  benchmark::DoNotOptimize(c.fighter);
  return c.stage->commands[c.slot];
}
constexpr Command kTable[8] = {Unreached, Unreached, Unreached, Unreached,
                               Unreached, Unreached, Unreached, Unreached};

struct Latch {
  int16_t current, pending, previous;
  uint8_t changed, first;
};
struct Timer;
using Tick = void (*)(Timer*);
struct Timer {
  const Tick* table;
  int32_t count, total, floor;
};
__attribute__((noinline)) void CountdownTick(Timer* t) {
  t->count = int32_t(uint32_t(t->count) - 1u);
}
constexpr Tick kTimerTable[1] = {CountdownTick};

struct Watch {
  int8_t principal;  // -1: a fixed slot
  uint8_t slot, role;
  int8_t result;  // -1: dropped
};

void EaseTowards(int32_t& current, int32_t target, int32_t& speed, int32_t reset) {
  const int32_t d = int32_t(uint32_t(target) - uint32_t(current));
  int32_t v = speed;
  if (v < 0) v = v == INT32_MIN ? INT32_MAX : -v;
  if (std::llabs(int64_t(d)) < v) {
    current = target;
    speed = reset;
    return;
  }
  current = int32_t(d < 0 ? uint32_t(current) - uint32_t(v) : uint32_t(current) + uint32_t(v));
}

class Task {
 public:
  virtual ~Task() = default;
  virtual void Run();
  virtual uint32_t Step();

  Stage* stage = nullptr;
  Latch step{};
  Timer timer{};
  int32_t runs = 0, runs_limit = 0;
  std::span<const Watch> watched;
  int32_t results[16] = {};
};

// Kept indirect calls: every object here is of one class, which the compiler would otherwise see.
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Task::Run() {
  for (const Watch& w : watched) {
    const int32_t slot = w.principal < 0 ? int32_t(w.slot) : stage->principal_slots[w.principal];
    const int32_t result = stage->SetSlotValue(slot, w.role);
    if (w.result >= 0) results[w.result] = result;
  }
  for (uint32_t pass = 0; uint8_t(Step()) == 0; ++pass) {
    if (pass + 1 == kMaxStepPasses) break;
  }
  if (timer.count > timer.floor) {
    timer.table[0](&timer);
    if (timer.count < timer.floor) timer.count = timer.floor;
  }
  if (runs_limit == 0 || runs < runs_limit) runs = int32_t(uint32_t(runs) + 1u);
  Scroll& w = stage->scroll;
  EaseTowards(w.current_centre, w.target_centre, w.centre_speed, kCentreSpeed);
  EaseTowards(w.current_half_width, w.target_half_width, w.half_width_speed, kHalfWidthSpeed);
  PlayArea& p = *stage->game->play;
  p.x[0] = int32_t(uint32_t(w.current_centre) - uint32_t(w.current_half_width));
  p.x[1] = int32_t(uint32_t(w.current_centre) + uint32_t(w.current_half_width));
  p.count = 2;
}

__attribute__((noinline)) uint32_t Task::Step() {
  if (!step.first && step.pending == step.current) {
    step.changed = 0;
  } else {
    step.changed = 1;
    step.first = 0;
    step.previous = step.current;
    step.current = step.pending;
  }
  benchmark::DoNotOptimize(stage->tick_countdown);
  switch (step.current) {
    default:  // the final step: nothing to do
      return 1;
  }
}

// The stage's and the task's words as the translated set-up left them, copied into the port.
void CopyStage(const qf::Stage& s, Game& game, std::span<const Command> table, Stage& st) {
  st.game = &game;
  st.table = table;
  for (uint32_t k = 0; k < 5; ++k) st.principal_slots[k] = s.principalSlots[k];
  for (uint32_t k = 0; k < kSlotCommandSlots; ++k) {
    st.commands[k] = s.slotCommandBlock.commands[k];
    st.parameters[k] = s.slotCommandBlock.parameters[k];
  }
  st.tick_countdown = s.slotCommandBlock.tickCountdown;
  const ScrollWindow& w = s.slotCommandBlock.scroll;
  st.scroll = {w.targetCentre,  w.centreSpeed,      w.halfWidthSpeed,
               w.currentCentre, w.currentHalfWidth, w.targetHalfWidth};
}
void CopyTask(const StageTask& t, Stage& stage, Task& pt) {
  pt.stage = &stage;
  pt.step = {t.step.current, t.step.pending, t.step.previous, t.step.changed, t.step.first};
  pt.timer = {kTimerTable, t.timer.count, t.timer.total, t.timer.floor};
  pt.runs = t.runs;
  pt.runs_limit = t.runsLimit;
}

// A port's host objects beside its stage and task: the game's slots and play area, the game
// state's player bytes, and a host fighter behind a holder in each slot the translated side fills
// (`hold` copies the words of its fighter the port reads).
template <class FighterT, class StageT, class TaskT>
struct HostObjects {
  Game game;
  PlayArea play;
  int8_t slot_entries[kStageFighterSlots] = {};
  std::vector<std::unique_ptr<FighterT>> fighters;
  std::vector<std::unique_ptr<Holder>> holders;
  std::vector<Watch> watches;
  std::unique_ptr<StageT> stage = std::make_unique<StageT>();
  std::unique_ptr<TaskT> task = std::make_unique<TaskT>();

  template <class Hold>
  void HoldFighters(Guest g, Hold hold) {
    game.play = &play;
    for (uint32_t slot = 0; slot < kStageFighterSlots; ++slot) {
      slot_entries[slot] = GameStateView(g).slotEntries[slot];
    }
    for (uint32_t slot = 0; slot < kSlotCommandSlots; ++slot) {
      const GuestAddr gf = SlotFighter(g, slot);
      if (!gf) continue;
      fighters.push_back(std::make_unique<FighterT>());
      hold(*fighters.back(), g.ref<GameObject>(gf));
      holders.push_back(std::make_unique<Holder>(Holder{fighters.back().get()}));
      game.slots[slot].holder = holders.back().get();
    }
  }
};

// The port of a translated event task and its stage, with the fighters of the watched slots
// (blocks as large as a fighter, never touched) behind their handles.
struct Run {
  Game game;
  PlayArea play;
  std::vector<std::unique_ptr<std::byte[]>> fighters;
  std::vector<std::unique_ptr<Holder>> holders;
  std::vector<Watch> watches;
  std::unique_ptr<Stage> stage = std::make_unique<Stage>();
  std::unique_ptr<Task> task = std::make_unique<Task>();

  Run(Guest g, uint32_t guest_stage, uint32_t guest_task, std::span<const WatchedSlot> watched) {
    game.play = &play;
    for (uint32_t slot = 0; slot < kSlotCommandSlots; ++slot) {
      if (!SlotFighter(g, slot)) continue;
      fighters.push_back(std::make_unique<std::byte[]>(sizeof(Fighter)));
      holders.push_back(std::make_unique<Holder>(Holder{fighters.back().get()}));
      game.slots[slot].holder = holders.back().get();
    }
    CopyStage(g.ref<qf::Stage>(guest_stage), game, kTable, *stage);
    CopyTask(g.ref<StageTask>(guest_task), *stage, *task);
    for (const WatchedSlot& ws : watched)
      watches.push_back({ws.principal, ws.slot, ws.role, ws.result});
    task->watched = watches;
  }
};

// Kept an indirect call, as above.
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
RunPasses(Task* task, uint32_t passes) {
  for (uint32_t pass = 0; pass < passes; ++pass) task->Run();
}

}  // namespace port

// The hand port of stage type 1's tick in state 6 on host objects: the stage's event method (a C++
// virtual call: the phases' latch, phase 0's spawner waiting on its live task, the stage's timer
// through its callback table, the first principal's upkeep, which finds a player's fighter and
// stops), then the event task's run (the run of the ports above, its step the type's script: state
// 6 waits for the message window to be idle) with the type's slot commands (the principals rest;
// the enemies' command 9 waits for them to pass the play work's right edge), and the task's
// finished test, a virtual call too. The phases, spawner states, script states and commands no path
// here reaches are not ported (cold calls). Built from the translated stage and task after their
// set-up.
namespace port1 {

[[gnu::cold, gnu::noinline]] void NotPorted(const void* p) {
  benchmark::DoNotOptimize(p);
}

struct Fighter {
  int32_t x = 0;
  uint8_t finished = 0;
  void* link = nullptr;

 private:
  std::byte rest_[sizeof(qf::Fighter) - 16];  // as large as the game's fighter
};
struct MessageWindow {
  uint32_t first = 0, last = 0;  // the queued ids
  int16_t state = 0;
  bool Idle() const { return last - first < 4 && state == kMessageIdle; }
};
struct PlayWork {
  int32_t edge_right = 0;
};

void Commit(port::Latch& l) {
  if (!l.first && l.pending == l.current) {
    l.changed = 0;
    return;
  }
  l.changed = 1;
  l.first = 0;
  l.previous = l.current;
  l.current = l.pending;
}
void Invoke(port::Timer& t) {
  if (t.count <= t.floor) return;
  t.table[0](&t);
  if (t.count < t.floor) t.count = t.floor;
}

class Task;
class Stage : public port::Stage {
 public:
  virtual void AdvanceEvents();

  port::Latch step_latch{};
  port::Timer step_timer{};
  Task* event_task = nullptr;
  MessageWindow window;
  PlayWork* play_work = nullptr;
  const int8_t* slot_entries = nullptr;  // the game state's player byte of each slot

 private:
  uint32_t SpawnEventTask1();
  void RunPrincipalUpkeep();
};

class Task : public port::Task {
 public:
  uint32_t Step() override;
  virtual uint32_t IsFinished();
};

__attribute__((noinline)) uint32_t Stage::SpawnEventTask1() {
  if (step_latch.changed) {
    NotPorted(this);  // the task made
    return 1;
  }
  if (event_task) return 1;
  NotPorted(this);  // the wait for the enemies' slots, then the next phase
  return 0;
}
void Stage::RunPrincipalUpkeep() {
  const int32_t slot = principal_slots[0];
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return;
  const port::Holder* h = game->slots[slot].holder;
  Fighter* f = h ? static_cast<Fighter*>(h->target) : nullptr;
  if (!f) return;
  if (f->link) {
    NotPorted(f);  // gauge A kept full
    return;
  }
  if (slot_entries[slot] >= 0) return;
  NotPorted(f);  // the reset and the stage's controller
}
__attribute__((noinline)) void Stage::AdvanceEvents() {
  for (uint32_t pass = 0; pass < kMaxStepPasses; ++pass) {
    Commit(step_latch);
    uint8_t done = 1;
    switch (step_latch.current) {
      case 0:
        done = uint8_t(SpawnEventTask1());
        break;
      case 1:
        NotPorted(this);
        break;
      default:
        break;
    }
    if (done) break;
  }
  Invoke(step_timer);
  RunPrincipalUpkeep();
}

__attribute__((noinline)) uint32_t Task::Step() {
  Commit(step);
  Stage* s = static_cast<Stage*>(stage);
  switch (step.current) {
    case 6:
      if (!s->window.Idle()) return 1;
      NotPorted(this);  // the party sent out
      return 1;
    default:
      NotPorted(this);
      return 1;
  }
}
__attribute__((noinline)) uint32_t Task::IsFinished() {
  return step.current == 8 ? 1 : 0;
}

int32_t RemoveWhenOut(const port::Call& c) {  // 9
  constexpr int32_t kRemovedPast = rex::ppc::Fixed16(128);
  Fighter* f = static_cast<Fighter*>(c.fighter);
  const Stage* s = static_cast<const Stage*>(c.stage);
  const int32_t bound = int32_t(uint32_t(s->play_work->edge_right) + uint32_t(kRemovedPast));
  if (f->x >= bound) {
    f->finished = 1;
    c.stage->commands[c.slot] = 10;
  }
  return c.stage->commands[c.slot];
}
constexpr port::Command kTable[8] = {port::Unreached, port::Unreached, port::Unreached,
                                     port::Unreached, port::Unreached, port::Unreached,
                                     port::Unreached, RemoveWhenOut};

struct Tick : port::HostObjects<Fighter, Stage, Task> {
  PlayWork play_work;

  explicit Tick(const Type01Tick& t) {
    rex::Guest g = t.g;
    play_work.edge_right = g.ref<qf::PlayWork>(GetPlayWork(g)).edgeRight;
    HoldFighters(g, [](Fighter& f, const GameObject& o) {
      f.x = o.body.position[0];
      f.finished = o.finished;
    });
    const qf::Stage& s = g.ref<qf::Stage>(t.stage);
    Stage& st = *stage;
    port::CopyStage(s, game, kTable, st);
    st.step_latch = {s.stepLatch.current, s.stepLatch.pending, s.stepLatch.previous,
                     s.stepLatch.changed, s.stepLatch.first};
    st.step_timer = {port::kTimerTable, s.stepTimer.count, s.stepTimer.total, s.stepTimer.floor};
    st.event_task = s.eventTask ? task.get() : nullptr;
    const qf::MessageWindow& mw = s.messageWindow;
    st.window = {mw.messageIds.first, mw.messageIds.last, mw.state.current};
    st.play_work = &play_work;
    st.slot_entries = slot_entries;
    Task& pt = *task;
    port::CopyTask(g.ref<StageTask>(t.task), st, pt);
    for (const WatchedSlot& ws : StageType01Task1::kWatched) {
      watches.push_back({ws.principal, ws.slot, ws.role, ws.result});
    }
    pt.watched = watches;
  }
};

}  // namespace port1

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_StageType01TickHandPort(benchmark::State& state) {
  Type01Tick t;
  port1::Tick p(t);
  port1::Stage* stage = p.stage.get();
  port1::Task* task = p.task.get();
  for (auto _ : state) {
    stage->AdvanceEvents();
    task->Run();
    benchmark::DoNotOptimize(task->IsFinished());
  }
  if (task->step.current != 6) state.SkipWithError("the port's script left state 6");
}
BENCHMARK(BM_StageType01TickHandPort);

QF_BENCH_RATIO("stage type 1, a tick in state 6 / its hand port on host objects",
               "BM_StageType01TickState6", "BM_StageType01TickHandPort");

using Type14Run =
    SlotCommandRun<StageType14, StageType14Task1, StageType14::kVTable, StageType14Task1::kVTable>;

void BM_StageType14Event1Run(benchmark::State& state) {
  Type14Run t(kType14Slots);
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType14Passes; ++pass) {
      rex::CallVirtual<void>(t.g, t.task, StageTask::kSlotRun);
    }
  }
  if (t.g.ref<StageType14Task1>(t.task).results[12] != 1) {
    state.SkipWithError("slot 13's command is not at rest");
  }
}
BENCHMARK(BM_StageType14Event1Run);

void BM_StageType14Event1Calls(benchmark::State& state) {
  Type14Run t(kType14Slots);
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType14Passes; ++pass) {
      for (uint32_t k = 0; k < std::size(kType14Slots); ++k) {
        benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(
            t.g, t.stage, Stage::kSlotSetSlotValue, int32_t(kType14Slots[k]), kType14Roles[k]));
      }
    }
  }
}
BENCHMARK(BM_StageType14Event1Calls);

void BM_StageType14Event1HandPort(benchmark::State& state) {
  Type14Run t(kType14Slots);
  port::Run p(t.g, t.stage, t.task, StageType14Task1::kWatched);
  for (auto _ : state) port::RunPasses(p.task.get(), kType14Passes);
  if (p.task->results[12] != 1) state.SkipWithError("slot 13's command is not at rest");
}
BENCHMARK(BM_StageType14Event1HandPort);

QF_BENCH_RATIO("stage type 14, event 1's run, 40 passes at rest / its 520 slot-13 calls in a loop",
               "BM_StageType14Event1Run", "BM_StageType14Event1Calls");
QF_BENCH_RATIO("stage type 14, event 1's run, 40 passes at rest / its hand port on host objects",
               "BM_StageType14Event1Run", "BM_StageType14Event1HandPort");

}  // namespace

// The hand port of stage type 11's event 2 run in state 1, on host objects: the task's run (a C++
// virtual call) asks the stage's slot-value method (a virtual call) for the two players' slots with
// their player bytes as roles and keeps the answers, then runs as the ports above (the wave's nine
// slots, the step, the task's timer, its counter and the scroll window's ease). The commands are
// the wave interpreter's: the players gather (7; a fighter not yet idle goes on waiting, its
// current action a virtual call), the wave walks into formation (6: its place beside the scroll
// target, the stride capped, the fighter's move a virtual call). The step commits its latch and in
// state 1 waits while a fighter of slots 0 to 5 is busy (their current actions, virtual calls). The
// other commands and script states are not reached here and not ported (cold calls). Built from
// the translated stage and task after their set-up.
namespace {

using namespace qf;

namespace port11 {

using rex::ppc::Fixed16;

constexpr int32_t kIdleAction = 16;
constexpr int32_t kDone = 1, kTurnToParameter = 2, kFormation = 6, kGather = 7;
constexpr uint32_t kControlSlot = 20;
constexpr int32_t kControlGather = 3;
constexpr int32_t kMaxStride = Fixed16(640);

// The type-6 port's fighter (its current action answers at once) with the move the commands ask.
class Fighter : public port6::Fighter {
 public:
  virtual int32_t MoveTo(int32_t x, int32_t z);
};
// As the translated fighters' slot answers: at once, 1 (not there yet).
__attribute__((noinline)) int32_t Fighter::MoveTo(int32_t to_x, int32_t to_z) {
  benchmark::DoNotOptimize(to_x);
  benchmark::DoNotOptimize(to_z);
  return 1;
}

class Stage : public port::Stage {
 public:
  int32_t command_counter = 0;
  const int8_t* slot_entries = nullptr;  // the game state's player byte of each slot

  Fighter* SlotFighter(uint32_t slot) const {
    const port::Holder* h = game->slots[slot].holder;
    return h ? static_cast<Fighter*>(h->target) : nullptr;
  }
  int32_t FirstBusyOf0To5() const;
};

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t
Stage::FirstBusyOf0To5() const {
  struct Probe {
    uint32_t slot;
    int32_t code;
  };
  static constexpr Probe kOrder[] = {{3, 3}, {4, 4}, {5, 5}, {0, 6}, {1, 1}, {2, 2}};
  for (const Probe& p : kOrder) {
    Fighter* f = SlotFighter(p.slot);
    if (f && f->CurrentAction() != kIdleAction) return p.code;
  }
  return slot_entries[1] < 0 && slot_entries[2] < 0 ? -1 : 0;
}

int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}

// Command 6's places: x from the scroll target, z as given; slots without a row take {-64, 0}.
struct Place {
  int32_t dx, z;
};
constexpr auto kFormationPlaces = [] {
  std::array<Place, kSlotCommandSlots> t{};
  for (Place& p : t) p = {Fixed16(-64), 0};
  t[2] = {Fixed16(-64), Fixed16(192)};
  t[8] = {Fixed16(64), 0};
  t[9] = {Fixed16(128), Fixed16(96)};
  t[10] = {Fixed16(64), Fixed16(192)};
  t[11] = {Fixed16(128), 0};
  t[12] = {Fixed16(192), Fixed16(96)};
  t[13] = {Fixed16(128), Fixed16(192)};
  t[14] = {Fixed16(192), 0};
  t[15] = {Fixed16(256), Fixed16(96)};
  t[16] = {Fixed16(192), Fixed16(192)};
  return t;
}();
// Command 7's places by gathering order.
constexpr Place kGatherPlaces[3] = {{0, 0}, {Fixed16(-64), Fixed16(16)}, {0, Fixed16(96)}};

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t Formation(
    const port::Call& c) {  // 6
  const Place& p = kFormationPlaces[c.slot];
  int32_t x = Add(c.stage->scroll.target_centre, p.dx);
  Fighter* f = static_cast<Fighter*>(c.fighter);
  const int32_t fx = f->x;
  if (std::llabs(int64_t(x) - fx) > kMaxStride)
    x = fx > x ? Add(fx, -kMaxStride) : Add(fx, kMaxStride);
  if (f->MoveTo(x, p.z) != 0) return c.stage->commands[c.slot];
  c.stage->parameters[c.slot] = c.stage->scroll.target_centre;
  return c.stage->commands[c.slot] = kTurnToParameter;
}

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t Gather(
    const port::Call& c) {  // 7
  Stage* s = static_cast<Stage*>(c.stage);
  Fighter* f = static_cast<Fighter*>(c.fighter);
  int32_t& b = s->parameters[c.slot];
  if (b == 0) {
    if (f->CurrentAction() != kIdleAction) return kGather;
    if (s->command_counter == 0) {
      s->scroll.target_centre = f->x;
      s->scroll.target_half_width = 0;
      s->parameters[kControlSlot] = 0;
      s->commands[kControlSlot] = kControlGather;
    }
    s->command_counter = Add(s->command_counter, 1);
    b = s->command_counter;
  }
  const Place& p = kGatherPlaces[b == 1 ? 0 : b == 2 ? 1 : 2];
  if (f->MoveTo(Add(s->scroll.target_centre, p.dx), p.z) != 0) return kGather;
  s->commands[c.slot] = kDone;
  if (b != 1) {
    b = s->scroll.target_centre;
    s->commands[c.slot] = kTurnToParameter;
  }
  return s->commands[c.slot];
}

constexpr auto kTable = [] {
  std::array<port::Command, 10> t{};
  for (port::Command& c : t) c = port::Unreached;
  t[kFormation - 2] = Formation;
  t[kGather - 2] = Gather;
  return t;
}();

class Task : public port::Task {
 public:
  void Run() override;
  uint32_t Step() override;
};

// The players' two slots first, then the common run.
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Task::Run() {
  const Stage* s = static_cast<const Stage*>(stage);
  for (uint32_t k = 0; k < 2; ++k) {
    results[k] = stage->SetSlotValue(int32_t(1 + k), uint32_t(int32_t(s->slot_entries[1 + k])));
  }
  port::Task::Run();
}

__attribute__((noinline)) uint32_t Task::Step() {
  port1::Commit(step);
  const Stage* s = static_cast<const Stage*>(stage);
  switch (step.current) {
    case 1:
      if (s->FirstBusyOf0To5() != 0) return 1;
      port1::NotPorted(this);  // the countdown, the effect's end, the players' lines
      return 1;
    default:
      port1::NotPorted(this);
      return 1;
  }
}

struct Run : port::HostObjects<Fighter, Stage, Task> {
  explicit Run(const Type11Run& t) {
    rex::Guest g = t.g;
    HoldFighters(g, [](Fighter& f, const GameObject& o) { f.x = o.body.position[0]; });
    const qf::Stage& s = g.ref<qf::Stage>(t.stage);
    Stage& st = *stage;
    port::CopyStage(s, game, kTable, st);
    st.command_counter = s.slotCommandBlock.commandCounter;
    st.slot_entries = slot_entries;
    Task& pt = *task;
    port::CopyTask(g.ref<StageTask>(t.task), st, pt);
    // The wave's slots 8 to 16, their answers kept after the players' two.
    for (uint8_t slot = 8; slot <= 16; ++slot) {
      watches.push_back({WatchedSlot::kFixedSlot, slot, kScriptRole, int8_t(slot - 6)});
    }
    pt.watched = watches;
  }
};

}  // namespace port11

void BM_StageType11Event2HandPort(benchmark::State& state) {
  Type11Run t;
  port11::Run p(t);
  for (auto _ : state) port::RunPasses(p.task.get(), kWavePasses);
  if (p.task->step.current != 1) state.SkipWithError("the port's script left state 1");
  if (p.task->results[0] != 7 || p.task->results[10] != 6) {
    state.SkipWithError("the port's players or wave moved on");
  }
}
BENCHMARK(BM_StageType11Event2HandPort);

QF_BENCH_RATIO("stage type 11, event 2's run, 40 passes / its hand port on host objects",
               "BM_StageType11Event2Run", "BM_StageType11Event2HandPort");

}  // namespace

// Stage type 52's event, 40 passes of its run at its final step 10: per pass the seven slot
// commands (slot 0, the five principals, slot 7) through the stage's slot 13 on live fighters
// whose commands rest (1), the step, the task's timer, its counter and the scroll window's ease.
// Its floor: 280 calls of slot 13 on an object whose table answers every slot at once.
namespace {

using namespace qf;
using qf::bench::kStandInAddress;

constexpr uint32_t kType52Passes = 40;
constexpr uint32_t kType52Slots[] = {0, 1, 2, 3, 4, 5, 7};
constexpr uint32_t kType52Roles[] = {0, 1, 2, 3, 4, 5, 255};

// Beside the run, an object whose table answers every slot at once, the calls' floor.
struct Type52Run : SlotCommandRun<StageType52, StageType52Task1, StageType52::kVTable,
                                  StageType52Task1::kVTable> {
  uint32_t bare = 0;

  Type52Run() : SlotCommandRun(kType52Slots) {
    rt.RegisterFunction(kStandInAddress, &AnswerAtOnce);
    const uint32_t table = rt.heap().Alloc(4 * kClassSlots);
    for (uint32_t s = 0; s < kClassSlots; ++s) g.set_u32(table + 4 * s, kStandInAddress);
    bare = rt.heap().Alloc(16);
    g.set_u32(bare, table);
  }
};

void BM_StageType52Event1Run(benchmark::State& state) {
  Type52Run t;
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType52Passes; ++pass) {
      rex::CallVirtual<void>(t.g, t.task, StageTask::kSlotRun);
    }
  }
  if (t.g.ref<StageType52Task1>(t.task).results[6] != 1) {
    state.SkipWithError("slot 7's command is not at rest");
  }
}
BENCHMARK(BM_StageType52Event1Run);

void BM_StageType52Event1Calls(benchmark::State& state) {
  Type52Run t;
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType52Passes; ++pass) {
      for (uint32_t k = 0; k < std::size(kType52Slots); ++k) {
        benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(
            t.g, t.bare, Stage::kSlotSetSlotValue, int32_t(kType52Slots[k]), kType52Roles[k]));
      }
    }
  }
}
BENCHMARK(BM_StageType52Event1Calls);

void BM_StageType52Event1HandPort(benchmark::State& state) {
  Type52Run t;
  port::Run p(t.g, t.stage, t.task, StageType52Task1::kWatched);
  for (auto _ : state) port::RunPasses(p.task.get(), kType52Passes);
  if (p.task->results[6] != 1) state.SkipWithError("slot 7's command is not at rest");
}
BENCHMARK(BM_StageType52Event1HandPort);

QF_BENCH_RATIO(
    "stage type 52, its event's run, 40 passes at step 10 / 280 slot-13 calls answered at once",
    "BM_StageType52Event1Run", "BM_StageType52Event1Calls");
QF_BENCH_RATIO(
    "stage type 52, its event's run, 40 passes at step 10 / its hand port on host objects",
    "BM_StageType52Event1Run", "BM_StageType52Event1HandPort");

}  // namespace

// Stage type 50's event 1, 40 passes of its run in one frame (as a fast-forwarded skip makes them)
// at its final step 28: per pass the twelve slot commands (slot 0, the five principals, slots 7 to
// 12) through the stage's slot 13 on live fighters whose commands rest (1), the step, the task's
// timer, its counter and the scroll window's ease. Its floor: the same 480 calls of the stage's
// slot 13 and the 40 steps, in a plain loop.
namespace {

using namespace qf;
constexpr uint32_t kType50Passes = 40;
constexpr uint32_t kType50Slots[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
constexpr uint32_t kType50Roles[] = {0, 1, 2, 3, 4, 5, 255, 255, 255, 255, 255, 255};

using Type50Run =
    SlotCommandRun<StageType50, StageType50Task1, StageType50::kVTable, StageType50Task1::kVTable>;

void BM_StageType50Event1Run(benchmark::State& state) {
  Type50Run t(kType50Slots);
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType50Passes; ++pass) {
      rex::CallVirtual<void>(t.g, t.task, StageTask::kSlotRun);
    }
  }
  if (t.g.ref<StageType50Task1>(t.task).SlotResult(12) != 1) {
    state.SkipWithError("slot 12's command is not at rest");
  }
}
BENCHMARK(BM_StageType50Event1Run);

void BM_StageType50Event1Calls(benchmark::State& state) {
  Type50Run t(kType50Slots);
  for (auto _ : state) {
    for (uint32_t pass = 0; pass < kType50Passes; ++pass) {
      for (uint32_t k = 0; k < std::size(kType50Slots); ++k) {
        benchmark::DoNotOptimize(rex::CallVirtual<int32_t>(
            t.g, t.stage, Stage::kSlotSetSlotValue, int32_t(kType50Slots[k]), kType50Roles[k]));
      }
      benchmark::DoNotOptimize(StageType50Task1::Step(t.g, t.task));
    }
  }
}
BENCHMARK(BM_StageType50Event1Calls);

QF_BENCH_RATIO(
    "stage type 50, event 1's run, 40 passes at step 28 / its 480 slot-13 calls and 40 steps in a "
    "loop",
    "BM_StageType50Event1Run", "BM_StageType50Event1Calls");

}  // namespace
