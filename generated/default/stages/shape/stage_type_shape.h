// What every stage type has in common. A stage type is one class derived from Stage that supplies
// the stage's scripted course:
//   - its event method (the stage's slot 11, once per tick before the event task runs) walks the
//     event phases: it commits the phase latch and runs the handler of the current phase until one
//     answers non-zero (a handler that moved the phase on answers 0, so the next phase's handler
//     runs in the same tick), then ticks the stage's timer; some types add their own upkeep;
//   - a phase's spawner makes the phase's event task on the tick the phase is entered, then waits
//     for the task to end and for the type's own conditions, and moves the phase on;
//   - its event tasks run one scripted event each (the task-run shape of StageTask: the watched
//     slots' commands refreshed, the step run until it answers non-zero, the task's timer, its
//     counter, the scroll window eased);
//   - its per-slot command interpreter (the stage's slot 13) carries out the command each fighter
//     slot holds (-1 for an empty slot; a command outside the type's table does nothing and
//     answers the command word);
//   - small data getters that hand the type's image records to the stage base.
// The shapes below are written once; each type hands them its rows. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

// Fighter slots the stage scripts call besides the ones Fighter names (the fighter classes decide
// what they do with the arguments).
namespace stage_fighter {
inline constexpr uint32_t kSlotWalkToX = 115;  // (fighter, x): walk to x once idle
inline constexpr uint32_t kSlotPose = 119;     // (fighter, number: 3, 4, 101 or 300)
inline constexpr uint32_t kSlotMoveTo = 117;   // (fighter, x, z): 0 once it stands there
inline constexpr int32_t kIdleAction = 16;     // slot 7's answer while the fighter stands idle
}  // namespace stage_fighter

// The music level per pass of the scripts' fades (an image float).
inline constexpr GuestAddr kStageMusicLevelPerPass = 0x82328978;
// The closing fades' alpha step per countdown frame (an image float; type 2's closing steps its
// alpha by it, type 15's closing fades the music by it).
inline constexpr GuestAddr kStageAlphaPerFrame = 0x8201407C;

// The scripts' music fade, one pass per tick: while the countdown n is above 0, the music level
// n times the level per pass (the image float at `per_pass`), then n - 1 stored. True once it has
// run out (the new n is 0 or below, or it already was).
bool FadeStageMusic(Guest g, be<int32_t>& countdown, GuestAddr per_pass = kStageMusicLevelPerPass);

// The scripts' music fade-in, one pass per tick: while the countdown n is below `until`, the
// music level n times the level per pass, then n + 1 stored (nothing else runs in such a tick).
// True once n has reached `until`.
bool RaiseStageMusic(Guest g, be<int32_t>& countdown, int32_t until);

// The scripts' fades by a count: 1.0 less n times the image's fade step (its float at 0x82014150),
// in one rounding (the negated fused multiply-subtract).
float FadeAtCount(Guest g, int32_t n);

// A loop that a bad handler or step could keep going stops after this many passes in one tick.
inline constexpr uint32_t kStageLoopPasses = 10000;

// --- Construction ----------------------------------------------------------------------------

// Every stage type's constructor: Stage::Construct, then the class's table (the type adds its own
// few stores after it). Answers the stage.
GuestAddr ConstructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls);
GuestAddr ConstructStageType(Guest g, GuestAddr stage, GuestAddr table);  // an image table
// Every stage type's destructor: the class's table again, then Stage::Destruct.
void DestructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls);
void DestructStageType(Guest g, GuestAddr stage, GuestAddr table);

// --- Event phases -------------------------------------------------------------------------------

// The handler of one event phase: non-zero when the tick's phase work is done, 0 after it has
// requested another phase (which then runs at once).
using StagePhaseHandler = uint32_t (*)(Guest g, GuestAddr stage);
struct EventPhaseRow {
  int16_t phase;
  StagePhaseHandler handler;
};

// The phase loop of an event method: commit, run the current phase's handler (a phase without a
// row answers 1) until one answers non-zero, then the stage's timer.
void RunEventPhases(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows);

// An event method whose phase step is a routine of its own (`dispatch`): the step until it
// answers non-zero (bounded, as the phase loop), then the stage's timer.
void RunEventDispatch(Guest g, GuestAddr stage, uint32_t (*dispatch)(Guest g, GuestAddr stage));
// Such a phase step: commit, then the handler of the current phase (the rows in phase order, the
// phase read unsigned); 1 past them.
uint32_t DispatchEventPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows);

// --- Spawners -----------------------------------------------------------------------------------

// A phase's event task: its event number, its size and its constructor (task, stage), the type's
// own wait (non-zero: the phase goes on waiting once the task has ended), whether a failed
// allocation is tried again on the next tick (only where the task alone writes what the stage
// waits for, the stage result), what the type does first on every call of the spawner (none where
// not named), and what the type does besides on the tick the phase is entered,
// once the task has been asked for (none where not named; it reads the stage's event task where
// it waits for the task to be made), and the phase it goes to once the task and the wait are over
// (`next`'s answer, or `nextPhase`; the next one where neither is named).
struct SpawnerRow {
  uint8_t event;
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  uint32_t (*wait)(Guest g, GuestAddr stage) = nullptr;
  bool retry = false;
  void (*everyCall)(Guest g, GuestAddr stage) = nullptr;
  void (*enter)(Guest g, GuestAddr stage) = nullptr;
  int16_t (*next)(Guest g, GuestAddr stage) = nullptr;
  int16_t nextPhase = -1;  // -1: none
  GuestAddr address = 0;   // the spawner's own routine, where the row is one (PhaseSpawner)
};

