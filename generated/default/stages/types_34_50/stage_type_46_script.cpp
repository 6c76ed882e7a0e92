// Stage type 46's event script (StageType46Task1::Step). Each call commits the step latch, acts on
// the current state and answers 1; a state that is done requests the next one. The states run 0,
// 1, 2, 4, 3, 5, 6, 7, then 8, 9, 10 for variant 57 only, then 11, 12, 13; 14 rests. To count down
// is: the countdown less 1 stored, the rest of the state on the tick it is 0 or below. A fighter
// the script fades that is not there is passed over; with slot 7's fighter missing state 9 waits.
#include <cstdint>
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/event_cast.h"
#include "stages/types_34_50/stage_type_46.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int8_t kStageResult = -2;
constexpr int32_t kNarrowTicks = 320;  // the party's walk in, the view narrowing 1.0 a tick
constexpr int32_t kFadeFrom = 128;     // the fade runs while the countdown is below this
constexpr int32_t kNarrowStep = Fixed16(1);
constexpr int32_t kGuideAhead = Fixed16(512);  // past the right x of the visible area
constexpr uint32_t kGuideKind = 10;
constexpr uint32_t kGuideSlot = 7;
constexpr uint8_t kGuideLevel = 50;
constexpr uint32_t kBanner = 14;
constexpr int32_t kLandingSound = 550;

void FadeParty(Guest g, float alpha) {
  for (uint32_t slot : StageType46Task1::kFadedSlots)
    SetNewcomerFade(g, SlotFighter(g, slot), alpha);
}

}  // namespace

uint32_t StageType46Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType46Task1> s(g, task);
  const GuestAddr stage = s.stage;
  const bool faded = StageView(g, stage).stageFader.idle != 0;
  const float full = g.f32(addr::kCoordHigh);
  switch (s.state) {
    case 0:
      if (!faded || !s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 6);
      s.n = 16;
      s.Goto(1);
      break;
    case 1:
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 7);
      s.n = kNarrowTicks;
      for (int32_t slot : {2, 1, 0}) SetSlotParameter(g, stage, slot, kNarrowTicks);
      TriggerSoundEffect(g, 576, 0);
      s.Goto(2);
      break;
    case 2: {
      const int32_t n = s.n;
      if (n < kFadeFrom) {
        FadeParty(g, -rex::ppc::FmsubS(float(n), g.f32(addr::kFloat82014150), full));
      }
      s.w.targetHalfWidth = SubW(s.w.targetHalfWidth, kNarrowStep);
      if (!s.AboveZero()) break;
      s.w.targetHalfWidth = 0;
      SetSlotCommands(g, stage, {2, 1, 0}, 9);
      s.n = 64;
      FadeParty(g, full);
      s.Goto(4);
      break;
    }
    case 4:
      if (!s.AboveZero()) break;
      s.Push({1});
      s.Goto(3);
      break;
    case 3: {
      if (!s.WindowIdle()) break;
      const GuestAddr f = SpawnStageFighter(g, kGuideKind, kGuideSlot,
                                            AddW(s.view.edgeRight, kGuideAhead), 0, kGuideLevel, 0);
      SetNewcomerFade(g, f, g.f32(addr::kCoordLow));
      SetSlotCommand(g, stage, kGuideSlot, 11);
      s.n = 64;
      TriggerSoundEffect(g, 578, 0);
      s.Goto(5);
      break;
    }
    case 5:
      if (s.Result(kSlot7) != 15 || !s.AboveZero()) break;
      s.Push({2});
      s.Goto(6);
      break;
    case 6:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(7);
      break;
    case 7: {
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) break;
      const uint8_t variant = GameStateView(g).nextStageType;
      RequestResourceSetFiles(g, int8_t(variant));
      if (variant == StageType46::kVariant53) {
        SetSlotCommands(g, stage, {2, 1}, 8);
      } else if (variant == StageType46::kVariant55) {
        s.Push({4});
      } else if (variant == StageType46::kVariant57) {
        s.Push({5});
      }
      s.Goto(variant == StageType46::kVariant57 ? 8 : 11);
      break;
    }
    case 8:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, kGuideSlot, 16);
      s.n = 64;
      s.Goto(9);
      break;
    case 9: {
      const GuestAddr f = SlotFighter(g, kGuideSlot);
      if (!f) break;
      const BodyRecord& b = g.ref<GameObject>(f).body;
      if (s.t.landingSounded == 0 && b.position[1] >= int32_t(b.familyWord.get())) {
        TriggerSoundEffect(g, kLandingSound, 0);
        s.t.landingSounded = 1;
      }
      if (CurrentAction(g, f) != stage_fighter::kIdleAction || !s.AboveZero()) break;
      SetSlotCommand(g, stage, kGuideSlot, 4);
      s.n = 128;
      s.Goto(10);
      break;
    }
    case 10:
      if (s.Result(kSlot7) != 1 || !s.AboveZero()) break;
      s.Push({6, 7});
      s.Goto(11);
      break;
    case 11:
      if (!s.WindowIdle()) break;
      StageView(g, stage).exitFadeAlternate = 1;
      s.Goto(12);
      break;
    case 12:
      if (!faded) break;
      s.Goto(13);
      break;
    case 13:
      if (!faded) break;
      SetSlotCommands(g, stage, {2, 1}, 10);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResting);
      break;
    default:
      break;  // 14 and above rest
  }
  return 1;
}

}  // namespace qf
