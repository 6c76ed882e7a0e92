// The impact creators and set, the level-up, hit-mark and panel creators, the placed graphics and
// their updates, the number rows, the screen flash and the screen effect point.
#include "world/effects_c/hit_and_stage_effects.h"
#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/drawing/fader.h"
#include "core/drawing/graphics_init.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/shared/step_until_done.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/display/digit_displays.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_creators.h"
#include "world/effects/effect_steps.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmsubS;
using rex::ppc::MulS;
using rex::ppc::RemS32;

// Turns a class number into its entry in kClasses. The row is used without a range test, so the
// number must be one that the table holds.
const effect_c::Class& ClassRow(uint8_t number) {
  return effect_c::kClasses[effect_c::RowOf(number)];
}
constexpr auto Add = rex::ppc::AddW;
constexpr auto Sub = rex::ppc::SubW;
constexpr auto Mul = rex::ppc::MulW;

}  // namespace

// The impact shape: the class, then the point's x, y, z, the extent, the layer and the facing.
GuestAddr CreateImpactEffect(Guest g, const ImpactCreator& row, GuestAddr point, int32_t extent,
                             int16_t layer, uint8_t facing) {
  // Built without a block or an owner; the caller's values are written straight into the body
  // afterwards. No memory gives 0 and nothing else happens.
  GuestAddr e = NewEffectC(g, ClassRow(row.number), 0, 0);
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  // The point is three consecutive guest words, 4 bytes apart, read unsigned and converted because
  // coordinates can be negative.
  for (uint32_t i = 0; i < 3; ++i) o.position[i] = int32_t(g.u32(point + 4 * i));
  o.scale = extent;
  o.drawLayer = layer;
  o.facing = facing;
  return e;
}

// Checks at compile time that the number in each impact creator has a row in kClasses, which
// ClassRow relies on without testing. Adding a creator whose class is absent stops the build.
constexpr bool ImpactCreatorsHaveClasses() {
  for (const ImpactCreator& c : kImpactCreators) {
    if (effect_c::RowOf(c.number) >= std::size(effect_c::kClasses)) return false;
  }
  return true;
}
static_assert(ImpactCreatorsHaveClasses());

// Makes one core effect and two companion effects at the same point. The core takes half the
// extent and the next layer up, while the companions get the values as passed: extent 384 on layer
// 10 gives a core of 192 on layer 11. Only the core is returned. If its memory cannot be had, the
// companions are not spawned either.
GuestAddr CreateEffectImpactSet(Guest g, GuestAddr point, int32_t extent, int16_t layer) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectImpactCore));
  if (!e) return 0;
  EffectObject::Construct(g, e);
  g.ref<GameObject>(e).base.vtable = EffectImpactCore::kVTable;
  ConstructDisplayClass<56>(g, AddrOf(e, &EffectImpactCore::display));
  BodyRecord& o = EffectObject::Body(g, e);
  for (uint32_t i = 0; i < 3; ++i) o.position[i] = int32_t(g.u32(point + 4 * i));
  o.scale = extent >> 1;  // arithmetic: a negative odd extent rounds down
  o.drawLayer = int16_t(layer + 1);
  SpawnEffectB12At(g, point, extent, layer);
  SpawnEffectB13At(g, point, extent, layer);
  return e;
}

GuestAddr CreateEffectC24(Guest g, int32_t x, int32_t y, int32_t z) {
  GuestAddr e = NewEffectC(g, ClassRow(24), 0, 0);
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  o.position[0] = x;
  o.position[1] = y;
  o.position[2] = z;
  return e;
}

GuestAddr CreateEffectC27(Guest g, GuestAddr block) {
  return NewEffectC(g, ClassRow(27), block, 0);
}
GuestAddr CreateEffectC28(Guest g) {
  return NewEffectC(g, ClassRow(28), 0, 0);
}
GuestAddr CreateEffectC29(Guest g) {
  return NewEffectC(g, ClassRow(29), 0, 0);
}
GuestAddr CreateEffectC30(Guest g) {
  return NewEffectC(g, ClassRow(30), 0, 0);
}