// The spawner: on the tick the phase is entered, the task made and stored as the stage's event
// task and its event number written (1). Without memory the event is skipped (logged once) and no
// event number is written; a retrying row enters the same phase again on the next tick instead.
// Afterwards 1 while the task runs or the wait holds; then the next phase is requested (0).
uint32_t RunSpawner(Guest g, GuestAddr stage, const SpawnerRow& row);

// As RunSpawner, the task made by StartPhaseTask: a skipped event still names its number, as the
// phases of the later types have it.
uint32_t RunPhaseSpawner(Guest g, GuestAddr stage, const SpawnerRow& row);

// A closing event's award: `award` (kind 0) queued, and the session service told where there is
// one.
void QueueClosingAward(Guest g, uint32_t award);
// A row's entry for the closing event that alone writes the stage result (a retrying row): its
// award, once the task has been made.
template <uint32_t Award>
void QueueAwardOnceMade(Guest g, GuestAddr stage) {
  if (StageView(g, stage).eventTask) QueueClosingAward(g, Award);
}
// A row's entry for a closing event whose award comes on entry, also when the task could not be
// made.
template <uint32_t Award>
void QueueAwardOnEntry(Guest g, GuestAddr) {
  QueueClosingAward(g, Award);
}

// The wait of a phase after a group of enemies: 1 while a fighter is in slots 8 to 31 or the
// stage's preloaded files are not all there; then the files are adopted and 0.
uint32_t WaitForNoEnemiesThenFiles(Guest g, GuestAddr stage);
// A spawner's wait: 1 while a fighter is in slots 8 to 31.
uint32_t WaitForNoEnemies(Guest g, GuestAddr stage);
// The wait of a phase that never moves on once its task has ended: 1 always.
constexpr uint32_t WaitForever(Guest, GuestAddr) {
  return 1;
}

// The task of a phase on the tick the phase is entered (NewEventTask). Without memory the event is
// skipped with its number written, or, for a retrying event (the sole writer of what the stage
// waits for), the phase is entered again on the next tick with no event number meanwhile.
void StartPhaseTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                    GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage), bool retry);

// An event task made outside the spawner shape: `size` bytes built by `construct` (task, stage),
// stored as the stage's event task and its event number written. Without memory the stage keeps no
// task and no event number is written; the first failure of each event is logged, saying whether
// the caller tries again on the next tick (`retried`). Answers the task or 0.
GuestAddr NewEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                       GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage),
                       bool retried);

// The scripts' spawns: a cleared record with flags 0, the spawn byte, the controller word and the
// spawn value, then SpawnFighter. Answers the fighter or 0.
GuestAddr SpawnStageFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                            uint8_t level, uint16_t controller, int16_t value = 0);
// As SpawnStageFighter, the fighter kept on `team` (the record's keep-team flag) in place of its
// kind's team, with no spawn value.
GuestAddr SpawnTeamFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                           uint8_t level, uint8_t team, uint16_t controller);

// The class of event task N of stage type TYPE (two digits): its run at its own address and the
// finished test FINISHED, on the image table kStageType<TYPE>Task<N>Table.
#define QF_STAGE_TASK_CLASS(TYPE, N, FINISHED)                                           \
  inline constexpr auto kStageType##TYPE##Task##N##Slots = std::to_array<rex::SlotRow>({ \
      QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType##TYPE##Task##N::RunAddress),        \
      QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, FINISHED),                             \
  });                                                                                    \
  inline constexpr rex::ClassTable kStageType##TYPE##Task##N##Class {                    \
    .name = "StageType" #TYPE "Task" #N, .image = StageType##TYPE##Task##N::kVTable,     \
    .rows = kStageType##TYPE##Task##N##Slots                                             \
  }

// --- The task run
// ---------------------------------------------------------------------------------

// A slot the task watches before its step: a principal role's slot (principal 0 .. 4) or a fixed
// fighter slot, the role the interpreter is told, and the result word (task +48 + 4 * index) its
// answer goes to (kDropped: none).
struct WatchedSlot {
  static constexpr int8_t kFixedSlot = -1;
  static constexpr int8_t kDropped = -1;
  int8_t principal;
  uint8_t slot;
  uint8_t role;
  int8_t result;
};
inline constexpr uint8_t kScriptRole = 255;  // the role of the slots a script drives itself

