// Moves toward a point: a hop along a symmetric arc, and the walk or run of a scripted fighter
// to a mark.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::SubW;

// Two ways of bringing a fighter to a point are set up here. StartHopToPoint fixes the speeds of a
// whole arc in advance and leaves the target depth in acceleration[2], where StepJumpToDepth looks
// for it. ApproachPoint is evaluated afresh on each call: it sorts the x distance into four ranges
// and stands, walks, runs or hands over to the depth move, returning 0 for standing or the depth
// move and otherwise the range, 1 to 3.
constexpr uint8_t kCommandHop = 18;
constexpr int32_t kActionHop = 28;
constexpr int32_t kActionHopFar = 50;    // the hop also moves toward larger z
constexpr int32_t kActionHopNear = 51;   // toward smaller z
constexpr int32_t kHopFramesShort = 31;  // below 256.0 a hop takes 16 more frames
constexpr int32_t kHopFramesExtra = 16;
constexpr int32_t kHopFramesMax = 128;
// This is 1/16 in 16.16, half of the hop's gravity of 1/8. The two must keep that ratio, or the
// arc no longer returns to its starting height in the planned time.
constexpr int32_t kHopLiftPerFrame = 4096;
constexpr int32_t kHopGravity = Fixed16(0.125);
constexpr int32_t kVoiceCooldown = 15;

constexpr int32_t kActionWalk = 22;
constexpr int32_t kActionRun = 23;
constexpr int32_t kWalkSpeed = Fixed16(1.5);
constexpr int32_t kRunSpeed = Fixed16(4);
constexpr int32_t kArrived = Fixed16(4);
constexpr int32_t kWalkRange = Fixed16(32);
constexpr int32_t kFarRange = Fixed16(112);
constexpr int32_t kPullInRange = Fixed16(768);
constexpr uint8_t kRunnerKind = 19;

// The kind's voice on a hop, or 0 for a kind without one.
int32_t HopVoice(uint8_t kind) {
  switch (kind) {
    case 1:
      return 697;
    case 2:
      return 946;
    case 3:
      return 108;
    case 4:
      return 133;
    case 5:
      return 353;
    case 7:
      return 946;
    default:
      return 0;
  }
}

// The command is tested first, so the slot is not called while a command is pending.
bool RunningIdle(Guest g, GuestAddr fighter, int32_t action) {
  return g.ref<Fighter>(fighter).object.actor.command == 0 &&
         rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber) == action;
}

// Slot 138 for a kind-19 fighter running with no command pending, in game mode 0.
void StopKindRun(Guest g, GuestAddr fighter) {
  if (GameStateView(g).gameMode == 0 && RunningIdle(g, fighter, kActionRun) &&
      g.ref<Fighter>(fighter).object.body.kind == kRunnerKind) {
    rex::CallVirtual(g, fighter, Fighter::kSlotRunStop);
  }
}

// The per-action reset, the crouch flag and motion cleared, no command, then `action` at `speed`.
void StartMove(Guest g, GuestAddr fighter, int32_t action, int32_t speed) {
  // The speed is stored last, after the clearing and the action start, so that it survives both.
  BeginAction(g, fighter);
  ClearMotionAndCrouchFlag(g, fighter);
  g.ref<Fighter>(fighter).object.actor.command = 0;
  StartActionSlot(g, fighter, action);
  g.ref<Fighter>(fighter).object.body.velocity[0] = speed;
}

}  // namespace

