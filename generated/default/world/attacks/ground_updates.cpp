// The ground patches AttackObject39 and AttackObject40: one frame shape (grow, live, shrink away
// over the last 16 frames, sparkle every 4 frames, the sprite on frame 1 and stepped) with a row
// per class for its own step and sparkle. AttackObject39 changes the gauge A of every fighter
// standing on it every 16 frames and sends up rising sparkles with sound 40; AttackObject40 hits
// with three flat crossing boxes, re-armed every 32 frames, and sparkles in place. Main thread
// only.
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/step_blocks.h"
#include "world/display/trail_displays.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/element_arrays.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr int16_t kFadeFrames = 15;
constexpr int32_t kSparkleEvery = 4;
constexpr int32_t kAngleRange = 1023;
constexpr int32_t kRadiusSteps = 24;
constexpr int32_t kRadiusScale = 16384;
constexpr int32_t kSparkleExtent = 256;
constexpr int32_t kSpriteFrame = 1;
// AttackObject40: its mask re-armed every 32 frames; its sparkle's variant.
constexpr int32_t kRearmEvery = 32;
constexpr int32_t kHitSparkle = 1;
// AttackObject39: its gauge change every 16 frames within R = extent x 7168 of its centre, the
// value's attribute and kind, the actions of a fighter below 0 it leaves out, its sparkle (rising
// at 1/16 a frame squared) and sound.
constexpr int32_t kGaugeEvery = 16;
constexpr int32_t kReachPerExtent = 7168;
constexpr uint32_t kValueAttribute = 11;
constexpr uint32_t kValueKind = 10;
constexpr int32_t kExemptFirst = 96;
constexpr int32_t kExemptLast = 159;
constexpr uint32_t kSlots = 32;
constexpr uint8_t kNoTeam = 255;
constexpr int32_t kRiseAcceleration = -4096;
constexpr int32_t kGaugeSparkle = 6;
constexpr int32_t kGaugeSound = 40;

// The strip: its width and rows at scale 1.0 (48 in display mode 1, drawn through the sprite; 72
// otherwise, through the display member), the least screen drop between rows, and the most rows
// a draw makes (a huge scale would otherwise grow the arrays without bound).
constexpr uint32_t kSpriteDisplayMode = 1;
constexpr int32_t kSpriteStripBase = 48;
constexpr int32_t kStripBase = 72;
constexpr float kFirstRowAbove = 0.0f;
constexpr float kRowDrop = 1.0f;
constexpr int32_t kMaxStripRows = 10000;
constexpr int32_t kUnit = Fixed16(1);
constexpr GuestAddr kStripAt = offsetof(AttackObject39, display);
constexpr GuestAddr kStripSpriteAt = offsetof(AttackObject39, sprite);
constexpr GuestAddr kStripRows = kStripAt + DisplayObject59::kSamples;
constexpr GuestAddr kSpriteRows = kStripSpriteAt + offsetof(SpriteObjectC, points);
static_assert(sizeof(StripRow) == sizeof(RibbonSample) && sizeof(StripRow) == sizeof(StripPoint));

using Point = attack_steps::Point;
struct PatchRow {
  void (*step)(Guest g, GuestAddr o, int16_t life);
  void (*sparkle)(Guest g, const Point& p);
};

void HitStep(Guest g, GuestAddr o, int16_t life) {
  AttackObject39& p = g.ref<AttackObject39>(o);
  if (rex::ppc::RemS32(life, kRearmEvery) == 0) p.attack.object.actor.hitMask = 0xFFFFFFFFu;
  GuestAddr offset = AddrOf(o, &AttackObject39::boxOffset);
  GuestAddr attributes = AddrOf(o, &AttackObject39::attributes);
  for (size_t i = 0; i < p.segments.size(); ++i) {
    GuestAddr size = AddrOf(o, &AttackObject39::segments) + uint32_t(sizeof(ShortTriple) * i);
    RegisterBoxList1Record(g, o, offset, size, attributes);
    RegisterBoxList2Record(g, o, offset, size, attributes);
  }
}

void HitSparkle(Guest g, const Point& p) {
  SpawnEffectB17At(g, p.x, p.y, p.z, 0, 0, 0, kSparkleExtent, 0, 0, kHitSparkle);
}

void GaugeStep(Guest g, GuestAddr o, int16_t life) {
  if (rex::ppc::RemS32(life, kGaugeEvery) != 0) return;
  const AttackBody& b = AttackBody::Of(g.ref<AttackObject39>(o).attack.object.body);
  int32_t reach = MulW(b.scale, kReachPerExtent);
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    GameObject& fo = g.ref<GameObject>(f);
    if (fo.actor.teamB == kNoTeam) continue;
    if (fo.actor.gaugeA < 0) {
      int32_t action = rex::CallVirtual<int32_t>(g, f, GameObject::kSlotCurrentAction);
      if (action >= kExemptFirst && action <= kExemptLast) continue;
    }
    const BodyRecord& fb = fo.body;
    if (Abs32(SubW(b.position[0], fb.position[0])) >= reach ||
        Abs32(SubW(b.position[2], fb.position[2])) >= reach || b.position[1] != fb.position[1]) {
      continue;
    }
    int16_t v = int16_t(ComputeFighterValueFromState(g, f, kValueAttribute, kValueKind));
    ScoreAddClamped(g, o, f, v);
    int16_t gauge = int16_t(fo.actor.gaugeA + v);
    if (gauge > fo.actor.gaugeAMax) gauge = fo.actor.gaugeAMax;
    if (gauge < 0) gauge = 0;
    fo.actor.gaugeA = gauge;
  }
}

