/*
 * Builds attack objects in guest memory, in a block the caller supplies. The constructors clear
 * the block, run the base part, store the class's table, build the display and sprite members and
 * point the owner handle at the creator's object. After that they copy the owner's bytes and fill
 * in motion, hit boxes and sprite pictures from constant rows and, for many classes, from a
 * TransformRecord. ConstructAttackClass does this for the classes described by AttackClass rows,
 * while guards, ground patches, beams and the other box classes have their own sequences built on
 * the same helpers. The order matters: the owner can be read only once the handle is set, and
 * values that must override inherited or constructed ones are written later.
 */
#include "quillfang_pch.h"

#include "world/attacks/attack_classes.h"

#include <cstring>

#include "core/graphics/graphics_object.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/shared_bodies.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/placeholder.h"
#include "world/attacks/attack_tables.h"
#include "world/display/display_construction.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using namespace attack_build;
using rex::ppc::MulS;

// Both are byte offsets from the start of the guest object. kClassMembers is the first byte past
// the base part, where the sprite layouts put their sprite.
constexpr GuestAddr kOwnerHandle = offsetof(AttackObject, owner);
constexpr GuestAddr kClassMembers = sizeof(AttackObject);

// The sound of a directed attack or a beam made while a stage event runs.
constexpr int32_t kEventSound = 32;
constexpr uint8_t kGroundTeam = 251;
// The fixed box beside its owner is drawn at this layer, whatever the owner's.
constexpr int16_t kFixedBoxLayer = 20;

// The display constructors the rows name.
constexpr const auto& kBlock17Variant = kDisplay15Variants[0];
constexpr const auto& kBlock15Variant = kDisplay15Variants[1];
constexpr const auto& kIndex1Variant = kDisplayIndexVariants[4];
// The beams' display variants: block 19 (with a selector), block 21.
constexpr const auto& kBlock21Variant = kDisplay2Variants[2];
// The variants above are picked by position in their tables. These checks stop the build if a
// table is reordered, so that an index cannot silently select another constructor.
static_assert(kDisplay2Variants[0].address == 0x82481DF0 && kBlock21Variant.address == 0x82481F20);
static_assert(kBlock17Variant.block == 17 && kBlock15Variant.block == 15);
static_assert(kIndex1Variant.number == 22 && kIndex1Variant.k == 1);

// The result is not tested for an empty handle, so call this only after HandleRelease has stored
// an owner. AttackObject08 tests its handle first because it accepts having none.
GameObject& OwnerOf(Guest g, GuestAddr object) {
  return g.ref<GameObject>(HandleGetUnchecked(g, object + kOwnerHandle));
}
// The sum is taken unsigned so that overflow wraps instead of being undefined: 0x7FFFFFFF + 1
// gives the lowest negative value.
int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}

// Fields that no later step writes keep these zeros, such as the attributes and box triples of a
// class without a matching row.
void Clear(Guest g, GuestAddr object, uint32_t size) {
  std::memset(g.host(object), 0, size);
}

// Facing, the draw layer plus `delta`, slot, team and saved team from the owner in the handle.
void CopyOwnerBytes(Guest g, GuestAddr object, int delta) {
  const GameObject& o = OwnerOf(g, object);
  GameObject& a = g.ref<GameObject>(object);
  a.body.facing = o.body.facing;
  a.body.drawLayer = int16_t(o.body.drawLayer + delta);
  a.actor.slotCopy = o.actor.slotCopy;
  a.actor.team = o.actor.team;
  // The saved team starts from the owner's current team, not from the owner's own saved one.
  a.actor.teamB = o.actor.team;
}

// D or, for a mirrored object, -D, within a turn, times the angle factor.
float DirectionAngle(Guest g, int32_t direction, uint8_t facing) {
  // The mask brings a negated direction back into 0 to 1023. Direction 256 stays 256 for facing 0
  // and becomes 768 when mirrored, since -256 & 0x3FF is 768; 0 and 512 come out the same either
  // way.
  int32_t a = (facing == 0 ? direction : -direction) & 0x3FF;
  return MulS(float(a), g.f32(kAttackAngleFactor));
}

