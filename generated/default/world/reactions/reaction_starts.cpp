// The shapes of the reaction starts, the floor impacts and the launches.
#include "world/reactions/reaction_starts.h"
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_values.h"

namespace qf {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

// Both weight limits are strict: a kind of weight 10 lands silently, 11 to 150 gives dust and the
// floor sound only, and 151 is the first to add the hit sound.
constexpr int32_t kDustWeight = 10;   // heavier kinds raise dust and a floor sound
constexpr int32_t kThudWeight = 150;  // heavier kinds also play the hit sound
constexpr int32_t kFloorSound = 39;
constexpr int32_t kHeavyFloorSound = 55;  // kinds 9, 26, 44 and 56
constexpr int16_t kThudFrames = 16;
constexpr int32_t kJuggleLift = Fixed16(0.625);  // a juggle counted
constexpr int16_t kJuggleCap = 999;
// Positive vertical speed is downward, so the negative divisor turns the fall around as well as
// cutting it to a third.
constexpr int32_t kBounceDivisor = -3;
constexpr int32_t kPopUpSpeed = Fixed16(4);
constexpr int32_t kPopUpGravity = Fixed16(0.25);
constexpr int32_t kFloorAction = 101;
constexpr int32_t kBounceAction = 112;
constexpr uint8_t kForwardDownCode = 19;  // +235 that sends the downward launch forward
constexpr int32_t kEightGravities = -8;

bool HeavyFloorKind(uint8_t kind) {
  return kind == 9 || kind == 26 || kind == 44 || kind == 56;
}

// Dust, the floor sound and the hit sound by the kind's weight. The weight is read twice, as the
// guest does.
void FloorImpact(Guest g, GuestAddr fighter, uint32_t shift) {
  if (KindWeight(g, fighter) > kDustWeight) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                       uint32_t(uint16_t(b.drawLayer)));
    TriggerSoundEffect(g, HeavyFloorKind(b.kind) ? kHeavyFloorSound : kFloorSound, 0);
  }
  // The shift sets how the hit sound scales with weight: 640 gives 10 with shift 6 and 5 with
  // shift 7. Since w is above 150 here, the result is at least 1.
  int32_t w = KindWeight(g, fighter);
  if (w > kThudWeight) PlayHitSound(g, fighter, int32_t(uint16_t(w) >> shift), kThudFrames, 1);
}

// A floor bounce: a third of the fall speed upward and half the horizontal speed, damped by the
// juggles counted so far under the rule option, and one more juggle counted.
void Bounce(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Both speeds are read before either is written. A fall of 6.0 becomes -2.0; with one juggle
  // already counted under the rule option it is divided by 2 again, to -1.0. Only the vertical
  // speed takes this damping.
  int32_t vx = b.velocity[0];
  int32_t vy = b.velocity[1];
  b.velocity[1] = rex::ppc::CheckedDivS32(g.ctx, g.base, vy, kBounceDivisor);
  b.velocity[0] = rex::ppc::CheckedDivS32(g.ctx, g.base, vx, 2);
  // The count is read before this bounce is added, so a first bounce is undamped. The count itself
  // rises with or without the rule option.
  int32_t c = f.object.actor.juggleCount;
  if (GameRuleFlagActive(g) && c > 0) {
    b.velocity[1] = rex::ppc::CheckedDivS32(g.ctx, g.base, b.velocity[1], c + 1);
  }
  // Counted at full width, so that 32767 cannot wrap below the cap.
  int32_t n = int32_t(f.object.actor.juggleCount) + 1;
  f.object.actor.juggleCount = int16_t(n > kJuggleCap ? kJuggleCap : n);
}

// Half the hit strength as a 16.16 speed. The shift drops the odd bit first, so strengths 8 and 9
// both give 4.0 (0x40000).
int32_t HalfStrengthSpeed(const Fighter& f) {
  return int32_t(uint32_t(f.object.actor.hitStrength >> 1) << 16);
}

