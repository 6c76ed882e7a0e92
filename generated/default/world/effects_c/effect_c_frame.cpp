// The C family's constructor, creator and destructor shapes over their rows.
#include "world/effects_c/effect_c_frame.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/drawing/frame_begin.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_c.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "world/display/display_construction.h"
#include "world/display/effect_display_members.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/rising_popups.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

using namespace effect_c;

// Builds, places and tears down many effect classes from constant rows, so a class is mostly data
// and the functions here interpret it. Creators pick a row by number, NewEffectC allocates and
// constructs, and the creator then writes whatever placement the row does not cover. Inside the
// constructor the order matters: start values are written into finished members, and the sprite's
// picture can depend on a start value. Teardown follows separate rows of its own.
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);

// Turns a row's source tag into a value. Only the two block tags read `block`, so a row using them
// must take a block among its arguments; the constructor passes 0 otherwise. EffectC12 uses
// `kSecond` for both its display and its page, so its mode reaches both.
uint32_t ArgumentOf(Guest g, From from, uint32_t fixed, uint32_t first, uint32_t second,
                    GuestAddr block) {
  switch (from) {
    case kFixed:
      return fixed;
    case kFirst:
      return first;
    case kSecond:
      return second;
    case kBlockParameter:
      return g.ref<EffectEmitBlock>(block).displayParam;
    case kBlockPage:
      return g.ref<EffectEmitBlock>(block).spriteParam;
    default:
      return 0;
  }
}

// What `arg` means depends on the part: an index into the variant table for `kDisplay21`, a
// constructor argument for `kDisplay22` and `kDisplay28`, and a frame count for `kSlot`. The other
// parts ignore it; the value of a `kDisplay48` member is read later, by the panel start.
void ConstructMember(Guest g, GuestAddr m, Part part, uint32_t arg) {
  switch (part) {
    case kHandle:
      HandleConstructEmpty(g, m);
      break;
    case kLatch:
      StateLatchInit(g, m, 0);
      break;
    case kDisplay22:  // DisplayObject22::Construct0
      ConstructDisplayIndexVariant(g, m, kDisplayIndexVariants[3], arg, 0);
      break;
    case kDisplay28:
      ConstructDisplayClass<28>(g, m, arg);
      break;
    case kDisplay25:
      ConstructDisplayClass<25>(g, m);
      break;
    case kDisplay26:
      ConstructDisplayClass<26>(g, m);
      break;
    case kDisplay15:  // DisplayObject15::ConstructWithBlock18
      ConstructDisplay15Variant(g, m, kDisplay15Variants[2], 0, 0);
      break;
    case kDisplay21:  // DisplayObject21::Construct0 .. 2
      ConstructDisplayIndexVariant(g, m, kDisplayIndexVariants[arg], 0, 0);
      break;
    case kDisplay20:
      ConstructDisplayClass<20>(g, m);
      break;
    case kDisplay4:
      ConstructDisplayClass<4>(g, m);
      break;
    case kDisplay7:
      ConstructDisplayClass<7>(g, m);
      break;
    case kDisplay48:
      ConstructDisplayClass<48>(g, m);
      break;
    case kSlot:
      TimedCallbackSlot::Init(g, m);
      // With 0 the slot is initialised but not started: EffectC24 begins counting from 64 here,
      // while EffectC27 to C30 do not.
      if (arg != 0) TimedCallbackSlot::Start(g, m, int32_t(arg));
      break;
  }
}
// The `kDisplay21` case indexes this table directly with 0 to 2, so those rows must stay in place.
static_assert(kDisplayIndexVariants[0].number == 21 && kDisplayIndexVariants[2].k == 2);

// The panels' display animation by the member row's value (SetAnimationIndex0, 2 or 3).
void SetPanelAnimation(Guest g, GuestAddr display, uint32_t animation) {
  // Any other value leaves the animation as the display's constructor set it.
  if (animation == 0) SetAnimationIndex0(g, display);
  if (animation == 2) SetAnimationIndex2(g, display);
  if (animation == 3) SetAnimationIndex3(g, display);
}
// These pin the fixed indices 3 and 2 used above, so reordering either table fails the build
// instead of constructing another display.
static_assert(kDisplayIndexVariants[3].address == 0x82483608);
static_assert(kDisplay15Variants[2].address == 0x82482C20);