// Looks the class number up in kBoxAttributes. A number without a row leaves the block untouched,
// which in a freshly cleared object means zeros.
void SetAttributesAt(Guest g, GuestAddr at, uint8_t number) {
  for (const BoxAttributeRow& r : kBoxAttributes) {
    if (r.number != number) continue;
    HitAttributes& h = g.ref<HitAttributes>(at);
    h.power = r.power;
    h.power2 = r.power2;
    // Seven consecutive one-byte members are filled through a pointer to the first of them, so
    // their order in HitAttributes must match the order of the row's bytes.
    uint8_t* bytes = &h.hitReaction;
    for (size_t i = 0; i < r.bytes.size(); ++i) bytes[i] = r.bytes[i];
  }
}
// Guards the byte loop above: with hitMode six bytes after hitReaction, bytes[0] lands in the
// reaction and bytes[6] in hitMode.
static_assert(offsetof(HitAttributes, hitMode) - offsetof(HitAttributes, hitReaction) == 6);
void SetBoxAttributes(Guest g, GuestAddr object, uint8_t number) {
  SetAttributesAt(g, AddrOf(object, &BoxAttackObject::attributes), number);
}

void SetTriple(ShortTriple& t, const std::array<int16_t, 3>& v) {
  for (int i = 0; i < 3; ++i) t.v[i] = v[i];
}

// One address serves both steps because the attributes are the first member of HitShape. A number
// missing from kShapeTriples gets its attributes but keeps the triples it had.
void SetShape(Guest g, GuestAddr at, uint8_t number) {
  SetAttributesAt(g, at, number);
  HitShape& shape = g.ref<HitShape>(at);
  for (const ShapeTriples& t : kShapeTriples) {
    if (t.number != number) continue;
    SetTriple(shape.offset, t.offset);
    SetTriple(shape.size, t.size);
    SetTriple(shape.sizeB, t.sizeB);
  }
}

// The beams' end: their attributes, a centred box of 16 a side, the rotated sprite bound to
// picture 27 of pack block 2 at the block's page, additive, and the page kept.
void FinishBeam(Guest g, GuestAddr object, uint8_t number, uint32_t sprite_at,
                const TransformRecord& b) {
  // The cast to BoxAttackObject below relies on the beam layouts starting with the same
  // attributes, box offset and box size. Their sprites are addressed separately, through
  // sprite_at.
  SetBoxAttributes(g, object, number);
  BoxAttackObject& box = g.ref<BoxAttackObject>(object);
  SetTriple(box.boxSize, {16, 16, 16});
  SetTriple(box.boxOffset, {0, 0, 0});
  GuestAddr sprite = object + sprite_at;
  SpriteObjectCreateTexture64(g, sprite, MainPackBlock(g, GetResourcePack(g), 2), 27,
                              int32_t(b.spriteParam.get()), 0);
  SetBlendAdditiveAt72(g, sprite);
  box.attack.spritePage = b.spriteParam.get();
}

// The free shot's start: in front of the owner by 32.0 at its scale, 68.0 above its feet, plus
// the block's start words scaled (x not mirrored); the speeds from the start words.
void StartShotFromOwner(Guest g, GuestAddr object, const TransformRecord& b) {
  const GameObject& w = OwnerOf(g, object);
  GameObject& o = g.ref<GameObject>(object);
  auto mul = [](int32_t p, int32_t q) { return int32_t(uint32_t(p) * uint32_t(q)); };
  auto shl = [](int32_t v, int n) { return int32_t(uint32_t(v) << n); };
  int32_t sx = w.body.scaleX, sy = w.body.scaleY;
  // Facing 0 or 1 becomes a sign of -1 or +1 through 2 * f - 1, so it has to be one of those two
  // values.
  int32_t f = int8_t(w.body.facing);
  int32_t bx = b.velocity[0], by = b.velocity[1];
  o.body.position[2] = w.body.position[2].get();
  o.body.scale = w.body.scale.get();
  AttackBody::Of(o.body).life() = 1024;
  // Worked at scale 256 with facing 0: front is -256 * 128 = -32768. Subtracting it below and
  // shifting by 6 adds 2097152, which is 32.0 in 16.16, so facing 0 starts to the right in x and
  // facing 1 to the left.
  int32_t front = mul(mul(2 * f - 1, sx), 128);
  o.body.position[0] =
      Add(w.body.position[0], shl(int32_t(uint32_t(mul(sx, bx) / 256) - uint32_t(front)), 6));
  // At scale 256 the fixed part is 272 * 256 = 69632, shifted by 6 to 4456448, or 68.0. It is
  // subtracted because y grows downwards, and a positive start word therefore raises the shot
  // further.
  o.body.position[1] = int32_t(uint32_t(w.body.position[1].get()) -
                               uint32_t(shl(Add(mul(by, sy) / 256, mul(272, sy)), 6)));
  int32_t vx = shl(bx, 4);
  // The x speed is stored as a magnitude: a start word of -5 gives -80 and is stored as 80. The y
  // speed keeps its sign but is negated, so a positive word moves the shot upwards.
  o.body.velocity[0] = vx < 0 ? int32_t(0u - uint32_t(vx)) : vx;
  o.body.velocity[1] = int32_t(0u - uint32_t(shl(by, 4)));
}

