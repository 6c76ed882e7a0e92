// Stage type 40's event script (StageType40Task1::Step). Each call commits the step latch, acts on
// the current state and answers 1; a state that is done requests the next one. States 0 to 9 are
// the common opening, 10 picks the route by the variant, 11 and 12 are variant 53's, 13 to 17
// variant 55's, and 18 is the rest after the stage result. The states that set the view's target
// from the fighter of slot 0 or slot 7 keep the target where it is while the slot is empty.
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/event_cast.h"
#include "stages/types_34_50/stage_type_40.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

constexpr int8_t kStageResult = -1;  // 255
constexpr int32_t kFollowUntil = Fixed16(1152);
constexpr int32_t kAhead = Fixed16(96);  // the target ahead of slot 0's fighter
constexpr int32_t kSceneCentre = Fixed16(1408);
constexpr int32_t kNewcomersAhead = Fixed16(336);  // group 2 right of the target
constexpr int32_t kSlot7Speed = Fixed16(2);        // the view's speed toward slot 7
constexpr uint32_t kBanner = 12;
constexpr uint8_t kOpeningLevel = 30;
constexpr int16_t kKind15Value = 5;
constexpr int32_t kSoundTicks = 10;  // group 2 to sound 1038

}  // namespace

uint32_t StageType40Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType40Task1> s(g, task);
  const GuestAddr stage = s.stage;
  be<int32_t>& tc = s.w.targetCentre;
  auto result = [&](uint32_t slot) { return s.Result(ResultOf(slot)); };
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, 11, 8, kSceneCentre, 0, kOpeningLevel, 0);
      SpawnStageFighter(g, 10, 7, kSceneCentre, 0, kOpeningLevel, 0);
      SetSlotCommands(g, stage, {2, 1, 0}, 6);
      s.Goto(1);
      break;
    case 1:
      TargetOnSlot(g, tc, 0, kAhead);
      if (tc < kFollowUntil) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 7);
      TriggerSoundEffect(g, 991, 0);
      SetSlotCommands(g, stage, {8, 7}, 8);
      tc = kSceneCentre;
      s.n = 64;
      s.Goto(2);
      break;
    case 2:
      if (tc != s.w.currentCentre || !s.AboveZero()) break;
      s.Push({1});
      s.n = 32;
      s.Goto(3);
      break;
    case 3:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, 15);
      s.Push({2});
      s.Goto(4);
      break;
    case 4:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, 14);
      s.Goto(5);
      break;
    case 5:
      if (result(8) != 1 || StageView(g, stage).stageFader.idle == 0) break;
      StageView(g, stage).messageWindow.advanceRequested = 1;
      s.Push({3, 4});
      s.Goto(6);
      break;
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 8, 9);
      SetSlotCommand(g, stage, 7, 10);
      TriggerSoundEffect(g, 861, 0);
      s.Goto(7);
      break;
    case 7:
      if (result(7) != 1) break;
      s.Push({5});
      s.Goto(8);
      break;
    case 8:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, 16);
      TriggerSoundEffect(g, 586, 0);
      s.n = 32;
      s.Goto(9);
      break;
    case 9:
      if (result(8) >= 0 || !s.AboveZero()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(10);
      break;
    case 10: {
      uint8_t variant = 0;
      if (!s.NextStageFilesAsked(variant)) break;
      if (variant == StageType40::kVariant53) {
        s.Push({6});
        s.n = 48;
        s.Goto(11);
      } else if (variant == StageType40::kVariant55) {
        s.Push({7});
        s.Goto(13);
      }
      break;  // another variant stays here, asking again each tick
    }
    // Variant 53: slots 0 to 2 go off one after the other.
    case 11:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 0, 32);
      SetSlotParameter(g, stage, 1, 0);
      SetSlotParameter(g, stage, 2, 8);
      SetSlotCommands(g, stage, {2, 1, 0}, 18);
      s.n = 96;
      s.Goto(12);
      break;
    case 12:
      if (!s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResting);
      break;
    // Variant 55: the newcomers of slots 9 to 11.
    case 13: {
      if (!s.WindowIdle()) break;
      const int32_t x = AddW(tc, kNewcomersAhead);
      SpawnStageFighter(g, 14, 9, x, Fixed16(192), 0, 0);
      SpawnStageFighter(g, 15, 10, x, Fixed16(96), 0, 0, kKind15Value);
      SpawnStageFighter(g, 15, 11, x, Fixed16(96), 0, 0, kKind15Value);
      SetSlotCommands(g, stage, {11, 10, 9}, 7);
      TriggerSoundEffect(g, 1000, 0);
      s.t.soundCountdown = kSoundTicks;
      s.Push({8});
      TargetOnSlot(g, tc, 7, 0);
      s.w.centreSpeed = kSlot7Speed;
      s.Goto(14);
      break;
    }
    case 14: {
      be<int32_t>& sound = s.t.soundCountdown;
      if (sound > 0) {
        sound = sound - 1;
        if (sound == 0) TriggerSoundEffect(g, 1038, 0);
      }
      if (tc != s.w.currentCentre || !s.WindowIdle()) break;
      if (result(9) != 1 || result(10) != 1 || result(11) != 1) break;
      SetSlotParameter(g, stage, 10, Fixed16(32));
      SetSlotParameter(g, stage, 11, Fixed16(-32));
      SetSlotCommands(g, stage, {11, 10}, 11);
      s.Goto(15);
      break;
    }
    case 15:
      if (result(10) != 1 || result(11) != 1) break;
      SetSlotCommands(g, stage, {11, 10}, 12);
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, 13);
      SetSlotCommand(g, stage, 9, 19);
      TriggerSoundEffect(g, 591, 0);
      s.Goto(16);
      break;
    case 16:
      if (result(11) != 1) break;
      SetSlotParameter(g, stage, 7, 1);
      SetSlotParameter(g, stage, 11, 1);
      SetSlotParameter(g, stage, 10, 1);
      SetSlotCommands(g, stage, {7, 11, 10}, 17);
      s.Goto(17);
      break;
    case 17:
      if (result(9) >= 0) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResting);
      break;
    default:
      break;  // 18 and above rest
  }
  return 1;
}

}  // namespace qf
