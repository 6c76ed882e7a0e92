/*
 * Checks a family of effects built from rows of a shared class table, from construction through
 * updates to destruction. The first tests compare the rows, run the constructors at their guest
 * addresses and make allocation fail. Later ones follow single classes: what they copy from a
 * block or owner, how they trail that owner, and what ends them. Start values that depend on
 * chance are predicted with Draws, which must run directly before the creation or update it
 * predicts. Objects that may be freed are watched through handles.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/handles/handle.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_construction.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

// The classes, apart from the code's rows: constructor, size, class
// table, the handles bound (offset, 1 = first argument, 2 = second), +384 from a block.
struct Expected {
  uint8_t number;
  GuestAddr address;
  uint32_t size;
  GuestAddr table;
  // A constructor can bind more than one handle: number 16 puts its first argument at 916 and its
  // second at 924.
  std::vector<std::pair<uint32_t, int>> handles;
  bool block;
};
const std::vector<Expected> kExpected = {
    {1, 0x8244F650, 1140, 0x8200F5A0, {}, true},
    {12, 0x8244FF08, 1148, 0x8200F6A8, {{916, 1}}, false},
    {15, 0x82450370, 1144, 0x8200F790, {{1136, 1}}, false},
    {16, 0x82450598, 1160, 0x8200F7E8, {{916, 1}, {924, 2}}, false},
    {17, 0x82450820, 1156, 0x8200F840, {{916, 1}}, false},
    {19, 0x82450DA8, 1144, 0x8200F8E0, {{916, 1}}, true},
};

class EffectCFrameTest : public EffectTest {
 protected:
  EffectCFrameTest() {
    // DisplayObject22's and 28's animations: every animation 20 frames of 100 steps, so they
    // never loop in a test unless the test says so.
    GuestAddr frames = Alloc(12 * 20);
    // Frame records are 12 bytes apart, with the duration as a 16-bit value at +2.
    for (uint32_t f = 0; f < 20; ++f) g().set_u16(frames + 12 * f + 2, 100);
    for (GuestAddr table : {kDisplay22Animations, kDisplay28Animations}) {
      for (uint32_t a = 0; a < 3; ++a) {
        // An animation entry is 8 bytes: the frame array's address, then the frame count. All six
        // entries share one array.
        g().set_u32(table + 8 * a, frames);
        g().set_u32(table + 8 * a + 4, 20);
      }
    }
  }
  static constexpr GuestAddr kDisplay22Animations = 0x82013C78;
  static constexpr GuestAddr kDisplay28Animations = 0x82013DE8;

  GuestAddr NewBlock() {
    GuestAddr b = Alloc(sizeof(TransformRecord));
    // Zeroed, so that fields a test does not set have a known value.
    std::memset(g().host(b), 0, sizeof(TransformRecord));
    return b;
  }
  TransformRecord& Block(GuestAddr b) { return g().ref<TransformRecord>(b); }
  // An owner at (x, y, z) with extent, layer and facing, and a kind record of width w, height h.
  GuestAddr OwnerAt(int32_t x, int32_t y, int32_t z, int32_t w = 60, int32_t h = 40) {
    GuestAddr f = NewOwner(0);
    BodyRecord& b = Body(f);
    b.position[0] = x;
    b.position[1] = y;
    b.position[2] = z;
    // Layer 0 lets the tests read an effect's layer as its distance from the owner's. Facing 1 is
    // the mirrored direction.
    b.scale = 256;
    b.drawLayer = 0;
    b.facing = 1;
    // The kind record supplies the width and height from which some effects work out their
    // starting offsets.
    FighterKindRecord& k = Kind(NewKindRecord(f));
    k.width = w;
    k.height = h;
    return f;
  }
  // R(n) draws in the order given, from the generator as it stands.
  std::vector<int32_t> Draws(std::initializer_list<int32_t> ns) {
    // Saves and restores the generator, so the code under test then draws the same numbers. The
    // bounds must be listed in the order that code uses them, because each draw advances the
    // state.
    RandomGenerator saved = Generator(kPrimaryRandomGenerator);
    std::vector<int32_t> out;
    for (int32_t n : ns) out.push_back(RandomBelow(g(), n));
    Generator(kPrimaryRandomGenerator) = saved;
    return out;
  }
  // Runs the destructor directly; handles bound to the object find nothing afterwards.
  void Destroy(GuestAddr object) { GameObject::Destruct(g(), object); }
  int32_t Frame7Of(GuestAddr e) { return g().s32(e + EffectC15::kFrame); }
};

TEST_F(EffectCFrameTest, EachConstructorBuildsItsClassOnJunk) {
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr partner = OwnerAt(0, 0, 0);
  for (const Expected& c : kExpected) {
    GuestAddr block = NewBlock();
    Block(block).spriteParam = 0x12345;
    GuestAddr o = crt::OperatorNew(g(), c.size);
    // Junk instead of zeros exposes a field the constructor forgets. A skipped parameter would
    // read 0xCDCDCDCD below, not 0.
    std::memset(g().host(o), 0xCD, c.size);
    // Number 1 takes the block as its first argument and 19 as its second; 16 takes a partner
    // second. The others in the table get the owner and a 0.
    uint32_t first = c.number == 1 ? block : owner;
    uint32_t second = c.number == 19 ? block : c.number == 16 ? partner : 0;
    rex::CallGuest<GuestAddr>(g(), c.address, o, first, second);
    EXPECT_EQ(Obj(o).base.vtable.get(), c.table) << int(c.number);
    for (auto [at, arg] : c.handles) {
      EXPECT_EQ(HandleGet(g(), o + at), arg == 1 ? owner : partner) << int(c.number) << " " << at;
    }
    // The block's spriteParam must come through unchanged, and classes without a block must clear
    // the field.
    EXPECT_EQ(Effect(o).parameter.get(), c.block ? 0x12345u : 0u) << int(c.number);
  }
}

// Every row of the classes whole, each field written out (the defaulted ones too).
auto Fields(const effect_c::Member& m) {
  // Turns a row into a tuple that can be compared and printed as a whole. The casts to int make
  // enums and byte-sized fields print as numbers.
  return std::tuple(m.offset, int(m.part), int(m.arg), m.value);
}
auto Fields(const effect_c::Class& c) {
  // Takes in all three member places, even those beyond `count`, so stray values in unused places
  // fail too.
  return std::tuple(c.constructor, int(c.number), c.size, c.table, int(c.args), int(c.count),
                    Fields(c.members[0]), Fields(c.members[1]), Fields(c.members[2]),
                    int(c.subBlock), int(c.animation), int(c.page), c.pageValue, c.additive,
                    int(c.start), int(c.base));
}

// Rows are compared by position, so their order counts as well as their contents. `count` says how
// many of the three member places are in use, and the rest hold zeros. Rows 10, 11 and 37 list no
// members of their own; their `base` names rows 8, 9 and 36, which hold the display at 916.
TEST(EffectCFrameRows, EachClassRowWhole) {
  using namespace effect_c;
  using enum Args;
  using enum Part;
  using enum From;
  using enum Start;
  // clang-format off
  const Class expected[] = {
    {.constructor = 0x8244F650, .number = 1, .size = 1140, .table = 0x8200F5A0, .args = kBlock, .count = 1,
     .members = {{{916, kDisplay22, kBlockParameter, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 2,
     .animation = 5, .page = kBlockPage, .pageValue = 0, .additive = true, .start = kBlockPlace, .base = 0},
    {.constructor = 0x8244FC88, .number = 8, .size = 2620, .table = 0x8200F650, .args = kNone, .count = 1,
     .members = {{{916, kDisplay21, kFixed, 1}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 3, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 0},
    {.constructor = 0x8244FD20, .number = 9, .size = 2620, .table = 0x8200F650, .args = kNone, .count = 1,
     .members = {{{916, kDisplay21, kFixed, 2}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 4, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 0},
    {.constructor = 0x8244FE08, .number = 10, .size = 2620, .table = 0x8200FE38, .args = kNone, .count = 0,
     .members = {{{0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 6, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 8},
    {.constructor = 0x8244FE88, .number = 11, .size = 2620, .table = 0x8200FE38, .args = kNone, .count = 0,
     .members = {{{0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 7, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 9},
    {.constructor = 0x8244FF08, .number = 12, .size = 1148, .table = 0x8200F6A8, .args = kOwnerMode, .count = 2,
     .members = {{{916, kHandle, kFirst, 0}, {924, kDisplay28, kSecond, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 65, .page = kSecond, .pageValue = 0, .additive = true, .start = kNoStart, .base = 0},
    {.constructor = 0x82450370, .number = 15, .size = 1144, .table = 0x8200F790, .args = kOwner, .count = 2,
     .members = {{{916, kDisplay25, kNothing, 0}, {1136, kHandle, kFirst, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 2,
     .animation = 1, .page = kFixed, .pageValue = 0, .additive = true, .start = kFirstFrame7, .base = 0},
    {.constructor = 0x82450598, .number = 16, .size = 1160, .table = 0x8200F7E8, .args = kOwnerPartner, .count = 3,
     .members = {{{916, kHandle, kFirst, 0}, {924, kHandle, kSecond, 0}, {932, kDisplay22, kFixed, 1}}}, .subBlock = 2,
     .animation = 5, .page = kFixed, .pageValue = 1, .additive = true, .start = kPartnerFlag, .base = 0},
    {.constructor = 0x82450820, .number = 17, .size = 1156, .table = 0x8200F840, .args = kOwner, .count = 3,
     .members = {{{916, kHandle, kFirst, 0}, {924, kLatch, kNothing, 0}, {936, kDisplay26, kNothing, 0}}}, .subBlock = 1,
     .animation = 70, .page = kFixed, .pageValue = 1, .additive = false, .start = kNoStart, .base = 0},
    {.constructor = 0x82450DA8, .number = 19, .size = 1144, .table = 0x8200F8E0, .args = kOwnerBlock, .count = 2,
     .members = {{{916, kHandle, kFirst, 0}, {924, kDisplay15, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 2,
     .animation = 12, .page = kFixed, .pageValue = 5, .additive = true, .start = kOwnerAnchor, .base = 0},
    {.constructor = 0x824516A8, .number = 24, .size = 1152, .table = 0x8200FA58, .args = kNone, .count = 3,
     .members = {{{916, kDisplay4, kNothing, 0}, {1124, kLatch, kNothing, 0}, {1136, kSlot, kFixed, 64}}}, .subBlock = 1,
     .animation = 103, .page = kFixed, .pageValue = 0, .additive = false, .start = kRising, .base = 0},
    {.constructor = 0x82451C30, .number = 27, .size = 1164, .table = 0x8200FB40, .args = kBlock, .count = 3,
     .members = {{{916, kDisplay7, kNothing, 0}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 1,
     .animation = 126, .page = kFixed, .pageValue = 0, .additive = false, .start = kHitMark, .base = 0},
    {.constructor = 0x82451DB0, .number = 28, .size = 1156, .table = 0x8200FB98, .args = kNone, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 0}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2,
     .animation = 23, .page = kFixed, .pageValue = 13, .additive = false, .start = kPanel, .base = 0},
    {.constructor = 0x82451E90, .number = 29, .size = 1156, .table = 0x8200FBF0, .args = kNone, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 2}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2,
     .animation = 25, .page = kFixed, .pageValue = 13, .additive = false, .start = kPanel, .base = 0},
    {.constructor = 0x82451F70, .number = 30, .size = 1156, .table = 0x8200FC48, .args = kNone, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 3}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2,
     .animation = 26, .page = kFixed, .pageValue = 13, .additive = false, .start = kPanel, .base = 0},
    {.constructor = 0x82454560, .number = 35, .size = 2616, .table = 0x8200FDE0, .args = kNone, .count = 1,
     .members = {{{916, kDisplay20, kNothing, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 1, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 0},
    {.constructor = 0x824546C0, .number = 36, .size = 2620, .table = 0x8200F650, .args = kNone, .count = 1,
     .members = {{{916, kDisplay21, kFixed, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 2, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 0},
    {.constructor = 0x82454758, .number = 37, .size = 2620, .table = 0x8200FE38, .args = kNone, .count = 0,
     .members = {{{0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}, {0, kHandle, kNothing, 0}}}, .subBlock = 1,
     .animation = 5, .page = kFixed, .pageValue = 0, .additive = true, .start = kNoStart, .base = 36},
  };
  // clang-format on
  ASSERT_EQ(std::size(kClasses), std::size(expected));
  // The sizes were asserted equal first, which keeps the index within both arrays.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Fields(kClasses[i]), Fields(expected[i])) << "EffectC" << int(expected[i].number);
  }
}

TEST_F(EffectCFrameTest, AFailedAllocationConstructsNothing) {
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr block = NewBlock();
  GuestAddr size = NewKindRecord(owner);
  // Taken after the setup and compared at the end, so it covers both the failed allocations and
  // the missing arguments: neither may use up a random number.
  RandomGenerator before = Generator(kPrimaryRandomGenerator);
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC01(g(), block), 0u);
  EXPECT_EQ(CreateEffectC12(g(), owner, 0, 0, 0, 256, 0, 0, 0), 0u);
  EXPECT_EQ(CreateEffectC15(g(), owner), 0u);
  EXPECT_EQ(CreateEffectC16(g(), owner, 0), 0u);
  EXPECT_EQ(CreateEffectC17(g(), owner, size), 0u);
  EXPECT_EQ(CreateEffectC19(g(), owner, block), 0u);
  // Allocation works again from here, so the zeros below come from the missing arguments and not
  // from the heap.
  heap().FailAll(false);
  // Missing owners (and C17's missing size record) allocate nothing and draw nothing.
  EXPECT_EQ(CreateEffectC15(g(), 0), 0u);
  EXPECT_EQ(CreateEffectC16(g(), 0, owner), 0u);
  EXPECT_EQ(CreateEffectC17(g(), owner, 0), 0u);
  EXPECT_EQ(CreateEffectC19(g(), 0, block), 0u);
  EXPECT_EQ(std::memcmp(&before, &Generator(kPrimaryRandomGenerator), sizeof before), 0);
}

TEST_F(EffectCFrameTest, TheAccessorsAnswerTheDisplayMembers) {
  for (auto [address, offset] :
       {std::pair{0x8244F7D0u, 924u}, {0x82450688u, 932u}, {0x824508D8u, 936u}}) {
    // 0x1000 is no object, which suits an accessor that just adds an offset to its argument. The
    // offsets are where classes 12, 16 and 17 keep their displays.
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), address, 0x1000u), 0x1000u + offset);
  }
}

TEST_F(EffectCFrameTest, AnOwnerDestroyedEndsTheSparkAndChangesNothingElse) {
  GuestAddr owner = OwnerAt(5 * kUnit, 6 * kUnit, 7 * kUnit);
  GuestAddr e = CreateEffectC15(g(), owner);
  ASSERT_NE(e, 0u);
  Destroy(owner);
  // The snapshot is taken after the owner is destroyed, because that may itself change the handle
  // inside the effect.
  std::vector<uint8_t> before(g().host(e), g().host(e) + sizeof(EffectC15));
  EffectC15::Update(g(), e);
  std::vector<uint8_t> after(g().host(e), g().host(e) + sizeof(EffectC15));
  EXPECT_EQ(after[364], 1);
  // Byte 364 is the finished flag. Putting its old value back lets one comparison cover all the
  // other bytes.
  after[364] = before[364];
  EXPECT_EQ(after, before);
}

TEST_F(EffectCFrameTest, AFinishedEffectIsReapedThroughSlot0AndFreed) {
  // The class's table: slot 0 its deleting destructor, slot 2 its update.
  PlantTable(EffectC15::kVTable, kTableSlots, {{0, 0x824504B0}, {2, EffectC15::UpdateAddress}});
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr e = CreateEffectC15(g(), owner);
  // A handle of the test's own shows whether the effect is gone without reading memory that may
  // have been freed.
  GuestAddr watch = Alloc(sizeof(Handle));
  HandleConstructEmpty(g(), watch);
  HandleRelease(g(), watch, e);
  Destroy(owner);
  // One frame does it all: the update finds no owner and sets the finished flag, and the reaping
  // pass then calls slot 0.
  Frame();
  EXPECT_EQ(HandleGet(g(), watch), 0u);  // destroyed and freed
}

TEST_F(EffectCFrameTest, OwnerAnchoredEffectsAreReapedThroughTheirSharedDestructor) {
  // Both class tables get the same destructor address in slot 0, the slot that reaping calls.
  for (GuestAddr table : {EffectC12::kVTable, EffectC19::kVTable}) {
    PlantTable(table, kTableSlots, {{0, 0x82452B30}});
  }
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr block = NewBlock();
  for (GuestAddr e :
       {CreateEffectC12(g(), owner, 0, 0, 0, 256, 0, 0, 0), CreateEffectC19(g(), owner, block)}) {
    GuestAddr watch = Alloc(sizeof(Handle));
    HandleConstructEmpty(g(), watch);
    HandleRelease(g(), watch, e);
    // Setting the flag by hand avoids an update. Both effects already exist at this point, but the
    // second is not yet finished during the first pass and so survives it.
    Obj(e).finished = 1;
    ObjectRegistry::ReapPass(g());
    EXPECT_EQ(HandleGet(g(), watch), 0u);
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

TEST_F(EffectCFrameTest, DeletingDestructorsFreeOnlyWithFlagBit0) {
  // Both flag values must return the object's address, empty the handles that watch it and unbind
  // its own owner handle.
  for (uint32_t flags : {0u, 1u}) {
    GuestAddr owner = OwnerAt(0, 0, 0);
    GuestAddr e = CreateEffectC16(g(), owner, 0);
    GuestAddr watch = Alloc(sizeof(Handle));
    HandleConstructEmpty(g(), watch);
    HandleRelease(g(), watch, e);
    heap().FailAfter(0);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82450718u, e, flags), e);
    heap().FailAll(false);
    EXPECT_EQ(HandleGet(g(), watch), 0u);
    EXPECT_EQ(g().ref<Handle>(rex::AddrOf(e, &EffectC16::owner)).holder.get(), 0u);
  }
}

// --- EffectC01, C12, C19 -------------------------------------------------------------------

TEST_F(EffectCFrameTest, C01TakesEverythingFromItsBlock) {
  GuestAddr block = NewBlock();
  TransformRecord& b = Block(block);
  b.position[0] = 1;
  b.position[1] = 2;
  b.position[2] = 3;
  // The block's extent must arrive as the body's scale, and its spriteParam as the effect's
  // parameter.
  b.extent = 300;
  b.drawLayer = -4;
  b.facing = 1;
  b.spriteParam = 3;
  GuestAddr e = CreateEffectC01(g(), block);
  ASSERT_NE(e, 0u);
  const EffectBody& o = EffectBody::Of(Body(e));
  EXPECT_EQ(o.position[0], 1);
  EXPECT_EQ(o.position[2], 3);
  EXPECT_EQ(o.scale, 300);
  EXPECT_EQ(o.drawLayer, -4);
  EXPECT_EQ(o.facing, 1);
  EXPECT_EQ(Effect(e).parameter, 3u);
}

TEST_F(EffectCFrameTest, C12WithoutOwnerStandsAtItsPoint) {
  // An owner of 0 is accepted here, unlike in classes 15, 16 and 19, and the three coordinates
  // then serve as the position itself. With an owner they are offsets from it.
  GuestAddr e = CreateEffectC12(g(), 0, 10 * kUnit, 20 * kUnit, 0, 256, 0x1FFFF, 1, 3);
  ASSERT_NE(e, 0u);
  const EffectBody& o = EffectBody::Of(Body(e));
  EXPECT_EQ(o.position[0], 10 * kUnit);
  EXPECT_EQ(o.position[1], 20 * kUnit);
  EXPECT_EQ(o.position[2], 0);
  // The junk of a fresh allocation must not survive as a speed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.velocity[i], 0);
  EXPECT_EQ(o.acceleration[2], -1);  // the sixth argument's low half, sign-extended
  EXPECT_EQ(o.facing, 1);
  EXPECT_EQ(o.scale, 256);
}

TEST_F(EffectCFrameTest, C12FollowsItsOwnerOnlyOnTheGroundAndChangesLayerAfterFrame8) {
  GuestAddr owner = OwnerAt(100 * kUnit, 0, 0);
  GuestAddr e = CreateEffectC12(g(), owner, kUnit, 2 * kUnit, 3 * kUnit, 256, 0, 0, 0);
  ASSERT_NE(e, 0u);
  GuestAddr display = rex::AddrOf(e, &EffectC12::display);
  int32_t frame = 0;
  GuestAddr table = PlantTable(0, 14, {});
  // Replaces the display's class table, so that the frame it reports comes from the local `frame`.
  // The lambda captures it by reference, and the loop below can step through the cases by
  // assignment.
  g().set_u32(display, table);
  AnswerSlot(DisplayObject::kSlotGetFrame, [&](GuestAddr) { return uint32_t(frame); });
  struct Case {
    int32_t frame;
    int16_t layer;
  };
  // Frames 8 and 9 sit on either side of the change: -21 up to 8, then 20.
  for (Case c : {Case{0, -21}, Case{8, -21}, Case{9, 20}, Case{15, 20}}) {
    frame = c.frame;
    EffectC12::Update(g(), e);
    EXPECT_EQ(Body(e).drawLayer, c.layer) << c.frame;
  }
  // The owner's 100 plus the offset of 1. The offset is added as it stands although the owner
  // faces 1.
  EXPECT_EQ(Body(e).position[0], 101 * kUnit);
  // The owner above its ground line (y less than +8) is not followed.
  Body(owner).position[0] = 200 * kUnit;
  Body(owner).position[1] = -kUnit;
  EffectC12::Update(g(), e);
  // Following would have given 201.
  EXPECT_EQ(Body(e).position[0], 101 * kUnit);
  // Gone: the effect stays where it is and plays on.
  Destroy(owner);
  EffectC12::Update(g(), e);
  // Losing the owner does not end this class, unlike 15 and 19.
  EXPECT_EQ(Obj(e).finished, 0);
  // Its display's run ends it.
  g().set_u8(e + EffectC12::kLooped, 1);
  // The fixture's animations have 20 frames, so 19 is the last index. With one step left, this
  // update runs past the end.
  g().set_u32(display + kAnimatorAt208 + 4, 19);  // the last frame, about to wrap
  g().set_u32(display + kAnimatorAt208 + 8, 1);
  EffectC12::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
}

TEST_F(EffectCFrameTest, C19SitsOneLayerBehindItsOwnerUntilTheOwnerGoes) {
  GuestAddr owner = OwnerAt(10 * kUnit, 20 * kUnit, 30 * kUnit);
  GuestAddr block = NewBlock();
  Block(block).offset[0] = kUnit;
  Block(block).offset[1] = -kUnit;
  Block(block).float144 = 0.25f;
  GuestAddr e = CreateEffectC19(g(), owner, block);
  ASSERT_NE(e, 0u);
  // The owner's layer is 0, so one behind it is -1.
  EXPECT_EQ(Body(e).drawLayer, -1);
  EXPECT_EQ(Body(e).facing, 1);
  EXPECT_EQ(g().f32(e + EffectC19::kFade), 0.25f);
  Body(owner).position[0] = 50 * kUnit;
  EffectC19::Update(g(), e);
  // The block's offset of (1, -1) is applied to the owner's current place: 50 + 1 and 20 - 1.
  EXPECT_EQ(Body(e).position[0], 51 * kUnit);
  EXPECT_EQ(Body(e).position[1], 19 * kUnit);
  // Moved just before it is destroyed, so an update that still read the dead owner's position
  // would land on 71.
  Body(owner).position[0] = 70 * kUnit;
  Destroy(owner);
  EffectC19::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_EQ(Body(e).position[0], 51 * kUnit);
}

// --- Sparks ----------------------------------------------------------------------------------

TEST_F(EffectCFrameTest, SparkStartValuesFollowTheirRules) {
  GuestAddr owner = OwnerAt(kUnit, 2 * kUnit, 3 * kUnit, 60, 40);
  {
    // The draws are scale, sideways, vertical. With these bounds the scale falls in 129 to 640,
    // the sideways value in -30 to 49 and the vertical one in -19 to 0.
    std::vector<int32_t> r = Draws({512, 80, 20});
    GuestAddr e = CreateEffectC15(g(), owner);
    EXPECT_EQ(Body(e).scale, 640 - r[0]);
    EXPECT_EQ(Body(e).velocity[0], r[1] - 30);
    EXPECT_EQ(Body(e).velocity[1], -r[2]);
    EXPECT_EQ(Body(e).position[2], 3 * kUnit);
    EXPECT_EQ(Body(e).facing, 1);
  }
  {
    // No draw for the scale here, which is fixed at 256; one too many would shift both values. The
    // vertical value falls in -29 to -10.
    std::vector<int32_t> r = Draws({80, 20});
    GuestAddr e = CreateEffectC16(g(), owner, 0);
    EXPECT_EQ(Body(e).scale, 256);
    EXPECT_EQ(Body(e).velocity[0], r[0] - 30);
    EXPECT_EQ(Body(e).velocity[1], -r[1] - 10);
  }
  {
    // This class takes its size from the record it is handed. Its scale comes in steps of 32:
    // draws of 0 to 7 give 256 to 480.
    GuestAddr size = Alloc(sizeof(FighterKindRecord));
    Kind(size).width = 60;
    Kind(size).height = 40;
    std::vector<int32_t> r = Draws({8, 60, 20});
    GuestAddr e = CreateEffectC17(g(), owner, size);
    EXPECT_EQ(Body(e).scale, 32 * (r[0] + 8));
    EXPECT_EQ(Body(e).velocity[0], r[1] - 30);
    EXPECT_EQ(Body(e).velocity[1], r[2] - 30);
  }
  // An owner without a kind record reads as a body of size 0.
  g().ref<GameObject>(owner).actor.descriptor = 0;
  GuestAddr e = CreateEffectC15(g(), owner);
  // With no width or height, both the range of the draw and the amount subtracted from it are 0,
  // so the result does not depend on the generator.
  EXPECT_EQ(Body(e).velocity[0], 0);
  EXPECT_EQ(Body(e).velocity[1], 0);
}

TEST_F(EffectCFrameTest, C15LivesTwelveUpdatesOnItsOwner) {
  GuestAddr owner = OwnerAt(kUnit, 2 * kUnit, 3 * kUnit);
  GuestAddr e = CreateEffectC15(g(), owner);
  EXPECT_EQ(Frame7Of(e), 7);
  int updates = 0;
  // The limit of 50 keeps a class that fails to finish from hanging the test.
  while (!Obj(e).finished && updates < 50) {
    Body(owner).position[0] = (10 + updates) * kUnit;
    EffectC15::Update(g(), e);
    ++updates;
  }
  EXPECT_EQ(updates, 12);
  // The owner stood at 20 in the 11th update and at 21 in the 12th, which ended the effect without
  // following. The velocity field acts as a fixed offset from the owner: eleven updates have added
  // it once, not eleven times.
  EXPECT_EQ(Body(e).position[0], (10 + 10) * kUnit + Body(e).velocity[0]);  // the 11th update
}

TEST_F(EffectCFrameTest, C16EndsWithItsPartnerUnlessItHasNone) {
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr partner = OwnerAt(0, 0, 0);
  GuestAddr tied = CreateEffectC16(g(), owner, partner);
  GuestAddr free = CreateEffectC16(g(), owner, 0);
  // Recorded at creation, so that later a partner that has gone can be told from one that was not
  // given.
  EXPECT_EQ(g().ref<EffectC16>(tied).hasPartner, 1);
  EXPECT_EQ(g().ref<EffectC16>(free).hasPartner, 0);
  EffectC16::Update(g(), tied);
  EXPECT_EQ(Obj(tied).finished, 0);
  // The partner still exists and its owner too, so the finished flag alone is what ends the tied
  // effect.
  Obj(partner).finished = 1;
  EffectC16::Update(g(), tied);
  EffectC16::Update(g(), free);
  EXPECT_EQ(Obj(tied).finished, 1);
  EXPECT_EQ(Obj(free).finished, 0);
}

TEST_F(EffectCFrameTest, C17DropsAndBouncesInTheUpdatesThatTriggerThem) {
  HearSoundEffects();
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr size = NewKindRecord(owner);
  GuestAddr e = CreateEffectC17(g(), owner, size);
  EffectBody& o = EffectBody::Of(Body(e));
  // Clears the random offset from creation, so the effect sits exactly on its owner and the sums
  // below start from 0.
  o.velocity[0] = 0;
  o.velocity[1] = 0;
  o.scale = 300;
  // Less than one step of the 0x3800 gravity, so the first update without an owner already crosses
  // it.
  o.floorHeight() = uint32_t(0x3000);  // the ground just below
  o.position[1] = 0;
  int32_t acceleration = o.acceleration[1];
  EffectC17::Update(g(), e);  // on the owner
  EXPECT_EQ(o.acceleration[1], acceleration);
  Destroy(owner);
  // This update finds the owner gone, drops (y 0x3800, past the line), plays 36 and bounces:
  // sideways and depth speeds drawn, vy reversed then pulled back, all in one update.
  std::vector<int32_t> r = Draws({0x40000, 0x40000});
  EffectC17::Update(g(), e);
  // Phase 2 is the bounce, reached in the same update that noticed the loss of the owner.
  EXPECT_EQ(g().ref<EffectC17>(e).phase.current, 2);
  EXPECT_EQ(o.velocity[0], r[0] - 0x20000);
  EXPECT_EQ(o.velocity[2], r[1] - 0x20000);
  EXPECT_GE(o.velocity[0], -0x20000);
  EXPECT_LT(o.velocity[0], 0x20000);
  EXPECT_EQ(o.velocity[1], 0);       // -0x3800 + 0x3800
  EXPECT_EQ(o.position[1], 0x3800);  // still below the line
  EXPECT_EQ(o.scale, 150);           // halved once
  // The bounce step moves by 0, so y stays at 0x3800, past the line at 0x3000, and the piece lands
  // for good at once.
  EXPECT_EQ(Obj(e).finished, 1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 36);
}

TEST_F(EffectCFrameTest, C17BouncesHighAfterALongFall) {
  GuestAddr owner = OwnerAt(0, 0, 0);
  GuestAddr e = CreateEffectC17(g(), owner, NewKindRecord(owner));
  EffectBody& o = EffectBody::Of(Body(e));
  // A line this far down lets the fall build up speed, so the bounce outlasts the update that
  // starts it.
  o.floorHeight() = uint32_t(100 * kUnit);
  o.position[1] = 0;
  Destroy(owner);
  int updates = 0;
  // The limit guards against a piece that does not reach its bounce. `updates` is not reset, so
  // the 2000 of the second loop counts both.
  while (g().ref<EffectC17>(e).phase.current != 2 && updates < 1000) {
    EffectC17::Update(g(), e);
    ++updates;
  }
  int32_t bounce = o.velocity[1];  // after its first bounce step
  // Negative is upward: even after gravity has taken its part, the piece rises at more than 2
  // units per update.
  EXPECT_LT(bounce, -20 * kUnit / 10);
  // Read after the halving on entering the bounce, so a second halving at the final landing would
  // show.
  int32_t scale = o.scale;
  while (!Obj(e).finished && updates < 2000) {
    EffectC17::Update(g(), e);
    ++updates;
  }
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_EQ(o.scale, scale);  // halved only on entering the bounce
}

}  // namespace
}  // namespace qf::test