// Works in two steps: the source turns the row's value into v, then the field decides where v goes
// and at what width. The juggle reset and the bounce ignore v and act on the fighter directly.
void Store(Guest g, GuestAddr fighter, const ReactionStore& s) {
  Fighter& f = g.ref<Fighter>(fighter);
  int32_t v = s.value;
  switch (s.source) {
    case ReactionStore::kConst:
      break;
    case ReactionStore::kHalfStrength:
      v = MulW(s.value, HalfStrengthSpeed(f));
      break;
    case ReactionStore::kByRuleOption:
      // For example, the gated start of action 115 stores command 13 with the rule option active
      // and 2 without it.
      v = GameRuleFlagActive(g) ? s.value : s.alt;
      break;
    case ReactionStore::kGaugeCTimer:
      // The sign of gauge C does not matter: with a row value of 60, a gauge of -30 or 30 gives
      // 120 + 60 = 180.
      v = rex::ppc::AddW(rex::ppc::AbsW(MulW(4, f.object.actor.gaugeC)), s.value);
      break;
  }
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  switch (s.field) {
    case ReactionStore::kEnd:
      break;
    case ReactionStore::kTimer:
      b.actionTimer = int16_t(uint16_t(uint32_t(v)));
      break;
    case ReactionStore::kPush:
      a.pushVelocityX = v;
      break;
    case ReactionStore::kHitMask:
      a.hitMask = uint32_t(v);
      break;
    case ReactionStore::kCrouch:
      a.actionStarted = uint8_t(v);
      break;
    case ReactionStore::kCommand:
      a.command = uint8_t(v);
      break;
    case ReactionStore::kAccelX:
      b.acceleration[0] = v;
      break;
    case ReactionStore::kSpeedX:
      b.velocity[0] = v;
      break;
    case ReactionStore::kSpeedY:
      b.velocity[1] = v;
      break;
    case ReactionStore::kGravity:
      b.acceleration[1] = v;
      break;
    case ReactionStore::kDrawBias:
      b.drawLayer = int16_t(uint16_t(uint32_t(v)));
      break;
    case ReactionStore::kJuggleReset:
      ResetJuggle(g, fighter);
      break;
    case ReactionStore::kBounce:
      Bounce(g, fighter);
      break;
  }
}

template <size_t N>
void StoreAll(Guest g, GuestAddr fighter, const std::array<ReactionStore, N>& stores) {
  for (const ReactionStore& s : stores) {
    // Unused array elements default to kEnd, so a row's stores must be contiguous: anything placed
    // after a gap would be skipped.
    if (s.field == ReactionStore::kEnd) break;
    Store(g, fighter, s);
  }
}

// D(d) for the strength s: trunc(trunc(s * 65536 / d) / 256).
int32_t LaunchFactor(Guest g, uint8_t s, int32_t d) {
  // The result is s / d in units of 1/256: strength 100 with divisor 3 gives 2184533, then 8533.
  // The callers multiply it by a kind acceleration over 64, so a launch speed is about 4 * s / d
  // times that acceleration. The divisor must not be 0.
  int32_t q = rex::ppc::CheckedDivS32(g.ctx, g.base, int32_t(uint32_t(s) << 16), d);
  return rex::ppc::CheckedDivS32(g.ctx, g.base, q, 256);
}

// The juggle lift: each juggle counted raises the launch by 0.625.
void LiftByJuggles(Guest g, Fighter& f) {
  if (!GameRuleFlagActive(g)) return;
  BodyRecord& b = f.object.body;
  // Upward is negative, so subtracting raises the launch: four juggles add 2.5 of upward speed.
  b.velocity[1] = SubW(b.velocity[1], MulW(f.object.actor.juggleCount, kJuggleLift));
}

// In floor action 101 (or, asked a second time, 112) the launch becomes a small fixed pop-up.
void PopUpCheck(Guest g, GuestAddr fighter, bool forward) {
  // The second query is made only when the first answer is not 101. The rows that use this check
  // start their action afterwards, so the test concerns the action the fighter was in when
  // launched. A match replaces both speeds and both accelerations.
  if (rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber) != kFloorAction &&
      rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber) != kBounceAction) {
    return;
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.acceleration[0] = 0;
  b.velocity[0] = forward ? kPopUpSpeed : -kPopUpSpeed;
  b.velocity[1] = -kPopUpSpeed;
  b.acceleration[1] = kPopUpGravity;
}

void StartLaunchAction(Guest g, GuestAddr fighter, const LaunchRow& row) {
  StartActionSlot(g, fighter, row.action);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  a.actionStarted = row.crouch;
  a.command = row.command;
}

}  // namespace

int32_t KindWeight(Guest g, GuestAddr fighter) {
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  // A fighter without a kind record weighs 0.
  return record != 0 ? int32_t(g.ref<FighterKindRecord>(record).accelerationBase) : 0;
}

// Runs one row in a fixed order: pre-step, reset, early stores, slot 9, late stores. The late
// stores come last so that the row's values stand over anything the action start wrote to the same
// fields.
void RunReactionStart(Guest g, GuestAddr fighter, const ReactionStartRow& row) {
  switch (row.pre) {
    case ReactionStartRow::kNoPre:
      break;
    case ReactionStartRow::kGaugeAGate:
      // Leaves before the reset, so a negative gauge keeps the current action and motion
      // untouched; zero passes.
      if (g.ref<Fighter>(fighter).object.actor.gaugeA < 0) return;
      break;
    case ReactionStartRow::kSlot110:
      rex::CallVirtual(g, fighter, Fighter::kSlotActionOpen);
      break;
    case ReactionStartRow::kDrawBias:
      SetDrawBias(g, fighter, 0);
      break;
    case ReactionStartRow::kImpact6:
      FloorImpact(g, fighter, 6);
      break;
    case ReactionStartRow::kImpact7:
      FloorImpact(g, fighter, 7);
      break;
  }
  // The landing bounce row keeps its motion here because Bounce, run later from the after list,
  // works from the fall speed still in the velocity words.
  ResetForAction(g, fighter, row.motion == ReactionStartRow::kClear);
  StoreAll(g, fighter, row.before);
  StartActionSlot(g, fighter, row.action);
  StoreAll(g, fighter, row.after);
}

