// One frame of 32 kind-1 fighters and their controllers: each controller's think (ControllerKind02
// through its state step to the decision slot), then the fighter's run loop over the command
// dispatch, which hands command 37 to the arc update. The base slots the update asks (the
// animation step, its frame, its end) answer at once; the arc runs its rising branch every frame.
// Against it, the floor: as many calls through the objects' virtual tables as that frame makes
// (eight a fighter: think, state step, decision; dispatch, handler, step, frame, end), to stand-ins
// that only answer. What the kind's own code costs is the distance between the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/input/sequence_records.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/shared/step_until_done.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/controller_kind02.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"
#include "world/fighter_services/world_random.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kFighters = 32;
constexpr uint32_t kCallsPerFighter = 8;
constexpr uint32_t kFighterSlots = qf::kind_slot::kKindTableSlots;
constexpr uint32_t kControllerSlots = 16;
// A second stand-in, answering 2 (the animation frame past the arc's still frame).
constexpr uint32_t kFrameTwoAddress = kStandInAddress + 4;
constexpr uint8_t kArcCommand = 37;

__attribute__((noinline)) void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 0;
}
__attribute__((noinline)) void AnswerTwo(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 2;
}

struct KindFighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> fighters;
  std::vector<uint32_t> controllers;

  KindFighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    rt.RegisterFunction(kFrameTwoAddress, &AnswerTwo);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;

    uint32_t table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    g.set_u32(table + 4 * qf::kind_slot::kAnimationFrame, kFrameTwoAddress);
    g.set_u32(table + 4 * qf::kind_slot::kDispatchCommand,
              qf::FighterKind01::DispatchCommandAddress);
    g.set_u32(table + 4 * qf::FighterKind01::kSlotCommand37,
              qf::FighterKind01::UpdateArcToLandingAddress);
    uint32_t ctable = rt.heap().Alloc(4 * kControllerSlots);
    for (uint32_t slot = 0; slot < kControllerSlots; ++slot) {
      g.set_u32(ctable + 4 * slot, kStandInAddress);
    }
    g.set_u32(ctable + 4 * qf::FighterController::kSlotThink, qf::ControllerKind02::ThinkAddress);
    g.set_u32(ctable + 4 * qf::ControllerKind02::kSlotStepState,
              qf::ControllerKind02::StepStateAddress);

    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind01));
      std::memset(g.host(f), 0, sizeof(qf::FighterKind01));
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.object.actor.command = kArcCommand;
      v.object.body.familyWord = 0x7FFFFFFFu;  // never reached: the arc keeps rising
      v.object.body.acceleration[0] = -0x4000;
      fighters.push_back(f);
      uint32_t c = rt.heap().Alloc(sizeof(qf::ControllerKind02));
      std::memset(g.host(c), 0, sizeof(qf::ControllerKind02));
      g.set_u32(c, ctable);
      g.ref<qf::FighterController>(c).parameter = 16;  // running
      controllers.push_back(c);
    }
  }
  // The arc from the same place every frame: rising at 4.0 and braked.
  void Rewind(uint32_t f) {
    auto& b = g.ref<qf::Fighter>(f).object.body;
    b.position[1] = 0;
    b.velocity[0] = 0x40000;
    b.velocity[1] = -0x80000;
  }
};

// One fighter's frame: its controller's think, then the run loop.
void Frame(KindFighters& w, uint32_t i) {
  uint32_t f = w.fighters[i];
  w.Rewind(f);
  rex::CallVirtual<uint32_t>(w.g, w.controllers[i], qf::FighterController::kSlotThink);
  qf::StepUntilDone(rex::GameLog(), "the kind-1 run loop", [&] {
    return rex::CallVirtual<uint32_t>(w.g, f, qf::kind_slot::kDispatchCommand) != 0;
  });
}

void BM_Kind01FighterFrame32(benchmark::State& state) {
  KindFighters w;
  // The arc ran: braked by a quarter while rising.
  Frame(w, 0);
  if (w.g.ref<qf::Fighter>(w.fighters[0]).object.body.velocity[0] != 0x40000 - 0x4000) {
    state.SkipWithError("the dispatch did not reach the arc update");
    return;
  }
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) Frame(w, i);
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind01FighterFrame32)->Unit(benchmark::kMicrosecond);

// The floor: the frame's calls alone, through the objects' tables and the indirect-call table.
void BM_Kind01FrameCalls256(benchmark::State& state) {
  KindFighters w;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t c = w.controllers[i];
      uint32_t f = w.fighters[i];
      for (uint32_t k = 0; k < kCallsPerFighter / 2; ++k) {
        benchmark::DoNotOptimize(rex::CallVirtual<uint32_t>(w.g, c, 2 + k));
        benchmark::DoNotOptimize(rex::CallVirtual<uint32_t>(w.g, f, 20 + k));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind01FrameCalls256)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "Kind-1 fighters' frame (think, run loop, arc), 32 fighters / their 256 virtual calls",
    "BM_Kind01FighterFrame32", "BM_Kind01FrameCalls256");

// The kind-4 fighters' input members: 32 fighters, each frame the class's timer step (the base
// step, then its two direction records and ten windows) and its three checks over the windows,
// none armed, so every check asks its gates and finds nothing. Against it, the floor: the same
// thirteen step calls and nine gate asks, answered by stand-ins.
constexpr uint32_t kStepCalls = 13;
constexpr uint32_t kGateAsks = 9;

struct Kind04Fighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> fighters;
  uint32_t table = 0;

  Kind04Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind04));
      qf::FighterKind04::Construct(g, f);
      qf::FighterKind04::ConfigureTimers(g, f);
      g.set_u32(f, table);
      fighters.push_back(f);
    }
  }
};

void Kind04Frame(Kind04Fighters& w, uint32_t f) {
  qf::FighterKind04::UpdateTimersOrLinked(w.g, f);
  benchmark::DoNotOptimize(qf::FighterKind04::CheckDashAndEarlySequences(w.g, f));
  benchmark::DoNotOptimize(qf::FighterKind04::CheckMiddleSequences(w.g, f));
  benchmark::DoNotOptimize(qf::FighterKind04::CheckLateSequences(w.g, f));
}

void BM_Kind04MembersFrame32(benchmark::State& state) {
  Kind04Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) Kind04Frame(w, f);
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind04MembersFrame32)->Unit(benchmark::kMicrosecond);

