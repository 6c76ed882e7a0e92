/*
 * Calls spawn functions at their guest addresses and checks what they build: the bytes asked of
 * the allocator, the class table in the first word, and the members where the arguments land.
 * Tables of addresses and expected values drive most of the loops, with a trace per row. New
 * effects join the end of the list of category 0, so a test counts that list, makes its call, and
 * then counts again or reads the nodes past the old count. Allocation failures are switched on for
 * chosen calls and off again before the list is counted.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "tests/world/effects/family_b_spawn_allocations.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawn_rows.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

class FamilyBSpawnTest : public EffectTest {
 protected:
  // The argument in position k (1 .. 13) of the calls below: each its own value, low bytes apart.
  static constexpr uint32_t Arg(uint32_t k) {
    // Repeats k in all four bytes, so Arg(9) is 0x09090909. A narrow store then holds 0x0909 or
    // 0x09, which still names the position it came from.
    return 0x01000000u * k + 0x00010000u * k + 0x0100u * k + k;
  }

  // Passes all thirteen whatever the function takes. Under the PowerPC calling convention the
  // first eight integer arguments travel in registers, so positions 9 to 13 come from the stack.
  GuestAddr Call(GuestAddr address) {
    return rex::CallGuest<GuestAddr>(g(), address, Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6),
                                     Arg(7), Arg(8), Arg(9), Arg(10), Arg(11), Arg(12), Arg(13));
  }
  GuestAddr Point(int32_t x, int32_t y, int32_t z) {
    GuestAddr p = crt::OperatorNew(g(), 12);
    g().set_u32(p, uint32_t(x));
    g().set_u32(p + 4, uint32_t(y));
    g().set_u32(p + 8, uint32_t(z));
    return p;
  }
  uint32_t Field(GuestAddr o, uint32_t at, uint32_t width) {
    return width == 4 ? g().u32(o + at) : width == 2 ? g().u16(o + at) : g().u8(o + at);
  }
  size_t Effects() {
    size_t n = 0;
    GuestAddr node = g().ref<OrderedListHead>(g().u32(kCategoryArrayAddress)).first;
    for (; node != 0; node = g().ref<ListNode>(node).next) ++n;
    return n;
  }
};

// Every spawn function asks operator new for its class's bytes and ends with the table its
// constructor stores: the same one the listed constructor stores when run on a block of its own.
TEST_F(FamilyBSpawnTest, EverySpawnAllocatesItsClassesBytesAndBuildsThroughItsConstructor) {
  GuestAddr block = crt::OperatorNew(g(), sizeof(TransformRecord));
  std::memset(g().host(block), 0, sizeof(TransformRecord));
  for (const SpawnAllocation& row : kSpawnAllocations) {
    SCOPED_TRACE(row.name);
    // The zeroed block is the first argument for all rows: the emitter forms read it as their
    // block, B12 and B13 as a point at 0, and a form that takes x there as a plain number.
    GuestAddr o = rex::CallGuest<GuestAddr>(g(), row.address, block, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u,
                                            0u, 0u, 0u, 0u);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(heap().BlockSize(o), row.bytes);
    if (row.constructor == 0) continue;
    GuestAddr own = crt::OperatorNew(g(), row.bytes);
    // The fill lets the next check tell a constructor that stored its table from a call that did
    // nothing; without it the two tables could match by chance.
    std::memset(g().host(own), 0xCD, row.bytes);
    rex::CallGuest<GuestAddr>(g(), row.constructor, own, row.fromBlock ? block : 0u);
    EXPECT_NE(g().u32(own), 0xCDCDCDCDu) << "the constructor is built and stores a table";
    EXPECT_EQ(g().u32(o), g().u32(own));
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

// The position forms with the most arguments, written out by hand: where each
// argument position lands (offset, width) and the class table the object ends with.
struct Placed {
  const char* name;
  GuestAddr address;
  GuestAddr table;
  std::vector<std::array<uint32_t, 3>> stores;  // {position, offset, width}
};
// Positions 1 to 3 are the place and are checked for all rows in the loop. A position absent from
// a row, such as 6 of B26At or 12 of B16At, is left unchecked.
const std::vector<Placed> kPositionForms = {
    {"B25At",
     0x8244EFC0,
     0x8200F3E8,
     {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {9, 85, 1}, {10, 80, 2}}},
    {"B26At", 0x8244F1C0, 0x8200F440, {{4, 52, 4}, {5, 72, 2}, {7, 78, 2}}},
    {"B27WithVelocity", 0x8244F350, 0x8200F4F0, {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}}},
    {"B01At", 0x8244DFD8, 0x8200EA40, {{4, 52, 4}, {5, 72, 2}}},
    {"B15At",
     0x8244E9E0,
     0x8200EFA0,
     {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {10, 80, 2}}},
    {"B16At",
     0x8244EA68,
     0x8200EFF8,
     {{4, 24, 4},
      {5, 28, 4},
      {6, 32, 4},
      {7, 52, 4},
      {8, 64, 4},
      {9, 68, 4},
      {10, 72, 2},
      {11, 85, 1},
      {13, 78, 2}}},
    {"B17WithMotion",
     0x8244EC10,
     0x8200F050,
     {{4, 24, 4},
      {5, 28, 4},
      {6, 32, 4},
      {7, 36, 4},
      {8, 40, 4},
      {9, 44, 4},
      {10, 52, 4},
      {11, 72, 2},
      {12, 85, 1}}},
    {"B19At",
     0x8244ED30,
     0x8200F158,
     {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {9, 85, 1}, {11, 80, 2}}},
    {"B21WithVelocity",
     0x8244EE98,
     0x8200F2A8,
     {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 40, 4}, {8, 52, 4}, {9, 72, 2}, {10, 85, 1}}},
};

TEST_F(FamilyBSpawnTest, PositionFormsStoreEachArgumentIncludingTheStackOnes) {
  for (const Placed& p : kPositionForms) {
    SCOPED_TRACE(p.name);
    GuestAddr o = Call(p.address);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(Obj(o).base.vtable, p.table);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uint32_t(Body(o).position[i]), Arg(uint32_t(i + 1)));
    for (const auto& [k, at, width] : p.stores) {
      // The stored width decides how much of the argument survives: position 8 of B25At keeps
      // 0x0808 of 0x08080808, and position 9 keeps 0x09.
      uint32_t want = width == 4 ? Arg(k) : width == 2 ? Arg(k) & 0xFFFF : Arg(k) & 0xFF;
      EXPECT_EQ(Field(o, at, width), want) << "position " << k << " at +" << at;
    }
  }
  GuestAddr dust = Call(0x8244DFD8);
  EXPECT_EQ(Body(dust).velocity[0], 0) << "SpawnEffectB01At clears the x velocity";
}

TEST_F(FamilyBSpawnTest, VariantsReachTheConstructorAndFixedStoresFollow) {
  // B14 with the fade: the life counter and the fade length from one argument, the flag set.
  GuestAddr o = rex::CallGuest<GuestAddr>(g(), 0x8244EB08, 1, 2, 3, 256, 4, 1, 0);
  const EffectB14Fade& f = g().ref<EffectB14Fade>(o);
  EXPECT_EQ(f.fade, 1);
  EXPECT_EQ(f.length, 0);
  EXPECT_EQ(Body(o).actionTimer, 0);
  // B21: the age 1 at a place, 0 with a velocity.
  GuestAddr at = rex::CallGuest<GuestAddr>(g(), 0x8244EE18, 0, 0, 0, 5, 256, 2, 0);
  EXPECT_EQ(EffectBody::Of(Body(at)).life(), 1);
  EXPECT_EQ(Body(at).acceleration[1], 5);
}

TEST_F(FamilyBSpawnTest, PointFormsCopyThePointAndHalveOrRaiseAsTheirRowsSay) {
  GuestAddr p = Point(0x10000, 0x20000, 0x30000);
  GuestAddr b10 = SpawnEffectB10AtPoint(g(), p, 300, -4, 1);
  g().set_u32(p, 0);  // moved after the call: the effect stays
  EXPECT_EQ(Body(b10).position[0], 0x10000);
  EXPECT_EQ(Body(b10).position[2], 0x30000);
  EXPECT_EQ(Body(b10).scale, 300);
  EXPECT_EQ(Body(b10).drawLayer, -4);
  EXPECT_EQ(Body(b10).facing, 1);
  for (auto [scale, half] : {std::pair{3, 1}, {-3, -2}, {5, 2}, {-5, -3}}) {
    // B13 halves as B12 does, rounding down, so -3 gives -2. Its layer differs: -1 arrives as 0,
    // where B12 keeps the value it was given.
    GuestAddr b13 = rex::CallGuest<GuestAddr>(g(), 0x8244E810, p, scale, int16_t(-1));
    EXPECT_EQ(Body(b13).scale, half) << scale;
    EXPECT_EQ(Body(b13).drawLayer, 0) << "the bias plus one";
  }
  // Variant 3 ends with the same class table that variant 0 has in the code eighteen test, so the
  // table does not tell these variants apart.
  GuestAddr b28 = SpawnEffectB28Variant3AtPoint(g(), p, 256, 20, 0);
  EXPECT_EQ(Obj(b28).base.vtable, 0x8200F548u);
}

TEST_F(FamilyBSpawnTest, BlockFormsAndTheCountersTakeNothingElse) {
  GuestAddr block = crt::OperatorNew(g(), sizeof(EffectEmitBlock));
  // The initialiser runs first, because it could overwrite the two members set after it.
  InitTransformRecordMember(g(), block);
  g().ref<EffectEmitBlock>(block).extent = 256;
  g().ref<EffectEmitBlock>(block).spriteParam = 2;
  GuestAddr b03 = rex::CallGuest<GuestAddr>(g(), 0x8244E218, block);
  EXPECT_EQ(Obj(b03).base.vtable, 0x8200EB58u);
  EXPECT_EQ(Effect(b03).parameter, 2u);
  // B23 and B24 get a junk word as their argument and still have to end with their own class
  // tables.
  GuestAddr b23 = rex::CallGuest<GuestAddr>(g(), 0x8244EF30, 0xDEADBEEFu);
  EXPECT_EQ(Obj(b23).base.vtable, EffectB23::kVTable);
  GuestAddr b24 = rex::CallGuest<GuestAddr>(g(), 0x8244EF78, 0xDEADBEEFu);
  EXPECT_EQ(Obj(b24).base.vtable, EffectB24::kVTable);
}

TEST_F(FamilyBSpawnTest, NoMemoryAnswersZeroAndMakesNothing) {
  // Compared at the end, so that an object registered before its failure would show as a longer
  // list.
  size_t before = Effects();
  heap().FailAll(true);
  for (const family_b::Spawner& r : family_b::kSpawners) {
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), r.address, 0, 0, 0, 0), 0u) << std::hex << r.address;
  }
  EXPECT_EQ(SpawnEffectB28Variant0AtPoint(g(), Point(0, 0, 0), 256, 20, 0), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Effects(), before);
}

TEST_F(FamilyBSpawnTest, CodeEighteenMakesAnEffectB28AndFourB02FromOneBlock) {
  GuestAddr p = Point(0x40000, 0x50000, 0x60000);
  size_t before = Effects();
  GuestAddr o = SpawnEffectB28Variant0AtPoint(g(), p, 200, 20, 1);
  ASSERT_NE(o, 0u);
  ASSERT_EQ(Effects(), before + 5);
  EXPECT_EQ(Obj(o).base.vtable, 0x8200F548u);
  // The returned object is the first one made, so the four pieces are the nodes after it.
  GuestAddr node = Obj(o).categoryNode.next;
  for (int k = 0; k < 4; ++k, node = g().ref<ListNode>(node).next) {
    GuestAddr piece = g().ref<ListNode>(node).owner;
    EXPECT_EQ(Obj(piece).base.vtable, 0x8200EB00u);
    EXPECT_EQ(Body(piece).position[1], 0x50000);
    // The pieces take half as much again as the block's scale: 200 + 100 = 300.
    EXPECT_EQ(Body(piece).scale, 300) << "the B02 scale rule on the block's 200";
    EXPECT_EQ(Body(piece).drawLayer, 20);
    EXPECT_EQ(Body(piece).facing, 1);
  }
  // The first allocation fails: nothing; a later one fails: that piece only.
  before = Effects();
  // Two allocations succeed, the B28 and one B02 piece; the other three pieces are skipped, and
  // the answer is still the B28 and not 0.
  heap().FailAfter(2);
  EXPECT_NE(SpawnEffectB28Variant0AtPoint(g(), p, 200, 20, 1), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Effects(), before + 2);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

class SpreadSpawnTest : public FamilyBSpawnTest {
 protected:
  // The EffectB01 made since `before` effects stood, in creation order.
  std::vector<GuestAddr> Made(size_t before) {
    // Skipping the first nodes by count works as long as new effects are appended and none is
    // removed after the count was taken.
    std::vector<GuestAddr> out;
    GuestAddr node = g().ref<OrderedListHead>(g().u32(kCategoryArrayAddress)).first;
    for (size_t k = 0; node != 0; node = g().ref<ListNode>(node).next, ++k) {
      if (k >= before) out.push_back(g().ref<ListNode>(node).owner);
    }
    return out;
  }
};

TEST_F(SpreadSpawnTest, TrioSpreadsByTheScaleOverThirtyTwoAndStopsAtNoMemory) {
  // The spread is the scale divided by 32, in whole units of 16.16: 256 gives 8, or 0x80000, and
  // 31 gives 0, so all three stand at one x. A negative scale swaps the sides, with -256 putting
  // the first piece at 0x180000, while the velocities keep their signs.
  for (auto [scale, d] : {std::pair{256, 0x80000}, {31, 0}, {-256, -0x80000}}) {
    size_t before = Effects();
    GuestAddr centre =
        rex::CallGuest<GuestAddr>(g(), SpawnEffectB01TrioAddress, 0x100000, 5, 6, scale, 3);
    std::vector<GuestAddr> m = Made(before);
    ASSERT_EQ(m.size(), 3u);
    // The centre piece is made last and is the one returned, unlike the B28 call, which returns
    // its first.
    EXPECT_EQ(centre, m[2]);
    EXPECT_EQ(Body(m[0]).position[0], 0x100000 - d) << scale;
    EXPECT_EQ(Body(m[1]).position[0], 0x100000 + d) << scale;
    EXPECT_EQ(Body(m[2]).position[0], 0x100000);
    EXPECT_EQ(Body(m[0]).velocity[0], -32768);
    EXPECT_EQ(Body(m[1]).velocity[0], 32768);
    EXPECT_EQ(Body(m[2]).velocity[0], 0);
    EXPECT_EQ(Body(m[1]).scale, scale);
    EXPECT_EQ(Body(m[1]).drawLayer, 3);
  }
  size_t before = Effects();
  heap().FailAfter(1);
  // A failure part way returns 0 and undoes nothing, so the caller gets no address for the piece
  // that remains.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), SpawnEffectB01TrioAddress, 0, 0, 0, 256, 0), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Made(before).size(), 1u) << "the piece made before stays";
}

// The spawners and creators that make several objects at once, called at their addresses: every
// object they make, in order, with the bytes it was allocated with and its class table, as their
// tables give them.
TEST_F(SpreadSpawnTest, EveryMultiObjectSpawnAllocatesEachPiecesBytes) {
  HearSoundEffects();
  struct Piece {
    uint32_t bytes, table;
    bool operator==(const Piece&) const = default;
  };
  const Piece b01{1140, 0x8200EA40}, b29{1140, 0x8200F498};
  GuestAddr owner = NewOwner(0);
  Body(owner).scale = 256;
  NewKindRecord(owner);
  GuestAddr point = Point(0x10000, 0x20000, 0x30000);
  struct Case {
    const char* name;
    GuestAddr address;
    std::array<uint32_t, 6> arguments;
    std::vector<Piece> pieces;
  };
  // clang-format off
  const Case cases[] = {
      {"SpawnEffectB01Trio", 0x8244E0C8, {0x100000, 5, 6, 256, 3, 0}, {b01, b01, b01}},
      {"ScatterEffectB01OverOwner", 0x8244F0A8, {owner, 16, 16, 16, 0, 0}, std::vector<Piece>(12, b01)},
      {"SpawnEffectB29", 0x8244F238, {0x50000, 1, 0, 0, 0, 0}, {b29, b29, b29}},
      {"CreateEffectC20AndC21", 0x82454CE8, {owner, 1, 2, 3, 0, 0}, {{724, 0x8200F938}, {728, 0x8200F980}}},
      {"CreateEffectC22AndC23", 0x82454D88, {owner, 1, 2, 3, 0, 0}, {{2272, 0x8200F9C8}, {728, 0x8200FA10}}},
      {"CreateEffectImpactSet", 0x82453A48, {point, 352, 20, 0, 0, 0}, {{696, 0x8200EE70}, {628, 0x8200EEB8}, {916, 0x8200EF00}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so that the pieces of earlier cases are not counted again.
    const std::vector<GuestAddr> before = Objects();
    const auto& a = c.arguments;
    rex::CallGuest<GuestAddr>(g(), c.address, a[0], a[1], a[2], a[3], a[4], a[5]);
    std::vector<Piece> made;
    for (GuestAddr o : MadeSince(before)) made.push_back({heap().BlockSize(o), Obj(o).base.vtable});
    EXPECT_EQ(made, c.pieces);
  }
  // Log lines naming function 0 are allowed, and the equal counts mean that no other address was
  // reported.
  EXPECT_EQ(logs().Count("is not built"), logs().Count("function 0x00000000 is not built"));
}

TEST_F(SpreadSpawnTest, ScatterRisesAtGradedSpeedsAndSoundsEvenWithoutPieces) {
  // Sound 51 played: its re-trigger guard set, then cleared for the next call.
  auto played = [this] {
    // A played sound leaves its guard at the full cooldown. Reading it here also clears it, so one
    // call answers for one spawn; a second call in a row gives false.
    int8_t& guard = g().ref<int8_t>(kSoundCooldownTable + 51);
    bool was = guard == int8_t(kSoundCooldownSteps);
    guard = 0;
    return was;
  };
  GuestAddr owner = NewEffect();
  Body(owner).position[1] = Fixed16(32);
  // The pieces take half as much again, rounded down, so 255 becomes 382, and their layer is the
  // owner's 4 plus 1.
  Body(owner).scale = 255;
  Body(owner).drawLayer = 4;
  size_t before = Effects();
  // A y range below 12: step 0, every piece at the owner's y plus the offset.
  GuestAddr last =
      rex::CallGuest<GuestAddr>(g(), ScatterEffectB01OverOwnerAddress, owner, 0, 11, 0, 0, 0x100);
  std::vector<GuestAddr> m = Made(before);
  EXPECT_TRUE(played());
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(last, m[11]);
  for (size_t i = 0; i < m.size(); ++i) {
    // The speeds are graded by twelfths of 1.0: 0x10000 / 12 is 5461 once truncated, so the first
    // piece has no y speed and the twelfth has -60071.
    EXPECT_EQ(Body(m[i]).velocity[1], -5461 * int32_t(i));
    EXPECT_EQ(Body(m[i]).position[1], 0x200100);
    EXPECT_EQ(Body(m[i]).scale, 382);
    EXPECT_EQ(Body(m[i]).drawLayer, 5);
  }
  heap().FailAll(true);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), ScatterEffectB01OverOwnerAddress, owner, 0, 0, 0, 0, 0),
            0u);
  heap().FailAll(false);
  EXPECT_TRUE(played()) << "the sound without pieces";
  // Allocation works again here, so the 0 comes from the missing owner, and it is returned without
  // the sound being triggered.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), ScatterEffectB01OverOwnerAddress, 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_FALSE(played()) << "owner 0 plays nothing";
}

}  // namespace
}  // namespace qf::test
