// Stage type 31's class: the wait for area 4, event 2's spawner, event 1's construction, and the
// event tasks' scripts.
#include "stages/types_21_33/stage_type_31.h"

#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/newcomer_entry.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

namespace {

static_assert(StageType31Task1::kWatched.size() == std::size(StageType31Task1{}.results));
// Three more slots are watched than there are result words: slots 11 to 13 are asked but their
// answers are not kept.
static_assert(StageType31Task2::kWatched.size() == std::size(StageType31Task2{}.results) + 3);

// Event 2's group: three kind-19 fighters and three kind-15 fighters, 512.0 right of the view's
// right edge; the play range opened to the right, the window moved on by 384.0 at 2.0 a tick.
constexpr int32_t kOpenRangeRight = Fixed16(28672);
// This is only the spawn place: command 5 then sets each fighter's x and z around the target
// centre, slot 8 at centre + 80.0.
constexpr int32_t kGroupLead = Fixed16(512);
constexpr int32_t kWindowStepOn = Fixed16(384);
constexpr int32_t kSlowCentre = Fixed16(2);  // 2.0 per tick
constexpr uint32_t kLeaderKind = 19, kFollowerKind = 15;
constexpr int32_t kLeaderSlots[] = {8, 9, 10};
constexpr int32_t kFollowerSlots[] = {11, 12, 13};
constexpr uint8_t kGroupLevel = 15;
constexpr int16_t kFollowerValue = 3;
// The group's waits before it runs off (command 10), by slot 8, 9, 10.
constexpr int32_t kRunOffWaits[] = {24, 8, 48};

constexpr int32_t kEvent2Banner = 8;
// Both results are negative as signed bytes, so bit 7 is set in each; that bit starts the end
// marks in SpawnEventTask2.
constexpr int8_t kStageResult = -1;    // 255
constexpr int8_t kClosingResult = -2;  // 254
constexpr uint8_t kHandOverResult947 = 255;

namespace cmd {
// The numbers index StageType31::kCommands from 2 up, so kRunLeft = 10 picks entry 8, RunOffLeft.
// Commands 6 and 8 are not given here, since command 5 leads into them itself.
constexpr int32_t kTurn = 2, kAction3 = 3, kOff = 4, kEnter = 5, kFormation = 7, kLine = 9,
                  kRunLeft = 10, kRunRight = 11;
}  // namespace cmd

namespace variant {
// After state 4 the paths are 5, 6, 7, 15 for 38; 8, 9, 15 for 41; and 10 to 14 for 46.
constexpr int8_t kLine38 = 38, kQuiet41 = 41, kClose46 = 46;
}  // namespace variant

}  // namespace

// Answers 1 to keep waiting and 0 to let the phase end. The mark is made only on the way to 0,
// after both tests have passed.
uint32_t StageType31::AwaitArea4Clear(Guest g, GuestAddr stage) {
  if (StageWaveIndex(g, stage) < StageType31::kAreaNeeded) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  MarkKindInBitSet(g, GetProgressData(g), StageType31::kMarkedKind);
  return 0;
}

namespace {

constexpr SpawnerRow kEvent2{.event = 2,
                             .size = sizeof(StageType31Task2),
                             .construct = StageType31Task2::Construct,
                             .wait = nullptr};

// The group, from one spawn record: the leaders, then the followers with their spawn value.
void SpawnGroup(Guest g, int32_t x) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = kGroupLevel;
  r.controller = 0;
  for (int32_t slot : kLeaderSlots) SpawnFighter(g, rec, kLeaderKind, uint32_t(slot), x, 0);
  // Set between the two loops because they share one record: the leaders must be spawned while it
  // still holds the cleared value.
  r.spawnValue = kFollowerValue;
  for (int32_t slot : kFollowerSlots) SpawnFighter(g, rec, kFollowerKind, uint32_t(slot), x, 0);
}

// States 5, 8 and 10: the group's waits, then the run off to the left.
void SendGroupOff(Guest g, GuestAddr stage) {
  // Command 10 counts its parameter down before it tests it, so a wait of 8 starts slot 9's run on
  // the eighth call. Slot 10 has the longest wait, 48, and leaves last.
  for (uint32_t k = 0; k < std::size(kLeaderSlots); ++k) {
    SetSlotParameter(g, stage, kLeaderSlots[k], kRunOffWaits[k]);
  }
  GiveSlotCommands(g, stage, {10, 9, 8}, cmd::kRunLeft);
}

}  // namespace

void DestructStageType31(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType31Class);
}

uint32_t StageType31::SpawnEventTask2(Guest g, GuestAddr stage) {
  // The marks come before RunSpawner, so they are still made on the tick that finds the task
  // finished.
  if (!StageView(g, stage).stepLatch.changed && (GameStateView(g).scriptByte945 & 0x80) != 0) {
    for (int32_t kind : kEndMarks) MarkKindInBitSet(g, GetProgressData(g), kind);
  }
  return RunSpawner(g, stage, kEvent2);
}