// The start of every box class: the cleared block, the base part, the class's table and the two
// triples' empty constructors.
void ConstructBoxBase(Guest g, GuestAddr object, uint32_t size, GuestAddr vtable) {
  // Clearing has to come first, or it would wipe what the base constructor writes. The class's
  // table goes in after the base part so that it is the one that stays.
  Clear(g, object, size);
  AttackObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = vtable;
  EmptyFunction(g);
  EmptyFunction(g);
}

// Builds the display member a row asks for at its displayAt offset. The record b may be null,
// which is fine as long as the row does not take its argument from the block.
void ConstructMember(Guest g, GuestAddr object, const AttackClass& row, const TransformRecord* b) {
  GuestAddr at = object + row.displayAt;
  switch (row.display) {
    case Display::kNone:
      return;
    case Display::kClass: {
      // Rows marked kArgFromBlockMode read the record here, so they must have the kOwnerBlock
      // form.
      uint32_t arg = row.displayArg == kArgFromBlockMode ? b->displayParam.get() : row.displayArg;
      ConstructDisplay(g, at,
                       display_build::kDisplayConstructors[display_build::RowOf(row.displayNumber)],
                       arg, 0);
      break;
    }
    case Display::kBlock15:
      ConstructDisplay15Variant(g, at, kBlock15Variant, 0, 0);
      break;
    case Display::kBlock17:
      ConstructDisplay15Variant(g, at, kBlock17Variant, 0, 0);
      break;
    case Display::kIndex1:
      ConstructDisplayIndexVariant(g, at, kIndex1Variant, 0, 0);
      break;
  }
  // Reached only when a member was built, since kNone returned above. Any other blend value leaves
  // the mode the display's constructor chose.
  if (row.displayBlend == DisplayBlend::kAdditive) SetBlendAdditiveAt100(g, at);
  if (row.displayBlend == DisplayBlend::kAlpha) SetBlendAlphaAt100(g, at);
}

// Runs one extra step of a row. Steps run in row order, so a later one may build on or overwrite
// an earlier one. Those that use b need a kOwnerBlock row; arg is the constructor's raw second
// argument, whose meaning depends on the step.
void RunExtra(Guest g, GuestAddr object, const Extra& e, const TransformRecord* b, GuestAddr arg) {
  GameObject& a = g.ref<GameObject>(object);
  switch (e.op) {
    // kSlotUnwritten and kSpriteFloat do nothing here because ConstructAttackClass handles them
    // itself, the first right after the owner's bytes are copied and the second after the sprite
    // is bound.
    case Op::kNone:
    case Op::kSlotUnwritten:
    case Op::kSpriteFloat:
      break;
    case Op::kShotFromOwner:
      StartShotFromOwner(g, object, *b);
      break;
    case Op::kShape:
      SetShape(g, object + e.offset, uint8_t(e.value));
      break;
    case Op::kShapeOption:
      // This must follow the kShape step of the same shape, which would otherwise write the
      // ordinary values back. For the attributes of number 22 the reaction changes from 16 to 12
      // and the last byte from 0 to 1.
      if (GameRuleFlagActive(g)) {
        HitAttributes& h = g.ref<HitShape>(object + e.offset).attributes;
        h.hitMode = kOptionLastByte;
        h.hitReaction = kOptionReaction;
      }
      break;
    case Op::kRandomRotation:
      // The draw is shifted down by 10, so 0 gives -10.0 and 19 gives 9.0.
      g.set_f32(object + e.offset, float(RandomBelow(g, 20) - 10));
      break;
    case Op::kBlockHalf:
      // Here the second argument is a guest address and e.value an offset into what it points at.
      g.set_u16(object + e.offset, g.u16(arg + e.value));
      break;
    case Op::kOneAndAHalf: {
      // Based on the owner's scale, not the object's own: 256 gives 384. The half is rounded
      // towards zero.
      int32_t v = OwnerOf(g, object).body.scale;
      a.body.scale = Add(v, v / 2);
      break;
    }
    case Op::kByteFromArgument:
      // Here the second argument is a plain number, not an address, and its low byte is stored.
      g.set_u8(object + e.offset, uint8_t(arg));
      break;
    case Op::kWord:
      g.set_u32(object + e.offset, e.value);
      break;
    case Op::kHalf:
      g.set_u16(object + e.offset, uint16_t(e.value));
      break;
    case Op::kOwnerZ:
      a.body.position[2] = OwnerOf(g, object).body.position[2].get();
      break;
    case Op::kSlotLess4:
      // Replaces the slot that CopyOwnerBytes stored: an owner in slot 5 gives 1. The result is
      // narrowed to a byte.
      a.actor.slotCopy = uint8_t(OwnerOf(g, object).actor.slotCopy - 4);
      break;
    case Op::kVec3Preset:
      SetVec3Preset(g, object, e.value, object + e.offset);
      break;
    case Op::kOwnerOffset: {
      // Read from the owner directly; the offset stays in the acceleration words.
      const GameObject& o = OwnerOf(g, object);
      // The acceleration words must already hold the offset. A row can supply it through its
      // copies, which run before the extras.
      for (int i = 0; i < 3; ++i) {
        a.body.position[i] = Add(o.body.position[i], a.body.acceleration[i]);
      }
      break;
    }
    case Op::kFloatAtMost: {
      float v = b->float144;
      float cap = g.f32(e.value);
      // Takes the smaller of the record's value and the cap. The comparison is false for a NaN,
      // which therefore passes through uncapped.
      g.set_f32(object + e.offset, v > cap ? cap : v);
      break;
    }
  }
}

}  // namespace

