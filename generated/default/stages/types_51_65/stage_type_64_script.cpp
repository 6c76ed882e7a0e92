// Stage type 64's event script (StageType64Task1::Step). Each step commits the step latch, acts
// on the current step and answers 1; a step that is done requests the next one. A fighter a step
// reads or writes that is not there is passed over (its writes skipped, the step's other actions
// run); a wait on it does not hold.
#include <cstdint>
#include <initializer_list>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/sound/sound.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_64.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubW;

// Drives the stage's scripted scene as one numbered run of states. The state picks a case, which
// tests its waits in order and returns early while one holds, then gives slot commands, often sets
// the counter n, and asks for the next state. Commands reach the fighters through slot command
// words, and their answers come back as results that later states test. Fighters are addressed
// both by fixed slot and through the stage's principalSlots, and the two numberings must not be
// mixed.
constexpr uint32_t kWoken = StageType64::kWokenSlot;
constexpr uint32_t kGiant = StageType64::kGiantSlot;
constexpr uint32_t kCompanionSlot = 6;
constexpr uint8_t kCompanionKind = 3;
constexpr uint8_t kSpawnLevel = 50;
constexpr int32_t kSpawnAhead = Fixed16(256);
constexpr uint8_t kRespawnCode = 10;
constexpr int32_t kFadeFrames = 180;
constexpr int8_t kStageResult = -2;  // 0xFE

namespace cmd {
// kGrown and kHeld are never given as commands here: states 13 and 15 wait to read them back as
// results.
constexpr int32_t kTurnAway = 4, kPose = 5, kEnter = 6, kShower = 8, kRampDone = 9, kGrow = 10,
                  kGrown = 11, kFaceSlot0 = 13, kBeside = 14, kApproach = 15, kHeld = 16,
                  kPose103 = 17, kPressDown = 19, kPressForward = 20, kPressSecond = 21,
                  kPressBack = 22, kStepBeside = 23, kFaceSlot7 = 25;
}  // namespace cmd

float Image(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

// The colour factor of the fighter of `slot` at c1 - W x step (one rounding); the slot-6
// companion of a kind-3 fighter takes it too where `companion`.
void Ramp(Guest g, uint32_t slot, int32_t w, GuestAddr step, bool companion) {
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) return;
  // At w = 0 this is exactly kCoordHigh. Callers pass the falling counter n, so the factor closes
  // in on that value pass by pass.
  const float v = -rex::ppc::FmsubS(float(w), Image(g, step), Image(g, addr::kCoordHigh));
  g.ref<Fighter>(f).vector1776.a = v;
  // The companion has no ramp of its own, so it copies the value of the kind-3 fighter it belongs
  // to and the two change together.
  if (!companion || g.ref<GameObject>(f).body.kind != kCompanionKind) return;
  if (const GuestAddr m = SlotFighter(g, kCompanionSlot)) g.ref<Fighter>(m).vector1776.a = v;
}

// The place is measured from the right edge at the moment of the call: with the edge at 1000.0 the
// fighter starts at 1256.0, outside the view.
GuestAddr SpawnAhead(Guest g, uint32_t kind, uint32_t slot, const PlayWork& view) {
  return SpawnStageFighter(g, kind, int32_t(slot), AddW(view.edgeRight, kSpawnAhead), 0,
                           kSpawnLevel, 0);
}

// The effect on the slot-8 fighter at the close.
void CloseOnGiant(Guest g) {
  const GuestAddr giant = SlotFighter(g, kGiant);
  if (!giant) return;
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  // The record must be initialised before the fields below are set, or their values would be
  // overwritten.
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.offset[0] = 0;
  r.offset[1] = Fixed16(-82);
  r.halves108[0] = 180;
  r.halves108[1] = 4;
  r.halves108[2] = 180;
  CreateEffectC38(g, giant, frame.addr());
}

}  // namespace