GuestAddr StageType31Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType31Task1>(g, task, stage, kStageType31Task1Class, 1, true);
  StageView(g, stage).slotCommandBlock.scroll.targetHalfWidth = 0;
  return task;
}

// --- Event 1: the party walks in ---------------------------------------------------------------

uint32_t StageType31Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType31Task1> s(g, task);
  switch (s.state) {
    case 0:
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kEnter);
      s.n = 0;
      s.Next();
      break;
    case 1:
      // Slot 0 answers 1 when its walk in is over: 160 frames at 1.0, from 320.0 to about 160.0
      // left of the centre.
      if (!s.FaderIdle() || s.Result(0) != 1) break;
      s.n = 80;
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      // Command 3 acts only on a fighter in action 1, the action in which the walk in ends. Slots
      // 1 and 2 walk the same 160 frames as slot 0, whose answer state 1 waited for.
      GiveSlotCommands(g, s.stage, {2, 1}, cmd::kAction3);
      s.Next();
      break;
    case 3:
      s.EndEvent();
      GameStateView(g).scriptByte947 = kHandOverResult947;
      s.Next();
      break;
    default:
      break;  // 4: the script rests
  }
  return 1;
}

// --- Event 2: the group ------------------------------------------------------------------------

uint32_t StageType31Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType31Task2> s(g, task);
  // A slot without a fighter answers -1. Slot 10 is the last to run off, so its absence stands for
  // the whole group's.
  const bool slot10Gone = s.Result(kSlot10) < 0;
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      s.view.scrollRight = kOpenRangeRight;
      SpawnGroup(g, rex::ppc::AddW(s.view.edgeRight, kGroupLead));
      // The centre moves before the commands are given, because the turn takes the new centre as
      // its parameter and command 5 places the group around it. At 2.0 a tick, 384.0 takes 192
      // ticks.
      s.w.targetCentre = rex::ppc::AddW(s.w.targetCentre, kWindowStepOn);
      GiveSlotParameters(g, s.stage, {2, 1, 0}, s.w.targetCentre);
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kTurn);
      GiveSlotCommands(g, s.stage, {13, 12, 11, 10, 9, 8}, cmd::kEnter);
      s.w.targetHalfWidth = 0;
      s.w.centreSpeed = kSlowCentre;
      s.Next();
      break;
    case 1:
      // The formation points are taken from the target centre, so the party sets off once the
      // window has arrived there.
      if (s.w.currentCentre != s.w.targetCentre) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kFormation);
      s.Next();
      break;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      s.Push({1});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kEvent2Banner);
      s.Next();
      break;
    case 4: {
      if (!s.BannerIdle()) break;
      const int8_t v = int8_t(GameStateView(g).nextStageType);
      RequestResourceSetFiles(g, v);
      // Slot 1's fighter says the line of its role, role + 1; the command drops it if the window
      // is busy, and state 3 has waited for an idle one.
      SetSlotCommand(g, s.stage, 1, cmd::kLine);
      if (v == variant::kLine38) {
        s.Goto(5);
      } else if (v == variant::kQuiet41) {
        s.Goto(8);
      } else if (v == variant::kClose46) {
        s.Goto(10);
      } else {
        // The state stays at 4 here, so this case runs again on the next tick; the warning is
        // logged once.
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 31: stage variant {} has no ending; event 2 keeps waiting", v);
      }
      break;
    }
    case 5:
    case 8:
    case 10:
      if (!s.WindowIdle()) break;
      SendGroupOff(g, s.stage);
      // One step on from each entry state: 5 to 6, 8 to 9, 10 to 11.
      s.Next();
      break;
    case 6:
      if (!slot10Gone) break;
      s.Push({7});
      s.Next();
      break;
    case 7:
    case 9:
      // State 7 waits for message 7, pushed in state 6, to close. State 9 has no message and waits
      // for slot 10 to empty instead.
      if (s.state == 7 ? !s.WindowIdle() : !slot10Gone) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kRunRight);
      s.n = 64;
      s.Goto(15);
      break;
    case 11:
      if (!slot10Gone) break;
      s.Push({8});
      s.n = 64;
      s.Next();
      break;
    case 12:
      // The count is not looked at while the window is busy, as the first test already decides.
      if (!s.WindowIdle() || !s.AboveZero()) break;
      StageView(g, s.stage).exitFadeAlternate = 1;
      s.Next();
      break;
    case 13:
      if (!s.FaderIdle()) break;
      s.Next();
      break;
    case 14:
      // Each call runs one state, so the fader must be found idle in two separate calls, here and
      // in state 13, before the stage closes.
      if (!s.FaderIdle()) break;
      // Command 4 does nothing but finish, which replaces whatever command slots 1 and 2 still
      // held.
      GiveSlotCommands(g, s.stage, {2, 1}, cmd::kOff);
      GameStateView(g).scriptByte945 = kClosingResult;
      s.Goto(kFinished);
      break;
    case 15:
      if (!s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kFinished);
      break;
    default:
      break;  // 16: the script rests
  }
  return 1;
}

}  // namespace qf
