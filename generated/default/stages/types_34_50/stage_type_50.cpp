// Stage type 50's class: what event 1's spawner does on entry and after the event, and event 2's
// closing script.
#include "stages/types_34_50/stage_type_50.h"

#include <array>
#include <cstddef>

#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/event_cast.h"

namespace qf {

namespace {

using rex::ppc::AddW;

static_assert(StageType50Task1::kWatched.size() == std::size(StageType50Task1{}.results));
static_assert(StageType50Task2::kWatched.size() == std::size(StageType50Task2{}.results));

// Event 1's view: the window snapped on 128.0 with no half-width, play from 0 to the far right.
constexpr int32_t kPlayRight = Fixed16(28672);

constexpr int8_t kSkipResult = -1;     // 255: variant 59 plays no second event
constexpr int8_t kClosingResult = -2;  // 254

// Event 2's newcomer: kind 52 when the stage mark 0x40 is set, else kind 11, in slot 9 256.0
// beyond the view's right edge, with no controller.
constexpr uint32_t kArrivingSlot = 9;
constexpr uint32_t kMarkedNewcomer = 52, kPlainNewcomer = 11;
constexpr int32_t kBeyondEdge = Fixed16(256);
constexpr int32_t kGatherCommand = 11, kPlaceCommand = 9, kPoseCommand = 21;
constexpr int32_t kMessagesCommand = 22, kFinishedCommand = 24;

}  // namespace

// Event 1 marks the stage once its task is made (without memory neither, until the task is made on
// a later tick). Once the task has
// ended and no enemy is left, variant 59 ends the stage (no second event), the others go on.
void StageType50::MarkEvent1(Guest g, GuestAddr) {
  GameState& gs = GameStateView(g);
  gs.words[StageType50::kStageMarkWord] =
      gs.words[StageType50::kStageMarkWord] | StageType50::kStageMark;
}

int16_t StageType50::AfterEvent1(Guest g, GuestAddr stage) {
  GameState& gs = GameStateView(g);
  if (gs.nextStageType == StageType50::kVariant59) {
    gs.scriptByte945 = kSkipResult;
    return StageType50::kDone;
  }
  return int16_t(StageView(g, stage).stepLatch.current + 1);
}

namespace {

bool ClosingMarked(Guest g) {
  return (uint32_t(GameStateView(g).words[StageType50::kStageMarkWord]) &
          StageType50::kClosingMark) != 0;
}

}  // namespace

uint32_t StageType50Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType50Task2> s(g, task);
  const bool faded = StageView(g, s.stage).stageFader.idle != 0;
  switch (s.state) {
    case 0: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      s.view.scrollRight = kPlayRight;
      const uint32_t kind = ClosingMarked(g) ? kMarkedNewcomer : kPlainNewcomer;
      SpawnStageFighter(g, kind, kArrivingSlot, AddW(s.view.edgeRight, kBeyondEdge), 0, 1, 0);
      for (int32_t slot : {2, 1, 0}) SetSlotCommand(g, s.stage, slot, kGatherCommand);
      SetSlotCommand(g, s.stage, kArrivingSlot, kPlaceCommand);
      s.w.targetCentre = AddW(s.w.targetCentre, kBeyondEdge);
      s.n = 48;
      s.Goto(1);
      break;
    }
    case 1:
      if (s.w.currentCentre != s.w.targetCentre) break;
      if (!s.AboveZero()) break;
      if (ClosingMarked(g)) {
        s.Push({19, 13});
        s.Goto(4);
      } else {
        s.Push({12});
        s.Goto(2);
      }
      break;
    case 2:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, s.stage, kArrivingSlot, 0);
      SetSlotCommand(g, s.stage, kArrivingSlot, kPoseCommand);
      s.n = 64;
      s.Goto(3);
      break;
    case 3:
      // Slot 9's answer must be exactly 1: without its fighter (-1) the script waits here.
      if (s.Result(kSlot9) != 1) break;
      if (!faded) break;
      if (!s.AboveZero()) break;
      for (int32_t slot : {2, 1}) SetSlotCommand(g, s.stage, slot, kMessagesCommand);
      s.Goto(4);
      break;
    case 4:
    case 5:
    case 6:
      if (!s.CloseWithFade(4)) break;
      for (int32_t slot : {2, 1}) SetSlotCommand(g, s.stage, slot, kFinishedCommand);
      GameStateView(g).scriptByte945 = kClosingResult;
      s.Goto(kFinished);
      break;
    default:
      break;  // 7 and above rest
  }
  return 1;
}

static_assert(offsetof(Stage, stageFader) + offsetof(Fader, idle) == 94036);

}  // namespace qf