// The start values the class's own constructor writes.
void WriteStart(Guest g, GuestAddr object, const Class& row, uint32_t first, uint32_t second) {
  BodyRecord& o = EffectObject::Body(g, object);
  switch (row.start) {
    case kBlockPlace: {
      const EffectEmitBlock& b = g.ref<EffectEmitBlock>(first);
      for (int i = 0; i < 3; ++i) o.position[i] = b.position[i].get();
      o.scale = b.extent.get();
      o.drawLayer = b.drawLayer.get();
      o.facing = b.facing;
      break;
    }
    case kFirstFrame7:
      // Written after the display member is constructed, so that its constructor cannot overwrite
      // the frame.
      g.set_u32(object + EffectC15::kFrame, uint32_t(EffectC15::kFirstFrame));
      break;
    case kPartnerFlag:
      g.ref<EffectC16>(object).hasPartner = second != 0 ? 1 : 0;
      break;
    case kOwnerAnchor: {
      // Here `first` is the owner and `second` the block, unlike the block-only starts, where the
      // block comes first.
      const EffectEmitBlock& b = g.ref<EffectEmitBlock>(second);
      const BodyRecord& owner = EffectObject::Body(g, first);
      for (int i = 0; i < 3; ++i) {
        // The offset is kept beside the resulting position, so the effect can be placed again when
        // its owner moves.
        o.acceleration[i] = b.offset[i].get();
        o.position[i] = int32_t(uint32_t(owner.position[i]) + uint32_t(b.offset[i]));
      }
      o.scale = b.extent.get();
      g.set_f32(object + EffectC19::kFade, b.float144);
      o.facing = owner.facing;
      // One layer below the owner's: an owner on 20 puts the effect on 19.
      o.drawLayer = int16_t(owner.drawLayer - 1);
      break;
    }
    case kRising:
      o.acceleration[1] = kRisingAcceleration;
      o.drawLayer = kLevelUpLayer;
      break;
    case kHitMark: {
      const EffectEmitBlock& b = g.ref<EffectEmitBlock>(first);
      EffectC27& e = g.ref<EffectC27>(object);
      for (int i = 0; i < 3; ++i) o.position[i] = b.position[i].get();
      e.offset[0] = b.offset[0].get();
      e.offset[1] = b.offset[1].get();
      o.acceleration[1] = kRisingAcceleration;
      o.drawLayer = kHitMarkLayer;
      // Must be set before the sprite is attached, because AnimationOf subtracts it: EffectC27's
      // row names 126, so a zero `param104` selects 125.
      g.set_u8(object + kHitMarkPlain, b.param104 == 0 ? 1 : 0);
      break;
    }
    case kPanel: {
      GuestAddr display = object + SpriteEffectObject::kDisplayMember;
      // Relies on the display being the row's first member, since that member's value is the
      // animation number.
      SetPanelAnimation(g, display, row.members[0].value);
      DisplayObject& d = g.ref<DisplayObject>(display);
      d.position.x = g.f32(addr::kScreenCentreX);
      d.position.y = g.f32(addr::kScreenCentreY);
      d.scale.x = g.f32(addr::kCoordLow);
      d.scale.y = g.f32(addr::kCoordLow);
      break;
    }
    default:
      break;
  }
}

// The sprite's animation: a hit mark shows its plain picture one below the row's.
int32_t AnimationOf(Guest g, GuestAddr object, const Class& row) {
  int32_t animation = row.animation;
  if (row.start == kHitMark) animation -= g.u8(object + kHitMarkPlain);
  return animation;
}

void AttachSprite(Guest g, GuestAddr object, const Class& row, uint32_t page) {
  GuestAddr pack = MainPackBlock(g, GetResourcePack(g), row.subBlock);
  SpriteObjectAttachData(g, object + kSprite, pack, AnimationOf(g, object, row), int32_t(page), 0,
                         0, 0, 0);
  if (row.additive) SetBlendAdditiveAt72(g, object + kSprite);
}

}  // namespace

