/*
 * Builds attack objects in guest memory from a table with one row per class. A creator function
 * lines its parameters up as an argument list; Create then tests the owner, allocates the row's
 * size, runs the class constructor and stores the arguments at the offsets the row names. The
 * argument order in a creator and the indexes in its row must change together, because the
 * compile-time checks do not compare them. Some creators add work around that path: a patched
 * template copy before construction, or random velocities, motion and hit masks after it. A failed
 * allocation or construction is answered as 0.
 */
#include "quillfang_pch.h"

#include "world/attacks/attack_objects.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using ConstructFn = GuestAddr (*)(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block);
// Wraps a constructor that takes the block, so that its address fits the table's common function
// pointer type.
template <auto& F>
GuestAddr WithBlock(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  return F(g, object, owner, block);
}
// Wraps a constructor that takes no block; the fourth argument is dropped here, so whatever Create
// passes as block has no effect on these rows.
template <auto& F>
GuestAddr OwnerOnly(Guest g, GuestAddr object, GuestAddr owner, GuestAddr) {
  return F(g, object, owner);
}

// What a creator writes from its arguments after construction: argument `arg` (0 = the first
// after the owner) as a word, as its low half, or added to the owner's word at the same offset.
enum class Put : uint8_t { kWord, kHalf, kOwnerPlus };
// One store after construction. The offset counts from the start of the object, and for kOwnerPlus
// from the start of the owner as well.
struct CreatorWrite {
  uint16_t offset;
  Put put;
  uint8_t arg;
};
// Row 36 uses all ten entries. A row with more would index past the array while the table is
// evaluated at compile time, so the build stops until this grows.
inline constexpr size_t kMaxWrites = 10;
struct AttackCreator {
  uint8_t number;  // AttackObjectNN
  uint16_t size;
  ConstructFn construct;
  // When set, an owner of 0 is refused before memory is allocated. Row 8 alone clears it.
  bool ownerTest;
  // Number of valid entries in writes; the rest stay zero and must not be applied, since a zero
  // entry would read as a word store at offset 0.
  uint8_t count;
  std::array<CreatorWrite, kMaxWrites> writes;
};
constexpr AttackCreator Creator(uint8_t number, uint16_t size, ConstructFn construct,
                                std::initializer_list<CreatorWrite> writes = {},
                                bool owner_test = true) {
  // The writes start zeroed and the loop below fills the first count of them in list order, which
  // is also the order Create applies them in.
  AttackCreator c{number, size, construct, owner_test, uint8_t(writes.size()), {}};
  size_t i = 0;
  for (const CreatorWrite& w : writes) c.writes[i++] = w;
  return c;
}
constexpr CreatorWrite W(uint16_t at, uint8_t arg) {
  return {at, Put::kWord, arg};
}
constexpr CreatorWrite H(uint16_t at, uint8_t arg) {
  return {at, Put::kHalf, arg};
}
// Rows 25 to 27 pair this with W, so one argument serves twice: with the owner's x at 1000 and
// argument 0 at 50, the object gets 50 at +36 and 1050 at +12.
constexpr CreatorWrite Plus(uint16_t at, uint8_t arg) {
  return {at, Put::kOwnerPlus, arg};
}

// Positions, motion, scale, life +80, timer +78.
constexpr uint16_t kX = 12, kY = 16, kZ = 20, kVx = 24, kVy = 28, kVz = 32, kDx = 36, kDy = 40,
                   kDz = 44, kScale = 52, kLife = 80, kTimer = 78;

