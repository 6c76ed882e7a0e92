/*
 * Gives fighter kind 37 its flight and the small checks around it. Command 35 is routed to
 * FlyFrame, which turns held input into speed, then position, then limits, once per frame.
 * TakeOffUnlessFlying and OnCloseRangeInput answer 1 when they started something and 0 otherwise,
 * and two forwarders choose a slot by the sign of gauge A.
 */
#include "quillfang_pch.h"

#include "fighters/kind37/fighter_kind37.h"

#include "core/records/game_state.h"
#include "fighters/kind_shapes/flight_axis.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::AddW;

namespace {

constexpr CommandRoute kKind37Routes[] = {
    {kKind37FlightCommand, FighterKind37::kSlotFlyFrame},
};

// Gauge A read unsigned: 0x8000 and above is negative.
void SelectByGaugeA(PPCContext& ctx, uint8_t* base, uint32_t negative) {
  Guest g{ctx, base};
  uint16_t gauge = uint16_t(g.ref<Fighter>(ctx.r3.u32).object.actor.gaugeA.get());
  // A gauge of -1 reads as 0xFFFF and takes the negative slot; 0 counts as not negative.
  ForwardToSlot(ctx, base, gauge >= 0x8000 ? negative : FighterKind37::kSlotNotNegative);
}

}  // namespace

void FighterKind37::SelectSlot153Or167(PPCContext& ctx, uint8_t* base) {
  SelectByGaugeA(ctx, base, kSlotNegativeA);
}

void FighterKind37::SelectSlot154Or167(PPCContext& ctx, uint8_t* base) {
  SelectByGaugeA(ctx, base, kSlotNegativeB);
}

void FighterKind37::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind37Routes);
}

uint32_t FighterKind37::FlyFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kSoundEvery = 128;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  const uint32_t input = f.input.pad.held;
  const FlightAxis x =
      StepFlightAxis(b.velocity[0], input, Fighter::kInputLeft, Fighter::kInputRight);
  // The facing follows a change of speed only.
  if (x.minus) b.facing = 1;
  // Tested second, so facing 0 would win if both flags were set.
  if (x.plus) b.facing = 0;
  b.velocity[0] = x.speed;
  b.velocity[1] =
      StepFlightAxis(b.velocity[1], input, Fighter::kInputAct, Fighter::kInputDown).speed;
  b.velocity[2] =
      StepFlightAxis(b.velocity[2], input, Fighter::kInputDepthNear, Fighter::kInputDepthFar).speed;
  for (int axis = 0; axis < 3; ++axis) {
    b.position[axis] = AddW(b.position[axis], b.velocity[axis]);
  }
  // The limits correct the position only; the speed stays, so a fighter pushed against a limit
  // keeps it until steering or drag changes it.
  if (b.position[2] < -kDepthLimit) b.position[2] = -kDepthLimit;
  if (b.position[2] > kDepthLimit) b.position[2] = kDepthLimit;
  const int32_t floor = int32_t(b.familyWord.get());
  // The floor is the largest y allowed, because y grows downward.
  if (b.position[1] >= floor) b.position[1] = floor;
  const int16_t frames = b.actionTimer;
  // StartFlight zeroes the timer, so the sound plays on the first frame and again at 128, 256 and
  // so on.
  if (frames % kSoundEvery == 0) TriggerSoundEffect(g, kFlightSound, 0);
  // After 32767 the count wraps to -32768, which is also a multiple of 128, so the rhythm of the
  // sound holds.
  b.actionTimer = int16_t(frames + 1);
  return 1;
}

uint32_t FighterKind37::TakeOffUnlessFlying(Guest g, GuestAddr fighter) {
  // Without this test a running flight would be started over, with its x and y speeds and its
  // timer cleared.
  if (g.ref<Fighter>(fighter).object.actor.command == kKind37FlightCommand) return 0;
  // A nonzero stage event keeps the fighter from taking off.
  if (GameStateView(g).stageEvent != 0) return 0;
  Slot(g, fighter, kSlotStartFlight);
  return 1;
}

uint32_t FighterKind37::OnCloseRangeInput(Guest g, GuestAddr fighter) {
  if ((g.ref<Fighter>(fighter).input.pad.pressed & kCloseRangeBit) == 0) return 0;
  Slot(g, fighter, kSlotCloseRange);
  return 1;
}

}  // namespace qf