// --- Placed graphics ----------------------------------------------------------------------------

namespace {

// Taken from EffectC13 but used for EffectC14 objects too, as is the rest of that layout in the
// shared routines below. The two types must therefore agree on the members used here.
constexpr uint32_t kOwner = offsetof(EffectC13, owner);
constexpr int32_t kStretchStep = 32;
constexpr int32_t kShrinkStep = 16;
constexpr int16_t kLastFrames = 15;  // the frames-left value that leaves the strip
constexpr int16_t kPulseFrom = 16;   // frames left from which the stretch pulses

// EffectC13 and C14: the display, the owner, the place and the block's values.
void ConstructPlaced(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block, GuestAddr table,
                     const Display2Variant& display) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = table;
  ConstructDisplay2Variant(g, AddrOf(object, &EffectC13::display), display, 0, 0);
  // The handle is made empty before it is given the owner, so the second call finds a valid handle
  // to replace.
  HandleConstructEmpty(g, object + kOwner);
  HandleRelease(g, object + kOwner, owner);
  EffectC13& e = g.ref<EffectC13>(object);
  BodyRecord& o = e.effect.object.body;
  o.scaleFactorY = EffectC13::kStretchY;
  e.frame = 0;
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  for (int i = 0; i < 3; ++i) {
    // With an owner the offset is kept in velocity, where UpdatePlaced adds it to the owner's
    // position every frame. Without one the offset is itself the position, and velocity is left
    // alone because the update reads it only while an owner is present.
    if (owner) {
      o.velocity[i] = b.offset[i].get();
      o.position[i] = Add(EffectObject::Body(g, owner).position[i], b.offset[i]);
    } else {
      o.position[i] = b.offset[i].get();
    }
  }
  o.scale = b.extent.get();
  o.drawLayer = b.drawLayer.get();
  // The frames left. A negative value is never counted down by UpdatePlaced, so such a graphic
  // does not end by itself.
  o.actionTimer = b.halves108[0].get();
}

// The shared end of both constructors, called after the class's own fields are set: the optional
// sound, then the parameter from the block.
void FinishPlaced(Guest g, GuestAddr object, GuestAddr block) {
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  if (b.defaultSound) TriggerSoundEffect(g, EffectC13::kSound, 0);
  g.ref<EffectObject>(object).parameter = b.spriteParam.get();
}

// The start record of the flat strip a placed graphic leaves where it stands.
void FillStripBlock(Guest g, GuestAddr block, GuestAddr object) {
  // The record is initialised first so that the fields not written below hold defined values when
  // EffectC52::Construct reads the record.
  InitTransformRecordMember(g, block);
  TransformRecord& b = g.ref<TransformRecord>(block);
  const BodyRecord& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) {
    b.position[i] = o.position[i].get();
    b.velocity[i] = 0;
  }
  b.extent = o.scale.get();
  // EffectC52::Construct stores this in acceleration[2]; its life count comes from halves108[0],
  // 16 here.
  b.param52 = 32;
  b.displayParam = 1;   // the strip's sprite page
  b.halves108[0] = 16;  // its count
  b.facing = o.facing;
}