// clang-format off
inline constexpr AttackCreator kCreators[] = {
    Creator(1, 1032, &AttackObject01::Construct),
    Creator(2, 1032, &AttackObject02::Construct),
    Creator(3, 1172, &AttackObject03::Construct),
    Creator(4, 1172, &AttackObject04::Construct),
    Creator(5, 1172, &AttackObject05::Construct),
    Creator(6, 1032, &AttackObject06::Construct),
    Creator(7, 1320, &WithBlock<AttackObject07::Construct>),
    Creator(8, 2332, &WithBlock<AttackObject08::Construct>, {}, false),
    Creator(9, 1320, &WithBlock<AttackObject09::Construct>),
    Creator(10, 428, &AttackObject10::Construct),
    Creator(11, 1284, &WithBlock<AttackObject11::Construct>),
    Creator(12, 1176, &AttackObject12::Construct, {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3)}),
    Creator(13, 428, &AttackObject13::Construct),
    Creator(14, 1176, &AttackObject14::Construct),
    Creator(15, 1176, &AttackObject15::Construct, {W(kX, 0), W(kY, 1), W(kZ, 2)}),
    Creator(16, 420, &AttackObject16::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kVx, 3), W(kScale, 4), H(kLife, 5), H(kTimer, 6)}),
    Creator(17, 420, &AttackObject17::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3), H(kTimer, 4)}),
    Creator(18, 1036, &AttackObject18::Construct),
    Creator(19, 1176, &AttackObject19::Construct,
            {W(kX, 0), W(kY, 1), W(kVx, 2), W(kVy, 3), W(kScale, 4)}),
    Creator(20, 1180, &AttackObject20::Construct,
            {W(kX, 0), W(kY, 1), W(kVx, 2), W(kVy, 3), W(kScale, 4)}),
    Creator(21, 1228, &AttackObject21::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kVy, 3), W(kScale, 4)}),
    Creator(22, 1192, &AttackObject22::Construct),
    // The homing switch goes to the constructor; the creator stores the motion itself.
    Creator(23, 1200, &AttackObject23::Construct, {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 6)}),
    Creator(24, 1172, &AttackObject24::Construct),
    Creator(25, 1172, &AttackObject25::Construct,
            {W(kDx, 0), W(kDy, 1), W(kDz, 2), Plus(kX, 0), Plus(kY, 1), Plus(kZ, 2), W(kScale, 3)}),
    Creator(26, 1172, &AttackObject26::Construct,
            {W(kDx, 0), W(kDy, 1), W(kDz, 2), Plus(kX, 0), Plus(kY, 1), Plus(kZ, 2), W(kScale, 3), W(kVz, 4), H(kLife, 5)}),
    Creator(27, 1172, &AttackObject27::Construct,
            {W(kDx, 0), W(kDy, 1), W(kDz, 2), Plus(kX, 0), Plus(kY, 1), Plus(kZ, 2), W(kScale, 3), W(kVz, 4), H(kLife, 5)}),
    Creator(28, 1192, &AttackObject28::Construct, {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3)}),
    Creator(29, 420, &AttackObject29::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kVx, 3), W(kVy, 4), W(kVz, 5), W(kScale, 6), H(kLife, 7), H(kTimer, 8)}),
    Creator(30, 1172, &AttackObject30::Construct),
    Creator(31, 420, &AttackObject31::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3), H(kTimer, 4)}),
    // The source is the first argument, the holder the second (its owner test is the creator's).
    Creator(32, 1172, &AttackObject32::Construct,
            {W(kVx, 3), W(kVy, 4), W(kVz, 5), W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 6)}),
    Creator(33, 448, &OwnerOnly<AttackObject33::Construct>),
    Creator(34, 448, &OwnerOnly<AttackObject34::Construct>),
    Creator(35, 448, &OwnerOnly<AttackObject35::Construct>),
    Creator(36, 1168, &AttackObject36::Construct,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kVx, 3), W(kVy, 4), W(kVz, 5), W(kDx, 6), W(kDy, 7), W(kDz, 8), H(kLife, 9)}),
    Creator(37, 448, &WithBlock<AttackObject37::Construct>),
    Creator(38, 448, &WithBlock<AttackObject38::Construct>),
    Creator(39, 888, &OwnerOnly<AttackObject39::Construct>,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3), W(kDz, 4), H(kLife, 5), H(kTimer, 6)}),
    Creator(40, 888, &OwnerOnly<AttackObject40::Construct>,
            {W(kX, 0), W(kY, 1), W(kZ, 2), W(kScale, 3), W(kDz, 4), H(kLife, 5), H(kTimer, 6)}),
};
// clang-format on
static_assert(std::size(kCreators) == 40);

// Linear search by number. A number without a row answers the first row, so a check that needs the
// row to exist has to compare the returned number with the one it asked for.
constexpr const AttackCreator& Row(uint8_t number) {
  for (const AttackCreator& c : kCreators) {
    if (c.number == number) return c;
  }
  return kCreators[0];
}

