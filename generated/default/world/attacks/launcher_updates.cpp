// The class logic (slot 16) of the launchers LauncherObject01 (and 01B), 02, 03, 05 and 06: the
// shared sprite update runs it once a frame, then steps the sprite. Each lives by its own virtual
// methods (phase, done, landing) and ends itself through its finished byte when its owner is gone.
// The pieces they share are the fall, the sprite's fade and the start delay's countdown.
// Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/launcher_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/display/display_effect_constants.h"
#include "world/display/frame_animators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using attack_steps::DivPow2;
using attack_steps::MemberFrame;
using attack_steps::RefreshScale;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr GuestAddr kLink = offsetof(LauncherObject04, ownerLink);
// A launcher this far above its ground line (16.16) is over.
constexpr int32_t kRiseLimit = Fixed16(768);

constexpr int32_t kReleaseSound = 32;
constexpr int32_t kLaunchSound = 941;  // LauncherObject01's, when its delay runs out
constexpr int32_t kBounceSound = 937;
constexpr int32_t kSettleSound = 939;
constexpr int32_t kPieceDelaySound = 923;
constexpr int32_t kHeavyLandSound = 938;
constexpr int32_t kHeavyDelaySound = 131;
constexpr int32_t kAskedSound = 775;
constexpr int16_t kReleaseLife = 32;
// LauncherObject02's bounce: vy / -3 and spreads of RandomBelow(4.0) - 1.0.
constexpr int32_t kBounceDivisor = -3;
constexpr int32_t kBounceSpread = Fixed16(4);
constexpr int32_t kBounceSpreadBase = Fixed16(1);
// LauncherObject02's phases.
enum : uint32_t { kBounce = 0, kSettle = 3, kFadeFirst = 4, kFadeLast = 6 };
// LauncherObject03's display frames.
constexpr int32_t kLandingFrame = 0;
constexpr int32_t kFadeFrames[2] = {7, 8};
constexpr int16_t kShakeFrames = 64;

// The fades: `frames` steps from 1.0 towards the image's 0.0 by `step`; frame n (counted in
// `counter` first) t = n x step, the value t x 0.0 + (1.0 - t) fused.
float Fade(Guest g, be<int16_t>& counter, int16_t frames, GuestAddr step) {
  counter = int16_t(counter + 1);
  int16_t n = counter;
  if (n >= frames) return g.f32(addr::kCoordLow);
  float t = MulS(float(n), g.f32(step));
  float d = SubS(g.f32(addr::kCoordHigh), t);
  return FmaddS(t, g.f32(addr::kCoordLow), d);
}

// The start delay: counted down while above 0; the sound when it is then 0 or below.
void CountDown(Guest g, be<int16_t>& delay, int32_t sound) {
  if (delay <= 0) return;
  delay = int16_t(delay - 1);
  if (delay <= 0) TriggerSoundEffect(g, sound, 0);
}

// Owner gone or the launcher done: finished. Slot 22 runs first.
bool EndsByOwnerOrSlot(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  if (HandleGet(g, object + kLink) == 0) {
    o.finished = 1;
    return true;
  }
  rex::CallVirtual<void>(g, object, LauncherObject::kSlotPrepare);
  if (rex::CallVirtual<uint8_t>(g, object, LauncherObject::kSlotDone) != 0) {
    o.finished = 1;
    return true;
  }
  return false;
}

bool RoseTooHigh(const GameObject& o) {
  return o.body.position[1] < rex::ppc::SubW(AttackBody::Of(o.body).groundLine().get(), kRiseLimit);
}

// The fall of the falling launchers: the accelerations into the velocities, then the move (x
// backwards while facing); over once 768.0 above the ground line.
bool Fall(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  AttackBody& b = AttackBody::Of(o.body);
  for (int i = 0; i < 3; ++i) b.velocity[i] = AddW(b.velocity[i], b.acceleration[i]);
  b.position[0] =
      b.facing ? rex::ppc::SubW(b.position[0], b.velocity[0]) : AddW(b.position[0], b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  b.position[2] = AddW(b.position[2], b.velocity[2]);
  if (RoseTooHigh(o)) {
    o.finished = 1;
    return true;
  }
  return false;
}

bool OnGround(const BodyRecord& b) {
  return b.position[1] >= AttackBody::Of(b).groundLine().get();
}

// The landing of phases 0 and 3: on the ground line, slot 18.
void Land(Guest g, GuestAddr object) {
  AttackBody& b = AttackObject::Body(g, object);
  b.position[1] = b.groundLine().get();
  rex::CallVirtual<void>(g, object, LauncherObject::kSlotLanded);
}

}  // namespace

void ReleaseLauncherBlast(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t extent) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.position[0] = x;
  r.position[1] = y;
  r.position[2] = z;
  r.extent = extent;
  r.param64 = 0;
  r.float68 = g.f32(addr::kCoordLow);
  r.displayParam = 1;
  r.spriteParam = 1;
  r.halves108[0] = kReleaseLife;
  CreateAttackObject08(g, owner, frame.addr());
  TriggerSoundEffect(g, kReleaseSound, 0);
}

