// Stage type 52's event script (StageType52Task1::Step). Each step commits the step latch, acts on
// the current step and answers 1; a step that is done requests the next one. A fighter a step
// reads or writes that is not there is passed over (its writes skipped, the step's other actions
// run); a wait on it does not hold.
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_51_65/stage_type_52.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr int32_t kApproach = Fixed16(320);  // slot 0's fighter begins closing the window
constexpr int32_t kClose = Fixed16(128);     // the window closes
constexpr int32_t kEffectTicks = 256;
constexpr int32_t kRampFrom = 128;
constexpr uint32_t kBanner = 17;
constexpr int8_t kNextWithMessage2 = 59;
constexpr int8_t kNextWithMessage3 = 61;
constexpr int8_t kStageResult = -2;  // 0xFE

namespace cmd {
constexpr int32_t kStance = 3, kStand = 4, kEnter = 5, kEffects = 6, kEffectsEnd = 7, kEnd = 8;
}  // namespace cmd

void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}

bool FaderIdle(Guest g, GuestAddr stage) {
  return StageView(g, stage).stageFader.idle != 0;
}

// The colour factor of the slot-7 fighter, when it is there.
void SetColourFactor(Guest g, float v) {
  if (const GuestAddr f = SlotFighter(g, StageType52::kComingSlot)) {
    g.ref<Fighter>(f).vector1776.a = v;
  }
}

}  // namespace

uint32_t StageType52Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType52Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!FaderIdle(g, stage)) return 1;
      if (!s.AboveZero()) return 1;
      if (const GuestAddr f = SpawnStageFighter(g, StageType52::kComingKind,
                                                StageType52::kComingSlot, Fixed16(780), 0, 1, 0)) {
        g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordLow);
      }
      Give(g, stage, {7, 2, 1, 0}, cmd::kEnter);
      s.Next();
      return 1;
    }
    case 1: {
      const GuestAddr f = SlotFighter(g, 0);
      if (!f) {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 52: fighter slot 0 is empty; the event waits for it");
        return 1;
      }
      const int32_t d = rex::ppc::SubW(s.w.targetCentre, g.ref<GameObject>(f).body.position[0]);
      if (d > kApproach) return 1;
      s.w.targetHalfWidth = d;
      if (d > kClose) return 1;
      s.w.targetHalfWidth = 0;
      Give(g, stage, {2, 1, 0}, cmd::kStand);
      SetSlotParameter(g, stage, 7, kEffectTicks);
      s.n = 64;
      TriggerSoundEffect(g, 589, 0);
      s.Next();
      return 1;
    }
    case 2:
      SetSlotCommand(g, stage, 7, cmd::kEffects);
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kStance);
      s.n = kEffectTicks;
      SetSlotParameter(g, stage, 7, kEffectTicks);
      s.Next();
      return 1;
    case 3: {
      const float full = g.f32(addr::kCoordHigh);
      if (s.n < kRampFrom) {
        // C - n x K in one rounding.
        SetColourFactor(g,
                        -rex::ppc::FmsubS(float(int32_t(s.n)), g.f32(addr::kFloat82014150), full));
      }
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kEffectsEnd);
      s.n = kRampFrom;
      SetColourFactor(g, full);
      s.Next();
      return 1;
    }
    case 4:
      if (!s.AboveZero()) return 1;
      s.Push({1});
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Next();
      return 1;
    case 6: {
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) return 1;
      const int8_t next = int8_t(GameStateView(g).nextStageType);
      RequestResourceSetFiles(g, next);
      if (next == kNextWithMessage2) {
        s.Push({2});
      } else if (next == kNextWithMessage3) {
        s.Push({3});
      }
      s.Next();
      return 1;
    }
    case 7:
      if (!s.WindowIdle()) return 1;
      StageView(g, stage).exitFadeAlternate = 1;
      s.Next();
      return 1;
    case 8:
      if (!FaderIdle(g, stage)) return 1;
      s.Next();
      return 1;
    case 9:
      if (!FaderIdle(g, stage)) return 1;
      Give(g, stage, {2, 1}, cmd::kEnd);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