// The five principal slots with roles 1 to 5, their answers into the result words 0 .. 4.
inline constexpr std::array<WatchedSlot, kPrincipalRoles> kPrincipalWatches{{
    {.principal = 0, .slot = 0, .role = 1, .result = 0},
    {.principal = 1, .slot = 0, .role = 2, .result = 1},
    {.principal = 2, .slot = 0, .role = 3, .result = 2},
    {.principal = 3, .slot = 0, .role = 4, .result = 3},
    {.principal = 4, .slot = 0, .role = 5, .result = 4},
}};
// A fixed slot driven by the script, its answer dropped.
constexpr WatchedSlot ScriptSlot(uint8_t slot) {
  return {WatchedSlot::kFixedSlot, slot, kScriptRole, WatchedSlot::kDropped};
}

// The result words of a task (from +48).
inline constexpr uint32_t kTaskResults = sizeof(StageTask);

// The watched slots of an event task of the usual order: slot 0 (role 0) into the first result
// word, the principal slots (roles 1 .. 5) into the next five, then the event's own.
inline constexpr uint32_t kEventOwnResults = 1 + kPrincipalRoles;  // the event's first own word
template <size_t N>
constexpr std::array<WatchedSlot, kEventOwnResults + N> EventWatches(
    std::array<WatchedSlot, N> own) {
  std::array<WatchedSlot, kEventOwnResults + N> out{};
  out[0] = {WatchedSlot::kFixedSlot, 0, 0, 0};
  for (uint32_t k = 0; k < kPrincipalRoles; ++k) {
    out[1 + k] = {int8_t(k), 0, uint8_t(k + 1), int8_t(k + 1)};
  }
  for (size_t k = 0; k < N; ++k) out[kEventOwnResults + k] = own[k];
  return out;
}
// A fixed slot driven by the script, its answer kept in result word `result`.
constexpr WatchedSlot KeptSlot(uint8_t slot, uint32_t result) {
  return {WatchedSlot::kFixedSlot, slot, kScriptRole, int8_t(result)};
}

// The fighter slots `first` .. `first` + N - 1 driven by the script, their answers kept in slot
// order from the event's first own result word.
template <size_t N>
constexpr std::array<WatchedSlot, N> KeptSlotRun(uint8_t first) {
  std::array<WatchedSlot, N> out{};
  for (size_t k = 0; k < N; ++k) out[k] = KeptSlot(uint8_t(first + k), kEventOwnResults + k);
  return out;
}

// An event task's constructor: the block cleared (where `clear`), StageTask::Construct (`reset`:
// the slot command block cleared too), the class's table, its result words cleared, and the view's
// participants captured where asked. Answers the task.
template <typename Task>
GuestAddr ConstructEventTask(Guest g, GuestAddr task, GuestAddr stage, GuestAddr table,
                             uint32_t reset, bool capture, bool clear = true) {
  if (clear) std::memset(g.host(task), 0, sizeof(Task));
  StageTask::Construct(g, task, stage, reset);
  Task& t = g.ref<Task>(task);
  t.task.vtable = table;
  for (auto& r : t.results) r = 0;
  if (capture) StageTask::CaptureScrollParticipants(g, task);
  return task;
}
template <typename Task>
GuestAddr ConstructEventTask(Guest g, GuestAddr task, GuestAddr stage, const rex::ClassTable& cls,
                             uint32_t reset, bool capture) {
  return ConstructEventTask<Task>(g, task, stage, rex::ClassTableAddress(g, cls), reset, capture);
}

// The stage's slot command (its slot 13, with r4 and r5 as given) as a task's run asks it for each
// slot it watches: the task's stage and the routine in slot 13 of the stage's table are read once
// for the run (neither changes while the task lives), then each slot is one table call.
class StageSlotCommand {
 public:
  StageSlotCommand(Guest g, GuestAddr task)
      : g_(g),
        stage_(StageOfTask(g, task)),
        routine_(rex::LoadU32(
            g.base, StageView(g, stage_).scene.base.base.vtable + 4 * Stage::kSlotSetSlotValue)) {}
  GuestAddr stage() const { return stage_; }
  int32_t operator()(int32_t slot, uint32_t role) const {
    return rex::CallGuest<int32_t>(g_, routine_, stage_, slot, role);
  }

 private:
  Guest g_;
  GuestAddr stage_;
  GuestAddr routine_;
};

// The run of an event task: the watched slots in order, the step until it answers non-zero, the
// task's timer, its counter, the task's own upkeep where it has one (`upkeep`), the scroll window
// eased.
using TaskStep = uint32_t (*)(Guest g, GuestAddr task);
using TaskUpkeep = void (*)(Guest g, GuestAddr task);
void RunEventTask(Guest g, GuestAddr task, std::span<const WatchedSlot> watched, TaskStep step,
                  TaskUpkeep upkeep = nullptr);
// The same with the task's slot command already made (a run that asks it for slots of its own
// first).
void RunEventTask(Guest g, GuestAddr task, const StageSlotCommand& command,
                  std::span<const WatchedSlot> watched, TaskStep step, TaskUpkeep upkeep = nullptr);

