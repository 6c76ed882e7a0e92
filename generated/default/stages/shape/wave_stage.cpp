// The wave fight's shapes: the class's construction, the event method and its two spawners, the
// waves and their level roll, the event tasks' construction and runs, and both event scripts on
// their normal and end routes.
#include "stages/shape/wave_stage.h"

#include <algorithm>
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Runs a stage as a chain of wave fights. A phase's spawner makes an event task, then waits until
// the task is gone and the wave's slots are empty before it moves on or repeats. The task runs the
// slot commands of the players and the wave, keeps their results, and has a script that writes new
// commands and waits on results, effects, the banner or a countdown. Script and commands meet in
// the stage's slot command block; a choice made at the banner reaches the spawner through
// GameState, where the end route sets scriptByte945 to -1.
constexpr uint32_t kControlSlot = 20;  // the interpreter's own command word

// The wave: the team it joins, how far past the view's right edge it enters and at what depth,
// and the levelling under the rule option.
constexpr uint8_t kEnemyTeam = 16;
constexpr int32_t kEntryOffset = Fixed16(256);
constexpr int32_t kEntryZ = Fixed16(96);
// The draw gives a last index of 0 to 2, so the wave ends at slot 10 at the latest, which is
// kLastEnemySlot. Change the two together.
constexpr uint32_t kSmallGroups = 3;  // RandomBelow(3) + 1 fighters without the option
// An index, not a count: slot 8 + 8 = 16 is kLastEnemySlotOption, the last slot that is watched
// and waited for.
constexpr uint32_t kMaxLast = 8;      // at most 9 fighters
constexpr uint16_t kVariants = 12;
constexpr int32_t kStatCap = 32;
constexpr int16_t kLevelledThreshold = 20;
// The stats the levelling raises, and the two whose surplus it shares out.
constexpr std::array<uint32_t, 4> kRaised = {0, 2, 4, 5};
constexpr std::array<uint32_t, 2> kShared = {1, 3};

uint32_t LastEnemySlot(Guest g) {
  // Read afresh at each call, so the rule flag has to be the same here as when the wave was
  // spawned; without it slots 11 to 16 are left out of the wait.
  return GameRuleFlagBit(g) ? WaveStage::kLastEnemySlotOption : WaveStage::kLastEnemySlot;
}
uint32_t EnemiesLeft(Guest g, GuestAddr) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState),
                        int32_t(WaveStage::kFirstEnemySlot), int32_t(LastEnemySlot(g)));
}

// Stats + d formed at full width before the cap, so a large stat cannot wrap below it.
void Level(Guest g, GuestAddr f) {
  ActorRecord& a = g.ref<GameObject>(f).actor;
  int32_t t = 0;
  for (uint32_t i : kShared) {
    // A stat of 0 adds nothing rather than -1, though it is still set to 1 below.
    if (a.stats[i] != 0) t += int32_t(a.stats[i]) - 1;
  }
  // Stats 1 and 3 at 10 and 7 give 9 + 6 = 15, so d is 5: both drop to 1, and stats 0, 2, 4 and 5
  // rise by 5 apiece, up to 32.
  const int32_t d = DivS32(t, 3);
  for (uint32_t i : kShared) a.stats[i] = 1;
  for (uint32_t i : kRaised) a.stats[i] = uint8_t(std::min(int32_t(a.stats[i]) + d, kStatCap));
  a.decisionThreshold = kLevelledThreshold;
}

// The result numbers go on after the two players' results, so slot 8 writes result 2, which is
// enemyResults[0], and slot 16 writes result 10, enemyResults[8]. The asserts below hold the table
// and the task's layout together.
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
static_assert(kEnemyWatches.size() == WaveStageTask::kEnemySlots);
static_assert(offsetof(WaveStageTask, enemyResults) == kTaskResults + 4 * 2);

// --- The scripts ---------------------------------------------------------------------------------

constexpr uint32_t kPlayers[] = {2, 1};              // in the order the scripts write them
// These are the parameter words of slots 18 and 19, borrowed as storage. Nothing may use them as
// slot parameters while event 2 runs.
constexpr uint32_t kSavedLow = 18, kSavedHigh = 19;  // PlayWork's first range during event 2
constexpr int32_t kOpenHigh = Fixed16(28672);
constexpr int32_t kBannerWait = 64, kEffectWait = 48;

