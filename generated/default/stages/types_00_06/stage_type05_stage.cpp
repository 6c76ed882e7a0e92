// Stage type 5's class: construction and destruction, the event method and its two spawners, the
// enemy groups, and the two event tasks' construction and runs.
#include <algorithm>
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type05.h"
#include "stages/types_21_33/stage_type_28.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;

namespace {

// Builds the stage, runs its two event phases and fills the enemy slots. Phase 0 makes event 1's
// task; phase 1 makes a new event 2 task for each repetition and raises waveCounter first. A task
// keeps the wave number it was constructed with, and its script hands that number to SpawnWave. A
// repetition is over when its task is gone and no enemy slot is live; scriptByte945, negative
// after a script's end route, then decides between leaving the phase and entering it again.
constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType05::SpawnEventTask1},
    {1, StageType05::SpawnEventTask2},
});
constexpr uint32_t kControlSlot = 20;  // the interpreter's own command word

// The enemy group: the team it joins, how far past the view's right edge it enters and at what
// depth, and the levelling under the rule option.
constexpr uint8_t kEnemyTeam = 16;
constexpr int32_t kEntryOffset = 0x1000000;  // 256.0
constexpr int32_t kEntryZ = 0x600000;        // 96.0
constexpr uint32_t kSmallGroups = 3;         // RandomBelow(3) + 1 fighters without the option
constexpr uint32_t kMaxLast = 8;             // at most 9 fighters
constexpr uint16_t kVariants = 12;
constexpr int32_t kStatCap = 32;
constexpr int16_t kLevelledThreshold = 20;
// The stats the levelling raises, and the two whose surplus it shares out.
constexpr std::array<uint32_t, 4> kRaised = {0, 2, 4, 5};
constexpr std::array<uint32_t, 2> kShared = {1, 3};

uint32_t LastEnemySlot(Guest g) {
  return GameRuleFlagBit(g) ? StageType05::kLastEnemySlotOption : StageType05::kLastEnemySlot;
}
// The stage argument is there for the spawner row's wait and is not used: the count comes from the
// game state, over the slots the rule option allows.
uint32_t EnemiesLeft(Guest g, GuestAddr) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState),
                        int32_t(StageType05::kFirstEnemySlot), int32_t(LastEnemySlot(g)));
}
uint32_t Wave(Guest g, GuestAddr stage) {
  return g.ref<StageType05>(stage).waveCounter;
}

constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType05Task1),
                             .construct =
                                 [](Guest g, GuestAddr task, GuestAddr stage) {
                                   return StageType05Task1::Construct(g, task, stage,
                                                                      Wave(g, stage));
                                 },
                             .wait = EnemiesLeft,
                             .retry = false};
GuestAddr ConstructEvent2(Guest g, GuestAddr task, GuestAddr stage) {
  return StageType05Task2::Construct(g, task, stage, Wave(g, stage));
}

// Stats + d formed at full width before the cap, so a large stat cannot wrap below it.
void Level(Guest g, GuestAddr f) {
  ActorRecord& a = g.ref<GameObject>(f).actor;
  int32_t t = 0;
  for (uint32_t i : kShared) {
    // A stat of 0 is left out, as it would take 1 off the surplus; it still becomes 1 below.
    if (a.stats[i] != 0) t += int32_t(a.stats[i]) - 1;
  }
  const int32_t d = DivS32(t, 3);
  for (uint32_t i : kShared) a.stats[i] = 1;
  // Each raised stat gets the whole of d, not a part of it. Shared stats 8 and 6 give a surplus of
  // 7 + 5 = 12 and d = 4: a raised stat of 10 becomes 14, one of 30 stops at 32.
  for (uint32_t i : kRaised) a.stats[i] = uint8_t(std::min(int32_t(a.stats[i]) + d, kStatCap));
  a.decisionThreshold = kLevelledThreshold;
}