// Evaluated at compile time only. It catches a misnumbered row, a write that ends too far into the
// object, and an allocation size that differs from the one in the class tables.
constexpr bool CreatorsAreWellFormed() {
  for (size_t i = 0; i < std::size(kCreators); ++i) {
    const AttackCreator& c = kCreators[i];
    // Strictly rising numbers rule out duplicates, so the first match in Row is the only one.
    if (i > 0 && c.number <= kCreators[i - 1].number) return false;
    for (size_t k = 0; k < c.count; ++k) {
      // A half takes two bytes and a word four, and each write has to end at or before +84. The
      // highest one in use, the half at +80, ends at 82.
      if (c.writes[k].offset + (c.writes[k].put == Put::kHalf ? 2 : 4) > 84) return false;
    }
    // Only the directed attack accepts an object without owner.
    if (c.ownerTest != (c.number != 8)) return false;
  }
  // The sizes the class constructors clear are the sizes the creators allocate.
  for (const attack_build::AttackClass& k : attack_build::kAttackClasses) {
    // A class with no creator row is let through here, because Row then answers a different
    // number; only a size mismatch on an existing row fails.
    if (Row(k.number).number == k.number && Row(k.number).size != k.size) return false;
  }
  for (const attack_build::AttackClass& k : attack_build::kUnplacedAttackClasses) {
    // Stricter than the loop above: these classes must have a row as well as the matching size.
    if (Row(k.number).number != k.number || Row(k.number).size != k.size) return false;
  }
  return true;
}
static_assert(CreatorsAreWellFormed());
constexpr bool BlockCreatorsHaveClasses() {
  for (const BlockCreatorRow& b : kBlockCreators) {
    // Without this check a block creator whose number has no row would silently build the first
    // row's object.
    if (Row(b.number).number != b.number) return false;
  }
  return true;
}
static_assert(BlockCreatorsHaveClasses());
// The allocation must cover the whole C++ layout, because the code reaches fields through these
// types. Row 7 is measured against AttackObject09, whose layout the drawing code also uses for it.
static_assert(Row(8).size == sizeof(AttackObject08) && Row(7).size == sizeof(AttackObject09));
static_assert(Row(33).size == sizeof(AttackObject33) && Row(39).size == sizeof(AttackObject39));
static_assert(Row(11).size == sizeof(AttackObject11) && Row(9).size == sizeof(AttackObject09));
static_assert(Row(38).size == sizeof(AttackObject38) && Row(34).size == sizeof(AttackObject34));

// The common creator: no owner, no object; the block, the constructor, then the row's writes.
GuestAddr Create(Guest g, const AttackCreator& c, GuestAddr owner, GuestAddr block,
                 std::initializer_list<int32_t> args = {}) {
  // This comes before the allocation, so a refused call leaves nothing to free. It also guarantees
  // a real owner for the kOwnerPlus stores below, as the rows using them all keep the test on.
  if (c.ownerTest && owner == 0) return 0;
  GuestAddr memory = crt::OperatorNew(g, c.size);
  if (memory == 0) return 0;
  GuestAddr object = c.construct(g, memory, owner, block);
  // A constructor answers 0 when it built nothing. The memory is still held here and has to be
  // given back before the creator fails.
  if (object == 0) {
    // A class whose constructor is not built yet.
    static rex::OnceKeys<uint8_t> reported;
    crt::OperatorDelete(g, memory);
    // The key is the class number, so each class is reported once however often its creator is
    // called.
    if (reported.First(c.number)) {
      rex::WorldLog().warn("AttackObject{:02} is not built; its creator answers 0", c.number);
    }
    return 0;
  }
  // The row's argument indexes are not checked against the list, so the caller must pass at least
  // the highest index plus one. Rows without writes never read this pointer, which is why the
  // default empty list is enough for them.
  const int32_t* a = args.begin();
  for (size_t k = 0; k < c.count; ++k) {
    const CreatorWrite& w = c.writes[k];
    int32_t v = a[w.arg];
    switch (w.put) {
      case Put::kWord:
        g.set_u32(object + w.offset, uint32_t(v));
        break;
      case Put::kHalf:
        // Only the low 16 bits are kept: -1 is stored as 0xFFFF, and the two neighbouring bytes
        // stay as the constructor left them.
        g.set_u16(object + w.offset, uint16_t(v));
        break;
      case Put::kOwnerPlus:
        // The sum is unsigned so that it wraps at 32 bits instead of overflowing as a signed
        // value.
        g.set_u32(object + w.offset, g.u32(owner + w.offset) + uint32_t(v));
        break;
    }
  }
  return object;
}

