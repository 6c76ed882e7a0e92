// Stage type 7's class: its construction, the wait for a clear field, event 1's script, and the
// slot command interpreter (commands 2 and 3).
#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_07.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::SubW;

namespace {

constexpr uint32_t kFirstWatched = 8, kLastWatched = 31;
constexpr int32_t kWalkIn = 2, kRunRight = 3;
// WalkIn writes this over its own command number. It lies below the first command, 2, so it marks
// the slot as finished with the walk.
constexpr int32_t kDone = 1;
constexpr uint32_t kRightBit = 8;  // the input word's right-direction bit
constexpr int32_t kRunSpeed = Fixed16(1.5);
constexpr int32_t kRunAction = 22, kWalkAction = 4;

int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}
// Clears the old motion before the new action starts. A caller that wants a speed of its own has
// to set it after this call.
void Restart(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}

// Command 2: into action 4; once it answers its step done, action 1.
int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  // The current action serves as the command's memory: the first call finds another action and
  // starts 4, and later calls find 4 and poll for its end.
  if (Action(g, c.fighter) == kWalkAction) {
    // Just the low byte of the answer counts, so 0x100 would read as not done.
    if (uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotActionDone)) != 0) {
      BeginAction(g, c.fighter);
      rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, 1);
      SlotCommandOf(g, c.stage, c.slot) = kDone;
    }
  } else {
    Restart(g, c.fighter, kWalkAction);
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStepHook);
  }
  // Read back after the work above, so the tick that ends the walk already answers 1 instead of 2.
  return SlotCommandOf(g, c.stage, c.slot);
}

// Command 3: right pressed; a running fighter is started on action 2 at 1.5.
int32_t RunRight(Guest g, const SlotCommandCall& c) {
  // A fighter still in the walk action gets no input, so the run cannot cut the walk short.
  if (Action(g, c.fighter) == kWalkAction) return SlotCommandOf(g, c.stage, c.slot);
  // A plain store, not an OR: any other bits in the input word are replaced on each call.
  g.ref<rex::be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = kRightBit;
  // Restarting moves the fighter off action 22, so later calls just renew the input unless it
  // enters 22 again.
  if (Action(g, c.fighter) == kRunAction) {
    Restart(g, c.fighter, 2);
    // Must follow Restart, which clears the motion and would wipe the speed.
    g.ref<GameObject>(c.fighter).body.velocity[0] = kRunSpeed;
  }
  return SlotCommandOf(g, c.stage, c.slot);
}

}  // namespace

bool StageFieldClear(Guest g, GuestAddr stage, int32_t min_record) {
  const Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) return false;
  // No script task reads as one at record 0.
  const int32_t record =
      s.scriptTask ? int32_t(g.ref<StageScriptTask>(s.scriptTask).recordIndex) : 0;
  // Without a script task the record is 0, so type 7's limit of 2 keeps the field from counting as
  // clear until a task exists and has moved on.
  if (record < min_record) return false;
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), int32_t(kFirstWatched),
                        int32_t(kLastWatched)) == 0;
}

GuestAddr StageType07::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType07Class);
  // The limits go into the PlayWork record rather than the stage, which is why this type needs no
  // fields of its own.
  PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  w.depthMax = kDepthWord;
  w.wallRight = kRightWall;
  w.wallRightActive = 1;
  return stage;
}

uint32_t StageType07::WaitForFieldClear(Guest g, GuestAddr stage) {
  if (!StageFieldClear(g, stage, kFieldClearRecord)) return 1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  // The move is requested through pending while current stays 0 for now; phase 1 then makes event
  // 1's task.
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

const std::array<SlotCommand, 2> StageType07::kCommands =
    std::to_array<SlotCommand>({WalkIn, RunRight});

// Runs states 0, 1 and 2 in turn and requests 3, the finished state. A state moves on by setting
// pending, which the commit at the top of a later call takes up, so one call runs one state.
uint32_t StageType07Task1::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType07Task1& t = g.ref<StageType07Task1>(task);
  const GuestAddr stage = t.task.stage;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  StateLatch& step = t.task.step;
  switch (uint16_t(step.current)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      g.ref<PlayWork>(GetPlayWork(g)).scrollRight = kOpenHigh;
      for (int32_t slot : {2, 1}) SetSlotCommand(g, stage, slot, kWalkIn);
      step.pending = int16_t(step.current + 1);
      break;
    case 1:
      // An empty slot does not hold the event up. A fighter that is present must have reached
      // action 1, which WalkIn starts at its end; returning before any command 3 is set makes all
      // the slots start running together.
      for (uint32_t slot : {1u, 2u}) {
        const GuestAddr f = SlotFighter(g, slot);
        if (f && Action(g, f) != 1) return 1;
      }
      // Slot 0 joins here for the first time; it had no walk command.
      for (int32_t slot : {2, 1, 0}) SetSlotCommand(g, stage, slot, kRunRight);
      // State 2 lowers this before testing it: its first call makes 96 into 95, and its 96th
      // reaches 0 and ends the stage.
      block.tickCountdown = kRunTicks;
      step.pending = int16_t(step.current + 1);
      break;
    case 2:
      block.tickCountdown = SubW(block.tickCountdown, 1);
      if (block.tickCountdown != 0) break;
      GameStateView(g).scriptByte945 = -1;
      step.pending = int16_t(step.current + 1);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