// Clears the old state, loads the kind's accelerations, derives the speeds from them and the hit
// strength, then applies the row's last adjustment. The row's order decides whether the action
// starts before or after that computation.
void RunLaunch(Guest g, GuestAddr fighter, const LaunchRow& row) {
  ResetForAction(g, fighter, true);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  if (row.clears != LaunchRow::kPush) b.actionTimer = 0;
  a.pushVelocityX = 0;
  if (row.clears == LaunchRow::kTimerPushAndHitMask) a.hitMask = 0xFFFFFFFFu;
  if (row.order == LaunchRow::kActionFirst) StartLaunchAction(g, fighter, row);

  SetAccelerationFromKindRecord(g, fighter);
  // These copies hold the kind's own values. The body's accelerations may be negated, zeroed or
  // replaced below, while the speeds and the halved gravity must still come from the originals.
  int32_t ax = b.acceleration[0];
  int32_t ay = b.acceleration[1];
  int32_t e = rex::ppc::CheckedDivS32(g.ctx, g.base, ax, 64);
  int32_t fy = rex::ppc::CheckedDivS32(g.ctx, g.base, ay, 64);
  uint8_t s = a.hitStrength;
  if (row.last == LaunchRow::kLateTimer) b.actionTimer = 0;
  if (row.side == LaunchRow::kForward) b.acceleration[0] = SubW(0, ax);
  // A divisor of 0 marks a speed that does not depend on strength, and skipping the call also
  // avoids dividing by it.
  int32_t along = row.dx != 0 ? MulW(LaunchFactor(g, s, row.dx), e) : 0;
  int32_t up = row.dy != 0 ? MulW(LaunchFactor(g, s, row.dy), fy) : 0;
  switch (row.side) {
    case LaunchRow::kBack:
    case LaunchRow::kForward: {
      // Speed and horizontal acceleration get opposite signs on both sides, so the acceleration
      // brakes the launch.
      int32_t vx = row.side == LaunchRow::kForward ? along : SubW(0, along);
      if (row.dy == 0) {
        // Hit strength plays no part in this rise: a gravity of 0x6000 gives -0x30000, or -3.0.
        b.velocity[1] = MulW(kEightGravities, ay);
        b.velocity[0] = vx;
      } else {
        b.velocity[0] = vx;
        b.velocity[1] = SubW(0, up);
      }
      break;
    }
    case LaunchRow::kUp:
      b.acceleration[0] = 0;
      b.velocity[1] = SubW(0, up);
      break;
    case LaunchRow::kDown:
      b.velocity[1] = up;
      // The rule option doubles the downward speed and adds a horizontal one, its direction chosen
      // by the reaction code. Without it the horizontal speed is not written and stays as the
      // reset left it.
      if (GameRuleFlagActive(g)) {
        if (a.reactionCode == kForwardDownCode) {
          b.velocity[1] = MulW(2, b.velocity[1]);
          b.velocity[0] = along;
        } else {
          b.velocity[0] = SubW(0, along);
          b.velocity[1] = MulW(2, b.velocity[1]);
        }
      } else {
        b.acceleration[0] = 0;
      }
      break;
  }
  bool forward = row.side == LaunchRow::kForward;
  switch (row.last) {
    case LaunchRow::kNoLast:
    case LaunchRow::kLateTimer:
      break;
    case LaunchRow::kPopUpCheck:
      PopUpCheck(g, fighter, forward);
      break;
    case LaunchRow::kLiftThenPopUpCheck:
      // The lift goes first, so a pop-up overwrites it and keeps its fixed speed whatever the
      // juggle count.
      LiftByJuggles(g, f);
      PopUpCheck(g, fighter, forward);
      break;
    case LaunchRow::kLift:
      LiftByJuggles(g, f);
      break;
    case LaunchRow::kHalfGravity:
      // Halved only after the vertical speed was derived from full gravity, so the rise starts at
      // 16 times the gravity that then acts on it.
      b.acceleration[1] = rex::ppc::CheckedDivS32(g.ctx, g.base, ay, 2);
      break;
  }
  if (row.order == LaunchRow::kLaunchFirst) StartLaunchAction(g, fighter, row);
}

}  // namespace qf
