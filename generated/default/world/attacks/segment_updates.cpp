// AttackObject08, the attack of two segments laid one behind the other along its direction: its
// update (slot 2), its step (slot 16) and its draw (slot 1). The step and the draw move the
// object to each segment's position for one call and put it back, so nothing else sees it move.
// Main thread only.
#include "quillfang_pch.h"

#include <algorithm>

#include "core/clamps/word_clamps.h"
#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/step_blocks.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using attack_steps::DivPow2;
using attack_steps::EmitBlock;
using rex::ppc::AddW;
using rex::ppc::MulS;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr int32_t kSegments = 2;
constexpr int32_t kSegmentStride = 3;  // times the direction's scaled sine and cosine
constexpr int32_t kEffectEvery = 4;    // counts between re-arms and floor effects
constexpr int32_t kDustCap = 512;      // 2.0
constexpr int32_t kDebrisCap = 384;    // 1.5
constexpr uint32_t kEffectDisplay = 1;
constexpr uint32_t kSpriteMode = 1;
// The object's z, which the scale record's depth range clamps in place.
constexpr GuestAddr kDepthWord =
    offsetof(GameObject, body) + offsetof(BodyRecord, position) + 2 * sizeof(be<int32_t>);

GuestAddr Sprite(GuestAddr o, int32_t i) {
  return AddrOf(o, &AttackObject08::sprites) + uint32_t(sizeof(SpriteObjectB)) * uint32_t(i);
}

// The segments' positions: segment 0 is the object's own; segment 1 lies 3 x (scale x sine / 256)
// x 256 across and 3 x (scale y cosine / 256) x 256 up, the direction mirrored as 1024 - angle
// while the object faces left.
struct Segments {
  int32_t x[kSegments], y[kSegments];
};
Segments SegmentsOf(Guest g, GuestAddr o) {
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t a = b.facing != 0 ? 1024 - int32_t(b.angle()) : int32_t(b.angle());
  int32_t s = int16_t(SinFromTable(g, a)), c = int16_t(CosFromTable(g, a));
  Segments out{};
  for (int32_t i = 0; i < kSegments; ++i) {
    int32_t k = kSegmentStride * i;
    out.x[i] = AddW(b.position[0], MulW(MulW(k, DivPow2(MulW(b.scaleX, s), 8)), 256));
    out.y[i] = SubW(b.position[1], MulW(MulW(k, DivPow2(MulW(b.scaleY, c), 8)), 256));
  }
  return out;
}

// Dust where the object stands, then debris spread about it (five draws, in this order: x, z,
// the speed across, the speed in depth, the facing).
void FloorEffects(Guest g, GuestAddr o) {
  const AttackObject08& d = g.ref<AttackObject08>(o);
  const AttackBody& b = AttackBody::Of(d.attack.object.body);
  const int32_t extent = b.scale;
  {
    EmitBlock dust(g, o, kEffectDisplay, 1);
    dust->facing = 0;  // the block's own: the dust is not mirrored
    dust->extent = std::min(AddW(extent, extent / 2), kDustCap);
    dust->spriteParam = d.attack.spritePage;
    SpawnEffectB20FromEmitter(g, dust.addr());
  }
  EmitBlock debris(g, o, kEffectDisplay, 2);
  debris->position[0] = AddW(b.position[0], MulW(MulW(RandomBelow(g, 32) - 16, b.scaleX), 256));
  debris->position[2] = AddW(b.position[2], MulW(MulW(RandomBelow(g, 32) - 16, extent), 256));
  debris->velocity[0] = MulW(MulW(RandomBelow(g, 16), b.scaleX), 16);
  debris->velocity[1] = 0;
  debris->velocity[2] = MulW(MulW(RandomBelow(g, 32) - 16, extent), 16);
  debris->facing = uint8_t(RandomBelow(g, 2));
  debris->extent = std::min(extent, kDebrisCap);
  debris->spriteParam = d.attack.spritePage;
  SpawnEffectB03FromEmitter(g, debris.addr());
}

int32_t SortWord(const BodyRecord& b) {
  return int32_t(uint32_t(b.position[2].get()) - uint32_t(int32_t(b.drawLayer.get())));
}

}  // namespace