// A row with a base builds the base class in full and then replaces its table and picture:
// EffectC10 becomes an EffectC08 with animation 3 first, then gets its own table and animation 6.
// The recursion ends because a base row must stand earlier in the table. The base clears the
// memory using its own size, which the compile-time check keeps equal to the variant's. A
// variant's page comes straight from `pageValue`, so its `page` tag has no effect.
GuestAddr ConstructEffectC(Guest g, GuestAddr object, const Class& row, uint32_t first,
                           uint32_t second) {
  if (row.base != 0) {  // the base class, then this class's table and its own animation
    ConstructEffectC(g, object, kClasses[RowOf(row.base)], first, second);
    g.ref<GameObject>(object).base.vtable = row.table;
    AttachSprite(g, object, row, row.pageValue);
    return object;
  }
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, row.size);
  EffectObject::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = SpriteEffectObject::kVTable;
  SpriteObject::Construct(g, object + kSprite);
  o.base.vtable = row.table;

  // Stays 0 for classes that take no block, which also skips the parameter store at the end.
  GuestAddr block = row.args == kBlock ? first : row.args == kOwnerBlock ? second : 0;
  for (size_t i = 0; i < row.count; ++i) {
    const Member& m = row.members[i];
    uint32_t arg = m.part == kHandle ? 0 : ArgumentOf(g, m.arg, m.value, first, second, block);
    ConstructMember(g, object + m.offset, m.part, arg);
  }
  for (size_t i = 0; i < row.count; ++i) {  // the handles once the display member stands
    const Member& m = row.members[i];
    // Despite its name, this call binds the handle to its target. For EffectC16 the handle at 916
    // gets the owner and the one at 924 the partner.
    if (m.part == kHandle) HandleRelease(g, object + m.offset, m.arg == kFirst ? first : second);
  }
  // Runs after the member loops because several starts write inside a member, such as EffectC19's
  // fade value in its display.
  WriteStart(g, object, row, first, second);

  AttachSprite(g, object, row, ArgumentOf(g, row.page, row.pageValue, first, second, block));
  if (row.start == kPanel) {  // the sprite takes the display member's draw layer
    g.ref<SpriteObjectA>(object + kSprite).base.layer =
        g.ref<DisplayObject>(object + SpriteEffectObject::kDisplayMember).base.layer.get();
  }
  if (block) g.ref<EffectObject>(object).parameter = g.ref<EffectEmitBlock>(block).spriteParam;
  return object;
}

GuestAddr NewEffectC(Guest g, const Class& row, uint32_t first, uint32_t second) {
  GuestAddr object = crt::OperatorNew(g, row.size);
  if (!object) return 0;
  return ConstructEffectC(g, object, row, first, second);
}

// Follows the row's order exactly, so a row must list its pieces in the order they have to be
// released. The GameObject goes last, after the members that live inside it.
void TearDownEffectC(Guest g, GuestAddr object, const Teardown& row) {
  for (size_t i = 0; i < row.count; ++i) {
    GuestAddr m = object + row.pieces[i].offset;
    switch (row.pieces[i].piece) {
      case kDropHandle:
        Handle::Destruct(g, m);
        break;
      case kDestroyGraphics:
        GraphicsObject::Destruct(g, m);
        break;
      case kDestroySprite:
        DestroySpriteMember(g, m);
        break;
      case kQuadTable:
        QuadSprite::Destruct(g, m);
        break;
      case kStripArrays:
        DestroyTwoArrayDisplayMember(g, m);
        break;
      case kStripSprite:
        SpriteObjectC::Destruct(g, m);
        break;
    }
  }
  GameObject::Destruct(g, object);
}

// --- Creators -----------------------------------------------------------------------------------

namespace {

// The number must have a row: for an unknown one RowOf answers the row count, which is one past
// the last entry.
const Class& ClassRow(uint8_t number) {
  return kClasses[RowOf(number)];
}

// These helpers compute in unsigned arithmetic so that overflow wraps instead of being undefined:
// 0x7FFFFFFF plus 1 gives the lowest negative value.
int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}
int32_t Mul(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) * uint32_t(b));
}

