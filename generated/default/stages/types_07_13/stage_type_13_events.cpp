// Stage type 13's two event tasks: construction, runs and scripts.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_13.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

namespace {

// Scripts the stage's two events as state machines: a Step call runs the case of the task's
// current state, which breaks out while its condition fails and is tried again on a later call,
// and moves on with Goto once it holds. Fighters are steered by slot, through parameters and
// commands set on the stage, and their answers come back in the task's result words. Event 2's Run
// adds a cue fade that goes on beside the states. Both events also leave a flag in the same
// GameState word.
constexpr auto kTask2Watched = EventWatches(std::to_array({
    KeptSlot(7, 6),
    KeptSlot(8, 7),
    KeptSlot(9, 8),
    KeptSlot(10, 9),
    KeptSlot(11, 10),
    KeptSlot(12, 11),
    KeptSlot(13, 12),
    KeptSlot(14, 13),
    KeptSlot(15, 14),
    KeptSlot(16, 15),
}));
// One watch per result word: adding a slot to a watch table means growing that task's results
// array as well, or the build stops here.
static_assert(StageType13Task1::kWatched.size() == std::size(StageType13Task1{}.results));
static_assert(kTask2Watched.size() == std::size(StageType13Task2{}.results));

// Result words by the slot they hold.
constexpr uint32_t kSlot0Result = 0;
// Slots from 7 up sit in consecutive words: slot 7 gives index 6 and slot 13 index 12, as paired
// in kTask2Watched. A slot below 7 must not be passed; slot 0 would wrap below zero, hence its own
// constant.
constexpr uint32_t ResultOf(uint32_t slot) {
  return kEventOwnResults + slot - 7;
}

// GameState's flag word +968 (bit 3 set by event 1, bit 4 by event 2's walk-off).
static_assert(offsetof(GameState, words) + 4 * 4 == 968);
constexpr uint32_t kFlagWord = 4;
constexpr uint32_t kEvent1Flag = 0x08, kWalkOffFlag = 0x10;

// Places (16.16).
constexpr int32_t kAhead = Fixed16(512);
constexpr int32_t kLane96 = Fixed16(96), kLane192 = Fixed16(192);
constexpr int32_t kHalfWidth = Fixed16(256);
constexpr int32_t kPan = Fixed16(128);
constexpr int32_t kStep = Fixed16(64);
constexpr int32_t kRangeHalf = Fixed16(640);
// The largest whole number that 16.16 holds in a signed 32-bit word; 32768 would overflow.
constexpr int32_t kOpenRight = Fixed16(32767);
constexpr int32_t kHalfWidthRate = Fixed16(1);
constexpr int32_t kPanSpeed = Fixed16(2);

// Event 1's spawns, in order: kind, slot, x from the view's target centre, z, spawn byte,
// controller word, and the attached display (0 or 2; -1 none).
struct Spawn {
  uint32_t kind, slot;
  int32_t dx, z;
  uint8_t level;
  uint16_t controller;
  int8_t display;
};
// Controller word 49 puts slots 9 to 12 under the kind whose retreat step is StepRetreat; slot 8
// gets another kind and slot 7 none.
constexpr auto kEvent1Spawns = std::to_array<Spawn>({
    {29, 9, kAhead, 0, 18, 49, 2},
    {29, 10, kAhead, kLane192, 18, 49, 2},
    {29, 11, -kAhead, kLane96, 18, 49, 2},
    {29, 12, kAhead, kLane192, 18, 49, 2},
    {28, 8, kAhead, 0, 20, 46, 0},
    {27, 7, kAhead, kLane96, 30, 0, -1},
});
// Event 2's kind-15 fighters (spawn byte 1, no controller, spawn value 5).
constexpr auto kEvent2Guards = std::to_array<Spawn>({
    {15, 14, kAhead, 0, 1, 0, -1},
    {15, 15, kAhead, kLane96, 1, 0, -1},
    {15, 16, kAhead, kLane192, 1, 0, -1},
});
constexpr int16_t kGuardValue = 5;

constexpr int32_t kCrossFadePasses = 112;
constexpr int32_t kCue = 1060;
constexpr int32_t kMusicTrack = 5;
constexpr int32_t kCountdown = 32;

template <typename Task>
void Commands(EventScript<Task>& e, std::initializer_list<uint32_t> slots, int32_t command) {
  for (uint32_t s : slots) SetSlotCommand(e.g, e.stage, int32_t(s), command);
}
template <typename Task>
void Parameters(EventScript<Task>& e, std::initializer_list<uint32_t> slots, int32_t value) {
  for (uint32_t s : slots) SetSlotParameter(e.g, e.stage, int32_t(s), value);
}

void SpawnAll(Guest g, int32_t centre, std::span<const Spawn> rows, int16_t value) {
  for (const Spawn& s : rows) {
    const GuestAddr f = SpawnStageFighter(g, s.kind, int32_t(s.slot), AddW(centre, s.dx), s.z,
                                          s.level, s.controller, value);
    // A failed spawn loses only its own display; the remaining rows are still spawned.
    if (!f) continue;
    if (s.display == 0) CreateAttachedDisplayKind0(g, f);
    if (s.display == 2) CreateAttachedDisplayKind2(g, f);
  }
}

bool FighterInAction(Guest g, uint32_t slot, int32_t action) {
  const GuestAddr f = SlotFighter(g, slot);
  // An empty slot answers false, so a state waiting on an action keeps waiting instead of passing.
  return f && CurrentAction(g, f) == action;
}

// S: the carried counters of the player fighters of slots 1 and 2, signed.
int32_t CarriedSum(Guest g) {
  // Each counter is read as a signed 16-bit value: 3 and 0xFFFB (-5) add up to -2. An empty slot
  // adds nothing, so with both slots empty the sum is 0 and event 2 takes its non-negative branch.
  int32_t s = 0;
  for (uint32_t slot : {1u, 2u}) {
    if (const GuestAddr f = SlotFighter(g, slot)) {
      s += int16_t(uint16_t(g.ref<GameObject>(f).actor.carriedCounter));
    }
  }
  return s;
}

float Level(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

void StartGuards(EventScript<StageType13Task2>& e) {
  // Both branches of event 2 come through here, from state 5 directly or from state 9 after the
  // walk-off, so the guards get the same parameters and command either way.
  Parameters(e, {14}, 32);
  Parameters(e, {15}, 16);
  Parameters(e, {16}, 1);
  Commands(e, {16, 15, 14}, 12);
  TriggerSoundEffect(e.g, 1014, 0);
  TriggerSoundEffect(e.g, 1000, 0);
}

}  // namespace

GuestAddr StageType13Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType13Task1>(g, task, stage, kStageType13Task1Class, 1, true);
  be<uint32_t>& flags = GameStateView(g).words[kFlagWord];
  // The OR leaves the word's other bits alone, among them the one event 2 sets on its walk-off.
  flags = uint32_t(flags) | kEvent1Flag;
  return task;
}

