// The family-B constructors: one shape over the rows of family_b::kConstructors. The display
// member is built before the class draws its random numbers, so the sequence the rest of the
// frame sees is fixed. Main thread only.
#include "quillfang_pch.h"
#include "rex/ppc/numeric.h"
#include "world/effects/family_b_effects.h"

#include <cstring>

#include "core/drawing/frame_begin.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/world_random.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using namespace family_b;

// Builds the effect objects of this family in guest memory and takes them apart again.
// ConstructFamilyBEffect drives the common path from one table row: zeroed memory, base object,
// sprite, display member, values copied from the emit block, the class's set-up, the sprite's
// data, then the set-up that has to follow it. Later steps overwrite earlier ones, so their order
// decides the final values. The twin layout branches off early, and EffectB12 and EffectB29 have
// builders of their own. Teardown is table-driven too, members first and the base object last.
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);
constexpr uint32_t kDisplayA = SpriteEffectObject::kDisplayMember;
// This layout's display member starts right behind the complete SpriteEffectObjectB, so any growth
// of that type moves it.
constexpr uint32_t kDisplayB = sizeof(SpriteEffectObjectB);

// The display member of `row` on `member` with argument `arg`.
void ConstructMember(Guest g, GuestAddr member, const Constructor& row, uint32_t arg) {
  // A non-zero kind has to match a variant in both number and k. Without a match the function
  // returns with the member unconstructed; it does not fall back to the plain constructor below.
  if (row.displayKind != 0) {  // DisplayObject22's constructors 1 and 2 (the kind in r4)
    for (const DisplayIndexVariant& v : kDisplayIndexVariants) {
      if (v.number == row.display && v.k == row.displayKind) {
        ConstructDisplayIndexVariant(g, member, v, arg, 0);
        return;
      }
    }
    return;
  }
  ConstructDisplay(g, member,
                   display_build::kDisplayConstructors[display_build::RowOf(row.display)], arg, 0);
}

GuestAddr SubBlock(Guest g, uint8_t n) {
  return MainPackBlock(g, GetResourcePack(g), n);
}

void AttachSprite(Guest g, GuestAddr sprite, uint8_t sub_block, uint8_t animation, uint32_t page,
                  bool additive) {
  GuestAddr pack = SubBlock(g, sub_block);
  SpriteObjectAttachData(g, sprite, pack, animation, int32_t(page), 0, 0, 0, 0);
  if (additive) SetBlendAdditiveAt72(g, sprite);
}

// Position, and as the rule says velocity, then scale, bias and facing from the block.
void CopyFromBlock(Guest g, GuestAddr object, const EffectEmitBlock& b, Copies copies) {
  EffectBody& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) o.position[i] = b.position[i].get();
  // Under the other copy rules the velocity keeps its earlier value, and the class's set-up may
  // fill it in.
  if (copies == kPlaceAndVelocity) {
    for (int i = 0; i < 3; ++i) o.velocity[i] = b.velocity[i].get();
  }
  o.scale = b.extent.get();
  o.drawLayer = b.drawLayer.get();
  if (copies != kPlaceWithoutFacing) o.facing = b.facing;
}

// Multiplies as unsigned so that overflow wraps to 32 bits instead of being undefined: 65536 times
// 65536 gives 0.
int32_t Mul(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) * uint32_t(b));
}
// Differs from the >> 8 of kAmplitudes on negative values: -300 gives -1 here but -2 with the
// shift.
int32_t Div256(int32_t v) {
  return v / 256;
}  // toward zero

