// Stage type 23's class: the opening phase's watch that sends the players off, and the event tasks'
// scripts. A fighter a step reads or writes that is not there is passed over: a wait on it does
// not hold, writes through it are skipped, and the rest of the step runs.
#include "stages/types_21_33/stage_type_23.h"

#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/event_cast.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_setup.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

static_assert(StageType23Task1::kWatched.size() == std::size(StageType23Task1{}.results));
static_assert(StageType23Task1::kSlot7 == StageType23Task2::kSlot7);

// The watch of phase 0: a player running (action 22 or 23) at or past the line is walked off to
// the exit; the view keeps a point at 912.0 for each one sent off, and a player past 1088.0 leaves
// the stage (its slot record saved).
constexpr int32_t kSendOffLine = Fixed16(832);
constexpr int32_t kExitX = Fixed16(1216);
constexpr int32_t kViewPoint = Fixed16(912);
constexpr int32_t kGoneX = Fixed16(1088);  // also slot 0's exit
constexpr int32_t kRunActions[] = {22, 23};
constexpr int32_t kWalkSlack = 64;    // the send-off command's count: the walk's frames + 64
constexpr uint32_t kBothSentOff = 3;  // bit s for player slot s
constexpr int8_t kStageResult = -1;   // 255

constexpr uint32_t kOpponentKind = 10;
constexpr uint8_t kOpponentLevel = 35;
constexpr uint16_t kOpponentController = 14;

namespace cmd {
constexpr int32_t kAction3 = 3, kHold = 4, kWalkIn = 5, kRoleMessages = 6, kExit = 7;
}  // namespace cmd

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}
bool IdleFighters(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
// The opponent stands idle; without it, not.
bool OpponentIdle(Guest g) {
  const GuestAddr f = SlotFighter(g, StageType23::kOpponentSlot);
  return f && CurrentAction(g, f) == stage_fighter::kIdleAction;
}
// The walk off: the fighter's depth move to x at its own depth, its command byte, hold and boxes
// cleared. Answers the move's frame count.
int32_t WalkOff(Guest g, GuestAddr f, int32_t x) {
  const int32_t frames = rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x,
                                                   int32_t(O(g, f).body.position[2]), 0, 1);
  ActorRecord& a = O(g, f).actor;
  a.command = 0;
  a.areaExempt = 1;
  O(g, f).small.boxLists = 0;
  return frames;
}

bool Running(Guest g, GuestAddr f) {
  for (int32_t action : kRunActions) {
    if (CurrentAction(g, f) == action) return true;
  }
  return false;
}

// A player fighter past the line, facing right, not below its ground and running, is walked off.
bool ReadyToLeave(Guest g, GuestAddr f) {
  const BodyRecord& b = O(g, f).body;
  return b.position[0] >= kSendOffLine && b.facing == 0 &&
         b.position[1] >= int32_t(uint32_t(b.familyWord)) && Running(g, f);
}

void SendOffPlayers(Guest g, GuestAddr stage) {
  be<int32_t>& sent = StageView(g, stage).slotCommandBlock.commandCounter;
  for (uint32_t s = 1; s <= 2; ++s) {
    if (uint32_t(int32_t(sent)) & s) continue;
    const GuestAddr f = SlotFighter(g, s);
    if (f) {
      if (!ReadyToLeave(g, f)) continue;
      const int32_t frames = WalkOff(g, f, kExitX);
      // A fighter slot past the command words has no count to keep.
      SetSlotParameter(g, stage, O(g, f).actor.slot, rex::ppc::AddW(frames, kWalkSlack));
      O(g, f).actor.secondRange = 0;
    }
    sent = int32_t(uint32_t(int32_t(sent)) | s);
  }
}

void AddViewPoint(Guest g) {
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  const uint32_t n = view.count;
  if (n >= PlayWork::kMaxPoints) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 23: the view's point list is full; point dropped");
    return;
  }
  view.x[n] = kViewPoint;
  view.count = uint8_t(n + 1);
}