uint32_t StageType13Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType13Task1> e(g, task);
  switch (uint16_t(e.state)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      // The spawns come first so that the slots hold their fighters before they are commanded.
      // Slot 7 is filled here too but gets its first command in state 1.
      SpawnAll(g, e.w.targetCentre, kEvent1Spawns, 0);
      Parameters(e, {9}, 48);
      Parameters(e, {10}, 64);
      Parameters(e, {8, 12, 11}, 80);
      Commands(e, {2, 1, 0}, 4);
      Commands(e, {8, 12, 11, 10, 9}, 8);
      e.Push({1});
      e.w.targetHalfWidth = kHalfWidth;
      e.Goto(1);
      break;
    case 1:
      // State 0 gave slot 8 command 8; the script goes on only once that slot's command reads 1.
      if (!e.WindowIdle() || SlotCommandOf(g, e.stage, 8) != 1) break;
      Parameters(e, {7}, 16);
      Commands(e, {7}, 8);
      e.Goto(2);
      break;
    case 2:
      if (e.Result(ResultOf(7)) != 1) break;
      e.Push({2});
      e.Goto(3);
      break;
    case 3:
      if (!e.WindowIdle()) break;
      Commands(e, {8}, 10);
      e.w.targetHalfWidth = 0;
      e.w.halfWidthSpeed = kHalfWidthRate;
      e.Goto(4);
      break;
    case 4:
      if (e.Result(ResultOf(8)) != 1 || !FighterInAction(g, 0, stage_fighter::kIdleAction)) break;
      Commands(e, {2, 1}, 16);
      e.Goto(5);
      break;
    case 5:
      if (!e.WindowIdle()) break;
      Parameters(e, {8}, e.view.scrollRight);
      Commands(e, {8}, 2);
      e.Push({6});
      // The centre goes 128.0 to the right here and back by the same amount in state 6, so the pan
      // leaves no net shift: 1000.0 becomes 1128.0, then 1000.0 again.
      e.w.targetCentre = AddW(e.w.targetCentre, kPan);
      e.w.centreSpeed = kPanSpeed;
      e.Goto(6);
      break;
    case 6:
      // An exact match is needed: the move has to land on the target itself, not merely near it.
      if (!e.WindowIdle() || e.w.targetCentre != e.w.currentCentre) break;
      Parameters(e, {7}, 0);
      Commands(e, {7}, 15);
      Parameters(e, {8}, e.view.scrollLeft);
      Commands(e, {8}, 2);
      e.w.targetCentre = SubW(e.w.targetCentre, kPan);
      e.Goto(7);
      break;
    case 7: {
      if (e.Result(ResultOf(7)) != 1 || e.w.targetCentre != e.w.currentCentre) break;
      // The close hands the slot-8 fighter back to the play area; without it the event waits.
      const GuestAddr f8 = SlotFighter(g, StageType13::kHeldSlot);
      if (!f8) break;
      // Release, range and event word change together in one call, after the fighter has been
      // found, so a wait above leaves nothing half closed.
      StageTask::ReleaseScrollParticipants(g, task);
      ActorRecord& a = g.ref<GameObject>(f8).actor;
      a.secondRange = 1;
      a.areaFlags = 0;
      const int32_t c = e.w.targetCentre;
      // The play area ends up 1280.0 wide around the centre: a centre of 1000.0 gives 360.0 to
      // 1640.0.
      e.view.scrollLeft = SubW(c, kRangeHalf);
      e.view.scrollRight = AddW(c, kRangeHalf);
      // Controllers resting at the end of StepRetreat test this word and stay at rest while it is
      // 0.
      GameStateView(g).stageEvent = 0;
      e.Goto(kFinished);
      break;
    }
    default:
      break;
  }
  return 1;
}