uint32_t StageType64Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType64Task1> s(g, task);
  const GuestAddr stage = s.stage;
  // Points into the stage itself, so each command goes to the slot the principal holds when it is
  // given.
  const be<int32_t>* ps = StageView(g, stage).principalSlots;
  // Principal slot k's command word and its interpreter result.
  auto giveP = [&](uint32_t k, int32_t a) { SetSlotCommand(g, stage, ps[k], a); };
  // Result 0 belongs to fixed slot 0, which shifts principal k to index k + 1: principal 4 is read
  // at 5.
  auto doneP = [&](uint32_t k) { return s.Result(1 + k) == 1; };
  // States 4, 6, 8 and 10 start at n = 128, so the first half of the wait leaves the fighter at
  // the low factor set in state 0.
  auto ramping = [&](uint32_t slot) {
    if (s.n < 64) Ramp(g, slot, s.n, kSpriteSizeFactor, true);
  };
  switch (uint16_t(s.state)) {
    case 0:
      if (!opponent::FaderDone(g, stage)) return 1;
      if (!s.AboveZero()) return 1;
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode, 0, 0);
      // Slots 2 to 5 enter one after another later on; they and the companion in slot 6 start at
      // the low factor that their ramps will lift.
      for (uint32_t slot : {2u, 3u, 4u, 5u, 6u})
        opponent::SetColourFactor(g, slot, Image(g, addr::kCoordLow));
      Give(g, stage, {1, 0}, cmd::kEnter);
      s.n = 16;
      s.Next();
      return 1;
    case 1:
      if (!s.AboveZero()) return 1;
      Give(g, stage, {1, 0}, cmd::kShower);
      s.n = 320;
      // The commands get the same 320 as n, so the script's wait and the fighters' own count cover
      // one span.
      SetSlotParameter(g, stage, 1, 320);
      SetSlotParameter(g, stage, 0, 320);
      TriggerSoundEffect(g, 1186, 0);
      s.Next();
      return 1;
    case 2:
      if (s.n < 128) {
        Ramp(g, 0, s.n, addr::kFloat82014150, false);
        Ramp(g, 1, s.n, addr::kFloat82014150, true);
      }
      // The target shrinks by 1.0 on each pass, the last one included; the zero written after the
      // wait then replaces whatever offset has built up.
      s.w.targetHalfWidth = SubW(s.w.targetHalfWidth, Fixed16(1));
      if (!s.AboveZero()) return 1;
      s.w.targetHalfWidth = 0;
      Give(g, stage, {1, 0}, cmd::kRampDone);
      s.n = 4;
      s.Next();
      return 1;
    // Entry and ramp states alternate for one slot at a time: 3, 5, 7 and 9 give slots 2, 3, 4 and
    // 5. Inserting a state here would shift both slot formulas.
    case 3:
    case 5:
    case 7:
    case 9: {
      // The next fighter of slots 2 to 5 enters with its shower.
      const int32_t slot = 2 + (s.state - 3) / 2;
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, slot, cmd::kEnter);
      s.n = 128;
      SetSlotParameter(g, stage, slot, 128);
      s.Next();
      return 1;
    }
    case 4:
    case 6:
    case 8:
    case 10: {
      // The same slot as in the state before: state 4 gives 2, state 10 gives 5.
      const int32_t slot = 2 + (s.state - 4) / 2;
      ramping(uint32_t(slot));
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, slot, cmd::kRampDone);
      s.n = 4;
      s.Next();
      return 1;
    }
    case 11:
      if (!s.AboveZero()) return 1;
      s.Push({1, 2});
      s.Next();
      return 1;
    case 12:
      if (!s.WindowIdle()) return 1;
      // The fighter has to be in slot 8 before its parameter and command are set below.
      SpawnAhead(g, 55, kGiant, s.view);
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kTurnAway);
      SetSlotParameter(g, stage, int32_t(kGiant), 0);
      SetSlotCommand(g, stage, int32_t(kGiant), cmd::kGrow);
      s.n = 64;
      s.Next();
      return 1;
    case 13:
      // The 64 passes start only after this result arrives, because n is not counted while an
      // earlier test returns.
      if (s.Result(kSlot8) != cmd::kGrown) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({3});
      giveP(0, cmd::kFaceSlot0);
      s.Next();
      return 1;
    case 14:
      if (!s.WindowIdle()) return 1;
      // This is fixed slot 0, while the state before commanded principal 0, which may be another
      // fighter.
      SetSlotCommand(g, stage, 0, cmd::kApproach);
      s.n = 32;
      s.Next();
      return 1;
    case 15:
      if (s.Result(0) != cmd::kHeld) return 1;
      if (!s.AboveZero()) return 1;
      giveP(0, 1);
      // The slot-8 fighter's parameter tracks the scene: 6 here, then 5, 4, 3 and 2 as each
      // principal presses, and 0 in state 25.
      SetSlotParameter(g, stage, int32_t(kGiant), 6);
      s.n = 384;
      s.Push({4});
      s.Next();
      return 1;
    case 16:
      // Goes on once the window is idle, or after at most 384 frames.
      if (!s.WindowIdle() && !s.AboveZero()) return 1;
      // From here to state 25 the principals take turns in the order 1, 4, 3, 2, 0: one state
      // sends a principal beside, the next waits for its arrival and the message before the press.
      SetSlotCommand(g, stage, 0, cmd::kPose);
      giveP(1, cmd::kBeside);
      s.Push({5});
      s.Next();
      return 1;
    case 17:
      if (!doneP(1) || !s.WindowIdle()) return 1;
      giveP(1, cmd::kPressDown);
      SetSlotParameter(g, stage, int32_t(kGiant), 5);
      s.Next();
      return 1;
    case 18:
      if (!doneP(1)) return 1;
      giveP(1, cmd::kPose);
      giveP(4, cmd::kBeside);
      s.Push({6});
      s.Next();
      return 1;
    case 19:
      if (!doneP(4) || !s.WindowIdle()) return 1;
      giveP(4, cmd::kPressBack);
      SetSlotParameter(g, stage, int32_t(kGiant), 4);
      s.Next();
      return 1;
    case 20:
      if (!doneP(4)) return 1;
      giveP(4, cmd::kPose);
      giveP(3, cmd::kBeside);
      s.Push({7, 8});
      s.Next();
      return 1;
    case 21:
      if (!doneP(3) || !s.WindowIdle()) return 1;
      giveP(3, cmd::kPressSecond);
      SetSlotParameter(g, stage, int32_t(kGiant), 3);
      s.Next();
      return 1;
    case 22:
      if (!doneP(3)) return 1;
      giveP(3, cmd::kPose);
      giveP(2, cmd::kBeside);
      s.Push({9});
      s.Next();
      return 1;
    case 23:
      if (!doneP(2) || !s.WindowIdle()) return 1;
      giveP(2, cmd::kPressForward);
      SetSlotParameter(g, stage, int32_t(kGiant), 2);
      s.Next();
      return 1;
    case 24:
      if (!doneP(2)) return 1;
      giveP(2, cmd::kPose);
      giveP(0, cmd::kBeside);
      s.Push({10});
      s.Next();
      return 1;
    case 25:
      if (!doneP(0) || !s.WindowIdle()) return 1;
      // Principal 0 ends the round with a pose instead of a press, while the slot-7 fighter is
      // brought in.
      SpawnAhead(g, 10, kWoken, s.view);
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kEnter);
      giveP(0, cmd::kPose103);
      SetSlotParameter(g, stage, int32_t(kGiant), 0);
      s.Push({11, 12});
      s.Next();
      return 1;
    case 26:
      // Three things run side by side from state 25, and the slowest of them decides when the
      // scene goes on.
      if (!doneP(0) || s.Result(kSlot7) != 1 || !s.WindowIdle()) return 1;
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kFaceSlot7);
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kStepBeside);
      s.n = 10;
      s.Next();
      return 1;
    case 27: {
      if (s.Result(kSlot7) != 1) return 1;
      if (!s.AboveZero()) return 1;
      StageView(g, stage).exitFadeAlternate = 1;
      // The fader gets the same 180 as n, so the picture and the music level in state 28 fade over
      // the same span.
      s.n = kFadeFrames;
      const float c = Image(g, addr::kCoordHigh);
      FaderFadeToColour(g, rex::AddrOf(stage, &Stage::stageFader), kFadeFrames, c, c, c, c);
      CloseOnGiant(g);
      RequestGlobalEffect260(g);
      TriggerSoundEffect(g, 624, 0);
      s.Next();
      return 1;
    }
    case 28:
      // The level is set before n is counted down, so the first pass uses the full 180.
      SetMusicLevel(g, MulS(Image(g, addr::kStageFadeLevelPerPass), float(int32_t(s.n))));
      if (!s.AboveZero()) return 1;
      s.Next();
      return 1;
    case 29:
      if (!opponent::FaderDone(g, stage)) return 1;
      // Written only after the fader is done, so the result does not appear while the picture is
      // still changing. The next state falls to the default case and stays idle.
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