// Follows a row from raw block to finished object and returns the block's address. For
// kSourceTarget rows a is the source and b the object held in the owner handle; otherwise a is the
// owner, and b is a TransformRecord address for kOwnerBlock rows or a value left to the extras.
GuestAddr ConstructAttackClass(Guest g, GuestAddr object, const AttackClass& row, GuestAddr a,
                               GuestAddr b) {
  Clear(g, object, row.size);
  AttackObject::Construct(g, object);
  AttackObject& attack = g.ref<AttackObject>(object);
  // The sprite layouts hold an intermediate class's table while their sprite is being constructed.
  // The row's own table replaces it just below.
  if (row.layout == Layout::kSprite) {
    attack.object.base.vtable = SpriteAttackObject::kVTable;
    SpriteObject::Construct(g, object + kClassMembers);
  } else if (row.layout == Layout::kSpriteB) {
    attack.object.base.vtable = SpriteBAttackObject::kVTable;
    SpriteObjectB::Construct(g, object + kClassMembers);
  }
  attack.object.base.vtable = rex::ClassTableAddress(g, DeclaredAttackClass(row.number));
  // A null block marks rows without a record. Any row that names a block value for its display
  // argument, page or extras must therefore be of the kOwnerBlock form.
  const TransformRecord* block =
      row.form == Form::kOwnerBlock ? &g.ref<TransformRecord>(b) : nullptr;
  ConstructMember(g, object, row, block);
  if (row.layout == Layout::kHandle) {
    GuestAddr held = AddrOf(object, &AttackObject13::held);
    // The second handle is made ready and then pointed at 0, so the object starts out holding
    // nothing there.
    HandleInit(g, held);
    g.ref<Handle>(held).vtable = Handle::kVTable;
    HandleRelease(g, held, 0);
  }

  GuestAddr holder = row.form == Form::kSourceTarget ? b : a;
  // Despite its name, this call points the handle at holder: CopyOwnerBytes reads the owner back
  // through it a few lines below.
  HandleRelease(g, object + kOwnerHandle, holder);
  GameObject& o = attack.object;
  if (row.kind != kNotWritten) o.body.kind = uint8_t(row.kind);
  // An offset of 0 means the class has no frame-data word. Rows with frameWordLate set get it
  // after InheritOwner instead.
  if (row.frameWordAt && !row.frameWordLate) g.set_u32(object + row.frameWordAt, row.frameData);
  // Saved before CopyOwnerBytes overwrites it, so that a row with kSlotUnwritten can get back the
  // slot the base constructor left.
  uint8_t base_slot = o.actor.slotCopy;
  CopyOwnerBytes(g, object, row.layerDelta);
  for (const Extra& e : row.extras) {
    if (e.op == Op::kSlotUnwritten) o.actor.slotCopy = base_slot;
  }

  if (block) {
    // Copies whole 32-bit words between byte offsets: three words from c.from fill the twelve
    // bytes at c.to. The scale and the extras come after, so they win where they touch the same
    // field.
    for (const Copy& c : row.copies) {
      for (uint32_t w = 0; w < c.words; ++w) {
        g.set_u32(object + c.to + 4 * w, g.u32(b + c.from + 4 * w));
      }
    }
    if (row.scaleFromBlock) o.body.scale = block->extent.get();
    if (row.blockHalfAt) g.set_u16(object + row.blockHalfAt, uint16_t(block->halves108[0].get()));
  }
  // The second argument goes in twice, as the typed record, which may be null, and as the raw
  // value b.
  for (const Extra& e : row.extras) RunExtra(g, object, e, block, b);

  // A kSourceTarget object inherits from its source a, although its handle holds b. In the other
  // forms both are the same owner.
  GuestAddr source = row.form == Form::kSourceTarget ? a : HandleGet(g, object + kOwnerHandle);
  AttackObject::InheritOwner(g, object, source);
  if (row.frameWordAt && row.frameWordLate) g.set_u32(object + row.frameWordAt, row.frameData);

  if (row.bind != Bind::kNone) {
    // The bound sprite is the one directly after the base part, so a row that binds needs one of
    // the two sprite layouts.
    GuestAddr sprite = object + kClassMembers;
    GuestAddr pack = MainPackBlock(g, GetResourcePack(g), row.packBlock);
    int32_t page = row.page == kPageFromBlock ? int32_t(block->spriteParam.get()) : row.page;
    if (row.bind == Bind::kAttach) {
      SpriteObjectAttachData(g, sprite, pack, row.animation, page, 0, 0, 0, 0);
    } else {
      SpriteObjectCreateTexture64(g, sprite, pack, row.animation, page, 0);
    }
    if (row.spriteAdditive) SetBlendAdditiveAt72(g, sprite);
  }
  // Written after the bind so that the row's value is the one that remains in the sprite.
  for (const Extra& e : row.extras) {
    if (e.op == Op::kSpriteFloat) g.set_f32(object + e.offset, g.f32(e.value));
  }
  if (block && row.pageFromBlock) attack.spritePage = block->spriteParam.get();
  return object;
}