// Runs one frame of EffectC13 or EffectC14: follow the owner, stretch for 8 frames, pulse, then
// shrink over the last 15 and finish. The frame counter drives the opening and the pulse, while
// the frames left drive the ending.
void UpdatePlaced(Guest g, GuestAddr object) {
  EffectC13& e = g.ref<EffectC13>(object);
  BodyRecord& o = e.effect.object.body;
  // When the owner is gone the position is simply not updated, so the graphic stays where it last
  // stood and runs on.
  if (HandleGet(g, object + kOwner)) {
    const BodyRecord& owner = EffectObject::Body(g, HandleGetUnchecked(g, object + kOwner));
    for (int i = 0; i < 3; ++i) o.position[i] = Add(owner.position[i], o.velocity[i]);
  }
  const int16_t c = e.frame.get();
  const int16_t left = o.actionTimer.get();
  // Frames 0 to 7 add 32 each, 256 in all. After that even frames add 32 and odd frames take it
  // away, so the width swings between two values without drifting.
  if (c <= 7) {
    o.scaleFactorX = Add(o.scaleFactorX, kStretchStep);
  } else if (left >= kPulseFrom || left < 0) {
    o.scaleFactorX = Add(o.scaleFactorX, (c & 1) ? -kStretchStep : kStretchStep);
  }
  if (left >= 0) {
    if (left <= kLastFrames) {
      // Runs once, on the frame where 15 are left. The factor is reset to 256 whatever the pulse
      // left it at, so the shrink has a known start: 240 after this frame, 16 less on each one
      // after, and 16 when the graphic finishes. The strip copies its values from the record, so
      // the record can live on this stack frame.
      if (left == kLastFrames) {
        o.scaleFactorX = 256;
        rex::GuestStackFrame frame(g, sizeof(TransformRecord));
        FillStripBlock(g, frame.addr(), object);
        CreateEffectC52(g, frame.addr());
      }
      o.scaleFactorX = Sub(o.scaleFactorX, kShrinkStep);
    }
    o.actionTimer = int16_t(left - 1);
    // The count has just run out. The return skips both the frame counter and the scale update.
    if (left - 1 == 0) {
      e.effect.object.finished = 1;
      return;
    }
  }
  int16_t next = int16_t(c + 1);
  // Wrapping to 128 instead of 0 keeps the counter above 7, so the opening stretch does not play
  // again. 128 is even, as 256 is, so the pulse keeps its rhythm.
  if (next == 256) next = 128;
  e.frame = next;
  UpdateEffectScales(g, object);
}

}  // namespace

void EffectC13::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructPlaced(g, object, owner, block, kVTable, kDisplay2Variants[3]);
  FinishPlaced(g, object, block);
}
// Ties the two table indexes used by these constructors to the expected entries; reordering the
// table fails here instead of giving a graphic another display.
static_assert(kDisplay2Variants[3].address == 0x82481FA8 &&
              kDisplay2Variants[4].address == 0x82482038);

void EffectC14::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructPlaced(g, object, owner, block, kVTable, kDisplay2Variants[4]);
  EffectC14& e = g.ref<EffectC14>(object);
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  // The values the owner must go on reporting. Update compares them on each frame and lets the
  // owner go when either differs.
  e.action = b.param88.get();
  e.slot10 = b.param92.get();
  FinishPlaced(g, object, block);
}

// Returns 0 without memory, and then neither the constructor nor its sound runs.
GuestAddr CreateEffectC13(Guest g, GuestAddr owner, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC13));
  if (e) EffectC13::Construct(g, e, owner, block);
  return e;
}

GuestAddr CreateEffectC14(Guest g, GuestAddr owner, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC14));
  if (e) EffectC14::Construct(g, e, owner, block);
  return e;
}

void EffectC13::Update(Guest g, GuestAddr object) {
  UpdatePlaced(g, object);
}

// Follows the owner only while it still reports the action and match value stored at construction.
// When one changes, the handle is emptied and the graphic plays on from where it stands. The match
// value is not asked for once the action differs.
void EffectC14::Update(Guest g, GuestAddr object) {
  const GuestAddr handle = object + kOwner;
  if (HandleGet(g, handle)) {
    const EffectC14& e = g.ref<EffectC14>(object);
    GuestAddr owner = HandleGetUnchecked(g, handle);
    if (rex::CallVirtual<int32_t>(g, owner, kSlotAction) != e.action) {
      HandleRelease(g, handle, 0);
    } else if (rex::CallVirtual<int32_t>(g, owner, kSlotMatch) != e.slot10) {
      HandleRelease(g, handle, 0);
    }
  }
  // Comes after the test, so a graphic let go in this frame no longer moves with its former owner.
  UpdatePlaced(g, object);
}