void AttackObject08::Update(Guest g, GuestAddr object) {
  AttackObject::Update(g, object);
  const AttackObject08& d = g.ref<AttackObject08>(object);
  if (d.attack.object.finished) return;
  // Frames 0, 0, 1, 1, 0, 0, ... by the count.
  int32_t frame = (d.steps.count % 4) >= 2 ? 1 : 0;
  for (int32_t i = 0; i < kSegments; ++i) {
    SpriteObjectSetFrame(g, Sprite(object, i), frame);
    SpriteObjectStepAnimation(g, Sprite(object, i), 1);
  }
}

void AttackObject08::Step(Guest g, GuestAddr object) {
  AttackObject08& d = g.ref<AttackObject08>(object);
  GameObject& o = d.attack.object;
  AttackBody& b = AttackBody::Of(o.body);
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer <= 0) {
    o.finished = 1;
    return;
  }
  if (d.steps.count % kEffectEvery == 0) {
    o.actor.hitMask = 0xFFFFFFFFu;
    if (b.position[1] >= b.groundLine().get()) FloorEffects(g, object);
  }
  CounterIncrementClamped(g, AddrOf(object, &AttackObject08::steps));
  StepCounterAndDrift(g, AddrOf(object, &AttackObject08::display));

  const Segments at = SegmentsOf(g, object);
  const int32_t x = b.position[0], y = b.position[1];
  for (int32_t i = 0; i < kSegments; ++i) {
    b.position[0] = at.x[i];
    b.position[1] = at.y[i];
    RegisterBoxList1Record(g, object, AddrOf(object, &AttackObject08::boxOffset),
                           AddrOf(object, &AttackObject08::boxSize),
                           AddrOf(object, &AttackObject08::attributes));
  }
  b.position[0] = x;
  b.position[1] = y;

  ClampWordToRange(g, GetScaleRecord(g), object + kDepthWord);
  if (b.position[2] < 0) {
    // Each product and the difference rounded apart: the zoom grows in front of the depth 0.
    float t = MulS(float(b.position[2].get()), kSegmentZoomPerDepth);
    float a = g.f32(addr::kFloat82008814);
    d.display.base.base.colourA[3] =
        rex::ppc::AddS(MulS(rex::ppc::SubS(kSegmentZoomBase, t), a), MulS(t, kSegmentZoomNear));
  }
}

void AttackObject08::Draw(Guest g, GuestAddr object) {
  AttackObject08& d = g.ref<AttackObject08>(object);
  AttackBody& b = AttackBody::Of(d.attack.object.body);
  GuestAddr display = AddrOf(object, &AttackObject08::display);
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  const uint8_t flip = b.facing != 0 ? 1 : 0;
  const int32_t sort = SortWord(b);
  d.display.base.flipX = flip;
  d.display.base.base.sortKey = sort;
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);

  const Segments at = SegmentsOf(g, object);
  const int32_t x = b.position[0], y = b.position[1];
  const float k = g.f32(addr::kFloat82000E7C);
  for (int32_t i = 0; i < kSegments; ++i) {
    b.position[0] = at.x[i];
    b.position[1] = at.y[i];
    GuestAddr sprite = Sprite(object, i);
    ComputeObjectViewPosition(g, object, AddrOf(sprite, &SpriteObjectB::position), 0, 0);
    SpriteObjectB& s = g.ref<SpriteObjectB>(sprite);
    s.scale.x = MulS(d.display.base.scale.x, k);
    s.scale.y = MulS(d.display.base.scale.y, k);
    s.base.sortKey = sort;
    s.flipX = flip;
    s.angle = d.display.angle.get();
    rex::CallVirtual<void>(g, sprite, kAttackSpritePrepareSlot);
  }
  b.position[0] = x;
  b.position[1] = y;
  if (Settings::GetDisplayMode(g, GetSettings(g)) == kSpriteMode) {
    for (int32_t i = 0; i < kSegments; ++i) RegisterDrawable(g, Sprite(object, i));
  } else {
    RegisterDrawable(g, display);
  }
}

}  // namespace qf