float AttackObject06::GetDisplayFloat(Guest g, GuestAddr object) {
  return g.f32(object + kDisplayFloat);
}

// Makes a guard from its row. The owner's facing, layer, scale and slot are copied one by one
// because the team bytes come from the row. The timer is left at 0 and no position is set here.
GuestAddr ConstructGuard(Guest g, GuestAddr object, GuestAddr owner, const GuardClass& row) {
  ConstructBoxBase(g, object, sizeof(BoxAttackObject),
                   rex::ClassTableAddress(g, DeclaredAttackClass(row.number)));
  BoxAttackObject& box = g.ref<BoxAttackObject>(object);
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = box.attack.object;
  {
    const GameObject& w = OwnerOf(g, object);
    o.body.facing = w.body.facing;
    o.body.drawLayer = w.body.drawLayer.get();
    o.body.scale = w.body.scale.get();
    o.actor.slotCopy = w.actor.slotCopy;
  }
  o.actor.team = row.team;
  o.actor.teamB = row.team;
  o.actor.hitMask = 0xFFFFFFFF;
  o.actor.actionFlags = 0;
  o.body.actionTimer = 0;
  TriggerSoundEffect(g, row.sound, 0);
  o.word340 = row.level;  // the level the update lends the owner
  SetBoxAttributes(g, object, row.number);
  box.boxOffset.v[0] = 0;
  // Half the kind record's height and width, each division towards zero. A record of 0 reads as
  // zeros.
  auto half_units = [&](uint32_t word) -> int16_t {
    // Takes a 16.16 word from the owner's kind record: 75.0 is 4915200, half of it 2457600, and
    // dividing by 65536 gives 37.
    GuestAddr record = OwnerOf(g, object).actor.descriptor;
    int32_t v = record ? int32_t(g.u32(record + word)) : 0;
    return int16_t((v / 2) / 65536);
  };
  constexpr uint32_t kHeightWord = offsetof(FighterKindRecord, height);
  box.boxOffset.v[2] = 0;
  // Offset and size use the same half height, so the box stands on the owner's feet: a height of
  // 75 gives an offset of -37 and a size of 37.
  box.boxOffset.v[1] = int16_t(-half_units(kHeightWord));
  box.boxSize.v[0] = half_units(offsetof(FighterKindRecord, width));
  box.boxSize.v[2] = 8;
  box.boxSize.v[1] = half_units(kHeightWord);
  return object;
}