// Builds the two displays, the latch, the counter and the sprite, and plays the build sound.
// Position, extent and layer are not set here; CreateEffectC18 writes them afterwards.
void EffectC18::Construct(Guest g, GuestAddr object) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = kVTable;
  ConstructDisplayClass<15>(g, AddrOf(object, &EffectC18::first));
  ConstructDisplay2Variant(g, AddrOf(object, &EffectC18::second), kDisplay2Variants[3], 0, 0);
  StateLatchInit(g, AddrOf(object, &EffectC18::latch), 0);
  EffectC18& e = g.ref<EffectC18>(object);
  e.count.count = 0;
  e.count.unused4 = 0;
  e.count.limit = 0;
  const GuestAddr sprite = AddrOf(object, &EffectC18::sprite);
  SpriteObject::Construct(g, sprite);
  g.ref<EffectC18>(object).mode = 0;
  TriggerSoundEffect(g, kBuildSound, 0);
  // Starts on animation 18, the one Update also selects in mode 2. Mode 0 selects none, so this
  // choice stands until count 128.
  SpriteObjectAttachData(g, sprite, MainPackBlock(g, GetResourcePack(g), 2), 18, 1, 0, 0, 0, 0);
  SetBlendAdditiveAt72(g, sprite);
}

GuestAddr CreateEffectC18(Guest g, int32_t x, int32_t y, int32_t z, int32_t extent, int16_t layer) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC18));
  if (!e) return 0;
  EffectC18::Construct(g, e);
  BodyRecord& o = EffectObject::Body(g, e);
  o.position[0] = x;
  o.position[1] = y;
  o.position[2] = z;
  o.scale = extent;
  o.drawLayer = layer;
  return e;
}

namespace {

// The bolts' z spread, colour kind and index, and the bolt phase's step and turn.
constexpr uint32_t kBoltSpread = 6;
constexpr uint32_t kBoltKind = 1;
constexpr int32_t kBoltIndex = 2;
// Steps of 8 over a turn of 64 give eight bolt places before the pattern repeats.
constexpr int32_t kPhaseStep = 8;
constexpr int32_t kPhaseTurn = 64;

// One bolt parallel to the z axis at the phase's x offset; the phase moves on.
void StrikeBolt(Guest g, GuestAddr object) {
  BodyRecord& o = EffectObject::Body(g, object);
  const int32_t phase = o.acceleration[0].get();
  // The table value is cut to 16 signed bits and divided by 512, which leaves q between -64 and
  // 63.
  const int32_t q = int16_t(SinFromTable(g, Mul(phase, 8))) / 512;
  const int32_t e = o.scale.get();
  // Centres the phase on the object: with an extent of 256, phases 0 to 56 put the bolts at -32,
  // -24 and so on up to +24 units of x.
  const int32_t x = Add(o.position[0], Mul(Mul(e, phase - 32), 256));
  const int32_t h = Mul(Mul(e, q), 256);
  const int32_t y = o.position[1].get(), z = o.position[2].get();
  // Both ends share x and y and lie h either side of the object's z, so the sine sets the length
  // of the bolt.
  CreateEffectC49(g, x, y, Sub(z, h), x, y, Add(z, h), kBoltSpread, kBoltKind, kBoltIndex);
  // Moves the phase on after use: 48 goes to 56, and 56 + 8 = 64 wraps to 0. It is kept in
  // acceleration[0], so that field is not an acceleration in this class.
  o.acceleration[0] = RemS32(phase + kPhaseStep, kPhaseTurn);
}

}  // namespace