// The floor: the step calls through the indirect-call table and the gate asks through the
// fighters' tables, to stand-ins that only answer.
void BM_Kind04MemberCalls704(benchmark::State& state) {
  Kind04Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      for (uint32_t k = 0; k < kStepCalls; ++k) {
        benchmark::DoNotOptimize(rex::CallGuest<uint32_t>(w.g, kStandInAddress, f, 0u, 0u, 0u));
      }
      for (uint32_t k = 0; k < kGateAsks; ++k) {
        benchmark::DoNotOptimize(
            rex::CallVirtual<uint32_t>(w.g, f, qf::kind_slot::kCheckActionGate, k));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind04MemberCalls704)->Unit(benchmark::kMicrosecond);

// The hand port of the kind-4 members' frame on host objects: the base input step (no controller
// linked, no stage event: the listener's update with its after-source call as a C++ virtual call,
// its action slots and vibration, then the five press records and the chord), the class's two
// direction records and ten windows, and the three checks, whose gate asks are C++ virtual calls.
// The listener has no source, so every member stops after its output countdown; what a member does
// with a source, the windows' follow-ups and the late check's option entry are not reached here
// and not ported (cold calls). Built from the translated fighters after their construction.
namespace port04 {

struct Countdown;
using Tick = void (*)(Countdown*);
struct Countdown {
  const Tick* table = nullptr;
  int32_t count = 0, total = 0, floor = 0;
};
__attribute__((noinline)) void CountdownTick(Countdown* c) {
  c->count = int32_t(uint32_t(c->count) - 1u);
}
constexpr Tick kCountdownTable[1] = {CountdownTick};

void Invoke(Countdown& c) {
  if (c.count <= c.floor) return;
  c.table[0](&c);
  if (c.count < c.floor) c.count = c.floor;
}
void Zero(Countdown& c) {
  c.count = 0;
  c.total = 0;
  c.floor = 0;
}
Countdown PortCountdown(const qf::TimedCallbackSlot& s) {
  return {kCountdownTable, s.count, s.total, s.floor};
}

[[gnu::cold, gnu::noinline]] void NotPorted(const void* member) {
  benchmark::DoNotOptimize(member);
}

struct PressRecord {
  Countdown output;
  int8_t output_length = 0;
  uint8_t hold_mode = 0;
  uint32_t mask = 0;

  void Step(uint32_t input, uint32_t active, uint32_t hold_off) {
    if (hold_mode) {
      bool keep = output.count == int32_t(output_length) && (input & mask) != 0;
      if (!keep) Zero(output);
    } else if (!(hold_off & 0xFF)) {
      Invoke(output);
    }
    if (!active) return;
    NotPorted(this);
  }
  void Port(const qf::MultiPressRecord& r) {
    output = PortCountdown(r.output);
    output_length = r.outputLength;
    hold_mode = r.holdMode;
    mask = r.mask;
  }
};

struct Chord {
  Countdown output;
  uint8_t hold = 0;

  void Step(uint32_t, uint32_t active, uint32_t hold_off) {
    if (!hold && !(hold_off & 0xFF)) Invoke(output);
    if (!active) return;
    NotPorted(this);
  }
};

uint32_t ArmingMask(uint8_t kind) {
  switch (kind) {
    case 2:
      return 0x700;
    case 3:
      return 0x400;
    case 4:
      return 0x1000;
    default:
      return 0x300;
  }
}

struct Window {
  Countdown output;
  int8_t output_length = 0;
  uint8_t hold_mode = 0, kind = 0, button_flags = 0, output_side = 0;

  void Step(uint32_t input, uint32_t active, uint32_t hold_off) {
    if (hold_mode) {
      bool keep = output.count == int32_t(output_length) && (input & ArmingMask(kind)) == 0;
      if (!keep) Zero(output);
    } else if (!(hold_off & 0xFF)) {
      Invoke(output);
    }
    if (!active) return;
    NotPorted(this);
  }
  void Port(const qf::SequenceTimer& t) {
    output = PortCountdown(t.output);
    output_length = t.outputLength;
    hold_mode = t.holdMode;
    kind = t.kind;
    button_flags = t.buttonFlags;
    output_side = t.outputSide;
  }
};

struct Pad {
  uint32_t changed = 0, pressed = 0, released = 0, held = 0, previous = 0;
};
struct ActionRecord;

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void ReadSource();
  virtual void AfterSource();

  uint8_t suppressed = 0, source = 0;
  Pad pad;
  uint32_t input = 0;
  ActionRecord* actions[qf::kActions] = {};
  Countdown vibration;
  uint8_t vibration_active = 0;

  void Update();
};
__attribute__((noinline)) void Listener::ReadSource() {
  benchmark::DoNotOptimize(this);
}
__attribute__((noinline)) void Listener::AfterSource() {
  benchmark::DoNotOptimize(this);
}

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Listener::Update() {
  if (suppressed) {
    input = 0;
  } else {
    if (source == qf::kListenerSourcePad || source == qf::kListenerSourceVirtual) NotPorted(this);
    AfterSource();
    for (ActionRecord* a : actions) {
      if (a) NotPorted(a);
    }
  }
  if (source != qf::kListenerSourceNone || suppressed) {
    uint32_t changed = input ^ pad.previous;
    pad.changed = changed;
    pad.pressed = input & changed;
    pad.released = changed & ~input;
    pad.held = input;
    pad.previous = input;
  }
  Invoke(vibration);
  if (vibration_active) NotPorted(this);
}

struct Game {
  uint8_t stage_event = 0, random_select = 0, profile_flags = 0;
};
bool RuleFlagActive(const Game& game) {
  return game.stage_event == 0 && (game.profile_flags & qf::ProfileRecord::kCollidable) != 0;
}

struct Holder {
  void* target;
};

// A window row: the gate asked, the member, its follow-ups by bit and whether the facing it stored
// comes back.
struct WindowRow {
  uint32_t gate;
  uint32_t timer;
  uint32_t start_bit1, start_bit0, start_none;
  bool restore_facing;
};

// The base input step's state: the controller link, the listener, the five press records and the
// chord, and the freeze that holds their output countdowns.
struct InputState {
  Holder* link = nullptr;
  Game* game = nullptr;
  Listener listener;
  PressRecord sequences[qf::Fighter::kSequenceRecords];
  Chord chord;
  int16_t freeze = 0;

  uint32_t Source() const { return uint32_t(int32_t(int8_t(listener.source))); }
  uint32_t Frozen() const { return freeze != 0 ? 1u : 0u; }

  // The owner's before-think slot runs while a stage event holds the input.
  template <class Owner>
  void Update(Owner& owner) {
    if (link && link->target) {
      NotPorted(link);
      return;
    }
    if (game->stage_event != 0 || game->random_select == 1) {
      owner.BeforeThink();
      return;
    }
    listener.Update();
    for (PressRecord& r : sequences) r.Step(listener.pad.held, Source(), Frozen());
    chord.Step(listener.pad.held, Source(), Frozen());
  }
  void Port(rex::Guest g, uint32_t fighter, Game* owner_game) {
    const auto& v = g.ref<qf::Fighter>(fighter);
    game = owner_game;
    const qf::InputListener& l = v.input;
    listener.suppressed = l.suppressed;
    listener.source = l.source;
    listener.input = l.input;
    listener.pad = {l.pad.changed, l.pad.pressed, l.pad.released, l.pad.held, l.pad.previous};
    listener.vibration = PortCountdown(l.vibrationTimer);
    listener.vibration_active = l.vibrationActive;
    for (uint32_t k = 0; k < qf::Fighter::kSequenceRecords; ++k) sequences[k].Port(v.sequences[k]);
    chord.output = PortCountdown(v.chord.output);
    chord.hold = v.chord.hold;
    freeze = v.object.actor.freezeTimer;
  }
};

class Fighter {
 public:
  virtual ~Fighter() = default;
  virtual void BeforeThink();
  virtual uint32_t CheckActionGate(uint32_t gate);
  virtual void Start(uint32_t slot);

  InputState in;
  uint8_t facing = 0;
  PressRecord d0, d1;
  Window timers[qf::FighterKind04::kTimers];

  void UpdateTimersOrLinked();
  uint32_t CheckDashAndEarlySequences();
  uint32_t CheckMiddleSequences();
  uint32_t CheckLateSequences();

 private:
  bool Gate(uint32_t gate) { return uint8_t(CheckActionGate(gate)) != 0; }
  bool TryWindowRows(std::span<const WindowRow> rows);
};
__attribute__((noinline)) void Fighter::BeforeThink() {
  benchmark::DoNotOptimize(this);
}
__attribute__((noinline)) uint32_t Fighter::CheckActionGate(uint32_t gate) {
  benchmark::DoNotOptimize(gate);
  return 0;
}
__attribute__((noinline)) void Fighter::Start(uint32_t slot) {
  benchmark::DoNotOptimize(slot);
}

using K = qf::FighterKind04;
constexpr WindowRow kEarlyWindows[] = {
    {3, 0, K::kSlotT0Bit1, K::kSlotT0Bit0, 0, false},
    {0, 1, K::kSlotT1Bit1, K::kSlotT1Bit0, 0, false},
    {1, 2, K::kSlotT2Bit1, K::kSlotT2Bit0, 0, true},
};
constexpr WindowRow Late(uint32_t timer, bool facing) {
  const uint32_t start = K::kSlotLateT6 + timer - 6;
  return {K::kFirstLateGate + timer - 6, timer, start, start, start, facing};
}
constexpr WindowRow kLateWindows[] = {Late(7, true), Late(6, true), Late(8, false), Late(9, false)};

__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Fighter::UpdateTimersOrLinked() {
  in.Update(*this);
  const uint32_t input = in.listener.pad.held, step = in.Source(), gate = in.Frozen();
  d0.Step(input, step, gate);
  d1.Step(input, step, gate);
  for (Window& t : timers) t.Step(input, step, gate);
}

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool
Fighter::TryWindowRows(std::span<const WindowRow> rows) {
  for (const WindowRow& w : rows) {
    if (!Gate(w.gate)) continue;
    Window& t = timers[w.timer];
    if (t.output.count <= 0) continue;
    const uint8_t bits = t.button_flags;
    const uint32_t start = (bits & 2) ? w.start_bit1 : (bits & 1) ? w.start_bit0 : w.start_none;
    if (start != 0) Start(start);
    if (w.restore_facing) facing = t.output_side;
    Zero(t.output);
    NotPorted(&t);  // the window's latch back to its first state
    return true;
  }
  return false;
}

__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) uint32_t
Fighter::CheckDashAndEarlySequences() {
  constexpr uint32_t kDashGate = 2;
  if (Gate(kDashGate)) {
    for (PressRecord* r : {&d0, &d1}) {
      if (r->output.count <= 0) continue;
      NotPorted(r);
      return 1;
    }
  }
  return TryWindowRows(kEarlyWindows) ? 1 : 0;
}