// The frame of an event task's step: the step latch committed, then the task, its stage, the
// scroll window, the event countdown (the block's tick countdown), PlayWork and the state to act
// on, with the scripts' common terms.
template <typename Task>
struct EventScript {
  Guest g;
  GuestAddr task;
  Task& t;
  GuestAddr stage;
  ScrollWindow& w;
  be<int32_t>& n;
  PlayWork& view;
  int16_t state;
  EventScript(Guest guest, GuestAddr at)
      : g(guest),
        task(at),
        t((StateLatchCommit(g, rex::AddrOf(at, &StageTask::step)), g.ref<Task>(at))),
        stage(t.task.stage),
        w(StageView(g, stage).slotCommandBlock.scroll),
        n(StageView(g, stage).slotCommandBlock.tickCountdown),
        view(g.ref<PlayWork>(GetPlayWork(g))),
        state(t.task.step.current) {}
  void Next() { t.task.step.pending = int16_t(state + 1); }
  void Goto(int16_t s) { t.task.step.pending = s; }
  int32_t Result(uint32_t k) const { return t.results[k]; }
  // The countdown lowered (stored): true once it reached exactly 0 / 0 or below.
  bool ToZero() {
    n = rex::ppc::SubW(n, 1);
    return n == 0;
  }
  bool AboveZero() {
    n = rex::ppc::SubW(n, 1);
    return n <= 0;
  }
  bool WindowIdle() { return MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task)) != 0; }
  // The stage's fader has reached its colour; its banner shows nothing.
  bool FaderIdle() const { return StageView(g, stage).stageFader.idle != 0; }
  bool BannerIdle() const { return StageView(g, stage).banner.state.current == StageBanner::kIdle; }
  void Push(std::initializer_list<uint32_t> ids) {
    const GuestAddr window = StageTask::GetMessageWindow(g, task);
    for (uint32_t id : ids) MessageWindow::PushMessage(g, window, id);
  }
  void Sounds(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) TriggerSoundEffect(g, id, 0);
  }
  // The music fade of a first state: true once it has run out.
  bool Faded() { return FadeStageMusic(g, n); }
  // The hand-over to the next stage once the banner shows nothing and the stage's preloaded files
  // are all there: the files adopted and the resource set of the next stage type (`variant`)
  // asked for. False (nothing done) until then.
  bool NextStageFilesAsked(uint8_t& variant) {
    if (!BannerIdle()) return false;
    if (Stage::ArePreloadFilesReadyOfOwner(g, task) == 0) return false;
    Stage::AdoptPreloadedFilesOfOwner(g, task);
    variant = GameStateView(g).nextStageType;
    RequestResourceSetFiles(g, int8_t(variant));
    return true;
  }
  // The stage's closing fade over the states `first` to `first` + 2: the exit fade begun once the
  // window is idle, then a tick that waits for the fader to be idle. True in the last state once
  // the fader is idle again.
  bool CloseWithFade(int16_t first) {
    Stage& s = StageView(g, stage);
    if (state == first) {
      if (WindowIdle()) {
        s.exitFadeAlternate = 1;
        Goto(int16_t(first + 1));
      }
      return false;
    }
    if (s.stageFader.idle == 0) return false;
    if (state == first + 1) {
      Goto(int16_t(first + 2));
      return false;
    }
    return true;
  }
  // The end of an event: play goes on (no event) and the view takes every fighter again.
  void EndEvent() {
    GameStateView(g).stageEvent = 0;
    StageTask::ReleaseScrollParticipants(g, task);
  }
};

// --- The slot command interpreter ----------------------------------------------------------------

// One command's call: the stage, the fighter slot (0 .. 23), the role and the slot's fighter.
struct SlotCommandCall {
  GuestAddr stage;
  uint32_t slot;
  uint32_t role;
  GuestAddr fighter;
};
// A command of the table (command 2 first): its result.
using SlotCommand = int32_t (*)(Guest g, const SlotCommandCall& call);

// The slot command table's fighter slots (0 .. 23).
inline constexpr uint32_t kSlotCommandSlots = 24;
inline bool InSlotCommandTable(int32_t slot) {
  return slot >= 0 && uint32_t(slot) < kSlotCommandSlots;
}
// The command word A and parameter B of fighter slot `slot` (0 .. 23) in the stage's block.
inline be<int32_t>& SlotCommandOf(Guest g, GuestAddr stage, uint32_t slot) {
  return StageView(g, stage).slotCommandBlock.commands[slot];
}
inline be<int32_t>& SlotParameterOf(Guest g, GuestAddr stage, uint32_t slot) {
  return StageView(g, stage).slotCommandBlock.parameters[slot];
}
namespace slot_commands {
// Logs (once) a slot outside the table; answers -1.
int32_t NoSuchSlot(int32_t slot);
}  // namespace slot_commands

// The interpreter frame: -1 for a slot without a fighter (or outside the command table); a command
// word outside the table (A - 2 as an unsigned number) answers the word and does nothing. Inline,
// so that each type's interpreter is one frame with its table: every watched slot of every event
// pass comes through it.
[[gnu::always_inline]] inline int32_t RunSlotCommands(Guest g, GuestAddr stage, int32_t slot,
                                                      uint32_t role,
                                                      std::span<const SlotCommand> commands) {
  if (!InSlotCommandTable(slot)) [[unlikely]] {
    return slot_commands::NoSuchSlot(slot);
  }
  const GuestAddr fighter = SlotFighter(g, uint32_t(slot));
  if (!fighter) return -1;
  const int32_t command = SlotCommandOf(g, stage, uint32_t(slot));
  const uint32_t index = uint32_t(command) - 2;
  if (index >= commands.size()) return command;
  return commands[index](g, {stage, uint32_t(slot), role, fighter});
}