// The class's own set-up before the sprite's data.
void SetUpBefore(Guest g, GuestAddr object, const Constructor& row, GuestAddr block, uint32_t r4) {
  EffectBody& o = EffectObject::Body(g, object);
  // Fixed at kDisplayA, so a set-up that touches the display needs a row whose member is built
  // there, not at kDisplayB.
  GuestAddr display = object + kDisplayA;
  switch (row.setUp) {
    case kSceneColour: {
      const SceneWork& w = g.ref<SceneWork>(GetSceneWork(g));
      for (int i = 0; i < 4; ++i) g.ref<GraphicsObject>(display).colourA[i] = w.vectors[3][i].get();
      break;
    }
    case kScatter: {
      int32_t s = g.ref<EffectEmitBlock>(block).extent;
      // One and a half times the block's extent: 256 becomes 384. An x draw of 98304 then gives
      // 98304 - 65536 = 32768, divided by 256 is 128, times 384 is 49152, or 0.75 in 16.16. The y
      // result is negated so the pieces start upward, as greater y is lower.
      o.scale = s + (s >> 1);
      int32_t scale = o.scale;
      o.velocity[0] = Mul(scale, Div256(RandomBelow(g, Fixed16(2)) - Fixed16(1)));
      o.velocity[1] = -Mul(scale, Div256(RandomBelow(g, Fixed16(1))));
      o.velocity[2] = Mul(scale, Div256(RandomBelow(g, Fixed16(2)) - Fixed16(1)));
      break;
    }
    case kImageAlpha:
      g.ref<GraphicsObject>(display).colourA[3] = g.f32(addr::kFloat82008814);
      break;
    case kAmplitudes: {
      const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
      // The block's velocity serves as an amplitude here. 131072 gives ax = 512; a draw of 768
      // leaves 256, and an extent of 256 makes that 65536, or 1.0.
      int32_t ax = b.velocity[0] >> 8;
      int32_t ay = b.velocity[1] >> 8;
      o.velocity[0] = Mul(RandomBelow(g, 2 * ax) - ax, b.extent);
      o.velocity[1] = Mul(RandomBelow(g, 2 * ay) - ay, b.extent);
      // At height zero or below, a downward speed is turned upward with the same size.
      if (o.position[1] >= 0 && o.velocity[1] > 0) o.velocity[1] = -o.velocity[1];
      SetVec3Preset(g, object, b.displayParam, AddrOf(display, &GraphicsObject::colourB));
      break;
    }
    case kAlphaGlow: {
      const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
      SetVec3Preset(g, object, b.displayParam, AddrOf(display, &GraphicsObject::colourB));
      SetBlendAlphaAt100(g, display);
      g.ref<GraphicsObject>(display).colourA[3] = g.f32(kMirrorShrink);
      // EffectRandomAngle is another view of the same object, so the row's size has to cover its
      // angle field.
      g.ref<EffectRandomAngle>(object).angle = float(RandomBelow(g, 360));
      break;
    }
    case kGrowFromZero:
      o.scaleFactorX = 0;
      o.actionTimer = 16;
      // Replaces the draw layer that CopyFromBlock may have set just before.
      o.drawLayer = 6;
      o.scaleFactorY = 0;
      break;
    case kNoFade: {
      EffectB14Fade& f = g.ref<EffectB14Fade>(object);
      f.fade = 0;
      f.length = 0;
      break;
    }
    case kFalling: {
      GameObject& go = g.ref<GameObject>(object);
      go.actor.team = 24;
      // A sixteenth in 16.16: added once a frame, it builds up a speed of 1.0 in sixteen frames.
      o.acceleration[1] = 4096;
      o.scale = 256;
      o.life() = 512;
      go.actor.slotCopy = 31;
      go.actor.teamB = 24;
      g.ref<GraphicsObject>(display).layer = 3;
      go.small.boxLists = 255;
      break;
    }
    case kTintedGlow:  // the variant is the colour preset
      // Here r4 is used as a number, so such a row must not be a kBlock row, where r4 is an
      // address.
      SetVec3Preset(g, object, r4, AddrOf(display, &GraphicsObject::colourA));
      SetBlendAdditiveAt100(g, display);
      g.ref<EffectRandomAngle>(object).angle = float(RandomBelow(g, 360));
      break;
    default:
      break;
  }
}