GuestAddr StageType13Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType13Task2>(g, task, stage, kStageType13Task2Class, 1, true);
  StageType13Task2& t = g.ref<StageType13Task2>(task);
  // Run tests these fields from its first call, long before state 4 sets them, so they must start
  // cleared.
  t.cueFading = 0;
  t.cueFadeLeft = 0;
  return task;
}

void StageType13Task2::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kTask2Watched, Step);
  StageType13Task2& t = g.ref<StageType13Task2>(task);
  if (!t.cueFading) return;
  const uint16_t left = uint16_t(t.cueFadeLeft - 1);
  t.cueFadeLeft = left;
  const GuestAddr stage = t.task.stage;
  // The count is read as signed: had it started at 0, the decrement would give 65535, read as -1,
  // and the cue would stop at once. Dropping the flag makes later runs return early.
  if (int16_t(left) <= 0) {
    t.cueFading = 0;
    GamePlayScene::StopActiveTrackCue(g, stage);
  }
  // The level is left alone until the count is down to kCueLevelPasses; from there it is the count
  // times a fixed step, falling in a straight line to 0.
  if (int16_t(left) <= kCueLevelPasses) {
    GamePlayScene::SetActiveTrackCueLevel(g, stage,
                                          MulS(float(int16_t(left)), Level(g, kFadeOutColourStep)));
  }
}

