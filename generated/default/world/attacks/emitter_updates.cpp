// The emitters, which have no picture and no box of their own and release other attacks and
// effects: AttackObject10 counts down and roots an AttackObject07 beam at itself, then lives while
// the beam does; AttackObject13 releases an AttackObject08 on its first frame and carries it along
// its accelerated path; the droppers (emitter_updates.h) drop blasts or pillars; AttackObject31
// stays 65 frames, shows two EffectC12 and throws AttackObject32 pieces. The held objects of 10
// and 13 (+420) are let go by their class's destructor. Main thread only.
#include "quillfang_pch.h"

#include "world/attacks/emitter_updates.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr GuestAddr kOwner = offsetof(AttackObject, owner);
constexpr GuestAddr kHeld = offsetof(AttackObject13, held);

// AttackObject10's beam block: pointing down (512), a life of 64, no sound of its own; the
// object's slots whose answers the beam keeps as its action words; the beam's sound.
constexpr int32_t kBeamAngle = 512;
constexpr int16_t kBeamLife = 64;
constexpr uint32_t kSlotBeamAction = GameObject::kSlotCurrentAction;  // 7
constexpr uint32_t kSlotBeamValue = 10;
constexpr int32_t kBeamSound = 684;
// AttackObject13's block: display parameter 1 (its float is the image's pooled 0.0); the bounds
// it ends outside (768.0 above its ground line, depth 4096.0 and -768.0).
constexpr uint32_t kCarriedParam = 1;
constexpr int32_t kAboveGround = Fixed16(768);
constexpr int32_t kFarDepth = Fixed16(4096);
constexpr int32_t kNearDepth = Fixed16(-768);
// The droppers shrink in their last 16 frames; their drop's sound.
constexpr int16_t kShrinkFrames = 16;
constexpr int32_t kDropSound = 23;
// AttackObject31: frames 0 .. 64; EffectC12 every 20 frames of the first 32 (mode 1); every 8th
// frame from the 7th, vy lowered by 1.5 and the scale by an eighth; pieces in the first 32
// frames, their speed from the sine over 682.
constexpr int16_t kLastFrame = 64;
constexpr int32_t kFlashEvery = 20;
constexpr int16_t kEarlyFrames = 32;
constexpr uint32_t kFlashMode = 1;
constexpr int32_t kSlowEvery = 8;
constexpr int32_t kSlowPhase = 7;
// vy is lowered by 1.5 every eighth frame (0x18000). The line "vy -= 0x180000 (1.5)" gives beside
// the 1.5 the word 0x180000, which is 24.0: the word is set aside, as for kind 26's stream depth.
constexpr int32_t kSlowStep = Fixed16(1.5);
constexpr int32_t kAngleRange = 1023;
constexpr int32_t kPieceSpeed = 682;

void Finish(Guest g, GuestAddr o) {
  g.ref<GameObject>(o).finished = 1;
}

}  // namespace

void AttackObject10::Update(Guest g, GuestAddr o) {
  AttackBody& b = AttackObject::Body(g, o);
  if (b.actionTimer <= 0) {
    if (!HandleGet(g, o + kHeld)) Finish(g, o);
    return;
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer > 0) return;
  // The beam is rooted at its owner, this object: the block's position stays 0.
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  for (int i = 0; i < 3; ++i) r.offset[i] = 0;
  r.param64 = kBeamAngle;
  r.halves108[0] = kBeamLife;
  r.spawnSound = 0;
  r.defaultSound = 0;
  r.extent = b.scale.get();
  r.param88 = rex::CallVirtual<int32_t>(g, o, kSlotBeamAction);
  r.param92 = rex::CallVirtual<int32_t>(g, o, kSlotBeamValue);
  r.displayParam = 0;
  r.spriteParam = g.ref<AttackObject>(o).spritePage.get();
  HandleRelease(g, o + kHeld, CreateAttackObject07(g, o, frame.addr()));
  TriggerSoundEffect(g, kBeamSound, 0);
}