// A stage type's interpreter (its slot 13) at the row's address: RunSlotCommands over the type's
// command table. The class declares the table (`kCommands`, its size the number of commands from
// 2 on) and its file defines it beside the commands it names.
struct SlotCommandRow {
  GuestAddr address;
  std::span<const SlotCommand> commands;
};
template <const auto& Rows, size_t I>
struct SlotCommandInterpreter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static int32_t Run(Guest g, GuestAddr stage, int32_t slot, uint32_t role) {
    return RunSlotCommands(g, stage, slot, role, Rows[I].commands);
  }
};

// The shorthands the interpreters' commands share. A command either finishes to n (A = n, the
// answer n) or stays (the answer is A as it stands, and the same command runs on the next frame).
// Inline: every command of every interpreter ends in one of them.
inline be<int32_t>& CommandWord(Guest g, const SlotCommandCall& c) {  // A[slot]
  return SlotCommandOf(g, c.stage, c.slot);
}
inline be<int32_t>& CommandParameter(Guest g, const SlotCommandCall& c) {  // B[slot]
  return SlotParameterOf(g, c.stage, c.slot);
}
inline int32_t FinishCommand(Guest g, const SlotCommandCall& c, int32_t next) {
  CommandWord(g, c) = next;
  return next;
}
inline int32_t StayCommand(Guest g, const SlotCommandCall& c) {
  return CommandWord(g, c);
}
// A table entry that carries out nothing: the command word is answered as it stands.
inline int32_t NoCommand(Guest g, const SlotCommandCall& c) {
  return CommandWord(g, c);
}
// B -= 1 (stored); true on the call whose new B is exactly 0 (a B of 0 or below at entry goes on
// falling and never acts).
bool CountCommandDown(Guest g, const SlotCommandCall& c);
// The fighter's current action (its slot 7) and whether it is the idle action.
int32_t CurrentAction(Guest g, GuestAddr fighter);
bool FighterIdle(Guest g, GuestAddr fighter);
// Start action n: BeginAction, then the fighter's slot 9 with n; cleared: BeginAction, the motion
// and the crouch flag cleared, then slot 9.
void StartFighterAction(Guest g, GuestAddr fighter, int32_t action);
void StartFighterActionCleared(Guest g, GuestAddr fighter, int32_t action);

// The turn toward B once the fighter stands idle (its slot 115 with B), then finish to `next`;
// until then the command stays.
int32_t TurnToParameterWhenIdle(Guest g, const SlotCommandCall& c, int32_t next);

// The growth sequence of a fighter's last effect, one call per tick with B its progress from 0:
// action 70 and sound 486 at the start, action 0 once B is above 767, B + 4 below 128, + 2 below
// 384, then + (B - 368) / 8; the effects across the fighter (level B / 32, at most 3, 0 from 384
// on) and a growing EffectC19 on the fighter's draw layer (+ 2, - 2 on odd frames), sound 487 at
// 384. Once B passes 1023 the fighter is finished and the command becomes `end`. The effect's
// scale words follow B up to 128; then, up to 384, the first keeps following B and the second
// stays 128 (`steadyBoth`: both stay 128). Answers the command word.
int32_t RunGrowthSequence(Guest g, const SlotCommandCall& c, int32_t end, bool steadyBoth = false);

// The fighter `held` struck down: out of the hit passes (every box list off, gauge A 0), and an
// attack object without owner at its feet just behind it; a new object takes team 0, every box
// list and the hit slot of `hitter`.
void StrikeDownHeld(Guest g, GuestAddr hitter, GuestAddr held);

// A growing EffectC19 on the fighter, built from a transform record of `extent` at the high
// coordinate with no offset; 0 when none could be made.
GuestAddr CreateGrowingEffect(Guest g, GuestAddr fighter, int32_t extent);

// A fighter's dissolve, one call per tick with B counting ticks from 0: the effects across the
// fighter at level B / `levelStep` (at most 3, 0 past 224), action 0 past 384, B growing by
// (B - 224) / 8 more a tick past 224; a growing EffectC19 on the fighter's draw layer (+ 2 on odd
// frames, - 2 on even ones) whose scale words are 512 - B and 2 B. Once B reaches 512 the fighter
// is finished and the command becomes `parked` (that tick still spawns). The command stays.
int32_t RunDissolveSequence(Guest g, const SlotCommandCall& c, int32_t levelStep, int32_t parked);

// The messages a command pushes by the slot's role (the window idle and the slot's player byte not
// negative): the ids of the role's row, or `others` for a role without one.
struct RoleMessagesRow {
  uint32_t role;
  std::array<uint32_t, 3> ids;
};
void PushRoleMessages(Guest g, const SlotCommandCall& c, std::span<const RoleMessagesRow> rows,
                      std::span<const uint32_t> others);

// The slot's command word and parameter; out of range (a principal slot word that names no fighter
// slot of the table) nothing is written.
void SetSlotCommand(Guest g, GuestAddr stage, int32_t slot, int32_t command);
// The same command word for each of `slots`, in order.
void SetSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                     int32_t command);
void SetSlotParameter(Guest g, GuestAddr stage, int32_t slot, int32_t value);