__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) uint32_t
Fighter::CheckMiddleSequences() {
  constexpr uint32_t kMiddleGate = 4;
  Window& t3 = timers[3];
  if (t3.output.count > 0) {
    NotPorted(&t3);
    return 1;
  }
  if (!Gate(kMiddleGate)) return 0;
  Window& m = timers[RuleFlagActive(*in.game) ? 5 : 4];
  if (m.output.count <= 0) return 0;
  NotPorted(&m);
  return 1;
}

__attribute__((noinline)) uint32_t Fighter::CheckLateSequences() {
  if (TryWindowRows(kLateWindows)) return 1;
  const uint32_t button = RuleFlagActive(*in.game) ? 0x800u : 0x400u;
  if ((in.listener.pad.pressed & button) == 0) return 0;
  NotPorted(this);
  return 1;
}

struct Members {
  Game game;
  std::vector<std::unique_ptr<Fighter>> fighters;

  explicit Members(const Kind04Fighters& w) {
    rex::Guest g = w.g;
    const qf::GameState& gs = qf::GameStateView(g);
    game.stage_event = gs.stageEvent;
    game.random_select = gs.randomSelect;
    game.profile_flags = gs.profile.flags;
    for (uint32_t gf : w.fighters) {
      fighters.push_back(std::make_unique<Fighter>());
      Fighter& f = *fighters.back();
      const auto& v = g.ref<qf::FighterKind04>(gf);
      f.in.Port(g, gf, &game);
      f.facing = v.base.object.body.facing;
      f.d0.Port(v.directionD0);
      f.d1.Port(v.directionD1);
      for (uint32_t k = 0; k < K::kTimers; ++k) f.timers[k].Port(v.timers[k]);
    }
  }
};

}  // namespace port04

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_Kind04MembersHandPort32(benchmark::State& state) {
  Kind04Fighters w;
  port04::Members p(w);
  for (auto _ : state) {
    for (auto& f : p.fighters) {
      f->UpdateTimersOrLinked();
      benchmark::DoNotOptimize(f->CheckDashAndEarlySequences());
      benchmark::DoNotOptimize(f->CheckMiddleSequences());
      benchmark::DoNotOptimize(f->CheckLateSequences());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind04MembersHandPort32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "Kind-4 fighters' input members (timer step, three checks), 32 fighters / their 704 "
    "calls",
    "BM_Kind04MembersFrame32", "BM_Kind04MemberCalls704");
QF_BENCH_RATIO(
    "Kind-4 fighters' input members (timer step, three checks), 32 fighters / their hand port on "
    "host objects",
    "BM_Kind04MembersFrame32", "BM_Kind04MembersHandPort32");

// ControllerKind01's attack decision for 32 controllers, each pair of fighters in the air with the
// target higher and 100.0 away: the decision resolves both handles, rolls, asks the full-gauge
// special's gate (shut), passes the depth test and every rule before the last air rule, which
// presses (0, 0x200) and turns. Against it, the floor: per controller the calls the decision cannot
// avoid (both handles, the roll with its draw, the gate ask, the turn) and the two stores.
struct Kind01Controllers : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> controllers, owns, opponents;

  Kind01Controllers() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    uint32_t random_table = rt.heap().Alloc(4);
    g.set_u32(random_table, qf::RandomGeneratorNextAddress);
    for (uint32_t gen : {qf::kPrimaryRandomGenerator, qf::kSecondaryRandomGenerator}) {
      g.ref<qf::RandomGenerator>(gen).vtable = random_table;
    }
    qf::GameStateView(g).difficulty = 2;  // the roll's limit 512: it always passes below
    uint32_t table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    auto fighter = [&](int32_t x, int32_t y) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind00));
      std::memset(g.host(f), 0, sizeof(qf::FighterKind00));
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.object.body.familyWord = uint32_t(100 << 16);
      v.object.body.position[0] = x;
      v.object.body.position[1] = y;
      v.object.actor.stats[2] = 255;  // the decision threshold 1,020
      return f;
    };
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t own = fighter(0, 50 << 16), opponent = fighter(100 << 16, 20 << 16);
      uint32_t c = rt.heap().Alloc(sizeof(qf::ControllerKind01));
      qf::ControllerKind01::Construct(g, c);
      qf::HandleRelease(g, rex::AddrOf(c, &qf::FighterController::fighter), own);
      qf::HandleRelease(g, rex::AddrOf(c, &qf::FighterController::third), opponent);
      controllers.push_back(c);
      owns.push_back(own);
      opponents.push_back(opponent);
    }
  }
};