// Commands of type 11's interpreter that the scripts write.
constexpr int32_t kStart3 = 3, kBackToIdle = 4, kDropIn = 5, kFormation = 6, kLineUp = 7;
constexpr int32_t kStart88 = 8, kRefill = 9, kLines10 = 10, kLines11 = 11;

// One run's view of the task, built anew each time a script is called. It keeps nothing between
// ticks: what has to last belongs in the task or the slot command block.
struct Script {
  Guest g;
  GuestAddr task;
  WaveStageTask& t;
  GuestAddr stage;
  const WaveScriptRow& row;

  Stage& S() { return StageView(g, stage); }
  SlotCommandBlock& Block() { return S().slotCommandBlock; }
  void Players(int32_t command) {
    for (uint32_t slot : kPlayers) SetSlotCommand(g, stage, int32_t(slot), command);
  }
  void Enemies(int32_t command) {
    // Writes to slots the wave left empty as well; the interpreter answers -1 for those, which
    // Settled accepts.
    for (uint32_t slot = 16; slot >= WaveStage::kFirstEnemySlot; --slot) {
      SetSlotCommand(g, stage, int32_t(slot), command);
    }
  }
  // The new state is only pending here. The StateLatchCommit at the head of the script takes it up
  // on the next run, so the rest of the current state still finishes.
  void Next() { t.task.step.pending = int16_t(t.task.step.current + 1); }
  // The stage frees a finished task without a destructor: the effect's handle is released in the
  // step that asks for the final state.
  void Finish(int16_t final) {
    HandleRelease(g, AddrOf(task, &WaveStageTask::effect), 0);
    t.task.step.pending = final;
  }
  // One tick of the scripts' countdown; true when it has reached exactly 0.
  bool CountdownHitsZero() {
    be<int32_t>& c = Block().tickCountdown;
    // The test is for exactly 0, so the count must be set above 0 beforehand; one entered at 0
    // goes to -1 and does not fire. Callers put their other condition first in the `||`, so ticks
    // on which that condition fails are not counted.
    c = SubW(c, 1);
    return c == 0;
  }
  bool WindowIdle() { return MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task)) != 0; }
  bool BannerDone() {
    return g.ref<StageBanner>(StageTask::GetStageBanner(g, task)).state.current ==
           StageBanner::kIdle;
  }
  // The handle reads 0 once the effect no longer exists, which is how the scripts wait for it to
  // play out.
  bool EffectGone() { return HandleGet(g, AddrOf(task, &WaveStageTask::effect)) == 0; }
  void StartEffect(GuestAddr effect) {
    HandleRelease(g, AddrOf(task, &WaveStageTask::effect), effect);
  }
  void EndEffect() {
    SetSlotParameter(g, stage, int32_t(kControlSlot), 0);
    SetSlotCommand(g, stage, int32_t(kControlSlot), kDropIn);
    StartEffect(CreateEffectC28(g));
  }
  // Negative is an empty slot and 1 a finished command. Results such as 6 (still walking) or 2
  // (still to turn) keep the script waiting, and so does the 0 set at construction.
  bool Settled(const be<int32_t>& result) { return result < 0 || result == 1; }
  // The end route's last state: at exactly 0 the stage ends and the next stage is chosen.
  void EndRoute(int16_t final) {
    if (!WindowIdle() || !CountdownHitsZero()) return;
    GameState& gs = GameStateView(g);
    gs.nextStageType = row.nextStageOnEnd;
    // SpawnWaveEvent2 reads a negative value as the sign to leave its phase instead of repeating
    // it.
    gs.scriptByte945 = -1;
    Finish(final);
  }
  // The banner's choice set: the end route with the players' lines.
  bool TakeEndRoute(int32_t lines, int16_t route) {
    // Asked before the wave is spawned, so a stage that is ending brings in no more opponents and
    // the spawner finds no new wave to wait for.
    if (GameStateView(g).nextStageType == 0) return false;
    // EndRoute counts this down, and only on ticks when the message window is idle.
    Block().tickCountdown = kBannerWait;
    Players(lines);
    t.task.step.pending = route;
    return true;
  }
};

// The roll: its floor, the spread under the rule option, its cap.
constexpr uint32_t kRollFloor = 40, kStrongSpread = 10, kRollCap = 200;
// The players' fighter slots, each taking part while its player byte is not negative.
constexpr std::array<uint32_t, 2> kRollSlots = {1, 2};

}  // namespace