// A timeline read from one counter. Bolts strike up to count 191; the picture opens from 128 and
// narrows while it grows tall from 184, where it also leaves a flat strip. It widens again as a
// tall column at 192, shrinks from 376 and finishes at 408.
void EffectC18::Update(Guest g, GuestAddr object) {
  EffectC18& e = g.ref<EffectC18>(object);
  BodyRecord& o = e.effect.object.body;
  // Called before the steps below change the factors, whereas UpdatePlaced calls it after them.
  UpdateEffectScales(g, object);
  // Each window below tests this copy. The counter itself moves on near the end, so all the steps
  // of a frame agree on the count.
  const int32_t c = e.count.count.get();
  if (c <= 191) StrikeBolt(g, object);
  if (c == 128) TriggerSoundEffect(g, kSound, 0);
  // Eight frames of 32 widen the picture by 256, and the height is set equal to the width on each
  // of them.
  if (c >= 128 && c <= 135) {
    e.mode = 1;
    o.scaleFactorX = Add(o.scaleFactorX, 32);
    o.scaleFactorY = o.scaleFactorX.get();
  }
  if (c == 184) {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    FillStripBlock(g, frame.addr(), object);
    // The strip is optional: if no memory is had for it, the effect carries on without one.
    if (GuestAddr strip = crt::OperatorNew(g, sizeof(EffectC52))) {
      EffectC52::Construct(g, strip, frame.addr());
    }
  }
  // Takes back the 256 of width gained from count 128 while adding 8 * 256 = 2048 to the height.
  // The first of these frames is also the one that leaves the strip.
  if (c >= 184 && c <= 191) {
    o.scaleFactorX = Sub(o.scaleFactorX, 32);
    o.scaleFactorY = Add(o.scaleFactorY, 256);
  }
  if (c >= 192 && c <= 195) {
    e.mode = 2;
    // The height is set outright on these four frames, replacing what the previous steps built up,
    // while the width gains 4 * 64 = 256.
    o.scaleFactorY = 8192;
    o.scaleFactorX = Add(o.scaleFactorX, 64);
  }
  // A width factor of 256 reaches 0 at count 391, after 16 frames. The clamp keeps it at 0 instead
  // of going negative in the frames up to 408.
  if (c >= 376) {
    o.scaleFactorX = Sub(o.scaleFactorX, 16);
    if (o.scaleFactorX < 0) o.scaleFactorX = 0;
  }
  // The return comes before the counter and the sprite are stepped, so the finishing frame changes
  // neither.
  if (c >= 408) {
    e.effect.object.finished = 1;
    return;
  }
  CounterIncrementClamped(g, AddrOf(object, &EffectC18::count));
  const GuestAddr sprite = AddrOf(object, &EffectC18::sprite);
  // mode is 1 from count 128 to 191 and 2 from 192 on, and the matching animation is requested on
  // every frame of its span.
  if (e.mode == 1) SpriteObjectPlayAnimation(g, sprite, 12);
  if (e.mode == 2) SpriteObjectPlayAnimation(g, sprite, 18);
  SpriteObjectSetFrame(g, sprite, 0);
  SpriteObjectStepAnimation(g, sprite, 1);
}

// --- Number rows ---------------------------------------------------------------------------------

namespace {

using number_rows::NumberRow;

// The glyph code of record k of the row's digit display.
uint32_t GlyphCode(Guest g, GuestAddr display, const NumberRow& row, int32_t k) {
  // The two display classes hold their slots in different types, so the row's number picks the
  // type to read through. k must be below the glyph count; the caller derives it from that count.
  if (row.number == 25) return g.ref<DisplayObject5>(display).slots[k].cell.get();
  return g.ref<DisplayObject6>(display).slots[k].cell.get();
}

}  // namespace