void BM_Kind01ChooseAttack32(benchmark::State& state) {
  Kind01Controllers w;
  qf::ControllerKind01::ChooseAttackA(w.g, w.controllers[0]);
  if (w.g.ref<qf::Fighter>(w.owns[0]).input.pad.pressed != 0x200u) {
    state.SkipWithError("the decision did not reach the last air rule");
    return;
  }
  for (auto _ : state) {
    for (uint32_t c : w.controllers) qf::ControllerKind01::ChooseAttackA(w.g, c);
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind01ChooseAttack32)->Unit(benchmark::kMicrosecond);

void BM_Kind01ChooseAttackCalls32(benchmark::State& state) {
  Kind01Controllers w;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t c = w.controllers[i];
      uint32_t own = qf::HandleGet(w.g, rex::AddrOf(c, &qf::FighterController::fighter));
      uint32_t opponent = qf::HandleGet(w.g, rex::AddrOf(c, &qf::FighterController::third));
      benchmark::DoNotOptimize(qf::FighterController::RollDifficultyChance(w.g, c));
      benchmark::DoNotOptimize(
          rex::CallVirtual<uint32_t>(w.g, own, qf::kind_slot::kCheckActionGate, 3u));
      auto& input = w.g.ref<qf::Fighter>(own).input.pad;
      input.held = 0;
      input.pressed = 0x200;
      qf::FighterController::TurnTowardTarget(w.g, c, opponent);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind01ChooseAttackCalls32)->Unit(benchmark::kMicrosecond);

// The hand port of the decision on host objects: the controller's two handles to host fighters as
// large as the game's, the primary generator's draw and the fighter's gate ask as C++ virtual
// calls, the rows of the decision written out as the tests they make. The outcomes no row of
// this benchmark reaches (the specials) are ported as calls; the rule option's gauge portion is
// not (the option is off). Built from the translated controllers and fighters after their set-up.
namespace port01 {

constexpr uint32_t kInputAct = qf::Fighter::kInputAct;
constexpr uint32_t kInputDown = qf::Fighter::kInputDown;
constexpr uint32_t kInputLeft = qf::Fighter::kInputLeft;
constexpr uint32_t kInputRight = qf::Fighter::kInputRight;
constexpr int16_t kStateFree = 19;

constexpr int32_t Whole(int32_t n) {
  return rex::ppc::Fixed16(n);
}

class Random {
 public:
  virtual ~Random() = default;
  virtual uint32_t Next();
  uint32_t state = 0, draws = 0;
};
__attribute__((noinline)) uint32_t Random::Next() {
  ++draws;
  state = state * 1103515245u + 12345u;
  return state;
}

struct Game {
  int8_t difficulty = 0;
  uint8_t stage_event = 0;
  uint8_t random_select = 0;
  uint8_t profile_flags = 0;
  Random* primary = nullptr;
  Random* secondary = nullptr;
  float shot_ratio = 0, full_gauge_ratio = 0;
};

bool RuleFlagActive(const Game& game) {
  return game.stage_event == 0 && (game.profile_flags & qf::ProfileRecord::kCollidable) != 0;
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) int32_t RandomBelow(
    const Game& game, int32_t n) {
  Random* r = game.random_select != 0 ? game.secondary : game.primary;
  if (n < 1) return 0;
  return int32_t((int64_t(r->Next()) * int64_t(n)) >> 32);
}

class Fighter {
 public:
  virtual ~Fighter() = default;
  virtual uint32_t CheckActionGate(uint32_t gate);
  virtual void RequestInputSequence(int32_t code, uint32_t facing);

  int32_t x = 0, y = 0, z = 0;
  int32_t ground = 0;
  uint8_t facing = 0;
  uint8_t stat2 = 0, level = 0;
  int16_t decision_threshold = 0;
  int16_t gauge_b = 0, gauge_b_max = 0;
  uint32_t held = 0, pressed = 0;

 private:
  std::byte rest_[sizeof(qf::FighterKind00) - 48];  // as large as the game's fighter
};
__attribute__((noinline)) uint32_t Fighter::CheckActionGate(uint32_t gate) {
  benchmark::DoNotOptimize(gate);
  return 0;
}
__attribute__((noinline)) void Fighter::RequestInputSequence(int32_t code, uint32_t facing) {
  benchmark::DoNotOptimize(code);
  benchmark::DoNotOptimize(facing);
}

struct Holder {
  Fighter* target;
};
Fighter* Get(const Holder* h) {
  return h ? h->target : nullptr;
}

struct Duel {
  Fighter* own;
  Fighter* opponent;
  int32_t dx, dy, dz;
  bool own_standing, opponent_standing, own_air, opponent_air, own_above, own_below;
  uint32_t toward;
};
int32_t AbsDiff(int32_t a, int32_t b) {
  uint32_t d = uint32_t(a) - uint32_t(b);
  return int32_t(int32_t(d) < 0 ? 0u - d : d);
}

// The controller's two handles to the duel's fighters and their distances; false without both.
// Both kept in their callers, as when written there.
[[gnu::always_inline]] inline bool ResolveDuel(const Holder* own, const Holder* third, Duel& d) {
  d.own = Get(own);
  d.opponent = Get(third);
  if (!d.own || !d.opponent) return false;
  const Fighter& o = *d.own;
  const Fighter& t = *d.opponent;
  d.dx = AbsDiff(o.x, t.x);
  d.dy = AbsDiff(o.y, t.y);
  d.dz = AbsDiff(o.z, t.z);
  d.own_standing = o.y == o.ground;
  d.opponent_standing = t.y == t.ground;
  d.own_air = o.y < o.ground;
  d.opponent_air = t.y < t.ground;
  d.own_above = o.y < t.y;
  d.own_below = o.y > t.y;
  d.toward = o.x < t.x ? kInputRight : kInputLeft;
  return true;
}
// The difficulty roll: a draw under the difficulty's limit against the fighter's threshold.
[[gnu::always_inline]] inline bool RollDifficultyChance(const Game& game, const Fighter& own) {
  const int8_t difficulty = game.difficulty;
  const int32_t limit = difficulty == 0 ? 1792 : difficulty == 2 ? 512 : 1024;
  const int32_t r = RandomBelow(game, limit);
  const int32_t threshold =
      RuleFlagActive(game) ? int32_t(own.decision_threshold) : 4 * own.stat2 + own.level;
  return r <= threshold;
}

void Turn(Fighter* own, const Fighter* target) {
  uint32_t kept = own->held & (kInputAct | kInputDown);
  if (own->x < target->x) {
    if (own->facing == 1) own->held = kept | kInputRight;
  } else if (target->x < own->x) {
    if (own->facing == 0) own->held = kept | kInputLeft;
  }
}
bool Press(const Duel& d, uint32_t word, uint32_t word2) {
  d.own->held = word;
  d.own->pressed = word2;
  Turn(d.own, d.opponent);
  return true;
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool Special(
    const Duel& d, int32_t code) {
  Turn(d.own, d.opponent);
  d.own->RequestInputSequence(code, d.own->facing);
  return true;
}
[[gnu::cold, gnu::noinline]] bool PortionUnderRule(const Fighter* own, float ratio) {
  benchmark::DoNotOptimize(own);
  benchmark::DoNotOptimize(ratio);
  return false;
}
bool HasGaugeBFor(const Game& game, const Fighter* own, int32_t cost, float ratio) {
  if (RuleFlagActive(game)) return PortionUnderRule(own, ratio);
  int32_t max = own->gauge_b_max;
  int32_t threshold = cost == -2 ? max / 32 : cost == -1 ? max / 2 : cost / 2;
  return own->gauge_b > threshold;
}

class Controller {
 public:
  Holder* fighter = nullptr;
  Holder* third = nullptr;
  int16_t parameter = 0;
  Game* game = nullptr;

  void ChooseAttackA();

 private:
  bool Gate(const Duel& d, uint32_t gate) const;
  bool OneIn(int32_t n) const { return RandomBelow(*game, n) == 0; }
  bool BothStanding(const Duel& d);
  bool TargetInAir(const Duel& d);
  bool OwnHigher(const Duel& d);
  bool BothInAir(const Duel& d);
};

__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool Controller::Gate(
    const Duel& d, uint32_t gate) const {
  return uint8_t(d.own->CheckActionGate(gate)) != 0;
}

bool Controller::BothStanding(const Duel& d) {
  if (d.dx > Whole(160) && d.dx < Whole(192) && OneIn(15)) {
    d.own->held = 1 | d.toward;
    return true;
  }
  if (RandomBelow(*game, 2) != 0) {
    if (Gate(d, 0) && d.dx < Whole(512) && HasGaugeBFor(*game, d.own, 32, game->shot_ratio) &&
        parameter == kStateFree && OneIn(4)) {
      Turn(d.own, d.opponent);
      int32_t code = RandomBelow(*game, 2) == 0 ? 101 : 100;
      d.own->RequestInputSequence(code, d.own->facing);
      return true;
    }
    if (Gate(d, 2) && d.dx < Whole(80) && OneIn(8) && parameter == kStateFree)
      return Special(d, 104);
    if (d.dx < Whole(64)) return Press(d, 0, 0x100);
    if (d.dx < Whole(128)) return Press(d, d.toward, 0x100);
    if (d.dx < Whole(160)) return Press(d, d.toward, 0x200);
    return false;
  }
  if (d.dx < Whole(64)) return Press(d, 2, 0x100);
  if (d.dx < Whole(80)) return Press(d, 0, 0x200);
  if (d.dx < Whole(96)) return Press(d, 2 | d.toward, 0x100);
  if (d.dx < Whole(128)) return Press(d, 2, 0x200);
  if (d.dx < Whole(160)) return Press(d, 2 | d.toward, 0x200);
  return false;
}
bool Controller::TargetInAir(const Duel& d) {
  if (Gate(d, 2) && d.dx < Whole(64) && d.dy < Whole(128)) return Special(d, 104);
  if (d.dx < Whole(128) && d.dy < Whole(128)) return Press(d, 2, 0x200);
  if (Gate(d, 1) && d.dx < Whole(128) && d.dy > Whole(96)) return Special(d, 102);
  return false;
}
bool Controller::OwnHigher(const Duel& d) {
  if (d.dx < Whole(64) && d.dy < Whole(80)) return Press(d, 0, 0x100);
  if (d.dx < Whole(128) && d.dy < Whole(80)) return Press(d, 2, 0x200);
  return false;
}
bool Controller::BothInAir(const Duel& d) {
  if (d.dx < Whole(64) && d.dy < Whole(80)) return Press(d, 0, 0x100);
  if (d.dx < Whole(128) && d.dy < Whole(96)) return Press(d, 0, 0x200);
  return false;
}

__attribute__((noinline)) void Controller::ChooseAttackA() {
  Duel d;
  if (!ResolveDuel(fighter, third, d)) return;
  if (!RollDifficultyChance(*game, *d.own)) return;
  if (Gate(d, 3) && d.dx > Whole(128) && HasGaugeBFor(*game, d.own, -1, game->full_gauge_ratio) &&
      parameter == kStateFree && OneIn(4)) {
    Special(d, 105);
    return;
  }
  if (d.dz > Whole(16)) return;
  if (d.own_standing && d.opponent_standing && BothStanding(d)) return;
  if (d.own_standing && d.opponent_air && TargetInAir(d)) return;
  if (d.own_above && OwnHigher(d)) return;
  if (d.own_air && d.opponent_air && d.own_below) BothInAir(d);
}

struct Decisions {
  Random primary, secondary;
  Game game;
  std::vector<std::unique_ptr<Fighter>> fighters;
  std::vector<std::unique_ptr<Holder>> holders;
  std::vector<Controller> controllers;

  explicit Decisions(const Kind01Controllers& w) {
    rex::Guest g = w.g;
    const qf::GameState& gs = qf::GameStateView(g);
    game.difficulty = gs.difficulty;
    game.stage_event = gs.stageEvent;
    game.random_select = gs.randomSelect;
    game.profile_flags = gs.profile.flags;
    game.primary = &primary;
    game.secondary = &secondary;
    game.shot_ratio = g.f32(qf::FighterKind00::kShotRatio);
    game.full_gauge_ratio = g.f32(qf::FighterKind00::kFullGaugeRatio);
    primary.state = g.ref<qf::RandomGenerator>(qf::kPrimaryRandomGenerator).state;
    secondary.state = g.ref<qf::RandomGenerator>(qf::kSecondaryRandomGenerator).state;
    auto port = [&](rex::GuestAddr gf) {
      fighters.push_back(std::make_unique<Fighter>());
      Fighter& f = *fighters.back();
      const auto& v = g.ref<qf::Fighter>(gf);
      f.x = v.object.body.position[0];
      f.y = v.object.body.position[1];
      f.z = v.object.body.position[2];
      f.ground = int32_t(v.object.body.familyWord.get());
      f.facing = v.object.body.facing;
      f.stat2 = v.object.actor.stats[2];
      f.level = v.object.actor.level;
      f.decision_threshold = v.object.actor.decisionThreshold;
      f.gauge_b = v.object.actor.gaugeB;
      f.gauge_b_max = v.object.actor.gaugeBMax;
      holders.push_back(std::make_unique<Holder>(Holder{&f}));
      return holders.back().get();
    };
    for (uint32_t i = 0; i < kFighters; ++i) {
      Controller c;
      c.fighter = port(w.owns[i]);
      c.third = port(w.opponents[i]);
      c.parameter = g.ref<qf::FighterController>(w.controllers[i]).parameter;
      c.game = &game;
      controllers.push_back(c);
    }
  }
};

}  // namespace port01

void BM_Kind01ChooseAttackHandPort32(benchmark::State& state) {
  Kind01Controllers w;
  port01::Decisions p(w);
  p.controllers[0].ChooseAttackA();
  if (p.controllers[0].fighter->target->pressed != 0x200u) {
    state.SkipWithError("the port did not reach the last air rule");
    return;
  }
  for (auto _ : state) {
    for (port01::Controller& c : p.controllers) c.ChooseAttackA();
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind01ChooseAttackHandPort32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "ControllerKind01's attack decision to its last air rule, 32 controllers / their unavoidable "
    "calls",
    "BM_Kind01ChooseAttack32", "BM_Kind01ChooseAttackCalls32");
QF_BENCH_RATIO(
    "ControllerKind01's attack decision to its last air rule, 32 controllers / its hand port on "
    "host objects",
    "BM_Kind01ChooseAttack32", "BM_Kind01ChooseAttackHandPort32");

// 32 kind-33 fighters in the pull (action 221), the other team's fighters 100.0 ahead of each:
// the pull's wobble and its scan of the 32 fighter slots with its team and zone tests, which moves
// each opponent 4.0. The countdown stays off the multiples of 4, so no particles are made (they
// are the effects' cost, not the scan's). Against it, the floor: the 32 x 32 handle reads of the
// scan and the team and position reads each fighter found needs.
constexpr uint32_t kPullAddress = kStandInAddress + 8;
__attribute__((noinline)) void AnswerPull(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = qf::FighterKind33::kPull;
}

struct Kind33Pullers : qf::bench::BenchGuest {
  std::vector<uint32_t> fighters;

  Kind33Pullers() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    rt.RegisterFunction(kPullAddress, &AnswerPull);
    uint32_t table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    g.set_u32(table + 4 * qf::kind_slot::kCurrentAction, kPullAddress);
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind33));
      std::memset(g.host(f), 0, sizeof(qf::FighterKind33));
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.object.actor.team = uint8_t(i & 1);
      v.object.body.facing = uint8_t(i & 1);  // the pairs face each other, 100.0 apart
      v.object.body.position[0] = int32_t((i / 2) * 0x10000000u + (i & 1) * (100u << 16));
      v.object.body.scale = 256;
      qf::HandleRelease(g, qf::GameStateSlotHandle(i), f);
      fighters.push_back(f);
    }
  }
};