GuestAddr AttackObject38::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructBoxBase(g, object, sizeof(AttackObject38),
                   rex::ClassTableAddress(g, DeclaredAttackClass(38)));
  BoxAttackObject& box = g.ref<BoxAttackObject>(object);
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = box.attack.object;
  CopyOwnerBytes(g, object, 0);
  // Replaces the layer CopyOwnerBytes has just stored, so it must stay after that call.
  o.body.drawLayer = kFixedBoxLayer;
  o.actor.hitMask = 0xFFFFFFFF;
  o.small.boxLists = AttackObject::kAllBoxLists;
  AttackBody::Of(o.body).life() = 8;
  o.body.actionTimer = 30;
  o.actor.actionFlags = 0;
  o.body.scale = 256;
  const TransformRecord& b = g.ref<TransformRecord>(block);
  // x and y come from the record. The loop below also adds the third acceleration word, which
  // keeps whatever the base construction left in it.
  o.body.acceleration[0] = b.offset[0].get();
  o.body.acceleration[1] = b.offset[1].get();
  {
    const GameObject& w = OwnerOf(g, object);
    for (int i = 0; i < 3; ++i)
      o.body.position[i] = Add(w.body.position[i], o.body.acceleration[i]);
  }
  AttackObject::InheritOwner(g, object, HandleGet(g, object + kOwnerHandle));
  // Set after InheritOwner, so these values stand whatever that call put in the stats.
  o.actor.stats[0] = 1;
  o.actor.stats[2] = 1;
  SetBoxAttributes(g, object, 38);
  SetTriple(box.boxOffset, {0, 0, 0});
  SetTriple(box.boxSize, {48, 48, 16});
  box.attack.spritePage = b.spriteParam.get();
  return object;
}

// Position and speed are taken from the record as they are, with neither added to the owner's
// place nor mirrored by its facing.
GuestAddr AttackObject37::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructBoxBase(g, object, sizeof(AttackObject37), AttackObject37::kVTable);
  BoxAttackObject& box = g.ref<BoxAttackObject>(object);
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = box.attack.object;
  o.body.kind = 0;
  CopyOwnerBytes(g, object, 0);
  const TransformRecord& b = g.ref<TransformRecord>(block);
  for (int i = 0; i < 3; ++i) {
    o.body.position[i] = b.position[i].get();
    o.body.velocity[i] = b.velocity[i].get();
  }
  o.body.scale = b.extent.get();
  // This class uses the record's first half as its life; the beams and AttackObject08 put the same
  // half in the action timer.
  AttackBody::Of(o.body).life() = b.halves108[0].get();
  AttackObject::InheritOwner(g, object, HandleGet(g, object + kOwnerHandle));
  SetBoxAttributes(g, object, 37);
  SetTriple(box.boxOffset, {-16, -16, 0});
  SetTriple(box.boxSize, {16, 16, 16});
  box.attack.spritePage = b.spriteParam.get();
  return object;
}

GuestAddr ConstructGroundPatch(Guest g, GuestAddr object, GuestAddr owner,
                               const GroundPatchClass& row) {
  // What the row does not fill (AttackObject39's attribute block and triples) reads 0.
  Clear(g, object, sizeof(AttackObject39));
  AttackObject::Construct(g, object);
  AttackObject39& p = g.ref<AttackObject39>(object);
  p.attack.object.base.vtable = rex::ClassTableAddress(g, DeclaredAttackClass(row.number));
  // One empty constructor for each of the four triples, the box offset and the three segments.
  for (int i = 0; i < 4; ++i) EmptyFunction(g);
  ConstructDisplay59(g, AddrOf(object, &AttackObject39::display), kDisplay59Constructors[row.strip],
                     0, 0);
  SpriteObjectC::Construct(g, AddrOf(object, &AttackObject39::sprite));
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = p.attack.object;
  o.body.kind = 1;
  // A delta of -4 puts the patch four layers below its owner's, where the beams use +4.
  CopyOwnerBytes(g, object, -4);
  // Comes after CopyOwnerBytes, which would otherwise put the owner's team back.
  if (row.ownTeam) {
    o.actor.team = kGroundTeam;
    o.actor.teamB = kGroundTeam;
  }
  AttackObject::InheritOwner(g, object, HandleGet(g, object + kOwnerHandle));
  if (row.shape) {
    SetAttributesAt(g, AddrOf(object, &AttackObject39::attributes), row.number);
    SetTriple(p.boxOffset, {0, 0, 0});
    // The loop is bounded by the segments, so kStripSizes needs at least as many rows as there are
    // segments, three at present.
    for (size_t i = 0; i < p.segments.size(); ++i) SetTriple(p.segments[i], kStripSizes[i]);
  }
  GuestAddr sprite = AddrOf(object, &AttackObject39::sprite);
  SpriteObjectAttachIfData(g, sprite, MainPackBlock(g, GetResourcePack(g), 1), 17, row.spritePage);
  SetBlendAdditiveAt72(g, sprite);
  p.sprite.uSpan = 44;
  p.sprite.vSpan = 44;
  return object;
}