// With levels 30 and 25 the sum is 55: the roll is 40 to 94 without the rule option and 55 to 64
// with it.
uint8_t RollFromPlayerFighterSum(Guest g) {
  const GameState& gs = GameStateView(g);
  uint32_t s = 0;
  for (uint32_t slot : kRollSlots) {
    // A negative player byte leaves the slot out even if a fighter stands in it.
    if (gs.slotEntries[slot] < 0) continue;
    if (const GuestAddr f = SlotFighter(g, slot)) s += g.ref<GameObject>(f).actor.level;
  }
  uint32_t v;
  if (GameRuleFlagBit(g)) {
    if (s < kRollFloor) s = kRollFloor;
    v = s + uint32_t(RandomBelow(g, int32_t(kStrongSpread)));
  } else {
    // The sum is the range of the draw, so a sum of 0 has nothing to draw from and takes the
    // floor.
    v = s == 0 ? kRollFloor : kRollFloor + uint32_t(RandomBelow(g, int32_t(s)));
  }
  // The cap also keeps the value within the byte that is returned.
  if (v > kRollCap) v = kRollCap;
  return uint8_t(v);
}

GuestAddr ConstructWaveStage(Guest g, GuestAddr stage, GuestAddr table) {
  // The common construction comes first, so that the wave stage's own values are written over a
  // finished Stage.
  ConstructStageType(g, stage, table);
  WaveStage& s = g.ref<WaveStage>(stage);
  s.waveCounter = 0;
  s.unused203964 = 0;
  PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  // The range 160.0 to 1760.0 has its centre at 960.0, where event 1 puts the view.
  w.scrollLeft = WaveStage::kRangeLow;
  w.scrollRight = WaveStage::kRangeHigh;
  w.depthMax = WaveStage::kDepthWord;
  return stage;
}

void AdvanceWaveEvents(Guest g, GuestAddr stage, std::span<const EventPhaseRow> phases) {
  RunEventPhases(g, stage, phases);
  // Cleared after the phases have run, so a command given to slot 20 lasts no longer than the next
  // call of this method.
  SetSlotCommand(g, stage, int32_t(kControlSlot), 0);
}

uint32_t SpawnWaveEvent1(Guest g, GuestAddr stage, const WaveStageRow& row) {
  WaveStage& s = g.ref<WaveStage>(stage);
  StateLatch& phase = s.stage.stepLatch;
  if (phase.changed) {
    // The counter is still 0 here, so the opening wave is wave 0: 3 fighters under the rule
    // option.
    StartPhaseTask(g, stage, 1, sizeof(WaveStageTask), row.event1, s.waveCounter);
    return 1;
  }
  // The task is asked about before the slots, because until its script spawns the wave the slots
  // are empty and would look like a beaten wave.
  if (s.stage.eventTask) return 1;
  if (EnemiesLeft(g, stage)) return 1;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

uint32_t SpawnWaveEvent2(Guest g, GuestAddr stage, const WaveStageRow& row) {
  WaveStage& s = g.ref<WaveStage>(stage);
  StateLatch& phase = s.stage.stepLatch;
  if (phase.changed) {
    // The counter is raised once, as the repetition's task is made.
    const uint32_t wave = std::min<uint32_t>(s.waveCounter + 1, WaveStage::kMaxWave);
    // If the task is not made the counter stays as it was, so the wave number is not used up. It
    // stops rising at kMaxWave.
    if (StartPhaseTask(g, stage, 2, sizeof(WaveStageTask), row.event2, wave)) s.waveCounter = wave;
    return 1;
  }
  if (s.stage.eventTask) return 1;
  if (EnemiesLeft(g, stage)) return 1;
  if (GameStateView(g).scriptByte945 < 0) {
    phase.pending = int16_t(phase.current + 1);
  } else {
    phase.first = 1;  // the phase is entered again: the next repetition starts this tick
  }
  return 0;
}

// Fills one spawn record on the guest stack and uses it for the whole wave: flags and team are set
// once, while level, variant and controller are written anew for each fighter. Slots are taken
// upward from 8.
void SpawnWaveFrom(Guest g, uint32_t wave, GuestAddr waves, int16_t onceKind) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  g.ref<SpawnRecord>(rec).flags = SpawnRecord::kFlagKeepTeam;
  g.ref<SpawnRecord>(rec).team = kEnemyTeam;
  const bool option = GameRuleFlagBit(g);
  // The index of the last fighter. Under the option wave 1 gives 3, so 4 fighters, and from wave 6
  // on the limit of 8 holds, so 9.
  const uint32_t last =
      option ? std::min(wave + 2, kMaxLast) : uint32_t(RandomBelow(g, int32_t(kSmallGroups)));
  bool seenOnce = false;
  for (uint32_t i = 0; i <= last; ++i) {
    // Rolled per fighter, so levels differ within a wave. The roll draws before the table entry
    // does; swapping the two would change what a given random sequence produces.
    g.ref<SpawnRecord>(rec).level = RollFromPlayerFighterSum(g);
    uint32_t k = uint32_t(RandomBelow(g, int32_t(kWaveEntries)));
    if (onceKind >= 0 && g.ref<WaveEntry>(waves + sizeof(WaveEntry) * k).kind == onceKind) {
      // The remainder takes the last entry back to the first: a repeat drawn at entry 4 becomes
      // entry 0.
      if (seenOnce) k = (k + 1) % kWaveEntries;
      seenOnce = true;
    }
    const WaveEntry& e = g.ref<WaveEntry>(waves + sizeof(WaveEntry) * k);
    uint16_t variant = uint16_t(e.variantBase + i);
    // Consecutive fighters get consecutive variants, wrapping at 12: base 10 with i = 3 gives 13,
    // so 1. One subtraction is enough while the base is at most 15, since i does not pass 8.
    if (variant >= kVariants) variant = uint16_t(variant - kVariants);
    SpawnRecord& r = g.ref<SpawnRecord>(rec);
    r.spawnValue = int16_t(variant);
    r.controller = e.controller;
    // The fighters share one entry point beyond the right edge; formation command 6 then spreads
    // them out.
    const int32_t x = AddW(g.ref<PlayWork>(GetPlayWork(g)).edgeRight, kEntryOffset);
    const GuestAddr f =
        SpawnFighter(g, rec, uint32_t(int32_t(e.kind)), WaveStage::kFirstEnemySlot + i, x, kEntryZ);
    CreateAttachedDisplayKind2(g, f);
    if (option && f) Level(g, f);
  }
}

