// Stage type 54's event scripts (the three tasks' Step). Each step commits the step latch, acts on
// the current step and answers 1; a step that is done requests the next one. A fighter a step
// reads or writes that is not there is passed over (its writes skipped, the step's other actions
// run); a wait on it does not hold.
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_54.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

// With the centre at 780.0, closing begins when slot 0's fighter reaches x 460.0 and completes at
// 652.0. 320.0 is also the half-width the task starts the window with, so it narrows without a
// jump.
constexpr int32_t kApproach = Fixed16(320);  // slot 0's fighter begins closing the window
constexpr int32_t kClose = Fixed16(128);     // the window closes
constexpr int32_t kEffectFrames = 256;
// Of a count of 256 the first half leaves the fighter at colour factor 0, and the ramp covers the
// rest. Event 1 also loads this value as the wait of its step 4.
constexpr int32_t kRampFrom = 128;
constexpr int32_t kArrivalSound = 576;
constexpr uint8_t kOpponentLevel = 80;
// Keep this equal to the divisor in WhilePinningTheOpponentsGauge (stage_type_54.cpp): the floor
// set here and the limit phase 0 waits for come from the same division, 1000 / 8 = 125 for a
// maximum of 1000.
constexpr int32_t kGaugeShare = 8;

// Event 2's cue fade: the level written from this count down.
constexpr int32_t kCueFadeFrom = 90;

// Event 3.
constexpr uint32_t kSecondSlot = 8;
constexpr uint32_t kSecondKind = 51;
constexpr uint8_t kSecondLevel = 1;
constexpr int32_t kSecondAhead = Fixed16(512);    // right of the visible window
constexpr int32_t kRespawnBehind = Fixed16(512);  // left of it
constexpr int32_t kRespawnDepth = Fixed16(96);
constexpr uint8_t kRespawnCode = 10;
constexpr int32_t kCueFade = 180;
constexpr int32_t kPictureFade = 180;
constexpr int8_t kStageResult = -2;  // 0xFE

namespace cmd {
constexpr int32_t kStance = 3, kStep = 4, kStand = 5, kEnter = 6, kWalk = 7, kPose = 9,
                  kEffects = 10, kStanceBack = 11, kDone = 12, kDissolve = 13, kFollow = 14,
                  kTurn = 2;
}  // namespace cmd

// Levels and colour factors are read from constants in guest memory; kCoordLow holds 0.0 and
// kCoordHigh 1.0.
float Image(Guest g, GuestAddr at) {
  return g.f32(at);
}

// The fighter's choice value (+214, signed), 0 for an empty slot.
int32_t ChoiceValue(Guest g, uint32_t slot) {
  const GuestAddr f = SlotFighter(g, slot);
  // The low 16 bits are taken as signed, so 0xFFFF counts as -1.
  return f ? int32_t(int16_t(g.ref<GameObject>(f).actor.carriedCounter.get())) : 0;
}
// Picks between message pairs: values -2 and 1 sum to -1 and give messages 5 and 6, while a sum of
// 0, also the case with both slots empty, gives 3 and 4. Steps 6 and 8 of event 3 each ask afresh,
// so the pair matches only while the values hold still between them.
bool ChoiceNegative(Guest g) {
  return rex::ppc::AddW(ChoiceValue(g, 1), ChoiceValue(g, 2)) < 0;
}

}  // namespace