// Builds the directed attack at the record's position. Unlike the other constructors here it
// accepts an empty owner handle, and then skips both the copied bytes and the inheritance.
GuestAddr AttackObject08::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructBoxBase(g, object, sizeof(AttackObject08),
                   rex::ClassTableAddress(g, DeclaredAttackClass(8)));
  AttackObject08& d = g.ref<AttackObject08>(object);
  ConstructDisplay(g, AddrOf(object, &AttackObject08::display),
                   display_build::kDisplayConstructors[display_build::RowOf(1)], 0, 0);
  d.steps = {};
  for (int i = 0; i < 2; ++i) {
    SpriteObjectB::Construct(g,
                             AddrOf(object, &AttackObject08::sprites) + sizeof(SpriteObjectB) * i);
  }
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = d.attack.object;
  o.body.kind = 1;
  // Without an owner the base constructor's bytes stay.
  if (GuestAddr holder = HandleGet(g, object + kOwnerHandle)) {
    CopyOwnerBytes(g, object, 4);
    AttackObject::InheritOwner(g, object, holder);
  }
  const TransformRecord& b = g.ref<TransformRecord>(block);
  for (int i = 0; i < 3; ++i) o.body.position[i] = b.position[i].get();
  o.body.scale = b.extent.get();
  o.body.actionTimer = b.halves108[0].get();
  uint16_t direction = uint16_t(b.param64.get());
  AttackBody::Of(o.body).angle() = int16_t(direction);
  d.display.phase = b.float68.get();
  // The picture's angle is mirrored by the facing, while the box below is chosen by the unmirrored
  // direction.
  d.display.angle = DirectionAngle(g, direction, o.body.facing);
  if (GameStateView(g).stageEvent != 0) TriggerSoundEffect(g, kEventSound, 0);
  SetBoxAttributes(g, object, 8);
  // Matches exact directions only: 256 gives the offset 96, 0, 0 and the size 96, 16, 16. Any
  // value other than 0, 256, 512 and 768 finds no row and leaves the box cleared.
  for (const DirectedBox& box : kDirectedBoxes) {
    if (box.direction != direction) continue;
    SetTriple(d.boxOffset, box.offset);
    SetTriple(d.boxSize, box.size);
  }
  d.display.base.base.colourA[3] = g.f32(addr::kFloat82008814);  // the zoom
  for (int i = 0; i < 2; ++i) {
    GuestAddr sprite = AddrOf(object, &AttackObject08::sprites) + sizeof(SpriteObjectB) * i;
    SpriteObjectCreateTexture64(g, sprite, MainPackBlock(g, GetResourcePack(g), 2), 2,
                                int32_t(b.spriteParam.get()), 0);
    SetBlendAdditiveAt72(g, sprite);
  }
  d.attack.spritePage = b.spriteParam.get();
  return object;
}