// Builds either number row from its table entry, which gives the offsets, sprite count, layer and
// gap. The digits are set in the display member first, then read back glyph by glyph to give each
// sprite its picture. The placement value comes from the number of glyphs. The object must have
// row.size bytes.
void ConstructNumberRow(Guest g, GuestAddr object, const NumberRow& row, GuestAddr block) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = row.table;
  const GuestAddr display = object + sizeof(EffectObject);
  if (row.number == 25) {
    ConstructDisplayClass<5>(g, display);
  } else {
    ConstructDisplayClass<6>(g, display);
  }
  StateLatchInit(g, object + row.latch, 0);
  TimedCallbackSlot::Init(g, object + row.slot);
  // All the sprites are constructed, including those this number will not use, because
  // DestroyNumberRow takes down the full count. They lie 528 bytes apart.
  for (uint32_t i = 0; i < row.spriteCount; ++i) {
    SpriteObject::Construct(g, object + row.sprites + 528 * i);
  }
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  BodyRecord& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) o.position[i] = b.position[i].get();
  // The offset fields are reached through EffectC26, so a row without a marker must have that
  // layout.
  if (!row.marker) {
    EffectC26& e = g.ref<EffectC26>(object);
    e.offset[0] = b.offset[0].get();
    e.offset[1] = b.offset[1].get();
  }
  o.acceleration[1] = effect_c::kRisingAcceleration;
  if (row.number == 25) {
    DisplayObject5::SetNumber(g, display, int32_t(b.param100.get()));
  } else {
    DisplayObject6::SetNumber(g, display, int32_t(b.param100.get()));
  }
  o.drawLayer = row.layer;

  // Must follow SetNumber, since the count depends on the number just given to the display.
  int32_t n = rex::CallVirtual<int32_t>(g, display, number_rows::kSlotGlyphCount);
  if (n > int32_t(row.spriteCount)) {
    // More glyphs than sprites: the last sprites would lie past the object.
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "a number row of EffectC{} reported {} glyphs; it has {} sprites and shows those",
                 int(row.number), n, int(row.spriteCount));
    n = row.spriteCount;
  }
  // Stores the count after the cut to the sprites available, so it does not point past the last
  // sprite.
  g.set_u32(object + row.count, uint32_t(n));
  float placement = g.f32(addr::kCoordLow);
  if (n > 0) {
    const GuestAddr pack = MainPackBlock(g, GetResourcePack(g), 1);
    // With a marker the last sprite is kept for it: a count of 4 gives three digits in sprites 0
    // to 2 and the marker in sprite 3.
    const int32_t glyphs = row.marker ? n - 1 : n;
    const float gap = g.f32(row.gap);
    for (int32_t i = 0; i < glyphs; ++i) {
      // The records are read from the last to the first. With a count of 4 and a marker, sprites
      // 0, 1 and 2 take records 3, 2 and 1, and record 0 is not read.
      const uint32_t code = GlyphCode(g, display, row, n - 1 - i);
      SpriteObjectAttachData(g, object + row.sprites + 528 * uint32_t(i), pack,
                             int32_t(code) + number_rows::kFirstGlyph, 1, 0, 0, 0, 0);
      // Adds one gap per digit, rounding to single precision each time; the marker adds none.
      placement = AddS(placement, gap);
    }
    if (row.marker) {
      SpriteObjectAttachData(g, object + row.sprites + 528 * uint32_t(n - 1), pack,
                             number_rows::kMarker, 1, 0, 0, 0, 0);
      // Centre - placement x half, one rounding.
      placement = -FmsubS(placement, g.f32(addr::kHalf), g.f32(kNumberRowCentre));
    } else {
      // Without a marker the sum is scaled alone and no centre is added. A count of 0 or less
      // reaches neither form and stores the starting value.
      placement = MulS(placement, g.f32(comp::kRectOrigin));
    }
  }
  g.set_f32(object + row.placement, placement);
  g.ref<EffectObject>(object).parameter = b.spriteParam.get();
}