// +251: the mask came from a source; +252: the slot of the first source.
constexpr size_t kMaskInherited =
    251 - offsetof(GameObject, actor) - offsetof(ActorRecord, bytes249);
constexpr size_t kFirstSourceSlot = kMaskInherited + 1;
// Ties the indexes above to the layout: the array starts at +249, so +251 is index 2 and +252 is
// index 3.
static_assert(offsetof(GameObject, actor) + offsetof(ActorRecord, bytes249) == 249);

// The contact creators: the source's owner bytes, 33's duration, and the slot mask while the
// profile's rule flag holds.
GuestAddr CreateContact(Guest g, const AttackCreator& c, GuestAddr owner, GuestAddr source,
                        const int32_t* duration, const uint8_t* command = nullptr) {
  // Both are needed: the owner goes to the constructor, and the source is read below. Testing them
  // first avoids creating an object that could not be completed.
  if (owner == 0 || source == 0) return 0;
  GuestAddr object = Create(g, c, owner, 0);
  if (object == 0) return 0;
  // Runs before the command and mask are touched, so the values set below are the ones that
  // remain.
  AttackObject::InheritOwner(g, object, source);
  AttackObject& a = g.ref<AttackObject>(object);
  // Count and total start equal. A null duration leaves both as construction set them, which is
  // how creator 35 calls this.
  if (duration) {
    a.callback.count = *duration;
    a.callback.total = *duration;
  }
  if (command) a.object.actor.command = *command;
  // Without the rule flag the object keeps its mask and its two bookkeeping bytes unchanged.
  if (!GameRuleFlagActive(g)) return object;
  ActorRecord& o = a.object.actor;
  const ActorRecord& s = g.ref<GameObject>(source).actor;
  // Starting point when the source carries no inherited mask: the new object's own mask.
  uint32_t mask = o.hitMask;
  if (s.bytes249[kMaskInherited] != 0) {
    // The source was itself given a mask by an earlier source, so its mask is taken over and the
    // first source's slot is cleared and passed on. That slot stays excluded along a chain of any
    // length. Slw follows the PowerPC shift, where an amount from 32 to 63 gives 0 and so clears
    // nothing, while a plain C++ shift would be undefined.
    mask = s.hitMask & ~rex::ppc::Slw(1u, s.bytes249[kFirstSourceSlot]);
    o.bytes249[kFirstSourceSlot] = s.bytes249[kFirstSourceSlot];
  } else {
    // The chain begins here, and the direct source becomes the first source for objects created
    // from this one.
    o.bytes249[kFirstSourceSlot] = s.slotCopy;
  }
  mask &= ~rex::ppc::Slw(1u, g.ref<GameObject>(owner).actor.slotCopy);
  // The owner's and the source's slots are removed in both cases. With mask 0xF, owner slot 2 and
  // source slot 1, 0xF becomes 0xB and then 0x9.
  mask &= ~rex::ppc::Slw(1u, s.slotCopy);
  o.hitMask = mask;
  // Marks the mask as inherited, so a later contact using this object as its source takes the
  // first branch above.
  o.bytes249[kMaskInherited] = 1;
  return object;
}

}  // namespace