// Shared by AttackObject07 and AttackObject09, whose rows decide the table, the display
// constructor and, by number, the hit attributes.
GuestAddr ConstructBeam(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block,
                        const BeamClass& row) {
  ConstructBoxBase(g, object, sizeof(AttackObject09),
                   rex::ClassTableAddress(g, DeclaredAttackClass(row.number)));
  AttackObject09& beam = g.ref<AttackObject09>(object);
  const TransformRecord& b = g.ref<TransformRecord>(block);
  GuestAddr display = AddrOf(object, &AttackObject09::display);
  if (row.blockVariant) {
    ConstructDisplay2Variant(g, display, kDisplay2Variants[0], b.spriteParam, 0);
  } else {
    ConstructDisplay(g, display, display_build::kDisplayConstructors[display_build::RowOf(2)], 0,
                     0);
  }
  beam.steps = {};
  // The cue slot must be initialised before the spawn sound further down is triggered with its
  // address.
  CueSlotInit(g, AddrOf(object, &AttackObject09::cue));
  SpriteObjectB::Construct(g, AddrOf(object, &AttackObject09::sprite));
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = beam.attack.object;
  o.body.kind = 1;
  CopyOwnerBytes(g, object, 4);
  o.body.scaleFactorX = 32;
  o.body.scaleFactorY = 32;

  // A non-zero spawn sound plays through the object's own cue slot and is flagged in cueUsed.
  // Without one, the event sound plays if the record asks for a default and a stage event is
  // running, and no cue is kept.
  if (uint32_t id = b.spawnSound) {
    TriggerSoundEffect(g, int32_t(id), AddrOf(object, &AttackObject09::cue));
    beam.cueUsed = 1;
  } else {
    beam.cueUsed = 0;
    if (b.defaultSound != 0 && GameStateView(g).stageEvent != 0) {
      TriggerSoundEffect(g, kEventSound, 0);
    }
  }
  for (int i = 0; i < 3; ++i) beam.ownerOffset[i] = b.offset[i].get();
  beam.firedValues[0] = uint32_t(b.param88.get());
  beam.firedValues[1] = uint32_t(b.param92.get());
  o.body.scale = b.extent.get();
  o.body.actionTimer = b.halves108[0].get();
  AttackBody::Of(o.body).angle() = int16_t(uint16_t(b.param64.get()));
  {
    const GameObject& w = OwnerOf(g, object);
    // The offset was stored in the object first, so the beam can be placed against its owner again
    // later.
    for (int i = 0; i < 3; ++i) o.body.position[i] = Add(w.body.position[i], beam.ownerOffset[i]);
  }
  // Needs the facing from CopyOwnerBytes. The angle is read back as a signed half, which the mask
  // tolerates: 65280 is stored as -256 and still comes out as 768.
  beam.angle = DirectionAngle(g, AttackBody::Of(o.body).angle(), o.body.facing);
  AttackObject::InheritOwner(g, object, HandleGet(g, object + kOwnerHandle));
  FinishBeam(g, object, row.number, offsetof(AttackObject09, sprite), b);
  return object;
}

GuestAddr AttackObject09::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  // The index is the row's position in kBeamClasses, not the class number: row 1 is class 9 and
  // row 0 is class 7.
  return ConstructBeam(g, object, owner, block, kBeamClasses[1]);
}

GuestAddr AttackObject07::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  return ConstructBeam(g, object, owner, block, kBeamClasses[0]);
}

GuestAddr AttackObject11::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructBoxBase(g, object, sizeof(AttackObject11),
                   rex::ClassTableAddress(g, DeclaredAttackClass(11)));
  AttackObject11& beam = g.ref<AttackObject11>(object);
  ConstructDisplay2Variant(g, AddrOf(object, &AttackObject11::display), kBlock21Variant, 0, 0);
  beam.steps = {};
  SpriteObjectB::Construct(g, AddrOf(object, &AttackObject11::sprite));
  HandleRelease(g, object + kOwnerHandle, owner);
  GameObject& o = beam.box.attack.object;
  o.body.kind = 1;
  // Depth comes from the owner, while x and y below are the record's absolute position rather than
  // an offset from the owner.
  o.body.position[2] = OwnerOf(g, object).body.position[2].get();
  CopyOwnerBytes(g, object, 4);
  o.body.scaleFactorX = 32;
  o.body.scaleFactorY = 32;
  const TransformRecord& b = g.ref<TransformRecord>(block);
  o.body.position[0] = b.position[0].get();
  o.body.position[1] = b.position[1].get();
  o.body.scale = b.extent.get();
  o.body.actionTimer = b.halves108[0].get();
  AttackBody::Of(o.body).angle() = int16_t(uint16_t(b.param64.get()));
  beam.rotation = DirectionAngle(g, AttackBody::Of(o.body).angle(), o.body.facing);
  AttackObject::InheritOwner(g, object, HandleGet(g, object + kOwnerHandle));
  // This beam has no cue slot, so its sound is triggered with 0 and played only while a stage
  // event runs.
  if (GameStateView(g).stageEvent != 0) TriggerSoundEffect(g, kEventSound, 0);
  FinishBeam(g, object, 11, offsetof(AttackObject11, sprite), b);
  return object;
}

float AttackObject22::GetSpriteRotation(Guest g, GuestAddr object) {
  return g.f32(object + kRotation);
}

}  // namespace qf