void DestroyNumberRow(Guest g, GuestAddr object, const NumberRow& row) {
  // Takes the sprites down from the last to the first, then the display and the base, the reverse
  // of how they were built. The decrement inside the test lets the unsigned index stop cleanly
  // after 0.
  for (uint32_t i = row.spriteCount; i-- > 0;) {
    DestroySpriteMember(g, object + row.sprites + 528 * i);
  }
  GraphicsObject::Destruct(g, object + sizeof(EffectObject));
  GameObject::Destruct(g, object);
}

namespace {

// Allocates the size given by the table entry, so one routine makes both classes. Returns 0
// without memory.
GuestAddr NewNumberRow(Guest g, const NumberRow& row, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, row.size);
  if (e) ConstructNumberRow(g, e, row, block);
  return e;
}

}  // namespace

GuestAddr CreateEffectC25(Guest g, GuestAddr block) {
  return NewNumberRow(g, number_rows::kNumberRows[0], block);
}
GuestAddr CreateEffectC26(Guest g, GuestAddr block) {
  return NewNumberRow(g, number_rows::kNumberRows[1], block);
}

// --- Screen effects ------------------------------------------------------------------------------

void StepPhases(Guest g, GuestAddr object, uint32_t (*step)(Guest, GuestAddr), const char* what) {
  // Repeats the step until it answers nonzero, so more than one phase can pass in a single frame.
  // The text identifies the effect to the helper.
  StepUntilDone(rex::WorldLog(), what, [&] { return step(g, object) != 0; });
}

void ConstructEffectC34(Guest g, GuestAddr object, GuestAddr block) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = EffectC34::kVTable;
  const GuestAddr fader = AddrOf(object, &EffectC34::fader);
  FaderInit(g, fader);
  StateLatchInit(g, AddrOf(object, &EffectC34::latch), 0);
  TimedCallbackSlot::Init(g, AddrOf(object, &EffectC34::timer));
  FaderSetDrawLayer(g, fader, kFlashLayer);
  FaderSetSortKey(g, fader, kFlashSortKey);
  // A fade of 0 frames to clear comes first, so the fade to the colour below starts from a clear
  // screen.
  FaderFadeToClear(g, fader, 0);
  EffectC34& e = g.ref<EffectC34>(object);
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  // The order in the block differs from the order of play: entry 1 is the fade-in, entry 0 the
  // hold and entry 2 the fade-out. The fade-in must be stored before the fader call below, which
  // reads it from the object.
  e.fadeIn = b.halves108[1].get();
  e.hold = b.halves108[0].get();
  e.fadeOut = b.halves108[2].get();
  FaderFadeToColour(g, fader, e.fadeIn, b.colour.r, b.colour.g, b.colour.b, b.colour.a);
  e.effect.object.actor.command = 0;  // the release request
  e.effect.parameter = b.spriteParam.get();
}

GuestAddr CreateEffectC34(Guest g, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC34));
  if (e) ConstructEffectC34(g, e, block);
  return e;
}

void UpdateEffectC34(Guest g, GuestAddr object) {
  EffectC34& e = g.ref<EffectC34>(object);
  uint8_t& request = e.effect.object.actor.command;
  // The request is answered once: it is replaced by kFlashReleased, so later frames do not start
  // the fade-out again. The pending phase is set before the phases are stepped, so the release is
  // seen in this same frame.
  if (request == kFlashRelease) {
    request = kFlashReleased;
    e.latch.pending = 2;  // the fade-out
  }
  StepPhases(g, object, &EffectC34::StepPhase, "EffectC34");
  TimedCallbackSlot::Invoke(g, AddrOf(object, &EffectC34::timer));
  // The fader is updated last, so a fade begun by a phase or by the timer in this frame is already
  // under way.
  FaderUpdate(g, AddrOf(object, &EffectC34::fader));
}

