/*
 * Exercises the attack creators, some through direct C++ calls and some through their guest
 * addresses, on an owner and a patterned template block that the fixture prepares. The checks
 * follow a creator's work in order: refusing a missing owner, source or memory, asking the heap
 * for its class's bytes, constructing, then writing its arguments over the constructed object. The
 * template case also checks that the guest stack pointer comes back and the caller's block is
 * unchanged. A derived fixture adds a second fighter as source and turns the rule option on, which
 * the hit mask cases depend on.
 */
#include <cstring>
#include <functional>
#include <vector>

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/attacks/attack_creator_allocations.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

class AttackCreatorsTest : public ObjectFrameTest {
 protected:
  AttackCreatorsTest() {
    HearSoundEffects();
    owner_ = NewOwner(2);
    // Distinct whole numbers in 16.16, so a result shows which axis it came from: x is 0x100000, y
    // 0x200000 and z 0x300000.
    Obj(owner_).body.position[0] = Fixed16(16);
    Obj(owner_).body.position[1] = Fixed16(32);
    Obj(owner_).body.position[2] = Fixed16(48);
    block_ = Alloc(sizeof(TransformRecord));
    // Each template word holds 0x0B000000 plus its own offset, so a copied word tells where it was
    // read; position[0], at offset 0, reads 0x0B000000.
    for (uint32_t k = 0; k < sizeof(TransformRecord); k += 4)
      g().set_u32(block_ + k, 0x0B000000u + k);
  }
  TransformRecord& Block() { return g().ref<TransformRecord>(block_); }

  GuestAddr owner_ = 0;
  GuestAddr block_ = 0;
};

