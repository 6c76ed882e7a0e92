// The strip object and its breakable variant: construction, the variant's update and the draw of
// both.
#include "quillfang_pch.h"

#include "world/hit_objects/strip_object.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/vector16.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::DivS;
using rex::ppc::Fixed16;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr uint32_t kGraphic = offsetof(StripObject, graphic);
// Measured from the start of the object, because the point-list calls take an address built on the
// object: 380 for the graphic plus the spine's own offset gives 552.
constexpr uint32_t kSpine = kGraphic + offsetof(FrameSpriteStrip, spine);
constexpr int32_t kUnit = Fixed16(1);

// The frame record's spans: +8 over the width is how far along the texture the strip runs, +10
// over the height the v of the spine edge.
struct FrameSpans {
  be<int16_t> u;
  be<int16_t> v;
};
static_assert(sizeof(FrameSpans) == sizeof(FrameRecord::unused8));

}  // namespace

GuestAddr StripObject::Construct(Guest g, GuestAddr memory) {
  ConstructPlacedObject(g, memory, kSize, StripObject::kVTable, [](Guest g, GuestAddr object) {
    FrameSpriteStrip::Construct(g, object + kGraphic);
  });
  StripObject& s = g.ref<StripObject>(memory);
  // With no points the draw skips its loop and pushes nothing, so a new strip has an empty ribbon
  // until a count is set.
  s.pointCount = 0;
  s.depthOffset = 0;
  s.width = kDefaultWidth;
  return memory;
}

void StripObject::Destruct(Guest g, GuestAddr object) {
  FrameSpriteStrip::Destruct(g, object + kGraphic);
  GameObject::Destruct(g, object);
}

void StripObject::Update(Guest g, GuestAddr object) {}

void StripObject::Draw(Guest g, GuestAddr object) {
  const PlayWork& p = g.ref<PlayWork>(GetPlayWork(g));
  const GuestAddr scale_record = GetScaleRecord(g);
  StripObject& s = g.ref<StripObject>(object);
  FrameSpriteStrip& graphic = s.graphic;
  // Stands when there is no frame record or its width is 0. A height of 0 leaves vSpine at its
  // earlier value.
  float along = g.f32(addr::kCoordLow);
  if (GuestAddr rec = FrameSprite::CurrentFrameRecord(g, object + kGraphic)) {
    const FrameRecord& r = g.ref<FrameRecord>(rec);
    const FrameSpans& spans = g.ref<FrameSpans>(AddrOf(rec, &FrameRecord::unused8));
    if (r.width != 0) along = DivS(float(spans.u.get()), float(r.width.get()));
    if (r.height != 0) graphic.vSpine = DivS(float(spans.v.get()), float(r.height.get()));
  }
  // Emptied first, or each draw would append its points to those of the draw before.
  Vector16Clear(g, object + kSpine);
  const int32_t shake = ScaleBySettingOption(g, GetPlayCounters(g));

  const BodyRecord& b = s.object.body;
  // The offset is a whole number and the scale times 256 brings it to 16.16: an offset of 3 at
  // scale 256 adds 3 * 65536, three units.
  const int32_t x = AddW(SubW(MulW(b.shakeOffset, MulW(b.scaleX, 256)), p.centreX), b.position[0]);
  const int32_t y =
      SubW(SubW(AddW(MulW(b.drawOffsetB, MulW(b.scaleY, 256)), b.position[1]), p.heightY), shake);
  // The points start here and step one unit towards smaller depth: with depthOffset 2 and three
  // points they lie at z+2, z+1 and z, each moved by depthZ.
  const int32_t first = AddW(b.position[2], MulW(s.depthOffset, kUnit));
  const float k2 = g.f32(addr::kFloat82000E7C);
  const float cx = g.f32(addr::kScreenCentreX), cy = g.f32(addr::kScreenCentreY);
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  SpriteVertex& point = g.ref<SpriteVertex>(frame.addr());
  for (int32_t i = 0; i < s.pointCount; ++i) {
    const int32_t depth = AddW(p.depthZ, SubW(first, MulW(i, kUnit)));
    const float sx = RecordValueRatio(g, scale_record, x, depth);
    const float sy = RecordValueRatio(g, scale_record, y, depth);
    point.x = MulAddS(sx, k2, cx);
    point.y = MulAddS(sy, k2, cy);
    // Dividing by the count keeps the last point short of the full span: four points get 0, 0.25,
    // 0.5 and 0.75 of it. The count is above 0 whenever the loop runs.
    point.u = MulS(DivS(float(i), float(s.pointCount.get())), along);
    point.v = RecordValueRatio(g, scale_record, MulW(s.width, 256), depth);
    Vector16Push(g, object + kSpine, frame.addr());
  }

  CopySceneColours(g, graphic.base);
  graphic.base.sortKey = SubW(b.position[2], b.drawLayer);
  // Must follow the spine and vSpine, which the vertices are built from.
  rex::CallVirtual<void>(g, object + kGraphic, FrameSprite::kSlotBuildVertices);
  RegisterDrawable(g, object + kGraphic);
}

GuestAddr HitObjectEmitter22::Construct(Guest g, GuestAddr memory) {
  StripObject::Construct(g, memory);
  // StripObject's constructor stores its own class table, so this one has to be written after it.
  g.ref<StripObject>(memory).object.base.vtable = HitObjectEmitter22::kVTable;
  SetBreakableDefaults(g, memory, kHitPoints, kAttributes, true);
  return memory;
}

void HitObjectEmitter22::Update(Guest g, GuestAddr object) {
  // Runs ahead of the finished test, so a finished object still steps its scale and shake but no
  // longer reaches the box or the break-up.
  HitObject::StepScaleAndShakeB(g, object);
  StripObject& s = g.ref<StripObject>(object);
  if (s.object.finished) return;
  const DebrisSource source{object, s.graphic.base.block, s.graphic.base.tableIndex};
  UpdateBreakable(g, object, kHitObjectEmitter22BreakUp, source, DebrisLaunch::kEither);
}

}  // namespace qf