void LauncherObject01::Update(Guest g, GuestAddr object) {
  LauncherObject01& l = g.ref<LauncherObject01>(object);
  GameObject& o = l.base.launcher.attack.object;
  if (EndsByOwnerOrSlot(g, object)) return;
  if (RoseTooHigh(o)) {
    o.finished = 1;
    return;
  }
  int32_t phase = rex::CallVirtual<int32_t>(g, object, LauncherObject::kSlotPhase);
  if (phase == kReleasePhase) {
    if (o.actor.byte242 == 0) {
      const AttackBody& b = AttackBody::Of(o.body);
      ReleaseLauncherBlast(g, HandleGet(g, object + kLink), b.position[0], b.position[1],
                           b.position[2], b.scale);
      o.actor.byte242 = uint8_t(o.actor.byte242 + 1);
    }
  } else if (phase == kClosingPhases[0] || phase == kClosingPhases[1]) {
    float alpha = Fade(g, o.body.actionTimer, 8, display_effects::kParticleShrinkStep);
    l.base.launcher.sprite.base.colour[3] = alpha;
  }
  CountDown(g, l.startDelay, kLaunchSound);
}

void LauncherObject02::Update(Guest g, GuestAddr object) {
  LauncherObject01& l = g.ref<LauncherObject01>(object);
  GameObject& o = l.base.launcher.attack.object;
  AttackBody& b = AttackBody::Of(o.body);
  if (EndsByOwnerOrSlot(g, object) || Fall(g, object)) return;
  uint32_t phase = rex::CallVirtual<uint32_t>(g, object, LauncherObject::kSlotPhase);
  if (phase == kBounce && OnGround(b)) {
    Land(g, object);
    b.velocity[1] = rex::ppc::DivS32(b.velocity[1], kBounceDivisor);
    b.velocity[0] = RandomBelow(g, kBounceSpread) - kBounceSpreadBase;
    b.velocity[2] = RandomBelow(g, kBounceSpread) - kBounceSpreadBase;
    TriggerSoundEffect(g, kBounceSound, 0);
  } else if (phase == kSettle && OnGround(b)) {
    Land(g, object);
    ClearActionCounters(g, object);
    TriggerSoundEffect(g, kSettleSound, 0);
  } else if (phase >= kFadeFirst && phase <= kFadeLast) {
    l.base.launcher.sprite.base.colour[3] = Fade(g, b.actionTimer, 16, kLauncherFadeStep);
  }
  CountDown(g, l.startDelay, kPieceDelaySound);
}

void LauncherObject03::Update(Guest g, GuestAddr object) {
  LauncherObject03& l = g.ref<LauncherObject03>(object);
  GameObject& o = l.attack.attack.object;
  AttackBody& b = AttackBody::Of(o.body);
  GuestAddr display = object + kDisplayMember;
  if (HandleGet(g, AddrOf(object, &LauncherObject03::ownerLink)) == 0 ||
      g.u8(display + kLoopedFlagAt220) != 0) {
    o.finished = 1;
    return;
  }
  if (Fall(g, object)) return;
  int32_t frame = MemberFrame(g, display);
  if (frame == kLandingFrame && OnGround(b)) {
    b.position[1] = b.groundLine().get();
    g.set_u8(display + kAnimatorOption, 0);
    ClearActionCounters(g, object);
    if (b.scale >= kShakeExtent)
      PlayHitSound(g, object, int32_t(uint32_t(b.scale.get()) >> 6), kShakeFrames, 0);
    TriggerSoundEffect(g, kHeavyLandSound, 0);
  } else if (frame == kFadeFrames[0] || frame == kFadeFrames[1]) {
    l.display.base.colourA[3] = Fade(g, b.actionTimer, 16, kLauncherFadeStep);
  }
  CountDown(g, l.startDelay, kHeavyDelaySound);
  RefreshScale(g, object);
  StepFrameAnimationK(g, display);
  int32_t animation = GameRuleFlagActive(g) ? kLauncher03OptionAnimation : kLauncher03Animation;
  attack_steps::FrameBoxStep(g, object, l.ownerWord, animation, MemberFrame(g, display));
}

void LauncherObject05::Update(Guest g, GuestAddr object) {
  EndsByOwnerOrSlot(g, object);
}

void LauncherObject06::Update(Guest g, GuestAddr object) {
  if (EndsByOwnerOrSlot(g, object)) return;
  if (rex::CallVirtual<uint8_t>(g, object, LauncherObject::kSlotAsk, kAskedValue) != 0) {
    TriggerSoundEffect(g, kAskedSound, 0);
  }
}

void LauncherObject::Update(Guest g, GuestAddr object) {
  using namespace attack_steps;
  rex::CallVirtual<void>(g, object, AttackObject::kSlotClassLogic);
  LauncherBaseObject& l = g.ref<LauncherBaseObject>(object);
  if (l.attack.object.finished) return;
  RefreshScale(g, object);
  GuestAddr sprite = AddrOf(object, &LauncherBaseObject::sprite);
  const SpriteObject& s = l.sprite.base;
  const bool started = s.restart != 0 && s.entered != 0;
  SpriteObjectStepAnimation(g, sprite, 0);
  GuestAddr data = l.word948;
  if (data == 0) return;
  if (AttackObject::FrameRearmsHits(g, data, sprite) && (s.entered != 0 || started)) {
    RearmHitMask(g, object);
  }
  AttackObject::RegisterFrameBoxes(g, object, data, s.animation, s.frame, -1, -1);
}

void LauncherObject04::Step(Guest g, GuestAddr object) {
  using namespace attack_steps;
  GameObject& o = g.ref<GameObject>(object);
  if (!HandleGet(g, AddrOf(object, &LauncherObject04::ownerLink))) {
    o.finished = 1;
    return;
  }
  if (!LifeTick(g, object)) return;
  TailShrink(g, object);
  MoveAccelerated(g, object);
  if (BelowGround(g, object) || HitEndsShot(g, object)) o.finished = 1;
}

}  // namespace qf