// The fighter of the principal slot word `role_index` (0 .. 4), 0 when none (or the word names no
// fighter slot).
GuestAddr PrincipalFighter(Guest g, GuestAddr stage, uint32_t role_index);
// The player byte of fighter slot `slot` (negative: no player).
int8_t PlayerByte(Guest g, int32_t slot);

// Command 3's action of the later types: the command finished (A = 1), and a fighter in action 1
// begins action 3 with its byte +249 cleared and its command byte 2. Answers 1.
int32_t StartAction3FromAction1(Guest g, const SlotCommandCall& c);

// Command 4's action of the later types: into action 4 with the fighter's step hook; once action
// 4's step reports done, action 1 with command byte 1 and the command finished (1).
int32_t RunAction4UntilDone(Guest g, const SlotCommandCall& c);

// The hover of the later types, one call per tick: the y speed takes the pull and y the speed; the
// pull turns round once the speed is 0.25 either way. The effects across the fighter (selector 1):
// count 1 while B is above 0, 0 at 0, and below 0 count 0 only on the frames whose count has a
// bit of 0x18 set. The command stays.
int32_t RunHover(Guest g, const SlotCommandCall& c);

// The effect burst around the fighter, one call per tick with B its countdown: level 3 while B is
// above 127, else B / 32 toward zero; B - 1 stored, and the command finished (A = 1) once it is 0
// or below. Answers the command word.
int32_t RunEffectBurst(Guest g, const SlotCommandCall& c);

// The fighter a slot command's role-3 call also moves: the fighter of kCompanionSlot (the kind-6
// companion of role 3's principal character). 0 for any other role, or when that slot is empty
// (logged once).
inline constexpr uint32_t kCompanionRole = 3;
GuestAddr RoleCompanion(Guest g, const SlotCommandCall& c);

// The stance copy: the fighter's s16 +48 takes its +50, for the role-3 companion too.
void ResetStanceWithCompanion(Guest g, const SlotCommandCall& c);

// A command's place by fighter slot, around the scroll window's target centre: x = centre + dx,
// the depth z, the command word afterwards, and what the fighter starts first (action -1: none;
// facing -1: kept).
struct SlotPlaceRow {
  uint8_t slot;
  int32_t dx, z;
  int32_t next;
  int16_t action;
  int8_t facing;
};
// The row of the call's slot, placed (A = the row's next); a slot without a row is not moved and
// the command finishes (A = 1; logged once). The role-3 companion then takes the fighter's x and
// z. Answers the command word.
int32_t PlaceBySlotRow(Guest g, const SlotCommandCall& c, std::span<const SlotPlaceRow> rows);

// --- The view of an event ------------------------------------------------------------------------

// What an event task's constructor sets on the view: the scroll window's target centre and
// half-width (snapped at once when asked), PlayWork's first x range (left, right) and height (when
// asked), its depth from the stage's depth word (depthMax << 16) when asked, and the wait counter.
// The defaults are the view most events set up: 640.0 wide, snapped, the range 0 .. 28672.0 at
// height -160.0 and the stage's depth, no wait.
struct EventViewRow {
  int32_t centre;
  int32_t halfWidth = rex::ppc::Fixed16(320);
  bool snap = true;
  int32_t scrollLeft = 0, scrollRight = Fixed16(28672);
  int32_t heightY = rex::ppc::Fixed16(-160);
  bool height = true;  // false: PlayWork's height left as it stands
  bool depthFromMax = true;
  int32_t wait = 0;
};
void SetUpEventView(Guest g, GuestAddr task, const EventViewRow& row);
// The snapped view: the target centre snapped with no half-width, PlayWork's first x range left ..
// right; its height and depth left as they stand.
constexpr EventViewRow SnappedView(int32_t centre, int32_t left, int32_t right) {
  return {.centre = centre,
          .halfWidth = 0,
          .scrollLeft = left,
          .scrollRight = right,
          .height = false,
          .depthFromMax = false};
}

// --- Wave stages ---------------------------------------------------------------------------------

// The wave index of the stage's script task (its record index), 0 without the task.
int32_t StageWaveIndex(Guest g, GuestAddr stage);

// The end of a stage that waits for its waves: the wave index the phase needs (0: none), then no
// fighter in slots 8 to 31; the kinds marked in the progress set in order, and further kinds when
// the wave index has reached `moreFrom` (0: none); the stage result 255 and the next phase.
struct WaveEndRow {
  int32_t wavesNeeded;
  std::array<int32_t, 4> kinds;
  uint8_t kindCount;
  int32_t moreFrom;
  std::array<int32_t, 2> more;
  GuestAddr address = 0;  // the type's own routine, where the row is one (StageWaveEnd)
};
// 1 while it waits, 0 once it has moved the phase on.
uint32_t FinishStageWaves(Guest g, GuestAddr stage, const WaveEndRow& row);
template <const auto& Rows, size_t I>
struct StageWaveEnd {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr stage) { return FinishStageWaves(g, stage, Rows[I]); }
};

