// Stage type 34's class: what event 1's spawner does on entry and after the event, and event 2's
// closing script.
#include "stages/types_34_50/stage_type_34.h"

#include <array>

#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/event_cast.h"

namespace qf {

namespace {

static_assert(std::size(StageType34Task1{}.results) == kEventOwnResults + 5);

static_assert(StageType34Task2::kWatched.size() == std::size(StageType34Task2{}.results));

// Event 1's view: the window snapped on 128.0 with no half-width, play from 0 to the far right.

constexpr int8_t kStageResult = -1;  // 255
constexpr int32_t kFadeFrames = 60;
constexpr uint32_t kClosingMessage = 39;
constexpr int32_t kGatherCommand = 7;

}  // namespace

// Event 1 marks the stage once its task is made (without memory neither, until the task is made on
// a later tick). Once the task has ended and no
// enemy is left, kind 25's bit is set; variant 46 goes on to event 2, the others end the stage.
void StageType34::MarkEvent1(Guest g, GuestAddr) {
  GameState& gs = GameStateView(g);
  gs.words[StageType34::kStageMarkWord] =
      gs.words[StageType34::kStageMarkWord] | StageType34::kStageMark;
}

int16_t StageType34::AfterEvent1(Guest g, GuestAddr stage) {
  MarkKindInBitSet(g, GetProgressData(g), StageType34::kMarkedKind);
  GameState& gs = GameStateView(g);
  if (gs.nextStageType == StageType34::kVariant46) {
    return int16_t(StageView(g, stage).stepLatch.current + 1);
  }
  gs.scriptByte945 = kStageResult;
  return StageType34::kDone;
}

uint32_t StageType34Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType34Task2> s(g, task);
  Stage& stage = StageView(g, s.stage);
  const GuestAddr fader = rex::AddrOf(s.stage, &Stage::stageFader);
  const bool faded = stage.stageFader.idle != 0;
  switch (s.state) {
    case 0: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      const float c = g.f32(addr::kCoordHigh);
      FaderFadeToColour(g, fader, kFadeFrames, c, c, c, g.f32(kStageType34FadeAlpha));
      s.Goto(1);
      break;
    }
    case 1:
      if (!faded) break;
      FaderFadeToClear(g, fader, kFadeFrames);
      s.Goto(2);
      break;
    case 2:
      if (!faded) break;
      s.Goto(3);
      break;
    case 3:
      if (!faded) break;
      for (int32_t slot : {2, 1, 0}) SetSlotCommand(g, s.stage, slot, kGatherCommand);
      s.Goto(4);
      break;
    case 4:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      s.Push({kClosingMessage});
      s.Goto(5);
      break;
    case 5:
      if (!s.WindowIdle()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(6);
      break;
    default:
      break;  // 6 and above rest
  }
  return 1;
}

}  // namespace qf