uint32_t StageType54Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType54Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0: {
      if (!opponent::FaderDone(g, stage)) return 1;
      if (!s.AboveZero()) return 1;
      if (const GuestAddr f = opponent::SpawnOpponent(g, opponent::kEventCentre, kOpponentLevel)) {
        Fighter& o = g.ref<Fighter>(f);
        o.object.actor.gaugeFloorOn = 1;
        // The opponent starts at factor 0.0 and stays there until the ramp in step 3.
        o.vector1776.a = Image(g, addr::kCoordLow);
        o.object.actor.gaugeFloor =
            int16_t(rex::ppc::DivS32(o.object.actor.gaugeAMax, kGaugeShare));
      }
      // Command 6 places the fighters around the target centre: at 780.0, slot 0 lands on 268.0,
      // slots 1 and 2 on 332.0 and slot 7 on 876.0. The party then walks right, which is what step
      // 1 measures.
      Give(g, stage, {7, 2, 1, 0}, cmd::kEnter);
      s.Next();
      return 1;
    }
    case 1: {
      const GuestAddr f = SlotFighter(g, 0);
      // Without slot 0's fighter there is no distance to measure, so the step waits.
      if (!f) return 1;
      const int32_t d = SubW(s.w.targetCentre, g.ref<GameObject>(f).body.position[0]);
      if (d > kApproach) return 1;
      // The half-width follows the remaining distance down. A fighter already past the centre
      // gives a negative distance, which passes both tests and is replaced by 0 below.
      s.w.targetHalfWidth = d;
      if (d > kClose) return 1;
      s.w.targetHalfWidth = 0;
      Give(g, stage, {2, 1, 0}, cmd::kStand);
      SetSlotParameter(g, stage, 7, kEffectFrames);
      s.n = 64;
      TriggerSoundEffect(g, kArrivalSound, 0);
      s.Next();
      return 1;
    }
    case 2:
      // Standing above the wait, this gives the command again on each call until the wait is over.
      SetSlotCommand(g, stage, 7, cmd::kEffects);
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kStance);
      s.n = kEffectFrames;
      SetSlotParameter(g, stage, 7, kEffectFrames);
      s.Next();
      return 1;
    case 3:
      if (s.n < kRampFrom) opponent::SetColourFactor(g, 7, opponent::ColourRamp(g, s.n));
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStanceBack);
      s.n = kRampFrom;
      // Sets exactly 1.0, so the final look does not depend on the ramp's last value.
      opponent::SetColourFactor(g, 7, Image(g, addr::kCoordHigh));
      s.Next();
      return 1;
    case 4:
      if (!s.AboveZero()) return 1;
      s.Push({1});
      s.n = 112;
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      // The fade starts only after the message window is idle. The first pass writes the level for
      // 111 and the 112th writes level 0 and lets the step go on.
      s.n = SubW(s.n, 1);
      SetMusicLevel(g, MulS(float(int32_t(s.n)), Image(g, kStageMusicLevelPerPass)));
      if (s.n > 0) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStance);
      s.n = 16;
      s.Next();
      return 1;
    case 6:
      if (!opponent::OpponentIdle(g)) return 1;
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      opponent::HandOverOpponent(g, SlotFighter(g, opponent::kSlot));
      s.Next();
      return 1;
    // The last Next leads to step 7, which is kFinished; the script does nothing more there.
    default:
      return 1;
  }
}

uint32_t StageType54Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType54Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      if (s.n > 0) {
        s.n = SubW(s.n, 1);
        const float level = MulS(float(int32_t(s.n)), Image(g, kStageMusicLevelPerPass));
        SetMusicLevel(g, level);
        // The two levels add up to 1.0: as the count reaches 0 the music is at 0 and the cue at
        // full. Later passes skip this block, so waiting for the fighters does not write the
        // levels again.
        GamePlayScene::SetActiveTrackCueLevel(g, stage, SubS(Image(g, addr::kCoordHigh), level));
        if (s.n > 0) return 1;
      }
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!opponent::OpponentIdle(g)) return 1;
      Give(g, stage, {7, 2, 1, 0}, cmd::kWalk);
      s.w.targetHalfWidth = 0;
      s.n = 48;
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (s.Result(kSlot7) != 1) return 1;
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStep);
      s.Push({7});
      s.Next();
      return 1;
    case 2:
      if (!s.WindowIdle()) return 1;
      if (s.Result(kSlot7) != 1) return 1;
      // Pose500 starts its pose only while the parameter is 0, then sets it to 1; a leftover value
      // would skip the pose.
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kPose);
      s.n = 218;
      s.Next();
      return 1;
    case 3:
      if (s.n > 0) {
        s.n = SubW(s.n, 1);
        // From 218 the cue keeps its level down to a count of 91, falls from 90 to 1 and is
        // stopped at 0.
        if (s.n <= 0) {
          GamePlayScene::StopActiveTrackCue(g, stage);
        } else if (s.n <= kCueFadeFrom) {
          GamePlayScene::SetActiveTrackCueLevel(
              g, stage, MulS(float(int32_t(s.n)), Image(g, addr::kStageCueLevelPerPass)));
        }
      }
      if (s.Result(kSlot7) != 1) return 1;
      if (!opponent::FaderDone(g, stage)) return 1;
      RequestMusicTrack(g, 11, 0);
      SetSlotCommand(g, stage, 7, cmd::kStance);
      if (const GuestAddr f = SlotFighter(g, opponent::kSlot)) CreateAttachedDisplayKind0(g, f);
      s.n = 48;
      s.Next();
      return 1;
    case 4:
      if (!opponent::OpponentIdle(g)) return 1;
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      s.Next();
      return 1;
    default:
      return 1;
  }
}