void BM_Kind33Pull32(benchmark::State& state) {
  Kind33Pullers w;
  auto& b = w.g.ref<qf::Fighter>(w.fighters[1]).object.body;
  const int32_t x = b.position[0];
  w.g.ref<qf::Fighter>(w.fighters[0]).object.body.actionTimer = 1;
  qf::FighterKind33::StepPull(w.g, w.fighters[0]);
  if (b.position[0] != x - 0x40000) {
    state.SkipWithError("the pull did not reach its opponent");
    return;
  }
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      w.g.ref<qf::Fighter>(f).object.body.actionTimer = 1;
      benchmark::DoNotOptimize(qf::FighterKind33::StepPull(w.g, f));
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind33Pull32)->Unit(benchmark::kMicrosecond);

void BM_Kind33PullReads32(benchmark::State& state) {
  Kind33Pullers w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      const auto& self = w.g.ref<qf::Fighter>(f).object;
      for (uint32_t s = 0; s < kFighters; ++s) {
        uint32_t other = qf::HandleGet(w.g, qf::GameStateSlotHandle(s));
        const auto& o = w.g.ref<qf::Fighter>(other).object;
        benchmark::DoNotOptimize(o.actor.team == self.actor.team);
        benchmark::DoNotOptimize(o.body.position[0].get() + o.body.position[1].get() +
                                 o.body.position[2].get());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind33PullReads32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "Kind-33 fighters' pull (wobble, the 32-slot scan, the moves), 32 fighters / the scan's 1,024 "
    "handle reads with their team and position reads",
    "BM_Kind33Pull32", "BM_Kind33PullReads32");

// One frame of 32 kind-9 fighters: the per-frame routine repeats slot 256 (the command dispatch),
// which hands command 44 to the dash with its trail (past its trail frames, braking from 8.0), the
// five timers' step (no source: each timer counts down only), and ControllerKind34's decision A,
// both fighters standing 100.0 apart: the two ground specials' permissions asked (refused), the
// coin drawn, a press and the turn. Against it, the floor: per fighter the calls this frame cannot
// avoid (seven fighter slots, the six step calls, both handles, the roll, the two permissions as
// the own fighter's slot 230 and the turn) and the two stores.
constexpr uint32_t kDashCommand = 44;
constexpr uint32_t kFrameThreeAddress = kStandInAddress + 8;
constexpr uint32_t kKind09FighterSlots = 7;  // 256, 265, 253, 11, 10, 7 twice
constexpr uint32_t kKind09StepCalls = 6;     // the base step and the five timers

__attribute__((noinline)) void AnswerThree(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 3;
}

struct Kind09Fighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> fighters, controllers, opponents;

  Kind09Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    rt.RegisterFunction(kFrameThreeAddress, &AnswerThree);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    uint32_t random_table = rt.heap().Alloc(4);
    g.set_u32(random_table, qf::RandomGeneratorNextAddress);
    for (uint32_t gen : {qf::kPrimaryRandomGenerator, qf::kSecondaryRandomGenerator}) {
      g.ref<qf::RandomGenerator>(gen).vtable = random_table;
    }
    qf::GameStateView(g).difficulty = 2;
    uint32_t table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    g.set_u32(table + 4 * qf::kind_slot::kAnimationFrame, kFrameThreeAddress);
    g.set_u32(table + 4 * qf::kind_slot::kDispatchCommand,
              qf::FighterKind09::DispatchCommandAddress);
    g.set_u32(table + 4 * qf::FighterKind09::kSlotCommand44,
              qf::FighterKind09::DashTrailFrameAddress);
    auto fighter = [&](int32_t x) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind09));
      qf::FighterKind09::Construct(g, f);
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.object.actor.command = kDashCommand;
      v.object.body.familyWord = uint32_t(100 << 16);
      v.object.body.position[0] = x;
      v.object.body.position[1] = 100 << 16;
      v.object.actor.stats[2] = 255;
      return f;
    };
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t own = fighter(0), opponent = fighter(100 << 16);
      uint32_t c = rt.heap().Alloc(sizeof(qf::ControllerKind34));
      qf::ControllerKind34::Construct(g, c);
      qf::HandleRelease(g, rex::AddrOf(c, &qf::FighterController::fighter), own);
      qf::HandleRelease(g, rex::AddrOf(c, &qf::FighterController::third), opponent);
      fighters.push_back(own);
      opponents.push_back(opponent);
      controllers.push_back(c);
    }
  }
  // The dash from the same place and speed every frame, on the floor (in action 0, so no rising
  // particle is made).
  void Rewind(uint32_t f) {
    auto& b = g.ref<qf::Fighter>(f).object.body;
    b.position[0] = 0;
    b.position[1] = 100 << 16;
    b.velocity[0] = 0x80000;
    b.acceleration[0] = -0x4000;
  }
};

