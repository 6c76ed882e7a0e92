// The fighter's small methods that hand a call on to its sprite, its input listener or another of
// its own virtual slots. The pass-through ones set only their own registers and call on, so every
// other register reaches the callee as their caller left it. Main thread only.
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_progress.h"

namespace qf {
namespace {

// Numbers below this move up by the same amount, so 0 .. 255 map onto 256 .. 511.
constexpr int32_t kAlternateAnimations = 256;
constexpr uint32_t kSlot3Count = 10;

// Under the rule flag 16 becomes 272, while 272 stays 272, so a number already moved is not moved
// twice. There is no lower bound: -1 would become 255.
int32_t Ruled(Guest g, int32_t animation) {
  return GameRuleFlagActive(g) && animation < kAlternateAnimations
             ? animation + kAlternateAnimations
             : animation;
}

// r3 moved to the member at `offset`, then on to `target`.
void OnMember(PPCContext& ctx, uint8_t* base, uint32_t offset, GuestAddr target) {
  // The sum is kept to 32 bits, so the upper half of r3 is zero when the target runs.
  ctx.r3.u64 = uint32_t(ctx.r3.u32 + offset);
  rex::CallIndirect(ctx, base, target);
}

// Loads two image floats, widened to double in the registers, as the float pair that goes with the
// next slot call.
void FloatPair(PPCContext& ctx, uint8_t* base, GuestAddr f1, GuestAddr f2) {
  ctx.f[1].f64 = rex::LoadF32(base, f1);
  ctx.f[2].f64 = rex::LoadF32(base, f2);
}

}  // namespace

// This and RestartAnimation pass the number through Ruled; the frame forwarders below hand their
// registers on unchanged.
void Fighter::PlayAnimation(Guest g, GuestAddr fighter, int32_t animation) {
  SpriteObjectPlayAnimation(g, AddrOf(fighter, &Fighter::sprite), Ruled(g, animation));
}
void Fighter::RestartAnimation(Guest g, GuestAddr fighter, int32_t animation) {
  SpriteObjectRestartAnimation(g, AddrOf(fighter, &Fighter::sprite), Ruled(g, animation));
}

void Fighter::ResumeAnimationHold(PPCContext& ctx, uint8_t* base) {
  OnMember(ctx, base, offsetof(Fighter, sprite), SpriteObjectResumeHoldAddress);
}
void Fighter::SetAnimationFrame(PPCContext& ctx, uint8_t* base) {
  OnMember(ctx, base, offsetof(Fighter, sprite), SpriteObjectSetFrameAddress);
}
void Fighter::IsAnimationFrameEntered(PPCContext& ctx, uint8_t* base) {
  OnMember(ctx, base, offsetof(Fighter, sprite), SpriteObjectIsEnteringFrameAddress);
}
void Fighter::SetListenerFloatPair(PPCContext& ctx, uint8_t* base) {
  OnMember(ctx, base, offsetof(Fighter, input), FloatPairBlockSetAddress);
}
void Fighter::ResetListenerFloatPair(PPCContext& ctx, uint8_t* base) {
  OnMember(ctx, base, offsetof(Fighter, input), FloatPairBlockResetAddress);
}

// Divides the caller's r6 by the fighter's rate times an image factor before slot 3 sees it: 30
// with a product of 1.5 arrives as 20. It loads no float pair of its own.
void Fighter::ForwardSlot3ScaledByRate(PPCContext& ctx, uint8_t* base) {
  using namespace rex::ppc;
  rex::Guest g{ctx, base};
  float rate = float(ComputeFighterFrameSpeed(g, ctx.r3.u32));
  float scaled = DivS(float(ctx.r6.s32), MulS(rate, rex::LoadF32(base, kStatRateFactor)));
  // The converted count is sign-extended, so a negative one stays negative when read as 64 bits.
  ctx.r6.u64 = uint64_t(int64_t(ToInt32(scaled)));
  ForwardToSlot(ctx, base, kSlotFloatPairA);
}
// Replaces the caller's f1, f2 and r6; r4 and r5 still pass through.
void Fighter::ForwardSlot3Const10(PPCContext& ctx, uint8_t* base) {
  FloatPair(ctx, base, addr::kFloat82000D98, addr::kLevelWeight);
  ctx.r6.u64 = kSlot3Count;
  ForwardToSlot(ctx, base, kSlotFloatPairA);
}
void Fighter::ForwardSlot191ConstA(PPCContext& ctx, uint8_t* base) {
  FloatPair(ctx, base, addr::kOne, addr::kOne);
  // r4 itself is kept, so the slot receives the caller's value twice, in r4 and r6.
  ctx.r6.u64 = ctx.r4.u64;
  ForwardToSlot(ctx, base, kSlotFloatPairB);
}
void Fighter::ForwardSlot191ConstB(PPCContext& ctx, uint8_t* base) {
  FloatPair(ctx, base, addr::kLevelWeight, addr::kLevelWeight);
  ctx.r6.u64 = ctx.r4.u64;
  ForwardToSlot(ctx, base, kSlotFloatPairB);
}
void Fighter::ForwardSlot192With20(PPCContext& ctx, uint8_t* base) {
  // The caller's own r4 is lost here.
  ctx.r4.u64 = 20;
  ForwardToSlot(ctx, base, kSlotWith20);
}
void Fighter::ForwardSlot194With18(PPCContext& ctx, uint8_t* base) {
  ctx.r4.u64 = 18;
  ForwardToSlot(ctx, base, kSlotWith18);
}
void Fighter::ForwardSlot231ByOption(PPCContext& ctx, uint8_t* base) {
  rex::Guest g{ctx, base};
  // The caller supplies both candidates: r4 is used without the rule, r5 with it. r5 still reaches
  // the slot either way.
  if (GameRuleFlagActive(g)) ctx.r4.u64 = ctx.r5.u64;
  ForwardToSlot(ctx, base, kSlot231);
}
// Leaves r3 untouched, so a caller that reads a result gets back what it passed in r3.
void Fighter::DoNothing(PPCContext&, uint8_t*) {}

}  // namespace qf
