// Stage type 58's event scripts (the two tasks' Step). Each step commits the step latch, acts on
// the current step and answers 1; a step that is done requests the next one. A fighter a step
// reads or writes that is not there is passed over (its writes skipped, the step's other actions
// run); a wait on it does not hold.
#include <cstdint>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_58.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubW;

constexpr int32_t kApproach = Fixed16(320);  // slot 0's fighter begins closing the window
constexpr int32_t kClose = Fixed16(128);     // the window closes
constexpr int32_t kEffectFrames = 256;
constexpr int32_t kRampFrom = 128;
constexpr int32_t kArrivalSound = 576;
constexpr uint8_t kOpponentLevel = 70;
// 32767.0 is 0x7FFF0000, the largest whole number a signed 16.16 value can hold.
constexpr int32_t kOpenRight = Fixed16(32767);
constexpr int8_t kStageResult = -2;  // 0xFE

namespace cmd {
constexpr int32_t kStance = 3, kStand = 5, kEnter = 6, kWalk = 7, kEffects = 9, kStanceBack = 10,
                  kDone = 11;
}  // namespace cmd

}  // namespace

uint32_t StageType58Task1::Step(Guest g, GuestAddr task) {
  // Building s commits the latch, so the state read below is the step that an earlier call
  // requested with Next.
  EventScript<StageType58Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      if (!opponent::FaderDone(g, stage)) return 1;
      // A spawn that answers 0 is not retried: only the vector write is skipped, and the script
      // still moves on.
      if (const GuestAddr f = opponent::SpawnOpponent(g, 0, kOpponentLevel)) {
        g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordLow);
      }
      Give(g, stage, {2, 1, 0}, cmd::kEnter);
      s.Next();
      return 1;
    case 1: {
      const GuestAddr f = SlotFighter(g, 0);
      if (!f) return 1;
      // The distance is signed. A fighter already right of the centre gives a negative d, passes
      // both tests below and closes the window at once.
      const int32_t d = SubW(s.w.targetCentre, g.ref<GameObject>(f).body.position[0]);
      if (d > kApproach) return 1;
      // The half width follows the fighter: with the centre at 1024.0, x = 704.0 gives 320.0 and x
      // = 800.0 gives 224.0. At x = 896.0, d is 128.0 and the window closes. If the fighter backs
      // off beyond 320.0, the last width stays.
      s.w.targetHalfWidth = d;
      if (d > kClose) return 1;
      s.w.targetHalfWidth = 0;
      Give(g, stage, {2, 1, 0}, cmd::kStand);
      SetSlotCommand(g, stage, 7, cmd::kEnter);
      SetSlotParameter(g, stage, 7, kEffectFrames);
      s.n = 64;
      TriggerSoundEffect(g, kArrivalSound, 0);
      s.Next();
      return 1;
    }
    case 2:
      // This stands before the wait test, so slot 7 is given the command again on every call of
      // this step.
      SetSlotCommand(g, stage, 7, cmd::kEffects);
      if (!s.AboveZero()) return 1;
      // 0 is missing from this list, so the stand command of step 1 is the last one this script
      // gives it.
      Give(g, stage, {2, 1}, cmd::kStance);
      s.n = kEffectFrames;
      SetSlotParameter(g, stage, 7, kEffectFrames);
      s.Next();
      return 1;
    case 3:
      // The comparison is strict: n = 128 leaves the factor alone, 127 sets it. On the call that
      // ends the wait, the write of kCoordHigh below replaces the ramp's value.
      if (s.n < kRampFrom) opponent::SetColourFactor(g, 7, opponent::ColourRamp(g, s.n));
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStanceBack);
      s.n = 64;
      opponent::SetColourFactor(g, 7, g.f32(addr::kCoordHigh));
      s.Next();
      return 1;
    case 4:
      if (!s.AboveZero()) return 1;
      s.Push({1});
      // Step 5 hands this count to the music fade, which is not called until the window is idle.
      s.n = 112;
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      if (!opponent::FadeMusicToZero(g, s.n)) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStance);
      s.n = 32;
      s.Next();
      return 1;
    case 6:
      // While the opponent is busy, the count test below is not reached.
      if (!opponent::OpponentIdle(g)) return 1;
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      opponent::HandOverOpponent(g, SlotFighter(g, opponent::kSlot));
      s.Next();
      return 1;
    default:
      return 1;
  }
}

uint32_t StageType58Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType58Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      if (!opponent::FadeMusicToZero(g, s.n)) return 1;
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // The track is requested only after the fade has finished and the slot search has answered
      // 0.
      RequestMusicTrack(g, 4, 0);
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRight;
      Give(g, stage, {2, 1, 0}, cmd::kWalk);
      s.n = 96;
      s.Next();
      return 1;
    case 1:
      // The match must be exact; a centre still short of its target by any fraction holds the
      // step.
      if (s.w.currentCentre != s.w.targetCentre) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({2});
      s.n = 64;
      s.Next();
      return 1;
    case 2:
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      StageView(g, stage).exitFadeAlternate = 1;
      s.Next();
      return 1;
    case 3:
      if (!opponent::FaderDone(g, stage)) return 1;
      s.Next();
      return 1;
    case 4:
      // The same test as step 3, made again in a later call, so the result is never written on the
      // call that first finds the fader done.
      if (!opponent::FaderDone(g, stage)) return 1;
      Give(g, stage, {2, 1}, cmd::kDone);
      GameStateView(g).nextStageType = StageType58::kNextStage;
      MarkKindInBitSet(g, GetProgressData(g), 52);
      // The next stage type and the progress mark are already stored when the result is written.
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