void Kind09Frame(Kind09Fighters& w, uint32_t i) {
  uint32_t f = w.fighters[i];
  w.Rewind(f);
  qf::FighterKind09::RunFrame(w.g, f);
  qf::FighterKind09::StepSequenceTimers(w.g, f);
  qf::ControllerKind34::DecideMoveA(w.g, w.controllers[i]);
}

void BM_Kind09FighterFrame32(benchmark::State& state) {
  Kind09Fighters w;
  Kind09Frame(w, 0);
  const auto& v = w.g.ref<qf::Fighter>(w.fighters[0]);
  if (v.object.body.velocity[0] != 0x80000 - 0x4000 || v.input.pad.pressed == 0) {
    state.SkipWithError("the frame did not reach the dash and the press");
    return;
  }
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) Kind09Frame(w, i);
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind09FighterFrame32)->Unit(benchmark::kMicrosecond);

void BM_Kind09FrameCalls32(benchmark::State& state) {
  Kind09Fighters w;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = w.fighters[i];
      uint32_t c = w.controllers[i];
      for (uint32_t k = 0; k < kKind09FighterSlots; ++k) {
        benchmark::DoNotOptimize(rex::CallVirtual<uint32_t>(w.g, f, 20 + k));
      }
      for (uint32_t k = 0; k < kKind09StepCalls; ++k) {
        benchmark::DoNotOptimize(rex::CallGuest<uint32_t>(w.g, kStandInAddress, f, 0u, 0u, 0u));
      }
      uint32_t own = qf::HandleGet(w.g, rex::AddrOf(c, &qf::FighterController::fighter));
      uint32_t opponent = qf::HandleGet(w.g, rex::AddrOf(c, &qf::FighterController::third));
      benchmark::DoNotOptimize(qf::FighterController::RollDifficultyChance(w.g, c));
      for (uint32_t move : {6u, 3u}) {
        benchmark::DoNotOptimize(
            rex::CallVirtual<uint32_t>(w.g, own, qf::Fighter::kSlot230, move, move));
      }
      benchmark::DoNotOptimize(qf::RandomBelow(w.g, 2));
      auto& input = w.g.ref<qf::Fighter>(own).input.pad;
      input.held = 8;
      input.pressed = 0x100;
      qf::FighterController::TurnTowardTarget(w.g, c, opponent);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind09FrameCalls32)->Unit(benchmark::kMicrosecond);

// The hand port of the kind-9 frame on host objects: the per-frame routine repeating the kind's
// command dispatch (a C++ virtual call, which hands command 44 to the dash through its handler, a
// virtual call too), the base input step and the five timers (the kind-4 port's pieces), and
// ControllerKind34's decision A with its rows written out as the tests they make (the duel and the
// roll of the ControllerKind01 port). The fighters' base slots are C++ virtual calls to stand-ins
// answering as the translated side's do. What no path here reaches (the effects, the particles,
// the other commands, the specials' requests) is not ported (cold calls). Built from the
// translated fighters and controllers after their set-up.
namespace port09 {

using port01::Duel;
using port01::Whole;
using port04::NotPorted;

class Fighter : public port01::Fighter {
 public:
  virtual uint32_t DispatchCommand();
  virtual uint32_t DashTrailFrame();
  virtual uint32_t OtherCommand();
  virtual void StepAnimation();
  virtual uint32_t AnimationFinished();
  virtual int32_t AnimationFrame();
  virtual int32_t CurrentAction();
  virtual void EndAction();
  virtual uint32_t May(uint32_t a, uint32_t b);
  virtual void BeforeThink();