void ConstructEffectC38(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = EffectC38::kVTable;
  const GuestAddr handle = AddrOf(object, &EffectC38::owner);
  HandleConstructEmpty(g, handle);
  StateLatchInit(g, AddrOf(object, &EffectC38::latch), 0);
  TimedCallbackSlot::Init(g, AddrOf(object, &EffectC38::timer));
  SetVec2Default(g, AddrOf(object, &EffectC38::point));
  HandleRelease(g, handle, owner);
  EffectC38& e = g.ref<EffectC38>(object);
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  e.offset[0] = b.offset[0].get();
  e.offset[1] = b.offset[1].get();
  e.fadeIn = b.halves108[1].get();
  e.hold = b.halves108[0].get();
  e.fadeOut = b.halves108[2].get();
  // Starts at the value that ApplyEffectC38ScreenPoint takes as nothing to show, so the graphics
  // state stays untouched until alpha changes.
  e.alpha = g.f32(addr::kCoordLow);
  // Without an owner the point is fixed at the screen centre, and hadOwner = 0 keeps it there.
  // With one, the owner's placing is copied at once, so the effect has a position of its own
  // should the owner vanish before the first draw.
  if (HandleGet(g, handle) == 0) {
    e.point.x = g.f32(addr::kScreenCentreX);
    e.point.y = g.f32(addr::kScreenCentreY);
    e.hadOwner = 0;
  } else {
    SyncEffectC38ToOwner(g, object);
    g.ref<EffectC38>(object).hadOwner = 1;
  }
  g.ref<EffectC38>(object).effect.parameter = b.spriteParam.get();
}

GuestAddr CreateEffectC38(Guest g, GuestAddr owner, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC38));
  if (e) ConstructEffectC38(g, e, owner, block);
  return e;
}

// Copies the placing fields of the owner's body into the effect's own. When the owner is gone it
// returns without a write, so the last copy remains and ApplyEffectC38ScreenPoint can project from
// it.
void SyncEffectC38ToOwner(Guest g, GuestAddr object) {
  const GuestAddr handle = AddrOf(object, &EffectC38::owner);
  if (HandleGet(g, handle) == 0) return;
  const BodyRecord& owner = EffectObject::Body(g, HandleGetUnchecked(g, handle));
  BodyRecord& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) o.position[i] = owner.position[i].get();
  o.shakeOffset = owner.shakeOffset;
  o.drawOffsetB = owner.drawOffsetB;
  o.scaleX = owner.scaleX.get();
  o.scaleY = owner.scaleY.get();
}

void UpdateEffectC38(Guest g, GuestAddr object) {
  StepPhases(g, object, &EffectC38::StepPhase, "EffectC38");
  TimedCallbackSlot::Invoke(g, AddrOf(object, &EffectC38::timer));
}

void ApplyEffectC38ScreenPoint(Guest g, GuestAddr object) {
  const float strength = g.ref<EffectC38>(object).alpha.get();
  if (strength == g.f32(addr::kCoordLow)) return;  // a NaN strength differs
  const GuestAddr handle = AddrOf(object, &EffectC38::owner);
  const GuestAddr point = AddrOf(object, &EffectC38::point);
  const EffectC38& e = g.ref<EffectC38>(object);
  const int32_t dx = e.offset[0].get(), dy = e.offset[1].get();
  // Three cases: a present owner is projected and its placing copied for later; a lost owner is
  // replaced by the effect's own copy; an effect that never had one keeps the point set at
  // construction.
  if (HandleGet(g, handle)) {
    ComputeObjectViewPosition(g, HandleGetUnchecked(g, handle), point, dx, dy);
    SyncEffectC38ToOwner(g, object);
  } else if (e.hadOwner == 1) {
    ComputeObjectViewPosition(g, object, point, dx, dy);
  }
  const EffectC38& done = g.ref<EffectC38>(object);
  GraphicsStateBlock& state = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
  // Sets the lowest bit and leaves the other bits of the field as they were.
  state.zoomOverlay |= 1;
  state.zoomCentreX = done.point.x.get();
  state.zoomCentreY = done.point.y.get();
  state.zoomOpacity = done.alpha.get();
}

}  // namespace qf
