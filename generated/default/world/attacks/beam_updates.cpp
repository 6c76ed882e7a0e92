// The class logic (slot 16) of the beams AttackObject07 and AttackObject09: one algorithm, the
// differences in a row each. The beam holds at its owner's position plus an offset while the
// owner keeps the firing action, grows in, lays up to 48 box pairs along its angle down to the
// ground, throws sparks and a ground puff, and leaves its length scale in +60 for its draw.
// Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/step_blocks.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using rex::ppc::Fixed16;

using namespace attack_steps;

struct BeamRow {
  GuestAddr address;
  bool raisesReaction;    // the box attribute +425 = 20 after 32 frames
  uint32_t displayParam;  // +76 of the spark and puff blocks
  bool puffPage;          // the puff's +80 is the sprite page (else 0)
  bool puffExtentAt256;   // the puff's extent raised to 256 when below
};
// clang-format off
constexpr BeamRow kBeamRows[] = {
    {.address = 0x8245B708, .raisesReaction = true,  .displayParam = 0,  .puffPage = false, .puffExtentAt256 = true},  // AttackObject07::Update
    {.address = 0x8245BEB8, .raisesReaction = false, .displayParam = 1,  .puffPage = true,  .puffExtentAt256 = false},  // AttackObject09::Update
    {.address = 0,          .raisesReaction = false, .displayParam = 11, .puffPage = true,  .puffExtentAt256 = false},  // AttackObject11::Step
};
// clang-format on
static_assert(kBeamRows[0].address == AttackObject07::UpdateAddress);
static_assert(kBeamRows[1].address == AttackObject09::UpdateAddress);

constexpr int32_t kPoints = 48;
constexpr int16_t kFadeFrames = 8;
constexpr int32_t kPulse = 32;
constexpr int32_t kGrowFrames = 7;
constexpr int32_t kStretchStep = 32;
constexpr int32_t kFullStretch = 256;
constexpr int32_t kHumSound = 33;
constexpr int32_t kGroundSound = 23;
constexpr int32_t kLateReactionFrames = 32;
constexpr uint8_t kLateReaction = 20;
constexpr int32_t kFirstStep = 80;
constexpr int32_t kStep = 128;
constexpr int32_t kPuffSpread = Fixed16(1);

// The segmented beam: an owner in a reaction action (96 .. 159) cuts it to its fade frames; from
// its 34th count it strikes with reaction 12.
constexpr int32_t kReactionFirst = 96;
constexpr int32_t kReactionLast = 159;
constexpr int32_t kSegmentReactionCount = 33;
constexpr uint8_t kSegmentReaction = 12;

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

void DropSpark(Guest g, GuestAddr o, const BeamRow& row) {
  const AttackObject09& beam = g.ref<AttackObject09>(o);
  const AttackBody& b = AttackBody::Of(beam.attack.object.body);
  int32_t s = rex::ppc::Sraw(MulW(b.scale, b.scaleFactorX), 8);
  int32_t h = rex::ppc::Sraw(s, 1);
  EmitBlock block(g, o, row.displayParam, 1);
  int32_t spread = MulW(s, 256);
  block->position[0] = AddW(b.position[0], MulW(RandomBelow(g, 32) - 16, spread));
  block->position[1] = AddW(b.position[1], MulW(RandomBelow(g, 32) - 16, spread));
  block->extent = AddW(h, RandomBelow(g, h));
  block->facing = uint8_t(RandomBelow(g, 4));
  block->spriteParam = beam.attack.spritePage;
  SpawnEffectB05FromEmitter(g, block.addr());
}

void DropGroundPuff(Guest g, GuestAddr o, const BeamRow& row) {
  const AttackObject09& beam = g.ref<AttackObject09>(o);
  EmitBlock block(g, o, row.displayParam, 1);
  block->velocity[0] = kPuffSpread;
  block->velocity[1] = kPuffSpread;
  int32_t e = beam.attack.object.body.scale;
  block->extent = row.puffExtentAt256 && e < kFullStretch ? kFullStretch : e;
  block->spriteParam = row.puffPage ? uint32_t(beam.attack.spritePage) : 0u;
  SpawnEffectB06FromEmitter(g, block.addr());
}