// A frames value of 0 lets the distance choose the length; another value is used as given, without
// the limit of 128.
int32_t Fighter::StartHopToPoint(Guest g, GuestAddr fighter, int32_t x, int32_t z, int32_t frames,
                                 uint8_t voice) {
  BeginAction(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  f.object.actor.command = kCommandHop;
  b.acceleration[2] = z;
  int32_t dx = SubW(x, b.position[0]);
  b.facing = dx < 0 ? 1 : 0;
  int32_t distance = rex::ppc::AbsW(dx);
  int32_t dz = SubW(z, b.position[2]);
  int32_t n = frames;
  if (n == 0) {
    // One frame per 8.0 of distance. At 100.0 this gives 12, raised to 28, or to 44 if the depth
    // changes as well; 400.0 gives 50. A hop on the spot gets 16, which keeps the divisions below
    // from a divisor of 0.
    n = distance >> 19;
    if (n <= kHopFramesShort) {
      n += kHopFramesExtra;
      if (dz != 0) n += kHopFramesExtra;
    }
    if (n > kHopFramesMax) n = kHopFramesMax;
  }
  b.acceleration[0] = 0;
  int32_t vz = rex::ppc::CheckedDivS32(g.ctx, g.base, dz, n);
  b.velocity[2] = vz;
  // The distance is unsigned in effect because the facing set above already carries the direction.
  b.velocity[0] = rex::ppc::CheckedDivS32(g.ctx, g.base, distance, n);
  // For n = 16 the hop leaves at -1.0 and gains 0.125 per frame. FallUnderGravity adds gravity
  // before moving, so the body is back at its starting height after 15 steps, which is the n - 1
  // returned.
  b.velocity[1] = rex::ppc::MulW(n, -kHopLiftPerFrame);
  b.acceleration[1] = kHopGravity;
  if (b.position[1] > int32_t(b.familyWord.get())) b.position[1] = int32_t(b.familyWord.get());
  StartActionSlot(g, fighter, kActionHop);
  // The test is on the speed, not on dz: a depth difference too small to give one raw unit per
  // frame counts as a straight hop.
  if (vz != 0) {
    StartActionSlot(g, fighter, vz > 0 ? kActionHopFar : kActionHopNear);
  } else if (GameStateView(g).gameMode == 0 && GetObjectRegistryWord(g) <= 0 && voice != 0) {
    // A kind without a voice leaves the cooldown word untouched.
    if (int32_t id = HopVoice(g.ref<Fighter>(fighter).object.body.kind)) {
      TriggerSoundEffect(g, id, 0);
      SetObjectRegistryWord(g, kVoiceCooldown);
    }
  }
  return rex::ppc::SubW(n, 1);
}

uint32_t Fighter::ApproachPoint(Guest g, GuestAddr fighter, int32_t x, int32_t z) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t distance = rex::ppc::AbsW(SubW(b.position[0], x));
  // At 50.0 the range is 2. It is taken before the pull-in below, which cannot change it because
  // 768.0 still lies in range 3.
  uint32_t c = distance < kArrived ? 0 : distance < kWalkRange ? 1 : distance < kFarRange ? 2 : 3;
  if (distance >= kPullInRange) {
    b.position[0] = b.position[0] >= x ? rex::ppc::AddW(x, kPullInRange) : SubW(x, kPullInRange);
  }
  bool same_depth = b.position[2] == z;
  // Beyond 112.0 the fighter runs first and leaves the depth for later.
  if (!same_depth && c < 3) {
    rex::CallVirtual(g, fighter, kSlotDepthMove, x, z, 0, 1);
    return 0;
  }
  if (same_depth && c == 0) {
    StopKindRun(g, fighter);
    rex::CallVirtual(g, fighter, kSlotEndStanding);
    return 0;
  }
  if (c == 1) {
    b.facing = b.position[0] > x ? 1 : 0;
    auto& held = g.ref<Fighter>(fighter).input.pad.held;
    // The pad word is made to show the walking direction, so code that reads held input afterwards
    // sees it pressed.
    held = held | (b.facing != 0 ? kInputLeft : kInputRight);
    // A walk already under way is left alone; StartMove would begin the action again on each call.
    if (RunningIdle(g, fighter, kActionWalk)) return 1;
    StopKindRun(g, fighter);
    StartMove(g, fighter, kActionWalk, kWalkSpeed);
    return 1;
  }
  // A run in progress also keeps its facing, which is set just once, when the run starts.
  if (RunningIdle(g, fighter, kActionRun)) {
    if (GameStateView(g).gameMode == 0 && b.kind == kRunnerKind) {
      rex::CallVirtual(g, fighter, kSlotRunOn);
    }
    return c;
  }
  StartMove(g, fighter, kActionRun, kRunSpeed);
  b.facing = b.position[0] > x ? 1 : 0;
  return c;
}

void Fighter::ForwardSlot118WithLeftInput(PPCContext& ctx, uint8_t* base) {
  const uint32_t held = rex::Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).input.pad.held;
  // r3 is the fighter and r5 the third argument in the PowerPC calling convention; r4 is passed on
  // as the caller left it.
  ctx.r5.u64 = (held & kInputLeft) != 0 ? 1 : 0;
  ForwardToSlot(ctx, base, kSlotWithSide);
}

}  // namespace qf