void GaugeSparkle(Guest g, const Point& p) {
  SpawnEffectB17WithMotion(g, p.x, p.y, p.z, 0, 0, 0, 0, kRiseAcceleration, 0, kSparkleExtent, 0, 0,
                           kGaugeSparkle);
  TriggerSoundEffect(g, kGaugeSound, 0);
}

constexpr PatchRow kGaugePatch{&GaugeStep, &GaugeSparkle};
constexpr PatchRow kHitPatch{&HitStep, &HitSparkle};

// A point on the ground around the patch, in a random direction, further out for a larger r.
Point SparklePoint(Guest g, GuestAddr o) {
  const AttackBody& b = AttackBody::Of(g.ref<AttackObject39>(o).attack.object.body);
  int32_t a = RandomBelow(g, kAngleRange);
  int32_t s = int16_t(SinFromTable(g, a));
  int32_t c = int16_t(CosFromTable(g, a));
  int32_t k = rex::ppc::DivS32(kRadiusScale, RandomBelow(g, kRadiusSteps) + 1);
  int32_t e = b.scale;
  return {AddW(b.position[0], MulW(MulW(rex::ppc::DivS32(s, k), e), 256)), b.position[1],
          SubW(b.position[2], MulW(MulW(rex::ppc::DivS32(c, k), e), 256))};
}

void UpdatePatch(Guest g, GuestAddr o, const PatchRow& row) {
  AttackObject39& p = g.ref<AttackObject39>(o);
  GameObject& obj = p.attack.object;
  AttackBody& b = AttackBody::Of(obj.body);
  if (!HandleGet(g, AddrOf(o, &AttackObject::owner))) {
    obj.finished = 1;
    return;
  }
  b.life() = int16_t(b.life() - 1);
  int16_t life = b.life();
  if (life < 0) {
    obj.finished = 1;
    return;
  }
  if (life <= kFadeFrames) {
    ShrinkExtent(g, o);
    return;
  }
  if (b.actionTimer > 0) {
    b.actionTimer = int16_t(b.actionTimer - 1);
    b.scale = AddW(b.scale, int16_t(uint32_t(b.acceleration[2]) & 0xFFFFu));
  }
  row.step(g, o, life);
  if (rex::ppc::RemS32(life, kSparkleEvery) == 0) row.sparkle(g, SparklePoint(g, o));
  GuestAddr sprite = AddrOf(o, &AttackObject39::sprite);
  SpriteObjectSetFrame(g, sprite, kSpriteFrame);
  SpriteObjectStepAnimation(g, sprite, 1);
}

}  // namespace

void AttackObject39::Update(Guest g, GuestAddr object) {
  UpdatePatch(g, object, kGaugePatch);
}
void AttackObject40::Update(Guest g, GuestAddr object) {
  UpdatePatch(g, object, kHitPatch);
}

void AttackObject39::Draw(Guest g, GuestAddr object) {
  const bool sprite_mode = Settings::GetDisplayMode(g, GetSettings(g)) == kSpriteDisplayMode;
  const int32_t base = sprite_mode ? kSpriteStripBase : kStripBase;
  AttackBody& b = AttackObject::Body(g, object);
  const int32_t w = MulW(base, b.scaleX) / 256;
  int32_t n = MulW(base, b.scaleY) / 256;
  if (n > kMaxStripRows) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "a ground strip asks for {} rows; {} drawn", n,
                 kMaxStripRows);
    n = kMaxStripRows;
  }
  LayFlatStripRows(g, object, object + kStripRows, object + kSpriteRows,
                   {n, MulW(w / 2, kUnit), kFirstRowAbove, kRowDrop, false});
  const int32_t z0 = b.position[2];
  const int32_t depth = SubW(z0, b.drawLayer);
  g.ref<GraphicsObject>(object + kStripAt).sortKey = depth;
  rex::CallVirtual<void>(g, object + kStripAt, GraphicsObject::kSlotUpdateVertices);
  g.ref<SpriteObject>(object + kStripSpriteAt).sortKey = depth;
  rex::CallVirtual<void>(g, object + kStripSpriteAt, kAttackSpritePrepareSlot);
  RegisterDrawable(g, sprite_mode ? object + kStripSpriteAt : object + kStripAt);
}

}  // namespace qf