// --- Stage controllers -------------------------------------------------------------------------

// The state step the stage types' own controllers add to their tables.
inline constexpr uint32_t kStageControllerSlotRunState = 10;

// The think of a stage's own controller (its slot 1): the state step until it answers non-zero
// while the fighter is there and the controller's state (its `parameter`) is not `end`; otherwise
// the controller is dropped. A step the table does not answer ends the tick (logged once).
void RunStageControllerSteps(Guest g, GuestAddr controller, int16_t end);

// --- Upkeep of the first principal fighter -------------------------------------------------------

// Per type: the fighter slot the reset asks for its action 105, and whether the fighter leaves the
// play area's hold (+240).
struct PrincipalUpkeepRow {
  uint32_t actionSlot;
  bool leaveArea;
};
// While a controller drives the first principal fighter its gauge A stays full; unplayed and
// without a controller it is reset and gets a kind-2 controller.
void RunPrincipalUpkeep(Guest g, GuestAddr stage, const PrincipalUpkeepRow& row);
// The types that keep it: type 0 starts action 105 outright and keeps the play area's hold; types
// 1 and 2 ask for it and let the fighter leave the area.
inline constexpr PrincipalUpkeepRow kType00Upkeep{.actionSlot = Fighter::kSlotStartAction,
                                                  .leaveArea = false};
inline constexpr PrincipalUpkeepRow kType01Upkeep{.actionSlot = Fighter::kSlotRequestAction,
                                                  .leaveArea = true};
inline constexpr PrincipalUpkeepRow kType02Upkeep{.actionSlot = Fighter::kSlotRequestAction,
                                                  .leaveArea = true};

// --- Scene colours
// ---------------------------------------------------------------------------------

// One SceneWork colour float a stage shifts: its byte offset, its start in display mode 1 and in
// the other modes, and its end (image float addresses).
struct SceneColourShiftRow {
  uint32_t offset;
  GuestAddr mode1From, otherFrom, to;
};
// Each row's float set to start x (1 - t) + end x t, in row order.
void ShiftSceneColours(Guest g, std::span<const SceneColourShiftRow> rows, float t);

// --- Data getters
// ---------------------------------------------------------------------------------

// A getter answers a constant, the address of an image record, or the word stored at an address.
enum class GetterAnswer : uint8_t { kConstant, kAddress, kWordAt };
struct DataGetterRow {
  GuestAddr address;
  GetterAnswer answer;
  uint32_t value;
};

// The type-id getters that two stage types share: the code of type 8 holds the one answering
// 21, the code of type 2 the one answering 22, and types 21 and 22 enter them in their tables.
inline constexpr DataGetterRow kTypeId21Getter{0x82580C80, GetterAnswer::kConstant, 21};
inline constexpr DataGetterRow kTypeId22Getter{0x82572250, GetterAnswer::kConstant, 22};
template <const auto& Rows, size_t I>
struct StageDataGetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g) {
    constexpr DataGetterRow row = Rows[I];
    if constexpr (row.answer == GetterAnswer::kWordAt) {
      return g.ref<rex::be<uint32_t>>(row.value);
    } else {
      return row.value;
    }
  }
};

// --- Finished tests
// -------------------------------------------------------------------------------

// A task class's finished test (task slot 1): 1 when its step state is the class's final state.
// One routine per final state serves every class that ends there.
struct FinishedTestRow {
  GuestAddr address;
  int16_t step;
};
template <const auto& Rows, size_t I>
struct TaskFinishedTest {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr task) {
    return g.ref<StageTask>(task).step.current == Rows[I].step ? 1 : 0;
  }
};

// A finished test that no image routine is known to hold: 1 when the task's step state is
// `State`. It answers a task table's slot 1 only where nothing else answers the word.
template <int16_t State>
uint32_t TaskInState(Guest g, GuestAddr task) {
  return g.ref<StageTask>(task).step.current == State ? 1 : 0;
}

// The class of event task N of stage type TYPE whose finished test is TaskInState<STATE>.
#define QF_STAGE_TASK_CLASS_IN_STATE(TYPE, N, STATE)                                     \
  inline constexpr auto kStageType##TYPE##Task##N##Slots = std::to_array<rex::SlotRow>({ \
      QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType##TYPE##Task##N::RunAddress),        \
      QF_SLOT(StageTask::kSlotIsFinished, TaskInState<STATE>),                           \
  });                                                                                    \
  inline constexpr rex::ClassTable kStageType##TYPE##Task##N##Class {                    \
    .name = "StageType" #TYPE "Task" #N, .image = StageType##TYPE##Task##N::kVTable,     \
    .rows = kStageType##TYPE##Task##N##Slots                                             \
  }

// --- The routines that only hand a class's rows to the shapes -----------------------------------
//
// A stage type's constructor, deleting destructor and event method, its spawners and its event
// tasks' constructors and runs are rows of the class, declared in the class after the routines
// they name (a phase names its spawner, a run its step), each made a routine of the class by
// QF_STATIC_ROW_ROUTINE and registered by RowEntries:
//   static constexpr auto kSpawners = std::to_array<SpawnerRow>({{.event = 1, ..., .address = A}});
//   QF_STATIC_ROW_ROUTINE(SpawnEventTask1, PhaseSpawner, kSpawners, 0);
//   static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, SpawnEventTask1}});
//   static constexpr StageTypeRow kRoutines[] = {{.construct = A, ..., .phases = kPhases}};
//   QF_STATIC_ROW_ROUTINE(Construct, StageConstruct, kRoutines, 0);
// The tables are the image's, so the rows name them by address (the class's kVTable).