// The reach L from the origin to the last point, the origin put back, and the picture's height
// +60 = (L / 256 x e x 256) / (e x 4096): a 64-bit dividend over a 32-bit divisor; 0 for e = 0.
void SizeToReach(Guest g, BodyRecord& b, int32_t x0, int32_t y0) {
  int32_t length = IntFromMath2(g, Abs32(SubW(x0, b.position[0])), Abs32(SubW(y0, b.position[1])));
  b.position[0] = x0;
  b.position[1] = y0;
  int64_t q = int64_t(length) / 256;
  int32_t e = b.scale;
  int32_t d = MulW(e, 4096);
  b.scaleY = d == 0 ? 0 : int32_t(int64_t(e) * q * 256 / d);
}

void UpdateBeam(Guest g, GuestAddr o, const BeamRow& row) {
  auto& beam = g.ref<AttackObject09>(o);
  GameObject& obj = beam.attack.object;
  AttackBody& b = AttackBody::Of(obj.body);
  GuestAddr owner_handle = AddrOf(o, &AttackObject::owner);
  GuestAddr owner = HandleGet(g, owner_handle);
  if (!owner) {
    obj.finished = 1;
    return;
  }
  if (b.actionTimer > kFadeFrames) {
    bool held = uint32_t(rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction)) ==
                    beam.firedValues[0] &&
                uint32_t(rex::CallVirtual<int32_t>(
                    g, owner, AttackObject09::kOwnerSlotActionValue)) == beam.firedValues[1];
    if (!held) b.actionTimer = kFadeFrames;
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  int16_t life = b.actionTimer;
  if (life <= 0) {
    obj.finished = 1;
    return;
  }
  const BodyRecord& ob = g.ref<GameObject>(HandleGetUnchecked(g, owner_handle)).body;
  for (int i = 0; i < 3; ++i) b.position[i] = AddW(ob.position[i], beam.ownerOffset[i]);

  int32_t pulse = (life & 1) ? kPulse : 0;
  b.scaleX = DivPow2(MulW(AddW(b.scaleFactorX, pulse), b.scale), 8);
  b.scaleY = DivPow2(MulW(AddW(b.scaleFactorY, pulse), b.scale), 8);
  int32_t count = beam.steps.count;
  if (beam.cueUsed == 0 && (count & 3) == 0) TriggerSoundEffect(g, kHumSound, 0);
  if (count & 1) obj.actor.hitMask = 0xFFFFFFFFu;
  if (count < kGrowFrames) b.scaleFactorX = AddW(b.scaleFactorX, kStretchStep);
  if (life < kGrowFrames) b.scaleFactorX = SubW(b.scaleFactorX, kStretchStep);
  if (count >= kGrowFrames && life >= kGrowFrames) b.scaleFactorX = kFullStretch;
  b.scaleFactorY = b.scaleFactorX.get();
  CounterIncrementClamped(g, AddrOf(o, &AttackObject09::steps));
  count = beam.steps.count;
  if (row.raisesReaction && count > kLateReactionFrames) {
    beam.attributes.hitReaction = kLateReaction;
  }

  // +74 is the low half of the emit block's +64: 512 points down.
  int16_t angle = b.angle();
  if (b.facing) angle = int16_t(1024 - angle);
  int32_t ax = DivPow2(MulW(int16_t(SinFromTable(g, angle)), b.scaleX), 8);
  int32_t ay = DivPow2(MulW(int16_t(CosFromTable(g, angle)), b.scaleY), 8);

  const int32_t x0 = b.position[0], y0 = b.position[1];
  b.position[0] = AddW(x0, MulW(kFirstStep, ax));
  b.position[1] = SubW(y0, MulW(kFirstStep, ay));
  GuestAddr offsets = AddrOf(o, &AttackObject09::boxOffset);
  GuestAddr sizes = AddrOf(o, &AttackObject09::boxSize);
  GuestAddr attributes = AddrOf(o, &AttackObject09::attributes);
  for (int32_t i = 0; i < kPoints; ++i) {
    if (life > kFadeFrames && ((life ^ i) & 1) == 0) DropSpark(g, o, row);
    int32_t ground = b.groundLine().get();
    if (b.position[1] > ground) {
      int32_t n = i == 0 ? kFirstStep : kStep;
      int32_t sx = MulW(n, ax), sy = SubW(0, MulW(n, ay));
      int32_t a = AddW(sy, SubW(ground, b.position[1]));
      b.position[1] = ground;
      // A step without height (a sideways beam whose root is below the ground) ends at the
      // point before it instead of dividing by 0.
      int32_t q = 0;
      if (sy != 0) {
        q = rex::ppc::ToInt32(
            rex::ppc::DivS(rex::ppc::MulS(float(Abs32(a)), float(sx)), float(Abs32(sy))));
      }
      b.position[0] = AddW(SubW(b.position[0], sx), q);
      if ((count & 1) == 0) {
        TriggerSoundEffect(g, kGroundSound, 0);
        DropGroundPuff(g, o, row);
      }
      break;
    }
    RegisterBoxList1Record(g, o, offsets, sizes, attributes);
    RegisterBoxList2Record(g, o, offsets, sizes, attributes);
    b.position[0] = AddW(b.position[0], MulW(kStep, ax));
    b.position[1] = SubW(b.position[1], MulW(kStep, ay));
  }
  SizeToReach(g, b, x0, y0);
}