uint32_t StageType13Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType13Task2> e(g, task);
  switch (uint16_t(e.state)) {
    case 0: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      if (!FighterInAction(g, 8, stage_fighter::kIdleAction)) break;
      const GuestAddr f7 = SlotFighter(g, 7);
      // The slot-7 fighter's x becomes the window's centre below, so the event cannot open without
      // it.
      if (!f7) break;
      Parameters(e, {12, 11, 10, 9}, 0);
      Commands(e, {8}, 5);
      Commands(e, {12, 11, 10, 9}, 5);
      e.view.scrollLeft = 0;
      e.view.scrollRight = kOpenRight;
      e.w.targetCentre = g.ref<GameObject>(f7).body.position[0];
      e.w.targetHalfWidth = 0;
      e.Goto(1);
      break;
    }
    case 1:
      if (e.Result(ResultOf(8)) != 1) break;
      Commands(e, {8}, 6);
      Parameters(e, {2, 1, 0}, 0);
      Commands(e, {2, 1, 0}, 5);
      e.Goto(2);
      break;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      Commands(e, {7}, 3);
      e.Push({7});
      if (CarriedSum(g) < 0) e.Push({8});
      SpawnStageFighter(g, 29, 13, AddW(e.w.targetCentre, kAhead), kLane192, 1, 0);
      e.n = kCrossFadePasses;
      GamePlayScene::PlayCueOnActiveTrack(g, e.stage, kCue);
      GamePlayScene::SetActiveTrackCueLevel(g, e.stage, Level(g, addr::kCoordLow));
      e.Goto(3);
      break;
    case 3:
      if (!e.WindowIdle()) break;
      // The count runs from 112 to 1, the music falling with it as the cue rises by the same
      // amount. On the pass that uses 1, the count reaches 0 and the code carries on to slot 13's
      // command in the same call. The fade stands still while the window is not idle.
      if (e.n > 0) {
        const float m = MulS(float(int32_t(e.n)), Level(g, kStageMusicLevelPerPass));
        SetMusicLevel(g, m);
        GamePlayScene::SetActiveTrackCueLevel(g, e.stage, SubS(Level(g, addr::kCoordHigh), m));
        e.n = SubW(e.n, 1);
        if (e.n > 0) break;
      }
      Commands(e, {13}, 11);
      e.w.targetCentre = AddW(e.w.targetCentre, kStep);
      TriggerSoundEffect(g, 1021, 0);
      e.Goto(4);
      break;
    case 4: {
      if (e.Result(ResultOf(13)) != 1) break;
      const GuestAddr f13 = SlotFighter(g, 13);
      if (!f13) break;
      const int32_t x13 = g.ref<GameObject>(f13).body.position[0];
      Parameters(e, {12, 11, 10, 9, 8, 7, 2, 1, 0}, x13);
      Commands(e, {12, 11, 10, 9, 7, 2, 1, 0}, 2);
      e.Push({9});
      RequestMusicTrack(g, kMusicTrack, 0);
      StageType13Task2& t = e.t;
      t.cueFading = 1;
      t.cueFadeLeft = kCueFadePasses;
      // The guards are placed before the centre moves on: with a centre of 1000.0 they appear at
      // 1512.0, and the centre then becomes 1064.0.
      SpawnAll(g, e.w.targetCentre, kEvent2Guards, kGuardValue);
      e.w.targetCentre = AddW(e.w.targetCentre, kStep);
      e.n = 0;
      e.Goto(5);
      break;
    }
    case 5:
      if (!e.WindowIdle()) break;
      // The sum is taken afresh here, not kept from state 2. Zero or more starts the guards at
      // once and goes through states 6 and 7; a negative sum takes the walk-off through 8 and 9.
      // The two paths meet again in state 10.
      if (CarriedSum(g) >= 0) {
        StartGuards(e);
        e.n = kCountdown;
        e.Goto(6);
      } else {
        e.Push({11});
        be<uint32_t>& flags = GameStateView(g).words[kFlagWord];
        flags = uint32_t(flags) | kWalkOffFlag;
        e.Goto(8);
      }
      e.w.targetHalfWidth = kHalfWidth;
      break;
    case 6:
      if (!e.ToZero()) break;
      Parameters(e, {13, 12, 11, 10, 9, 7}, 32);
      Parameters(e, {8}, 64);
      Commands(e, {13, 12, 11, 10, 9, 8, 7}, 14);
      e.w.targetCentre = AddW(e.w.targetCentre, kPan);
      e.Push({10});
      e.Goto(7);
      break;
    case 7:
      if (e.Result(ResultOf(7)) != 1 || !e.WindowIdle()) break;
      Parameters(e, {2, 1, 0}, 1);
      Commands(e, {2, 1, 0}, 7);
      e.Goto(10);
      break;
    case 8:
      if (!e.WindowIdle()) break;
      Parameters(e, {7}, 0);
      Parameters(e, {8}, 80);
      Parameters(e, {9}, 32);
      Parameters(e, {10}, 56);
      Parameters(e, {11}, 48);
      Parameters(e, {12}, 64);
      Parameters(e, {13}, 40);
      Commands(e, {13, 12, 11, 10, 9, 8, 7}, 17);
      e.n = kCountdown;
      e.Goto(9);
      break;
    case 9:
      if (!e.ToZero()) break;
      // On the walk-off path the guards start only now, after the countdown, and slots 0 to 2 get
      // 96 where state 7 gives them 1.
      StartGuards(e);
      Parameters(e, {2, 1, 0}, 96);
      Commands(e, {2, 1, 0}, 7);
      e.Goto(10);
      break;
    case 10:
      if (e.Result(kSlot0Result) != 1) break;
      // Kinds 28 and 29 are those spawned into slot 8 and slots 9 to 13.
      MarkKindInBitSet(g, GetProgressData(g), 28);
      MarkKindInBitSet(g, GetProgressData(g), 29);
      GameStateView(g).scriptByte945 = -1;
      e.Goto(kFinished);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