  uint8_t command = 0;
  int32_t velocity_x = 0, velocity_y = 0, acceleration_x = 0;
  int16_t action_timer = 0, gauge_a = 0, frame_counter = 0;
  port04::InputState in;
  port04::Window timers[qf::FighterKind09::kTimers];

  void RunFrame();
  void StepSequenceTimers();
};

struct Route {
  uint8_t command;
  uint32_t (Fighter::*handler)();
};
constexpr Route kRoutes[] = {
    {36, &Fighter::OtherCommand}, {37, &Fighter::OtherCommand}, {38, &Fighter::OtherCommand},
    {39, &Fighter::OtherCommand}, {40, &Fighter::OtherCommand}, {41, &Fighter::OtherCommand},
    {42, &Fighter::OtherCommand}, {43, &Fighter::OtherCommand}, {44, &Fighter::DashTrailFrame},
    {45, &Fighter::OtherCommand}, {46, &Fighter::OtherCommand}, {47, &Fighter::OtherCommand},
    {48, &Fighter::OtherCommand}, {49, &Fighter::OtherCommand}, {50, &Fighter::OtherCommand},
};

__attribute__((noinline)) uint32_t Fighter::DispatchCommand() {
  for (const Route& r : kRoutes) {
    if (r.command == command) return uint8_t((this->*r.handler)());
  }
  NotPorted(this);  // the base class's commands
  return 1;
}
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) uint32_t
Fighter::DashTrailFrame() {
  StepAnimation();
  if (uint8_t(AnimationFinished()) != 0) {
    EndAction();
    return 0;
  }
  if (AnimationFrame() < 3 && action_timer % 3 == 0) NotPorted(this);  // the trail effect
  action_timer = int16_t(action_timer + 1);
  x = int32_t(facing ? uint32_t(x) - uint32_t(velocity_x) : uint32_t(x) + uint32_t(velocity_x));
  y = int32_t(uint32_t(y) + uint32_t(velocity_y));
  velocity_x = int32_t(uint32_t(velocity_x) + uint32_t(acceleration_x));
  if ((uint32_t(velocity_x) & 0xFFFF0000u) == 0) {
    velocity_x = 0;
    acceleration_x = 0;
  }
  return 1;
}
__attribute__((noinline)) uint32_t Fighter::OtherCommand() {
  NotPorted(this);
  return 1;
}
__attribute__((noinline)) void Fighter::StepAnimation() {
  benchmark::DoNotOptimize(this);
}
__attribute__((noinline)) uint32_t Fighter::AnimationFinished() {
  benchmark::DoNotOptimize(this);
  return 0;
}
__attribute__((noinline)) int32_t Fighter::AnimationFrame() {
  benchmark::DoNotOptimize(this);
  return 3;
}
__attribute__((noinline)) int32_t Fighter::CurrentAction() {
  benchmark::DoNotOptimize(this);
  return 0;
}
__attribute__((noinline)) void Fighter::EndAction() {
  benchmark::DoNotOptimize(this);
}
__attribute__((noinline)) uint32_t Fighter::May(uint32_t a, uint32_t b) {
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(b);
  return 0;
}
__attribute__((noinline)) void Fighter::BeforeThink() {
  benchmark::DoNotOptimize(this);
}

__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Fighter::RunFrame() {
  constexpr int32_t kLaunchAction = 3, kLaunchFrame = 3, kFirstOwnAction = 16;
  for (int pass = 0; pass < qf::kMaxStepPasses; ++pass) {
    if (uint8_t(DispatchCommand()) != 0) break;
  }
  if (CurrentAction() == kLaunchAction && AnimationFrame() == kLaunchFrame) NotPorted(this);
  if (y > int32_t(uint32_t(ground) - uint32_t(Whole(64))) && CurrentAction() >= kFirstOwnAction &&
      gauge_a >= 0 && frame_counter % 4 == 0) {
    NotPorted(this);  // the rising particle
  }
}

__attribute__((noinline)) void Fighter::StepSequenceTimers() {
  in.Update(*this);
  for (port04::Window& t : timers) t.Step(in.listener.pad.held, in.Source(), in.Frozen());
}

class Controller {
 public:
  port01::Holder* fighter = nullptr;
  port01::Holder* third = nullptr;
  port01::Game* game = nullptr;

  void DecideMoveA();

 private:
  static Fighter* Own(const Duel& d) { return static_cast<Fighter*>(d.own); }
  bool May(const Duel& d, uint32_t a, uint32_t b) const { return uint8_t(Own(d)->May(a, b)) != 0; }
  bool OneIn(int32_t n) const { return port01::RandomBelow(*game, n) == 0; }
  bool GroundSpecials(const Duel& d);
  bool RangeWindows(const Duel& d);
  bool BothStanding(const Duel& d);
  bool OwnHigher(const Duel& d);
};

using port01::Press;
using port01::Special;