// The set-up that follows the sprite's data.
void SetUpAfter(Guest g, GuestAddr object, const Constructor& row) {
  EffectBody& o = EffectObject::Body(g, object);
  // 64 against 256 makes the x factor a quarter of the y factor. The factors are written first
  // because UpdateEffectScales works from them.
  if (row.setUp == kNarrow) {
    o.actionTimer = 16;
    o.scaleFactorX = 64;
    o.scaleFactorY = 256;
    UpdateEffectScales(g, object);
  } else if (row.setUp == kLooping) {
    g.ref<SpriteObject>(object + kSprite).loop = 1;
  } else if (row.setUp == kFalling) {
    g.ref<SpriteObject>(object + kSprite).layer = 3;
  }
}

// Needs a kBlock row, since the block is read unconditionally. The row's display, copy, set-up and
// sprite fields are not consulted; everything is fixed here.
GuestAddr ConstructTwin(Guest g, GuestAddr object, GuestAddr block) {
  const EffectEmitBlock& b = g.ref<EffectEmitBlock>(block);
  g.ref<GameObject>(object).base.vtable = EffectB22::kVTable;
  for (uint32_t d : EffectB22::kDisplays) ConstructDisplayClass<18>(g, object + d);
  for (uint32_t s : EffectB22::kSprites) SpriteObject::Construct(g, object + s);
  EffectBody& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) o.position[i] = b.position[i].get();
  for (int i = 0; i < 3; ++i) o.velocity[i] = b.velocity[i].get();
  o.scale = b.extent.get();
  o.acceleration[2] = b.param52.get();  // +44: the scale change per frame
  o.drawLayer = b.drawLayer.get();
  o.facing = b.facing;
  o.life() = b.halves108[0].get();  // the lifetime
  o.scaleFactorX = 64;
  // Picture 2 goes with the first sprite's animation 129, picture 1 with the second's 128.
  g.set_u32(object + EffectB22::kDisplays[0] + EffectB22::kPicture, 2);
  g.set_u32(object + EffectB22::kDisplays[1] + EffectB22::kPicture, 1);
  AttachSprite(g, object + EffectB22::kSprites[0], 1, 129, b.spriteParam, true);
  AttachSprite(g, object + EffectB22::kSprites[1], 1, 128, b.spriteParam, true);
  g.ref<EffectObject>(object).parameter = b.spriteParam.get();
  return object;
}

}  // namespace

GuestAddr EffectB12::Construct(Guest g, GuestAddr object) {
  std::memset(g.host(object), 0, kSize);
  EffectObject::Construct(g, object);
  // Written after the base constructor, so the class's own table is the one that stays.
  g.ref<GameObject>(object).base.vtable = kVTable;
  ConstructDisplayClass<43>(g, object + kDisplay);
  return object;
}

// Builds three objects at the same x and returns the last. A failed allocation returns 0 at once,
// leaving those from earlier passes in place.
GuestAddr SpawnEffectB29(Guest g, int32_t x, uint32_t flags) {
  struct Depth {
    GuestAddr alpha;
    uint32_t z;
  };
  // The depths are 16.16 bit patterns held unsigned: -96 is stored as -6291456 and regains its
  // sign in the cast below.
  const Depth depths[3] = {{addr::kHalf, uint32_t(Fixed16(-96))},
                           {addr::kOne, uint32_t(Fixed16(299))},
                           {addr::kOne, uint32_t(Fixed16(299))}};
  GuestAddr object = 0;
  for (const Depth& d : depths) {
    object = crt::OperatorNew(g, EffectB29::kSize);
    if (object == 0) return 0;
    std::memset(g.host(object), 0, EffectB29::kSize);
    EffectObject::Construct(g, object);
    GameObject& o = g.ref<GameObject>(object);
    o.base.vtable = SpriteEffectObject::kVTable;
    SpriteObject::Construct(g, object + kSprite);
    o.base.vtable = EffectB29::kVTable;
    ConstructDisplayClass<30>(g, object + kDisplayA);
    o.body.scale = 32;
    g.ref<GraphicsObject>(object + kDisplayA).colourA[3] = g.f32(d.alpha);
    o.body.position[2] = int32_t(d.z);
    AttachSprite(g, object + kSprite, 2, 14, 0, false);
    SpriteObjectA& s = g.ref<SpriteEffectObject>(object).sprite;
    // Takes the alpha from the display, so sprite and display start equally strong.
    s.base.colour[3] = g.ref<GraphicsObject>(object + kDisplayA).colourA[3].get();
    o.body.position[0] = x;
    o.body.actionTimer = int16_t(flags & 1);
  }
  return object;
}