// Creators listed here must return 0 for a null owner. CreateAttackObject08 stays out of the list
// because it builds without one, so it is checked separately.
TEST_F(AttackCreatorsTest, NoOwnerOrNoMemoryGivesNothing) {
  const std::vector<std::function<GuestAddr(GuestAddr)>> creators = {
      [&](GuestAddr o) { return CreateAttackObject01FromTemplate(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject14(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject12(g(), o, 1, 2, 3, 4); },
      [&](GuestAddr o) { return CreateAttackObject29(g(), o, 1, 2, 3, 4, 5, 6, 7, 8, 9); },
      [&](GuestAddr o) { return CreateAttackObject33(g(), o, owner_, 5); },
      [&](GuestAddr o) { return CreateAttackObject39(g(), o, 1, 2, 3, 4, 5, 6, 7); },
  };
  // Taken after the fixture's own allocations, so any block a refused creator left behind would
  // raise the count.
  uint32_t live = heap().live_blocks();
  for (const auto& create : creators) EXPECT_EQ(create(0), 0u);
  EXPECT_EQ(CreateAttackObject33(g(), owner_, 0, 5), 0u) << "no source";
  EXPECT_EQ(heap().live_blocks(), live) << "nothing allocated";

  // With a valid owner the heap is now the sole reason to fail. Failing must be switched off again
  // before the last creation below, which needs memory.
  heap().FailAll(true);
  for (const auto& create : creators) EXPECT_EQ(create(owner_), 0u);
  EXPECT_EQ(CreateAttackObject08(g(), 0, block_), 0u);
  heap().FailAll(false);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_TRUE(Played().empty()) << "the guard's constructor never ran";

  // Only the directed attack is built without an owner.
  GuestAddr d = CreateAttackObject08(g(), 0, block_);
  ASSERT_NE(d, 0u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(d, &AttackObject::owner)), 0u);
}

// Every creator, called at its address, asks operator new for its class's bytes and builds an
// object with a table.
TEST_F(AttackCreatorsTest, EveryCreatorAllocatesItsClassesBytes) {
  for (const CreatorAllocation& row : kCreatorAllocations) {
    SCOPED_TRACE(row.name);
    // The second argument must suit the creator, since a block or source is a guest address while
    // a plain value can be 0. The owner doubles as the source object here.
    const GuestAddr second = row.second == kBlock ? block_ : row.second == kSource ? owner_ : 0;
    GuestAddr o =
        rex::CallGuest<GuestAddr>(g(), row.address, owner_, second, 0u, 0u, 0u, 0u, 0u, 0u, 0u);
    ASSERT_NE(o, 0u);
    // The size is read from the heap's own record of the block, so it is what the creator really
    // asked for and not a sizeof from the C++ class.
    EXPECT_EQ(heap().BlockSize(o), row.bytes);
    EXPECT_NE(Obj(o).base.vtable.get(), 0u);
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

// Each case pairs byte offsets in the object with the values expected there, 32-bit words apart
// from 16-bit halves. Arguments are small consecutive numbers, so two swapped stores show up as
// swapped values. Sums with 0x100000, 0x200000 and 0x300000 are the owner's position plus an
// argument: for 25, +16 holds 0x200000 - 12 while +40 keeps the bare -12.
TEST_F(AttackCreatorsTest, CreatorsWriteTheirArgumentsAfterConstruction) {
  struct Case {
    const char* name;
    std::function<GuestAddr()> create;
    std::vector<std::pair<uint16_t, int32_t>> words;
    std::vector<std::pair<uint16_t, int16_t>> halves;
  };
  const std::vector<Case> cases = {
      {"12",
       [&] { return CreateAttackObject12(g(), owner_, 11, 12, 13, 14); },
       {{12, 11}, {16, 12}, {20, 13}, {52, 14}},
       {}},
      {"16",
       [&] { return CreateAttackObject16(g(), owner_, 11, 12, 13, 14, 15, 16, 17); },
       {{12, 11}, {16, 12}, {20, 13}, {24, 14}, {52, 15}},
       {{80, 16}, {78, 17}}},
      {"17",
       [&] { return CreateAttackObject17(g(), owner_, 11, 12, 13, 14, -15); },
       {{12, 11}, {16, 12}, {20, 13}, {52, 14}},
       {{78, -15}}},
      {"19",
       [&] { return CreateAttackObject19(g(), owner_, 11, 12, 13, 14, 15); },
       {{12, 11}, {16, 12}, {24, 13}, {28, 14}, {52, 15}, {20, 0x300000}},
       {}},
      {"25",
       [&] { return CreateAttackObject25(g(), owner_, 11, -12, 13, 14); },
       {{36, 11},
        {40, -12},
        {44, 13},
        {12, 0x100000 + 11},
        {16, 0x200000 - 12},
        {20, 0x300000 + 13},
        {52, 14}},
       {}},
      {"26",
       [&] { return CreateAttackObject26(g(), owner_, 11, 12, 13, 14, 15, 16); },
       {{36, 11},
        {40, 12},
        {44, 13},
        {12, 0x100000 + 11},
        {16, 0x200000 + 12},
        {20, 0x300000 + 13},
        {52, 14},
        {32, 15}},
       {{80, 16}}},
      {"31",
       [&] { return CreateAttackObject31(g(), owner_, 11, 12, 13, 14, 15); },
       {{12, 11}, {16, 12}, {20, 13}, {52, 14}},
       {{78, 15}}},
      {"39",
       [&] { return CreateAttackObject39(g(), owner_, 11, 12, 13, 14, 15, 16, 17); },
       {{12, 11}, {16, 12}, {20, 13}, {52, 14}, {44, 15}},
       {{80, 16}, {78, 17}}},
      {"40",
       [&] { return CreateAttackObject40(g(), owner_, 11, 12, 13, 14, 15, 16, 17); },
       {{12, 11}, {16, 12}, {20, 13}, {52, 14}, {44, 15}},
       {{80, 16}, {78, 17}}},
  };
  for (const Case& c : cases) {
    GuestAddr o = c.create();
    ASSERT_NE(o, 0u) << c.name;
    // Read back as signed, so that negative arguments such as -12 and the halfword -15 compare
    // equal.
    for (auto [at, v] : c.words) EXPECT_EQ(int32_t(g().u32(o + at)), v) << c.name << " +" << at;
    for (auto [at, v] : c.halves) EXPECT_EQ(int16_t(g().u16(o + at)), v) << c.name << " +" << at;
  }
}

TEST_F(AttackCreatorsTest, Attack29TakesLifeAndTimerFromTheLowHalvesOfItsStackSlots) {
  // Through the guest path: positions 9 and 10 lie in the caller's outgoing area.
  GuestAddr o = rex::CallGuest<GuestAddr>(g(), CreateAttackObject29Address, owner_, 1, 2, 3, 4, 5,
                                          6, 7, 0x12340056u, 0xABCDFFF0u);
  ASSERT_NE(o, 0u);
  // 0x12340056 keeps 0x0056 and 0xABCDFFF0 keeps 0xFFF0, which is -16 as a signed halfword.
  // Reading the upper half of either slot would give 0x1234 or 0xABCD.
  EXPECT_EQ(AttackBody::Of(Obj(o).body).life(), 0x56);
  EXPECT_EQ(Obj(o).body.actionTimer, -16);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Obj(o).body.position[i], 1 + i);
    EXPECT_EQ(Obj(o).body.velocity[i], 4 + i);
  }
  EXPECT_EQ(Obj(o).body.scale, 7);
}

// The expected Y velocity is the template's times -16 in 32 bits: 0x8000 gives -0x80000, and
// 0x10000000 overflows to 0. X is times 16 without the sign change, so -3 gives -48. Acceleration
// is 0x4000 + 0x200 x the owner's byte: 255 gives 0x23E00 and 1 gives 0x4200.
TEST_F(AttackCreatorsTest, TemplateCopyIsRewrittenOnTheStackAndTheTemplateKept) {
  std::vector<uint8_t> before(g().host(block_), g().host(block_) + sizeof(TransformRecord));
  uint64_t r1 = ctx().r1.u64;
  struct Case {
    int32_t vy;
    uint8_t byte228;
    int32_t velocityY, acceleration;
  };
  for (const Case& c : {Case{0x8000, 0, -0x80000, 0x4000}, Case{-0x8000, 255, 0x80000, 0x23E00},
                        Case{0x10000000, 1, 0, 0x4200}}) {
    Block().velocity[1] = c.vy;
    Block().velocity[0] = -3;
    Obj(owner_).actor.stats[2] = c.byte228;
    Obj(owner_).body.scale = 300;
    GuestAddr o = CreateAttackObject01FromTemplate(g(), owner_, block_);
    ASSERT_NE(o, 0u);
    const AttackBody& b = AttackBody::Of(Obj(o).body);
    EXPECT_EQ(b.position[2], 0x300000) << "the owner's z";
    EXPECT_EQ(b.position[0], int32_t(0x0B000000));
    EXPECT_EQ(b.velocity[0], -48);
    EXPECT_EQ(b.velocity[1], c.velocityY);
    EXPECT_EQ(b.velocity[2], 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.acceleration[i], c.acceleration);
    EXPECT_EQ(b.scale, 300);
    EXPECT_EQ(b.life(), 128);
    // The creator's working copy lives on the guest stack, so r1 must return to its earlier value
    // or later guest calls would run on a shifted stack.
    EXPECT_EQ(ctx().r1.u64, r1);
  }
  // The loop changed these two words itself, so their fill pattern (offsets 12 and 16) goes back
  // before the whole block is compared with the snapshot.
  Block().velocity[0] = int32_t(0x0B00000C);
  Block().velocity[1] = int32_t(0x0B000010);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g().host(block_)));
}