// AttackObject11: from a fixed origin, each segment placed from it afresh; a segment below the
// ground line is clamped to it, not registered, and ends the beam there.
void StepSegmentedBeam(Guest g, GuestAddr o, const BeamRow& row) {
  auto& beam = g.ref<AttackObject11>(o);
  GameObject& obj = beam.box.attack.object;
  AttackBody& b = AttackBody::Of(obj.body);
  GuestAddr owner = HandleGet(g, AddrOf(o, &AttackObject::owner));
  if (!owner) {
    obj.finished = 1;
    return;
  }
  if (b.actionTimer > kFadeFrames) {
    int32_t action = rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction);
    if (action >= kReactionFirst && action <= kReactionLast) b.actionTimer = kFadeFrames;
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  const int16_t life = b.actionTimer;
  if (life <= 0) {
    obj.finished = 1;
    return;
  }
  int32_t pulse = (life & 1) ? kPulse : 0;
  b.scaleX = DivPow2(MulW(b.scale, AddW(b.scaleFactorX, pulse)), 8);
  b.scaleY = DivPow2(MulW(b.scale, AddW(b.scaleFactorY, pulse)), 8);
  const int32_t count = beam.steps.count;
  if ((count & 3) == 0) TriggerSoundEffect(g, kHumSound, 0);
  if (count & 1) obj.actor.hitMask = 0xFFFFFFFFu;
  if (count < kGrowFrames) b.scaleFactorX = AddW(b.scaleFactorX, kStretchStep);
  if (life < kGrowFrames) b.scaleFactorX = SubW(b.scaleFactorX, kStretchStep);
  if (count >= kGrowFrames && life >= kGrowFrames) b.scaleFactorX = kFullStretch;
  b.scaleFactorY = b.scaleFactorX.get();
  if (count >= kSegmentReactionCount) beam.box.attributes.hitReaction = kSegmentReaction;
  CounterIncrementClamped(g, AddrOf(o, &AttackObject11::steps));

  int16_t angle = b.angle();
  if (b.facing) angle = int16_t(1024 - angle);
  int32_t ax = DivPow2(MulW(b.scaleX, int16_t(SinFromTable(g, angle))), 8);
  int32_t ay = DivPow2(MulW(b.scaleY, int16_t(CosFromTable(g, angle))), 8);
  const int32_t x0 = b.position[0], y0 = b.position[1];
  GuestAddr offsets = AddrOf(o, &BoxAttackObject::boxOffset);
  GuestAddr sizes = AddrOf(o, &BoxAttackObject::boxSize);
  GuestAddr attributes = AddrOf(o, &BoxAttackObject::attributes);
  for (int32_t i = 0; i < kPoints; ++i) {
    int32_t d = kFirstStep + kStep * i;
    b.position[0] = AddW(x0, MulW(ax, d));
    b.position[1] = SubW(y0, MulW(ay, d));
    if (life > kFadeFrames && ((life ^ i) & 1) == 0) DropSpark(g, o, row);
    int32_t ground = b.groundLine().get();
    if (b.position[1] > ground) {
      b.position[1] = ground;
      if (((count + 1) & 1) == 0) {
        TriggerSoundEffect(g, kGroundSound, 0);
        DropGroundPuff(g, o, row);
      }
      break;
    }
    RegisterBoxList1Record(g, o, offsets, sizes, attributes);
    RegisterBoxList2Record(g, o, offsets, sizes, attributes);
  }
  SizeToReach(g, b, x0, y0);
}

}  // namespace

void AttackObject11::Step(Guest g, GuestAddr object) {
  StepSegmentedBeam(g, object, kBeamRows[2]);
}

void AttackObject07::Update(Guest g, GuestAddr object) {
  UpdateBeam(g, object, kBeamRows[0]);
}
void AttackObject09::Update(Guest g, GuestAddr object) {
  UpdateBeam(g, object, kBeamRows[1]);
}

}  // namespace qf