// Works on a private copy of the template in a guest stack frame, leaving the caller's template
// unchanged. The owner is tested here as well as in Create because its fields are read before
// Create runs. The copy lives only as long as the frame, until this function returns.
GuestAddr CreateAttackObject01FromTemplate(Guest g, GuestAddr owner, GuestAddr templ) {
  if (owner == 0) return 0;
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  GuestAddr copy = frame.addr();
  std::memcpy(g.host(copy), g.host(templ), sizeof(TransformRecord));
  TransformRecord& c = g.ref<TransformRecord>(copy);
  const TransformRecord& t = g.ref<TransformRecord>(templ);
  const GameObject& o = g.ref<GameObject>(owner);
  c.position[2] = o.body.position[2].get();
  c.velocity[0] = int32_t(uint32_t(t.velocity[0].get()) * 16u);
  // Negated and scaled by 16, so a template value of 3 becomes -48. Unsigned arithmetic keeps the
  // lowest int32 from overflowing when negated.
  c.velocity[1] = int32_t((0u - uint32_t(t.velocity[1].get())) * 16u);
  c.velocity[2] = 0;
  // Owner +228, the third of its attribute bytes, unsigned.
  int32_t acceleration = int32_t((uint32_t(o.actor.stats[2]) + 32u) * 512u);
  // All three axes get the same value: an attribute of 0 gives 32 * 512 = 16384, and 255 gives 287
  // * 512 = 146944.
  for (auto& a : c.acceleration) a = acceleration;
  c.extent = o.body.scale.get();
  c.halves108[0] = 128;
  return Create(g, Row(1), owner, copy);
}
static_assert(offsetof(GameObject, actor) + offsetof(ActorRecord, stats) + 2 == 228);

// Unlike creator 01, position and velocity stay as the template has them; only the accelerations
// are cleared and the extent is taken from the owner.
GuestAddr CreateAttackObject02FromTemplate(Guest g, GuestAddr owner, GuestAddr templ) {
  if (owner == 0) return 0;
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  GuestAddr copy = frame.addr();
  std::memcpy(g.host(copy), g.host(templ), sizeof(TransformRecord));
  TransformRecord& c = g.ref<TransformRecord>(copy);
  for (auto& a : c.acceleration) a = 0;
  c.extent = g.ref<GameObject>(owner).body.scale.get();
  return Create(g, Row(2), owner, copy);
}

// The number picks the row at run time. It has to name a row without writes, because no arguments
// are passed on.
GuestAddr CreateAttackObjectFromBlock(Guest g, uint8_t number, GuestAddr owner, GuestAddr block) {
  return Create(g, Row(number), owner, block);
}

GuestAddr CreateAttackObject15(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t spread_x, int32_t spread_y, int32_t factor) {
  GuestAddr object = Create(g, Row(15), owner, 0, {x, y, z});
  // Returning here also means that a failed creation draws no random numbers.
  if (object == 0) return 0;
  // One random velocity an axis: factor x (RandomBelow(2n) - n), n the spread in 1/256 units.
  auto spread = [&](int32_t s) {
    // The spread loses its low eight bits and is cut to 16: 0x0A00 gives n = 10 and a draw of
    // RandomBelow(20) - 10, and anything from 0 to 255 gives n = 0.
    int32_t n = int16_t(s >> 8);
    return int32_t(uint32_t(factor) * uint32_t(RandomBelow(g, 2 * n) - n));
  };
  BodyRecord& b = g.ref<GameObject>(object).body;
  // The x draw comes before the y draw; swapping them would hand each axis the other's random
  // number.
  b.velocity[0] = spread(spread_x);
  b.scale = factor;
  b.velocity[1] = spread(spread_y);
  return object;
}

// No z is passed and the row has no write for it, so z stays as the constructor set it.
GuestAddr CreateAttackObject20(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t vx,
                               int32_t vy, int32_t scale) {
  return Create(g, Row(20), owner, 0, {x, y, vx, vy, scale});
}
GuestAddr CreateAttackObject21(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t vy, int32_t scale) {
  return Create(g, Row(21), owner, 0, {x, y, z, vy, scale});
}
// The homing byte travels in the block parameter. The table stores only position and scale; a, b
// and c are in the list merely to keep scale at index 6, where the row expects it.
GuestAddr CreateAttackObject23(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z, int32_t a,
                               int32_t b, int32_t c, int32_t scale, uint8_t homing) {
  GuestAddr object = Create(g, Row(23), owner, homing, {x, y, z, a, b, c, scale});
  if (object == 0) return 0;
  BodyRecord& body = g.ref<GameObject>(object).body;
  // Homing objects take the three values as acceleration, others as velocity. The set not chosen
  // keeps what the constructor gave it.
  auto& motion = homing ? body.acceleration : body.velocity;
  motion[0] = a;
  motion[1] = b;
  motion[2] = c;
  return object;
}
GuestAddr CreateAttackObject27(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                               int32_t scale, int32_t vz, int16_t life) {
  return Create(g, Row(27), owner, 0, {dx, dy, dz, scale, vz, life});
}
GuestAddr CreateAttackObject28(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale) {
  return Create(g, Row(28), owner, 0, {x, y, z, scale});
}
// The source takes the owner's place in Create and the owner goes in as the block. Create tests
// only the first, so both are tested here.
GuestAddr CreateAttackObject32(Guest g, GuestAddr source, GuestAddr owner, int32_t x0, int32_t y0,
                               int32_t z0, int32_t dx, int32_t dy, int32_t dz, int32_t scale) {
  if (source == 0 || owner == 0) return 0;
  auto plus = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
  // The object starts one step along its path: with x0 = 1000 and dx = 50, x is 1050 and the x
  // velocity 50.
  return Create(g, Row(32), source, owner,
                {plus(x0, dx), plus(y0, dy), plus(z0, dz), dx, dy, dz, scale});
}
GuestAddr CreateAttackObject36(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t vx, int32_t vy, int32_t vz, int32_t ax, int32_t ay,
                               int32_t az, int16_t life) {
  return Create(g, Row(36), owner, 0, {x, y, z, vx, vy, vz, ax, ay, az, life});
}