// The class's constructor (Stage::Construct, the table, PlayWork's depthMax where the row names
// one; answers the stage), its deleting destructor (the table again, Stage::Destruct, the block
// freed when bit 0 of the flags is set; answers the stage) and its event method (the phase loop
// over `phases`; or, StageDispatchedEventMethod, the phase step until it answers non-zero, the
// step at `dispatch` where it is a routine of its own).
struct StageTypeRow {
  GuestAddr construct = 0;
  GuestAddr deletingDestructor = 0;
  GuestAddr advanceEvents = 0;
  GuestAddr dispatch = 0;
  GuestAddr table;
  int32_t depthMax = -1;  // -1: not written
  std::span<const EventPhaseRow> phases = {};
};
template <const auto& Rows, size_t I>
struct StageConstruct {
  static constexpr GuestAddr kAddress = Rows[I].construct;
  static GuestAddr Run(Guest g, GuestAddr stage) {
    ConstructStageType(g, stage, Rows[I].table);
    if constexpr (Rows[I].depthMax >= 0) {
      g.ref<PlayWork>(GetPlayWork(g)).depthMax = uint16_t(Rows[I].depthMax);
    }
    return stage;
  }
};
template <const auto& Rows, size_t I>
struct StageDeletingDestructor {
  static constexpr GuestAddr kAddress = Rows[I].deletingDestructor;
  static void Destruct(Guest g, GuestAddr stage) { DestructStageType(g, stage, Rows[I].table); }
  static constexpr auto& Run = DeleteThrough<&Destruct>;
};
template <const auto& Rows, size_t I>
struct StageEventMethod {
  static constexpr GuestAddr kAddress = Rows[I].advanceEvents;
  static void Run(Guest g, GuestAddr stage) { RunEventPhases(g, stage, Rows[I].phases); }
};
// The phase step (DispatchEventPhase over `phases`) and the event method that runs it
// (RunEventDispatch).
template <const auto& Rows, size_t I>
struct StagePhaseStep {
  static constexpr GuestAddr kAddress = Rows[I].dispatch;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return DispatchEventPhase(g, stage, Rows[I].phases);
  }
};
template <const auto& Rows, size_t I>
struct StageDispatchedEventMethod {
  static constexpr GuestAddr kAddress = Rows[I].advanceEvents;
  static void Run(Guest g, GuestAddr stage) {
    RunEventDispatch(g, stage, StagePhaseStep<Rows, I>::Run);
  }
};

// A phase's spawner at its own address (the row's `address`): RunPhaseSpawner, or RunSpawner for
// the earlier types whose skipped event names no number (EventSpawner).
template <const auto& Rows, size_t I>
struct PhaseSpawner {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr stage) { return RunPhaseSpawner(g, stage, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct EventSpawner {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr stage) { return RunSpawner(g, stage, Rows[I]); }
};

// An event task class's constructor (ConstructEventTask with the class's table, `reset`, `capture`
// and `clear`, then the view set up and the event countdown set where the row names them; answers
// the task) and its run
// (RunEventTask over `watched` with `step`, and `upkeep` where named).
template <typename Task>
struct EventTaskRow {
  using View = Task;
  GuestAddr construct = 0;
  GuestAddr run = 0;
  GuestAddr table = 0;
  uint32_t reset = 1;
  bool capture = true;
  bool clear = true;  // false: only the task's own words are written, the rest of its block kept
  const EventViewRow* view = nullptr;
  int32_t countdown = 0;  // the event countdown (the block's tick countdown) set; 0: left cleared
  std::span<const WatchedSlot> watched = {};
  TaskStep step = nullptr;
  TaskUpkeep upkeep = nullptr;
};
template <const auto& Rows, size_t I>
struct EventTaskConstruct {
  static constexpr GuestAddr kAddress = Rows[I].construct;
  static GuestAddr Run(Guest g, GuestAddr task, GuestAddr stage) {
    using Task = typename std::remove_cvref_t<decltype(Rows[I])>::View;
    ConstructEventTask<Task>(g, task, stage, Rows[I].table, Rows[I].reset, Rows[I].capture,
                             Rows[I].clear);
    if constexpr (Rows[I].view != nullptr) SetUpEventView(g, task, *Rows[I].view);
    if constexpr (Rows[I].countdown != 0) {
      StageView(g, stage).slotCommandBlock.tickCountdown = Rows[I].countdown;
    }
    return task;
  }
};
template <const auto& Rows, size_t I>
struct EventTaskRun {
  static constexpr GuestAddr kAddress = Rows[I].run;
  static void Run(Guest g, GuestAddr task) {
    RunEventTask(g, task, Rows[I].watched, Rows[I].step, Rows[I].upkeep);
  }
};

}  // namespace qf