class ContactCreatorTest : public AttackCreatorsTest {
 protected:
  ContactCreatorTest() {
    RuleOption(true);
    source_ = NewOwner(4);
  }
  void Slots(uint8_t owner, uint8_t source) {
    Obj(owner_).actor.slotCopy = owner;
    Obj(source_).actor.slotCopy = source;
  }
  // Indexes into bytes249, written as object offsets +251 and +252 less the array's start at +249.
  static constexpr uint32_t kInherited = 251 - 249, kFirstSlot = 252 - 249;
  uint8_t& Byte(GuestAddr o, uint32_t i) { return Obj(o).actor.bytes249[i]; }
  GuestAddr source_ = 0;
};

TEST_F(ContactCreatorTest, TheMaskLeavesOutTheOwnerAndSourceSlotsAndChains) {
  Slots(1, 2);
  GuestAddr first = CreateAttackObject33(g(), owner_, source_, 40);
  ASSERT_NE(first, 0u);
  // All ones without bit 1 (the owner's slot) and bit 2 (the source's slot).
  EXPECT_EQ(Obj(first).actor.hitMask, 0xFFFFFFF9u);
  EXPECT_EQ(Byte(first, kFirstSlot), 2);
  EXPECT_EQ(Byte(first, kInherited), 1);
  EXPECT_EQ(Attack(first).callback.count, 40);
  EXPECT_EQ(Attack(first).callback.total, 40);
  EXPECT_EQ(Obj(first).actor.stats[0], 1) << "the source's bytes";

  // Made from the first: its mask without the first source's slot, that slot kept.
  g().ref<AttackObject>(first).object.actor.slotCopy = 7;
  Obj(owner_).actor.slotCopy = 3;
  // The cleared nibble 0x0000F000 marks this mask, so finding it in the next object proves
  // inheritance and not a fresh start from all ones.
  Obj(first).actor.hitMask = 0xFFFF0FF9u;
  GuestAddr next = CreateAttackObject35(g(), owner_, first);
  ASSERT_NE(next, 0u);
  // Slots 2, 3 and 7 go: the first source's, the owner's new one and the new source's. The result
  // is 0xFFFF0F71.
  EXPECT_EQ(Obj(next).actor.hitMask, 0xFFFF0FF9u & ~0x4u & ~0x8u & ~0x80u);
  EXPECT_EQ(Byte(next, kFirstSlot), 2);
  // Still 1 although the owner's slot is now 3, so this byte does not hold the owner's slot.
  EXPECT_EQ(Byte(next, kInherited), 1);
}

TEST_F(ContactCreatorTest, SlotsOfThirtyTwoOrMoreClearNothingAndAnEventKeepsTheMask) {
  // A 32-bit PowerPC shift by 32 to 63 yields 0, so no bit is cleared. A shift count cut to five
  // bits would wrongly clear bits 8 and 31.
  Slots(40, 63);
  GuestAddr o = CreateAttackObject33(g(), owner_, source_, 0);
  EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(Byte(o, kFirstSlot), 63);

  Slots(1, 2);
  // During an event both slot bytes stay 0 as well, yet the count argument is still stored. With
  // the event over, turning the rule option off also leaves the mask whole.
  Event(1);
  o = CreateAttackObject33(g(), owner_, source_, 9);
  EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(Byte(o, kInherited), 0);
  EXPECT_EQ(Byte(o, kFirstSlot), 0);
  EXPECT_EQ(Attack(o).callback.total, 9);
  Event(0);
  RuleOption(false);
  o = CreateAttackObject33(g(), owner_, source_, 9);
  EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace qf::test