bool Controller::RangeWindows(const Duel& d) {
  if (d.dx > Whole(48) && d.dx < Whole(80) && OneIn(16)) return Special(d, 108);
  if (d.dx > Whole(176) && d.dx < Whole(208) && OneIn(16)) return Special(d, 106);
  if (d.dx > Whole(304) && d.dx < Whole(336) && OneIn(16)) return Special(d, 107);
  return false;
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool
Controller::GroundSpecials(const Duel& d) {
  if (May(d, 6, 5) && d.dx < Whole(128) &&
      port01::HasGaugeBFor(*game, d.own, 64, game->shot_ratio) && OneIn(16)) {
    return Special(d, 300);
  }
  if (May(d, 3, 3)) return RangeWindows(d);
  return false;
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool
Controller::BothStanding(const Duel& d) {
  if (d.dx > Whole(128) && d.dx < Whole(160) && OneIn(15)) {
    d.own->held = 1 | d.toward;
    return true;
  }
  if (port01::RandomBelow(*game, 2) != 0) {
    if (d.dx < Whole(64)) return Press(d, d.toward, 0x200);
    if (d.dx < Whole(80)) return Press(d, 0, 0x100);
    if (d.dx < Whole(128)) return Press(d, d.toward, 0x100);
    if (May(d, 0, 0) && d.dx < Whole(192)) return Special(d, 102);
    if (d.dx < Whole(192)) return Press(d, d.toward, 0x200);
    if (May(d, 0, 0) && d.dx < Whole(512)) return Special(d, 103);
    return false;
  }
  if (d.dx < Whole(80)) return Press(d, 2, 0x100);
  if (d.dx < Whole(192)) return Press(d, 2 | d.toward, 0x200);
  if (May(d, 2, 2) && d.dx < Whole(256)) return Special(d, 105);
  if (d.dx < Whole(512)) return Press(d, 2, 0x200);
  return false;
}
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) bool
Controller::OwnHigher(const Duel& d) {
  if (d.dx < Whole(80) && d.dy < Whole(80)) return Press(d, 2, 0x100);
  if (d.dx < Whole(128) && d.dy < Whole(128)) return Press(d, 2, 0x200);
  if (May(d, 4, 4)) {
    const bool falling = Own(d)->velocity_y > 0;
    if (d.dx < Whole(192) && falling) return Special(d, 100);
    if (d.dx > Whole(256) && falling) return Special(d, 101);
  }
  return false;
}

__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Controller::DecideMoveA() {
  Duel d;
  if (!port01::ResolveDuel(fighter, third, d)) return;
  if (!port01::RollDifficultyChance(*game, *d.own)) return;
  if (d.dz > Whole(16)) return;
  if (d.dz < Whole(16) && d.own_standing && GroundSpecials(d)) return;
  if (d.own_standing && d.opponent_standing && BothStanding(d)) return;
  if (d.own_air && Own(d)->CurrentAction() == 221) {
    d.own->held = d.own_below ? 1 : 2;
    return;
  }
  if (d.own_standing && d.opponent_air && May(d, 1, 1) && d.dx < Whole(128) && d.dy > Whole(96)) {
    Special(d, 104);
    return;
  }
  if (d.own_above) {
    OwnHigher(d);
    return;
  }
  if (d.own_air && d.opponent_air && d.own_below) {
    if (d.dx < Whole(80) && d.dy < Whole(80)) {
      Press(d, 0, 0x100);
    } else if (d.dx < Whole(128) && d.dy < Whole(128)) {
      Press(d, 0, 0x200);
    }
  }
}

struct Frame {
  port01::Random primary, secondary;
  port01::Game game;
  port04::Game input_game;
  std::vector<std::unique_ptr<Fighter>> fighters;
  std::vector<std::unique_ptr<port01::Holder>> holders;
  std::vector<Controller> controllers;

  explicit Frame(const Kind09Fighters& w) {
    rex::Guest g = w.g;
    const qf::GameState& gs = qf::GameStateView(g);
    game.difficulty = gs.difficulty;
    game.stage_event = input_game.stage_event = gs.stageEvent;
    game.random_select = input_game.random_select = gs.randomSelect;
    game.profile_flags = input_game.profile_flags = gs.profile.flags;
    game.primary = &primary;
    game.secondary = &secondary;
    game.shot_ratio = g.f32(qf::FighterKind09::kGaugeRatio);
    primary.state = g.ref<qf::RandomGenerator>(qf::kPrimaryRandomGenerator).state;
    secondary.state = g.ref<qf::RandomGenerator>(qf::kSecondaryRandomGenerator).state;
    auto port = [&](rex::GuestAddr gf) {
      fighters.push_back(std::make_unique<Fighter>());
      Fighter& f = *fighters.back();
      const auto& v = g.ref<qf::FighterKind09>(gf);
      const qf::BodyRecord& b = v.base.object.body;
      const qf::ActorRecord& a = v.base.object.actor;
      f.x = b.position[0];
      f.y = b.position[1];
      f.z = b.position[2];
      f.ground = int32_t(b.familyWord.get());
      f.facing = b.facing;
      f.velocity_x = b.velocity[0];
      f.velocity_y = b.velocity[1];
      f.acceleration_x = b.acceleration[0];
      f.action_timer = b.actionTimer;
      f.command = a.command;
      f.gauge_a = a.gaugeA;
      f.frame_counter = a.frameCounter;
      f.stat2 = a.stats[2];
      f.level = a.level;
      f.decision_threshold = a.decisionThreshold;
      f.gauge_b = a.gaugeB;
      f.gauge_b_max = a.gaugeBMax;
      f.in.Port(g, gf, &input_game);
      for (uint32_t k = 0; k < qf::FighterKind09::kTimers; ++k)
        f.timers[k].Port(v.sequenceTimers[k]);
      holders.push_back(std::make_unique<port01::Holder>(port01::Holder{&f}));
      return holders.back().get();
    };
    for (uint32_t i = 0; i < kFighters; ++i) {
      Controller c;
      c.fighter = port(w.fighters[i]);
      c.third = port(w.opponents[i]);
      c.game = &game;
      controllers.push_back(c);
    }
  }
  // As the translated side's rewind: the dash from the same place and speed every frame.
  static void Rewind(Fighter& f) {
    f.x = 0;
    f.y = 100 << 16;
    f.velocity_x = 0x80000;
    f.acceleration_x = -0x4000;
  }
};

}  // namespace port09

void BM_Kind09FrameHandPort32(benchmark::State& state) {
  Kind09Fighters w;
  port09::Frame p(w);
  auto frame = [&](uint32_t i) {
    port09::Fighter& f = static_cast<port09::Fighter&>(*p.controllers[i].fighter->target);
    port09::Frame::Rewind(f);
    f.RunFrame();
    f.StepSequenceTimers();
    p.controllers[i].DecideMoveA();
  };
  frame(0);
  const port09::Fighter& f0 =
      static_cast<const port09::Fighter&>(*p.controllers[0].fighter->target);
  if (f0.velocity_x != 0x80000 - 0x4000 || f0.pressed == 0) {
    state.SkipWithError("the port did not reach the dash and the press");
    return;
  }
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFighters; ++i) frame(i);
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind09FrameHandPort32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "Kind-9 fighters' frame (per-frame routine to the dash, timer step, decision A), 32 fighters "
    "/ their unavoidable calls",
    "BM_Kind09FighterFrame32", "BM_Kind09FrameCalls32");
QF_BENCH_RATIO(
    "Kind-9 fighters' frame (per-frame routine to the dash, timer step, decision A), 32 fighters "
    "/ its hand port on host objects",
    "BM_Kind09FighterFrame32", "BM_Kind09FrameHandPort32");

// The kind-28 fighters' own members: 32 fighters, each frame the class's update (the control step,
// stubbed by a stage event, which hands it to its hook at once; then the chord record A, the timers
// K0 .. K3, the chord record B and K4, K5, each with the input words read again), the buttons held
// so that every member takes its edges. Against it, the floor: the same eight member steps called
// directly with the words read once.
struct Kind28Fighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  static constexpr uint32_t kHeld = 0x300;
  std::vector<uint32_t> fighters;

  Kind28Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    uint32_t table = rt.heap().Alloc(4 * kFighterSlots);
    for (uint32_t slot = 0; slot < kFighterSlots; ++slot) {
      g.set_u32(table + 4 * slot, kStandInAddress);
    }
    qf::GameStateView(g).stageEvent = 1;
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::FighterKind28));
      std::memset(g.host(f), 0, sizeof(qf::FighterKind28));
      qf::FighterKind28::Construct(g, f);
      qf::FighterKind28::SetupSequenceModes(g, f);
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.input.source = 1;
      v.input.pad.held = kHeld;
      fighters.push_back(f);
    }
  }
};

// The held word alternates each frame, so that every member sees its buttons change.
void Kind28Hold(Kind28Fighters& w, uint32_t f, uint32_t frame) {
  w.g.ref<qf::Fighter>(f).input.pad.held = (frame & 1) ? Kind28Fighters::kHeld : 0u;
}

void BM_Kind28MembersFrame32(benchmark::State& state) {
  Kind28Fighters w;
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (uint32_t f : w.fighters) {
      Kind28Hold(w, f, frame);
      qf::FighterKind28::UpdateFrame(w.g, f);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind28MembersFrame32)->Unit(benchmark::kMicrosecond);

// The floor: the eight member steps alone, called directly.
void BM_Kind28MemberSteps256(benchmark::State& state) {
  using K = qf::FighterKind28;
  Kind28Fighters w;
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (uint32_t f : w.fighters) {
      Kind28Hold(w, f, frame);
      qf::MemberStep s = qf::MemberStepOf(w.g, f);
      qf::StepSequenceRecordC(w.g, f + offsetof(K, chordA), s.input, s.step, s.gate);
      for (uint32_t k = 0; k < K::kTimersA; ++k) {
        qf::StepSequenceRecordA(w.g, f + offsetof(K, timersK) + k * sizeof(qf::SequenceTimer),
                                s.input, s.step, s.gate);
      }
      qf::StepSequenceRecordC(w.g, f + offsetof(K, chordB), s.input, s.step, s.gate);
      qf::StepSequenceRecordA(w.g, f + offsetof(K, k4), s.input, s.step, s.gate);
      qf::StepSequenceRecordA(w.g, f + offsetof(K, k5), s.input, s.step, s.gate);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_Kind28MemberSteps256)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "Kind-28 fighters' own members (update: stubbed control step, eight member steps), 32 "
    "fighters / the eight steps called directly",
    "BM_Kind28MembersFrame32", "BM_Kind28MemberSteps256");

}  // namespace