// Destroys the members in the row's order but does not free the object's memory itself.
void TearDownFamilyBEffect(Guest g, GuestAddr object, const Teardown& row) {
  for (size_t i = 0; i < row.count; ++i) {
    GuestAddr m = object + row.members[i].offset;
    switch (row.members[i].member) {
      case Member::kDisplay:
        GraphicsObject::Destruct(g, m);
        break;
      case Member::kSpriteA:
        DestroySpriteMember(g, m);
        break;
      case Member::kSpriteB:
        // The texture is released while the sprite that holds it is still intact.
        ReleaseResourceNodeThunk(g, AddrOf(m, &SpriteObjectB::effectTexture));
        SpriteObject::Destruct(g, m);
        break;
    }
  }
  GameObject::Destruct(g, object);
}

// The number is a position in family_b::kTeardowns, so reordering that table changes what this and
// the next two functions destroy.
void DestroyEffectB22(Guest g, GuestAddr object) {
  TearDownRow<2>(g, object);
}
void DestroyEffectC08(Guest g, GuestAddr object) {
  TearDownRow<3>(g, object);
}
void DestroySpriteDisplayEffect(Guest g, GuestAddr object) {
  TearDownRow<4>(g, object);
}

GuestAddr ConstructFamilyBEffect(Guest g, GuestAddr object, const Constructor& row, uint32_t r4) {
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, row.size);
  EffectObject::Construct(g, object);
  if (row.r4 == kFixed6) r4 = 6;
  // Stays 0 unless the row takes a block. Copy rules, kBlockVariant, kBlockPage and set-ups that
  // read the block are therefore valid only in kBlock rows.
  GuestAddr block = row.r4 == kBlock ? r4 : 0;
  if (row.layout == kTwin) return ConstructTwin(g, object, block);

  GameObject& o = g.ref<GameObject>(object);
  GuestAddr sprite = object + kSprite;
  // The table advances from base to sprite class to final class, so the row's own table is written
  // last.
  if (row.layout == kSpriteA) o.base.vtable = SpriteEffectObject::kVTable;
  if (row.layout == kSpriteB) o.base.vtable = SpriteEffectObjectB::kVTable;
  if (row.layout == kSpriteB) {
    SpriteObjectB::Construct(g, sprite);
  } else {
    SpriteObject::Construct(g, sprite);
  }
  o.base.vtable = row.table;

  auto value = [&](Arg a, uint32_t fixed) -> uint32_t {
    switch (a) {
      case kFixed:
        return fixed;
      case kBlockVariant:
        return g.ref<EffectEmitBlock>(block).displayParam;
      case kBlockPage:
        return g.ref<EffectEmitBlock>(block).spriteParam;
      case kR4:
        return r4;
      default:
        return 0;
    }
  };
  if (row.display != 0) {
    GuestAddr member = object + (row.layout == kSpriteB ? kDisplayB : kDisplayA);
    ConstructMember(g, member, row, value(row.displayArg, row.displayValue));
  }
  // Runs before the set-up so that a class can override copied values, as kFalling does with a
  // scale of 256.
  if (row.copies != kNoCopies) CopyFromBlock(g, object, g.ref<EffectEmitBlock>(block), row.copies);
  SetUpBefore(g, object, row, block, r4);

  uint32_t page = value(row.page, row.pageValue);
  if (row.layout == kSpriteB) {
    SpriteObjectCreateTexture64(g, sprite, SubBlock(g, row.subBlock), row.animation, int32_t(page),
                                0);
    if (row.additive) SetBlendAdditiveAt72(g, sprite);
  } else {
    AttachSprite(g, sprite, row.subBlock, row.animation, page, row.additive);
  }
  SetUpAfter(g, object, row);
  if (row.r4 == kBlock)
    g.ref<EffectObject>(object).parameter = g.ref<EffectEmitBlock>(block).spriteParam;
  return object;
}

}  // namespace qf