void WatchPlayersSentOff(Guest g, GuestAddr stage) {
  const be<int32_t>& sent = StageView(g, stage).slotCommandBlock.commandCounter;
  for (uint32_t s = 1; s <= 2; ++s) {
    if (!(uint32_t(int32_t(sent)) & s)) continue;
    const GuestAddr f = SlotFighter(g, s);
    if (!f) continue;
    AddViewPoint(g);
    if (uint32_t(int32_t(sent)) == kBothSentOff) return;
    if (O(g, f).body.position[0] >= kGoneX) {
      SaveFighterSlotRecord(g, f);
      O(g, f).finished = 1;
    }
  }
}

}  // namespace

uint32_t StageType23::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, 1, sizeof(StageType23Task1), StageType23Task1::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  SendOffPlayers(g, stage);
  WatchPlayersSentOff(g, stage);
  SlotCommandBlock& block = s.slotCommandBlock;
  if (uint32_t(int32_t(block.commandCounter)) == kBothSentOff) {
    block.tickCountdown = rex::ppc::SubW(block.tickCountdown, 1);
    if (block.tickCountdown <= 0) {
      if (const GuestAddr f0 = SlotFighter(g, 0)) WalkOff(g, f0, kGoneX);
      GameStateView(g).scriptByte945 = kStageResult;
      s.stepLatch.pending = kSentOff;
      return 1;
    }
  }
  if (!GaugeWornDown(g, kOpponentSlot, kWornDownPart)) return 1;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// --- Event 1: the opponent's entrance ------------------------------------------------------------

uint32_t StageType23Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType23Task1> s(g, task);
  constexpr int32_t kOpponent = int32_t(StageType23::kOpponentSlot);
  switch (s.state) {
    case 0:
      SetGaugeFloor(
          g,
          SpawnStageFighter(g, kOpponentKind, kOpponent, 0, 0, kOpponentLevel, kOpponentController),
          StageType23::kWornDownPart);
      Give(g, s.stage, {kOpponent, 2, 1, 0}, cmd::kHold);
      s.Next();
      break;
    case 1:
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      Give(g, s.stage, {2, 1, 0}, cmd::kWalkIn);
      s.Next();
      break;
    case 2:
      if (!IdleFighters(g)) break;
      Give(g, s.stage, {2, 1}, cmd::kRoleMessages);
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, s.stage, kOpponent, cmd::kAction3);
      s.Next();
      break;
    case 4: {
      if (!OpponentIdle(g)) break;
      StageTask::ReleaseScrollParticipants(g, task);
      RejoinView(g, SlotFighter(g, StageType23::kOpponentSlot));
      SlotCommandBlock& block = StageView(g, s.stage).slotCommandBlock;
      block.commandCounter = 0;  // no player sent off yet
      s.n = 64;
      GameStateView(g).stageEvent = 0;
      s.Next();
      break;
    }
    default:
      break;  // 5: the script rests
  }
  return 1;
}

// --- Event 2: the ending ------------------------------------------------------------------------

uint32_t StageType23Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType23Task2> s(g, task);
  constexpr int32_t kOpponent = int32_t(StageType23::kOpponentSlot);
  switch (s.state) {
    case 0:
      if (!IdleFighters(g) || !OpponentIdle(g)) break;
      Give(g, s.stage, {kOpponent, 2, 1, 0}, cmd::kWalkIn);
      s.Next();
      break;
    case 1:
      if (s.Result(kSlot7) != 1) break;
      s.Push({8, 9});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      // The exits one after another: slot 7 at once, then slot 1, slot 2 and slot 0.
      SetSlotParameter(g, s.stage, 0, 48);
      SetSlotParameter(g, s.stage, 1, 24);
      SetSlotParameter(g, s.stage, 2, 32);
      SetSlotParameter(g, s.stage, kOpponent, 1);
      Give(g, s.stage, {kOpponent, 2, 1, 0}, cmd::kExit);
      s.n = 64;
      s.Next();
      break;
    case 3:
      if (!s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      break;
    default:
      break;  // 4: the script rests
  }
  return 1;
}

}  // namespace qf
