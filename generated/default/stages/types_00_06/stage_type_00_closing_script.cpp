// Stage type 0's closing events: event 2 when the battle is over (the players' lines, everyone off
// to the right behind a fade to white, the stage won), event 3 when no player is left (the last
// lines and the walk off, the stage ended after a short wait).
#include <array>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_00.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr std::array<uint32_t, 5> kAll = {4, 3, 2, 1, 0};

constexpr int32_t kWalkTo = 2, kFarewell = 18, kClosingLines = 19, kLeave = 15, kExit = 16;
constexpr int32_t kFadeTicks = 60, kWhiteTicks = 15, kEndWait = 48;
constexpr uint32_t kWonBit = 1;

// Only the pending step is written, so the current step holds for the rest of the call: in step 1
// this stores 2. The waits in both scripts return 1 before reaching it, which leaves the step
// unchanged and repeats the same case on the next call.
uint32_t Done(Guest g, GuestAddr task) {
  StageTask& t = g.ref<StageTask>(task);
  t.step.pending = int16_t(t.step.current + 1);
  return 1;
}

bool FaderDone(Guest g, GuestAddr stage) {
  return StageView(g, stage).stageFader.idle != 0;
}

float Float(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

}  // namespace

// The script issues a step's commands in the same call that advances it, so they go out once. Step
// 4 has no case of its own: after the win has been marked the task does nothing more and keeps
// answering 1.
uint32_t StageType00Task2::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageTask& t = g.ref<StageTask>(task);
  const GuestAddr stage = t.stage;
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  const GuestAddr fader = AddrOf(stage, &Stage::stageFader);
  const float one = Float(g, addr::kCoordHigh);
  switch (uint16_t(t.step.current)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      StageView(g, stage).slotCommandBlock.scroll.targetHalfWidth = 0;
      if (!MessageWindow::IsIdle(g, window)) return 1;
      // Command 19 drops its line when the window is busy instead of waiting for it, so the idle
      // test above must pass before the command is issued.
      SetSlotCommand(g, stage, 2, kClosingLines);
      SetSlotCommand(g, stage, 1, kClosingLines);
      return Done(g, task);
    case 1:
      if (!MessageWindow::IsIdle(g, window)) return 1;
      // Command 15 lets a played fighter stay where it is when its parameter is not 0. Clearing
      // all five parameters first makes the players leave with the others.
      for (uint32_t i : kAll) SetSlotParameter(g, stage, StageView(g, stage).principalSlots[i], 0);
      for (uint32_t i : kAll)
        SetSlotCommand(g, stage, StageView(g, stage).principalSlots[i], kLeave);
      // The fourth component is the image's start value of the graphics-state block's third word.
      FaderFadeToColour(g, fader, kFadeTicks, one, one, one, Float(g, addr::kStateC));
      return Done(g, task);
    case 2:
      if (!FaderDone(g, stage)) return 1;
      FaderFadeToColour(g, fader, kWhiteTicks, one, one, one, one);
      return Done(g, task);
    case 3: {
      if (!FaderDone(g, stage)) return 1;
      GameState& gs = GameStateView(g);
      // The bit is added with an or, so the word's other bits survive: 4 becomes 5.
      // StageType00Task3 writes the same -1 below but leaves this bit alone.
      gs.words[4] = uint32_t(gs.words[4]) | kWonBit;
      gs.scriptByte945 = -1;
      return Done(g, task);
    }
    default:
      return 1;
  }
}

uint32_t StageType00Task3::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageTask& t = g.ref<StageTask>(task);
  const GuestAddr stage = t.stage;
  switch (uint16_t(t.step.current)) {
    case 0: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      const int32_t centre = g.ref<PlayWork>(GetPlayWork(g)).centreX;
      // The parameter goes in before the command because command 2 takes it as the x to walk to.
      // Both slots get the same centre, read once.
      SetSlotParameter(g, stage, 2, centre);
      SetSlotParameter(g, stage, 1, centre);
      SetSlotCommand(g, stage, 2, kWalkTo);
      SetSlotCommand(g, stage, 1, kWalkTo);
      return Done(g, task);
    }
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      SetSlotCommand(g, stage, 2, kFarewell);
      SetSlotCommand(g, stage, 1, kFarewell);
      return Done(g, task);
    case 2:
      if (!MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task))) return 1;
      // These are slot numbers, not indices into principalSlots. Command 16 clears the parameter
      // itself when it has to hand over to 15, so none is set here.
      for (int32_t slot : {3, 2, 1}) SetSlotCommand(g, stage, slot, kExit);
      t.timer.count = kEndWait;
      t.timer.total = kEndWait;
      return Done(g, task);
    case 3:
      // Step only tests the count and does not lower it; the 48 set in the step before must have
      // run below 1 by other means.
      if (t.timer.count >= 1) return 1;
      GameStateView(g).scriptByte945 = -1;
      return Done(g, task);
    default:
      return 1;
  }
}

}  // namespace qf