void AttackObject13::Update(Guest g, GuestAddr o) {
  GameObject& obj = g.ref<GameObject>(o);
  AttackBody& b = AttackBody::Of(obj.body);
  if (!HandleGet(g, o + kOwner)) {
    Finish(g, o);
    return;
  }
  if (obj.actor.byte242 == 0) {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    for (int i = 0; i < 3; ++i) r.position[i] = b.position[i].get();
    r.extent = b.scale.get();
    r.param64 = 0;
    r.float68 = g.f32(addr::kCoordLow);
    r.displayParam = kCarriedParam;
    r.spriteParam = g.ref<AttackObject>(o).spritePage.get();
    r.halves108[0] = b.actionTimer.get();
    HandleRelease(g, o + kHeld, CreateAttackObject08(g, o, frame.addr()));
    obj.actor.byte242 = uint8_t(obj.actor.byte242 + 1);
  }
  GuestAddr held = HandleGet(g, o + kHeld);
  if (!held) {
    Finish(g, o);
    return;
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer <= 0) {
    Finish(g, o);
    return;
  }
  MoveAccelerated(g, o);
  int32_t y = b.position[1], z = b.position[2];
  if (y < SubW(b.groundLine().get(), kAboveGround) || z > kFarDepth || z < kNearDepth) {
    Finish(g, o);
    return;
  }
  BodyRecord& hb = g.ref<GameObject>(held).body;
  for (int i = 0; i < 3; ++i) hb.position[i] = b.position[i].get();
}

void UpdateDropper(Guest g, GuestAddr o, const DropperClass& row) {
  AttackObject& a = g.ref<AttackObject>(o);
  AttackBody& b = AttackBody::Of(a.object.body);
  b.life() = int16_t(b.life() - 1);
  if (b.life() < 0) {
    Finish(g, o);
    return;
  }
  if (b.life() < kShrinkFrames) ShrinkExtent(g, o);
  MoveAccelerated(g, o);
  if (a.callback.count > 0) return;
  int32_t period = b.actionTimer;
  a.callback.count = period;
  a.callback.total = period;
  // An owner of 0 is handed on: the creators make nothing for it.
  GuestAddr owner = HandleGet(g, o + kOwner);
  int32_t x = b.position[0], y = b.position[1], z = b.position[2], scale = b.scale;
  switch (row.drops) {
    case DropClass::kBlast15:
      CreateAttackObject15(g, owner, x, y, z, 0, 0, scale);
      break;
    case DropClass::kPillar28:
      CreateAttackObject28(g, owner, x, y, z, scale);
      break;
  }
  TriggerSoundEffect(g, kDropSound, 0);
}

void AttackObject31::Update(Guest g, GuestAddr o) {
  GameObject& obj = g.ref<GameObject>(o);
  AttackBody& b = AttackBody::Of(obj.body);
  int16_t c = b.life();
  if (c > kLastFrame) {
    obj.finished = 1;
    return;
  }
  if (rex::ppc::RemS32(c, kFlashEvery) == 0 && c < kEarlyFrames) {
    int32_t s = b.scale;
    CreateEffectC12(g, 0, b.position[0], b.position[1], b.position[2], AddW(s, DivPow2(s, 1)),
                    b.drawLayer, b.facing, kFlashMode);
  }
  if (rex::ppc::RemS32(c, kSlowEvery) == kSlowPhase) {
    b.velocity[1] = SubW(b.velocity[1], kSlowStep);
    b.scale = SubW(b.scale, DivPow2(b.scale, 3));
  }
  // A period of 0 must not be given: the division traps (logged) and counts as 0, so pieces
  // come only at c = 0.
  int32_t period = b.actionTimer;
  int32_t q = rex::ppc::CheckedDivS32(g.ctx, g.base, c, period);
  if (SubW(c, MulW(q, period)) == 0 && c < kEarlyFrames) {
    int32_t a = RandomBelow(g, kAngleRange);
    int32_t s = int16_t(SinFromTable(g, a));
    int32_t co = int16_t(CosFromTable(g, a));
    int32_t scale = b.scale;
    int32_t vx = MulW(MulW(rex::ppc::DivS32(s, kPieceSpeed), scale), 256);
    int32_t vy = MulW(DivPow2(b.velocity[1], 8), scale);
    int32_t vz = MulW(MulW(rex::ppc::DivS32(co, kPieceSpeed), scale), 256);
    GuestAddr owner = HandleGet(g, o + kOwner);
    CreateAttackObject32(g, owner, o, b.position[0], b.position[1], b.position[2], vx, vy, vz,
                         scale);
  }
  b.life() = int16_t(c + 1);
}

}  // namespace qf