template <class Task>
GuestAddr ConstructTask(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave,
                        const rex::ClassTable& cls) {
  StageTask::Construct(g, task, stage, 1);
  StageType05Task& t = g.ref<Task>(task).t;
  // Written after the base constructor, so the task ends up with its own class's table whatever
  // the base left there.
  t.task.vtable = rex::ClassTableAddress(g, cls);
  const GuestAddr effect = AddrOf(task, &StageType05Task::effect);
  HandleInit(g, effect);
  HandleRelease(g, effect, 0);
  for (auto& r : t.playerResults) r = 0;
  // The scripts take a negative result or 1 as settled, so 0 keeps their wait for the group closed
  // until a command has answered.
  for (auto& r : t.enemyResults) r = 0;
  t.wave = wave;
  return task;
}

// Results 0 and 1 belong to the players, so a slot's result is its number less 6: slot 8 writes
// result 2, which is enemyResults[0], and slot 16 writes result 10, enemyResults[8].
constexpr auto kEnemyWatches = std::to_array<WatchedSlot>({
    {.principal = WatchedSlot::kFixedSlot, .slot = 8, .role = kScriptRole, .result = 2},
    {.principal = WatchedSlot::kFixedSlot, .slot = 9, .role = kScriptRole, .result = 3},
    {.principal = WatchedSlot::kFixedSlot, .slot = 10, .role = kScriptRole, .result = 4},
    {.principal = WatchedSlot::kFixedSlot, .slot = 11, .role = kScriptRole, .result = 5},
    {.principal = WatchedSlot::kFixedSlot, .slot = 12, .role = kScriptRole, .result = 6},
    {.principal = WatchedSlot::kFixedSlot, .slot = 13, .role = kScriptRole, .result = 7},
    {.principal = WatchedSlot::kFixedSlot, .slot = 14, .role = kScriptRole, .result = 8},
    {.principal = WatchedSlot::kFixedSlot, .slot = 15, .role = kScriptRole, .result = 9},
    {.principal = WatchedSlot::kFixedSlot, .slot = 16, .role = kScriptRole, .result = 10},
});
static_assert(kEnemyWatches.size() == StageType05Task::kEnemySlots);
static_assert(offsetof(StageType05Task, enemyResults) == kTaskResults + 4 * 2);

// The players' slots first, each told its player's character byte as its role, then the enemies.
void RunTask(Guest g, GuestAddr task, TaskStep step) {
  StageType05Task& t = g.ref<StageType05Task>(task);
  const GameState& gs = GameStateView(g);
  for (uint32_t k = 0; k < 2; ++k) {
    // Read again on every run, so a changed character byte reaches the slot's command on the next
    // one.
    const int32_t role = gs.slotEntries[1 + k];
    t.playerResults[k] = CallSlotCommand(g, task, int32_t(1 + k), uint32_t(role));
  }
  RunEventTask(g, task, kEnemyWatches, step);
}

}  // namespace

GuestAddr StageType05::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType05Class);
  StageType05& s = g.ref<StageType05>(stage);
  s.waveCounter = 0;
  s.unused203964 = 0;
  // Event 1 centres its view between these two scroll bounds; event 2 saves the pair, opens the
  // range and writes the pair back before it finishes.
  PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  w.scrollLeft = kRangeLow;
  w.scrollRight = kRangeHigh;
  w.depthMax = kDepthWord;
  return stage;
}

void StageType05::Destruct(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType05Class);
}

GuestAddr StageType05::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&StageType05::Destruct>(g, stage, flags);
}

void StageType05::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
  // Comes after the phases, so each call leaves the control word at 0: the command a script's
  // closing effect writes to slot 20 lasts no longer than the next call.
  SetSlotCommand(g, stage, int32_t(kControlSlot), 0);
}

uint32_t StageType05::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kEvent1);
}