GuestAddr ConstructWaveTask(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave,
                            GuestAddr table) {
  StageTask::Construct(g, task, stage, 1);
  WaveStageTask& t = g.ref<WaveStageTask>(task);
  // Set after the base construction, so that the task ends up with its own class's table.
  t.task.vtable = table;
  const GuestAddr effect = AddrOf(task, &WaveStageTask::effect);
  HandleInit(g, effect);
  HandleRelease(g, effect, 0);
  // 0 is neither an empty slot nor a finished command, so a script cannot take a result for
  // settled before the interpreter has answered.
  for (auto& r : t.playerResults) r = 0;
  for (auto& r : t.enemyResults) r = 0;
  t.wave = wave;
  return task;
}

void RunWaveTask(Guest g, GuestAddr task, TaskStep step) {
  WaveStageTask& t = g.ref<WaveStageTask>(task);
  const GameState& gs = GameStateView(g);
  const StageSlotCommand command(g, task);
  for (uint32_t k = 0; k < 2; ++k) {
    const int32_t role = gs.slotEntries[1 + k];
    t.playerResults[k] = command(int32_t(1 + k), uint32_t(role));
  }
  RunEventTask(g, task, command, kEnemyWatches, step);
}

// The states run 0 to 5 and then to 7, the finished state; if a choice was made at the banner,
// state 2 goes to 6 instead and from there to 7. A state that breaks or returns without setting a
// pending one is run again on the next tick.
uint32_t RunWaveEvent1Step(Guest g, GuestAddr task, const WaveScriptRow& row) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  WaveStageTask& t = g.ref<WaveStageTask>(task);
  Script s{g, task, t, t.task.stage, row};
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  ScrollWindow& w = s.Block().scroll;
  switch (uint16_t(t.task.step.current)) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      w.targetCentre = DivS32(AddW(view.scrollLeft, view.scrollRight), 2);
      w.targetHalfWidth = 0;
      // Snaps to the centre and half width just written, so it has to follow both. DropIn reads
      // the same centre: at 960.0 the players are put at 896.0.
      StageTask::SnapScrollWindow(g, task);
      s.Players(kDropIn);
      s.Block().tickCountdown = kBannerWait;
      s.Next();
      break;
    case 1:
      // The countdown starts once the fader is idle, so the wait comes on top of the fade.
      if (!s.S().stageFader.idle || !s.CountdownHitsZero()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 0);
      s.Next();
      break;
    case 2:
      if (!s.BannerDone()) break;
      if (s.TakeEndRoute(kLines10, 6)) break;
      SpawnWaveFrom(g, t.wave, row.waves, row.onceKind);
      s.Enemies(kFormation);
      s.Next();
      break;
    case 3:
      for (const auto& r : t.enemyResults) {
        if (!s.Settled(r)) return 1;
      }
      s.Enemies(kRefill);
      s.Players(kRefill);
      // A slot holds one command at a time. Giving the players kStart3 in this state as well would
      // replace the refill before it was carried out.
      s.Next();
      break;
    case 4:
      s.Players(kStart3);
      s.EndEffect();
      s.Next();
      break;
    case 5:
      if (!s.EffectGone()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      GameStateView(g).stageEvent = 0;
      s.Finish(WaveStageTask::kEvent1Finished);
      break;
    case 6:
      s.EndRoute(WaveStageTask::kEvent1Finished);
      break;
    default:
      break;
  }
  return 1;
}