// The spark's start values over the owner and its size record (a record of zeros when 0).
void WriteSparkStart(Guest g, GuestAddr effect, GuestAddr owner, GuestAddr size_record,
                     const SparkStart& row) {
  BodyRecord& o = EffectObject::Body(g, effect);
  const BodyRecord& ob = EffectObject::Body(g, owner);
  int32_t w = 0, h = 0;
  if (size_record) {
    const FighterKindRecord& k = g.ref<FighterKindRecord>(size_record);
    w = k.width;
    h = k.height;
  }
  // Only the owner's position is copied here; the random offset goes into the velocity fields and
  // is not added yet.
  for (int i = 0; i < 3; ++i) o.position[i] = ob.position[i].get();
  int32_t e = ob.scale;
  switch (row.extent) {
    case Extent::kWide: {
      // For an extent of 100 this is 250 less a random 0 to 199, so the result lies between 51 and
      // 250.
      int32_t s = Add(e, e / 2);
      o.scale = Sub(Add(s, e), RandomBelow(g, Mul(2, e)));
      break;
    }
    case Extent::kOwner:
      o.scale = e;
      break;
    case Extent::kEighths: {
      int32_t r = RandomBelow(g, 8);
      // For an extent of 800 the factor 8 to 15 gives 800 to 1500 in steps of 100. Results beyond
      // 16 bits wrap with their sign: 40000 becomes -25536.
      o.scale = int16_t(uint16_t(uint32_t(Mul(e / 8, r + 8))));
      break;
    }
  }
  o.facing = ob.facing;
  o.drawLayer = ob.drawLayer.get();
  // With a width of 90, `kFourThirds` draws 0 to 119 and `kWidth` 0 to 89; less half the width, x
  // runs from -45 to 74 or from -45 to 44. The extent draw comes before this one and the height
  // draw after it, so reordering them changes which random value each gets.
  int32_t a = RandomBelow(g, row.spread == Spread::kFourThirds ? Mul(4, w / 3) : w);
  int32_t b = RandomBelow(g, h / 2);
  o.velocity[0] = Sub(a, w / 2);
  // With a height of 120, `b` is 0 to 59. EffectC15 then gets -59 to 0, EffectC16 -89 to -30 and
  // EffectC17 -90 to -31, negative being above the owner's position.
  int32_t y = row.bDown ? b : -b;
  if (row.lessHalfH) y = Sub(y, h / 2);
  if (row.lessQuarterH) y = Sub(y, h / 4);
  o.velocity[1] = y;
}

const SparkStart& SparkRow(uint8_t number) {
  for (const SparkStart& s : kSparkStarts) {
    if (s.number == number) return s;
  }
  // An unknown number falls back to EffectC15's row; the creators pass only 15, 16 and 17, which
  // all have one.
  return kSparkStarts[0];
}

// The owner's size: the kind record its +168 names (0 when it has none).
GuestAddr SizeRecordOf(Guest g, GuestAddr owner) {
  return g.ref<GameObject>(owner).actor.descriptor;
}

}  // namespace

GuestAddr CreateEffectC01(Guest g, GuestAddr block) {
  return NewEffectC(g, ClassRow(1), block, 0);
}

GuestAddr CreateEffectC12(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z, int32_t extent,
                          int32_t value44, uint32_t facing, uint32_t mode) {
  GuestAddr e = NewEffectC(g, ClassRow(12), owner, mode);
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  const int32_t at[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    if (owner) {
      // With an owner the point is an offset, kept in the velocity and also added to the owner's
      // position. Without one it is the position itself, and the velocity stays at the zeros from
      // construction.
      o.velocity[i] = at[i];
      o.position[i] = Add(EffectObject::Body(g, owner).position[i], at[i]);
    } else {
      o.position[i] = at[i];
    }
  }
  o.scale = extent;
  o.facing = uint8_t(facing);
  // Only the low 16 bits count, taken with their sign, so 0xFFFF is stored as -1.
  o.acceleration[2] = int16_t(uint16_t(uint32_t(value44)));
  return e;
}

GuestAddr CreateEffectC15(Guest g, GuestAddr owner) {
  if (!owner) return 0;
  GuestAddr e = NewEffectC(g, ClassRow(15), owner, 0);
  if (e) WriteSparkStart(g, e, owner, SizeRecordOf(g, owner), SparkRow(15));
  return e;
}

GuestAddr CreateEffectC16(Guest g, GuestAddr owner, GuestAddr partner) {
  if (!owner) return 0;
  // A partner of 0 is allowed: `hasPartner` then stays 0.
  GuestAddr e = NewEffectC(g, ClassRow(16), owner, partner);
  if (e) WriteSparkStart(g, e, owner, SizeRecordOf(g, owner), SparkRow(16));
  return e;
}

GuestAddr CreateEffectC17(Guest g, GuestAddr owner, GuestAddr size_record) {
  if (!owner || !size_record) return 0;
  GuestAddr e = NewEffectC(g, ClassRow(17), owner, 0);
  if (e) WriteSparkStart(g, e, owner, size_record, SparkRow(17));
  return e;
}

GuestAddr CreateEffectC19(Guest g, GuestAddr owner, GuestAddr block) {
  if (!owner) return 0;
  // The block must be a real one: the owner-anchor start reads its offset, extent and fade value.
  return NewEffectC(g, ClassRow(19), owner, block);
}

}  // namespace qf