uint32_t StageType05::SpawnEventTask2(Guest g, GuestAddr stage) {
  StageType05& s = g.ref<StageType05>(stage);
  StateLatch& phase = s.stage.stepLatch;
  if (phase.changed) {
    // Raised before the task is made, because ConstructEvent2 reads the counter: event 1 ran with
    // 0, the first repetition gets 1. At kMaxWave it stays there while the repetitions go on.
    s.waveCounter = std::min<uint32_t>(s.waveCounter + 1, kMaxWave);
    // Without memory the repetition is skipped; the loop goes on with the next one.
    NewEventTask(g, stage, 2, sizeof(StageType05Task2), ConstructEvent2, false);
    return 1;
  }
  // Both waits are needed: the script can finish while enemies are still live, and the next group
  // uses the same slots.
  if (s.stage.eventTask) return 1;
  if (EnemiesLeft(g, stage)) return 1;
  if (GameStateView(g).scriptByte945 < 0) {
    phase.pending = int16_t(phase.current + 1);
  } else {
    phase.first = 1;  // the phase is entered again: the next repetition starts this tick
  }
  return 0;
}

void StageType05::SpawnWave(Guest g, uint32_t wave) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  g.ref<SpawnRecord>(rec).flags = SpawnRecord::kFlagKeepTeam;
  g.ref<SpawnRecord>(rec).team = kEnemyTeam;
  const bool option = GameRuleFlagBit(g);
  // `last` is an index, so the group has one fighter more. With the option, wave 1 gives last 3
  // and four fighters, and from wave 6 on it stays at 8; without it the wave number has no
  // influence.
  const uint32_t last =
      option ? std::min(wave + 2, kMaxLast) : uint32_t(RandomBelow(g, int32_t(kSmallGroups)));
  // One record serves the whole group: flags and team stay as set above, while level, variant and
  // controller are written anew for each fighter.
  for (uint32_t i = 0; i <= last; ++i) {
    g.ref<SpawnRecord>(rec).level = RollFromPlayerFighterSum(g);
    const uint32_t k = uint32_t(RandomBelow(g, int32_t(kStageType05WaveEntries)));
    const StageType05WaveEntry& e =
        g.ref<StageType05WaveEntry>(kStageType05Waves + sizeof(StageType05WaveEntry) * k);
    uint16_t variant = uint16_t(e.variantBase + i);
    // Adding i gives fighters drawn from the same entry different variants. Base 10 with i = 5
    // makes 15, which wraps to 3. With i at most 8, the single subtraction is enough for a base up
    // to 15.
    if (variant >= kVariants) variant = uint16_t(variant - kVariants);
    SpawnRecord& r = g.ref<SpawnRecord>(rec);
    r.spawnValue = int16_t(variant);
    r.controller = e.controller;
    const int32_t x = AddW(g.ref<PlayWork>(GetPlayWork(g)).edgeRight, kEntryOffset);
    const GuestAddr f =
        SpawnFighter(g, rec, uint32_t(int32_t(e.kind)), kFirstEnemySlot + i, x, kEntryZ);
    CreateAttachedDisplayKind2(g, f);
    // Level writes straight into the fighter's record, so an address of 0 must not reach it.
    if (option && f) Level(g, f);
  }
}

GuestAddr StageType05Task1::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  return ConstructTask<StageType05Task1>(g, task, stage, wave, kStageType05Task1Class);
}

GuestAddr StageType05Task2::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  ConstructTask<StageType05Task2>(g, task, stage, wave, kStageType05Task2Class);
  // Needs the finished task, so it follows ConstructTask. Event 1 captures in its script's state 0
  // instead; both scripts release the participants in the state that waits for the closing effect.
  StageTask::CaptureScrollParticipants(g, task);
  return task;
}

void StageType05Task1::Run(Guest g, GuestAddr task) {
  RunTask(g, task, Step);
}

void StageType05Task2::Run(Guest g, GuestAddr task) {
  RunTask(g, task, Step);
}

}  // namespace qf