// The states run 0 to 6 and then to 8, the finished state; a choice at the banner leads from 3 to
// 7 and then to 8. State 7 is the end route here, whereas in event 1 it is the finished state.
uint32_t RunWaveEvent2Step(Guest g, GuestAddr task, const WaveScriptRow& row) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  WaveStageTask& t = g.ref<WaveStageTask>(task);
  Script s{g, task, t, t.task.stage, row};
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  SlotCommandBlock& block = s.Block();
  switch (uint16_t(t.task.step.current)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      // Saved before the range is opened wide for the gathering; state 6 puts it back.
      block.parameters[kSavedLow] = int32_t(view.scrollLeft);
      block.parameters[kSavedHigh] = int32_t(view.scrollRight);
      view.scrollLeft = 0;
      view.scrollRight = kOpenHigh;
      // Gather hands out its places from the counter and takes a parameter other than 0 for an
      // order already given, so both are cleared before the command is written.
      block.commandCounter = 0;
      for (uint32_t slot : kPlayers) SetSlotParameter(g, s.stage, int32_t(slot), 0);
      s.Players(kLineUp);
      block.tickCountdown = kEffectWait;
      block.wordB = 0;
      s.StartEffect(CreateEffectC29(g));
      s.Next();
      break;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      block.tickCountdown = SubW(block.tickCountdown, 1);
      if (block.tickCountdown > 0) break;
      // Held at 0 while the effect is still playing, so the count does not run on below it. Unlike
      // CountdownHitsZero, this wait may outlast its countdown.
      block.tickCountdown = 0;
      if (!s.EffectGone()) break;
      SetSlotCommand(g, s.stage, int32_t(kControlSlot), 0);
      s.Players(kStart88);
      block.tickCountdown = kBannerWait;
      s.Next();
      break;
    case 2:
      // Start88 may have pushed a line, so the countdown to the banner runs only while the window
      // is idle.
      if (!s.WindowIdle() || !s.CountdownHitsZero()) break;
      s.Players(kBackToIdle);
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 1);
      s.Next();
      break;
    case 3:
      if (!s.BannerDone()) break;
      if (s.TakeEndRoute(kLines11, 7)) break;
      SpawnWaveFrom(g, t.wave, row.waves, row.onceKind);
      s.Enemies(kFormation);
      s.Players(kFormation);
      // Gathering moved the centre to the first fighter, and the formation needs the middle of the
      // stage again. It comes from the saved range because the live one is still open: 160.0 and
      // 1760.0 give 960.0, the open range 14336.0.
      block.scroll.targetCentre =
          DivS32(AddW(block.parameters[kSavedLow], block.parameters[kSavedHigh]), 2);
      s.Next();
      break;
    case 4:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      for (uint32_t k = 0; k < 3; ++k) {
        if (!s.Settled(t.enemyResults[k])) return 1;
      }
      s.Enemies(kRefill);
      s.Players(kRefill);
      s.Next();
      break;
    case 5:
      s.EndEffect();
      s.Next();
      break;
    case 6:
      if (!s.EffectGone()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      GameStateView(g).stageEvent = 0;
      // Restored once the effect is gone, and before Finish, since the saved words are only this
      // event's to use.
      view.scrollLeft = int32_t(block.parameters[kSavedLow]);
      view.scrollRight = int32_t(block.parameters[kSavedHigh]);
      s.Finish(WaveStageTask::kEvent2Finished);
      break;
    case 7:
      s.EndRoute(WaveStageTask::kEvent2Finished);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