// The effect is created before the attack object and its result is not used, so it remains even if
// the allocation then fails. The owner test comes first so that no effect appears without an
// owner, and the block must be readable because its offsets are used here.
GuestAddr CreateAttackObject38(Guest g, GuestAddr owner, GuestAddr block) {
  if (owner == 0) return 0;
  const TransformRecord& b = g.ref<TransformRecord>(block);
  CreateEffectC22AndC23(g, owner, b.offset[0], b.offset[1], 0);
  return Create(g, Row(38), owner, block);
}

GuestAddr CreateAttackObject12(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale) {
  return Create(g, Row(12), owner, 0, {x, y, z, scale});
}
GuestAddr CreateAttackObject16(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t vx, int32_t scale, int16_t life, int16_t timer) {
  return Create(g, Row(16), owner, 0, {x, y, z, vx, scale, life, timer});
}
GuestAddr CreateAttackObject17(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale, int16_t timer) {
  return Create(g, Row(17), owner, 0, {x, y, z, scale, timer});
}
GuestAddr CreateAttackObject19(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t vx,
                               int32_t vy, int32_t scale) {
  return Create(g, Row(19), owner, 0, {x, y, vx, vy, scale});
}
GuestAddr CreateAttackObject25(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                               int32_t scale) {
  return Create(g, Row(25), owner, 0, {dx, dy, dz, scale});
}
GuestAddr CreateAttackObject26(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                               int32_t scale, int32_t vz, int16_t life) {
  return Create(g, Row(26), owner, 0, {dx, dy, dz, scale, vz, life});
}
GuestAddr CreateAttackObject29(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t vx, int32_t vy, int32_t vz, int32_t scale, int16_t life,
                               int16_t timer) {
  return Create(g, Row(29), owner, 0, {x, y, z, vx, vy, vz, scale, life, timer});
}
GuestAddr CreateAttackObject31(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale, int16_t timer) {
  return Create(g, Row(31), owner, 0, {x, y, z, scale, timer});
}
// The az argument lands at +44, the same word that the directed rows 25 to 27 fill from dz. The
// constructor receives neither it nor a block.
GuestAddr CreateAttackObject39(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale, int32_t az, int16_t life, int16_t timer) {
  return Create(g, Row(39), owner, 0, {x, y, z, scale, az, life, timer});
}
GuestAddr CreateAttackObject40(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                               int32_t scale, int32_t az, int16_t life, int16_t timer) {
  return Create(g, Row(40), owner, 0, {x, y, z, scale, az, life, timer});
}

GuestAddr CreateAttackObject33(Guest g, GuestAddr owner, GuestAddr source, int32_t value) {
  return CreateContact(g, Row(33), owner, source, &value);
}
// Pointers to the parameters are enough, since CreateContact copies both values before it returns.
// The byte becomes the actor's command.
GuestAddr CreateAttackObject34(Guest g, GuestAddr owner, GuestAddr source, int32_t value,
                               uint8_t byte) {
  return CreateContact(g, Row(34), owner, source, &value, &byte);
}
GuestAddr CreateAttackObject35(Guest g, GuestAddr owner, GuestAddr source) {
  return CreateContact(g, Row(35), owner, source, nullptr);
}

}  // namespace qf