// FadeMusic runs beside this script on its own counter, so the music fade and the start of cue
// 1059 do not depend on the step reached.
uint32_t StageType54Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType54Task3> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // Slot 7 gets no command, as phase 1 ended only once that slot was empty.
      Give(g, stage, {2, 1, 0}, cmd::kWalk);
      s.w.targetHalfWidth = 0;
      s.n = 96;
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({2});
      s.n = 32;
      s.Next();
      return 1;
    case 2: {
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      // This place is temporary: command 6 moves slot 8 to 112.0 right of the target centre, still
      // at colour factor 0.
      const int32_t x = rex::ppc::AddW(s.view.edgeRight, kSecondAhead);
      if (const GuestAddr f =
              SpawnStageFighter(g, kSecondKind, int32_t(kSecondSlot), x, 0, kSecondLevel, 0)) {
        g.ref<Fighter>(f).vector1776.a = Image(g, addr::kCoordLow);
      }
      SetSlotCommand(g, stage, int32_t(kSecondSlot), cmd::kEnter);
      Give(g, stage, {2, 1}, cmd::kStep);
      s.n = 48;
      s.Next();
      return 1;
    }
    case 3:
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, int32_t(kSecondSlot), cmd::kEffects);
      s.n = kEffectFrames;
      SetSlotParameter(g, stage, int32_t(kSecondSlot), kEffectFrames);
      TriggerSoundEffect(g, kArrivalSound, 0);
      s.Next();
      return 1;
    case 4:
      if (s.n < kRampFrom) opponent::SetColourFactor(g, kSecondSlot, opponent::ColourRamp(g, s.n));
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, int32_t(kSecondSlot), cmd::kStanceBack);
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kWalk);
      opponent::SetColourFactor(g, kSecondSlot, Image(g, addr::kCoordHigh));
      s.Next();
      return 1;
    case 5:
      // The principals come in from outside the window and walk to their marks by the command 7
      // given in step 4; step 6 waits for them.
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode, SubW(s.view.edgeLeft, kRespawnBehind),
                                      kRespawnDepth);
      s.n = 64;
      s.Next();
      return 1;
    case 6:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({ChoiceNegative(g) ? 5u : 3u});
      s.Next();
      return 1;
    case 7:
      if (!s.WindowIdle()) return 1;
      // WalkAndDissolve counts its frames in this parameter and plays its sound at 0, so it has to
      // start from 0.
      SetSlotParameter(g, stage, 0, 0);
      SetSlotCommand(g, stage, 0, cmd::kDissolve);
      RequestMusicTrack(g, 12, 0);
      // FadeMusic returns at a count of 0, so what is left of the fade cannot lower the level
      // under track 12.
      s.t.musicFadeCounter = 0;
      // FollowSlot0 never finishes by itself; the turn command in step 8 replaces it.
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kFollow);
      s.n = 64;
      s.t.cueFadeCounter = kCueFade;
      s.Next();
      return 1;
    case 8: {
      // The cue fades on its own counter, from 179 down to 1, and is stopped once at 0; the guard
      // keeps later passes from stopping it again.
      if (s.t.cueFadeCounter > 0) {
        s.t.cueFadeCounter = SubW(s.t.cueFadeCounter, 1);
        if (s.t.cueFadeCounter > 0) {
          GamePlayScene::SetActiveTrackCueLevel(
              g, stage,
              MulS(float(int32_t(s.t.cueFadeCounter)), Image(g, addr::kStageFadeLevelPerPass)));
        } else {
          GamePlayScene::StopActiveTrackCue(g, stage);
        }
      }
      // The interpreter answers -1 for an empty slot. The dissolve itself ends with 15, which
      // still holds the step, so it goes on only after slot 0's fighter is gone.
      if (s.Result(0) >= 0) return 1;
      // The principals turn toward the kind-51 fighter: without it the step waits.
      const GuestAddr second = SlotFighter(g, kSecondSlot);
      if (!second) return 1;
      if (!s.AboveZero()) return 1;
      const int32_t x = g.ref<GameObject>(second).body.position[0];
      for (int32_t slot : {5, 4, 3, 2, 1}) SetSlotParameter(g, stage, slot, x);
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kTurn);
      s.Push({ChoiceNegative(g) ? 6u : 4u});
      s.n = 64;
      s.Next();
      return 1;
    }
    case 9:
      if (!s.WindowIdle()) return 1;
      StageView(g, stage).exitFadeAlternate = 1;
      // The wait matches the length of the fade; step 11 still asks the fader itself before the
      // result is written.
      s.n = kPictureFade;
      {
        const float full = Image(g, addr::kCoordHigh);
        FaderFadeToColour(g, rex::AddrOf(stage, &Stage::stageFader), kPictureFade, full, full, full,
                          full);
      }
      s.Next();
      return 1;
    case 10:
      if (!s.AboveZero()) return 1;
      s.Next();
      return 1;
    case 11:
      if (!opponent::FaderDone(g, stage)) return 1;
      Give(g, stage, {2, 1}, cmd::kDone);
      MarkKindInBitSet(g, GetProgressData(g), 52);
      MarkKindInBitSet(g, GetProgressData(g), 53);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
