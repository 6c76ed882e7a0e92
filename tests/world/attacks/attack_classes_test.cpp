/*
 * Builds attack objects in guest memory over junk bytes and checks the fields their constructors
 * leave behind. The fixture supplies one owner with recognisable values and one emit block whose
 * words carry their own offsets, so a field's value shows whether it came from the owner, the
 * block, the base or a constant. A table of expected rows drives one test over the classes that
 * differ only in simple copies, and the later tests set up owner, block or stage event for classes
 * with choices or arithmetic of their own. Inputs must be changed before construction, since the
 * checks read what the constructor left.
 */
#include <cstring>
#include <tuple>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/display/display_placement.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

// Word k of an emit block names its offset.
constexpr uint32_t BlockWord(uint32_t k) {
  // BlockWord(36) is 0x0B000024, so a failed comparison shows in its low digits which block offset
  // was really read.
  return 0x0B000000u + k;
}

// Googletest makes a new fixture for each test, so a test may change the owner or the block
// without affecting another. Within one test such changes last, and loops that build several
// objects must set every input again.
class AttackClassesTest : public ObjectFrameTest {
 protected:
  // The three values differ in digits that small block offsets never touch, so a sum can be read
  // back: kOwnerX + BlockWord(36) is 0x0B100024, from X and from +36.
  static constexpr int32_t kOwnerX = 0x100000, kOwnerY = 0x200000, kOwnerZ = 0x300000;

  // The 2 given to NewOwner comes back as the team the tests expect, and the draw layer 10 and
  // slot copy 5 are the bases for the relative checks below.
  AttackClassesTest() {
    HearSoundEffects();
    owner_ = NewOwner(2);
    GameObject& o = Obj(owner_);
    o.body.facing = 1;
    o.body.drawLayer = 10;
    o.actor.slotCopy = 5;
    o.body.position[0] = kOwnerX;
    o.body.position[1] = kOwnerY;
    o.body.position[2] = kOwnerZ;
    o.body.scale = 0x140;
    block_ = Alloc(sizeof(TransformRecord));
    // Every word of the record becomes nonzero, including sound ids and flags. A test that needs a
    // zero or a particular value there has to write it through Block() afterwards.
    for (uint32_t k = 0; k < sizeof(TransformRecord); k += 4) g().set_u32(block_ + k, BlockWord(k));
    // Expected values rest on these four constants: angles are checked as units times 0.5, and two
    // colour checks expect 1.0 and 2.5. Changing one here means changing the tests that use it.
    image().F32(kAttackAngleFactor, 0.5f);
    image().F32(kMirrorShrink, 0.75f);
    image().F32(addr::kOne, 1.0f);
    image().F32(addr::kFloat82008814, 2.5f);
  }

  // A block of `size` bytes full of junk, as the heap hands it out.
  GuestAddr Junk(uint32_t size) {
    GuestAddr o = crt::OperatorNew(g(), size);
    // Without the fill, a field the constructor forgets could hold zero by luck and pass. With it,
    // an expected zero proves that something wrote zero.
    std::memset(g().host(o), 0xCD, size);
    return o;
  }
  GuestAddr ByAddress(GuestAddr constructor, uint32_t size, GuestAddr a, GuestAddr b) {
    // Going through the guest address tests the function that guest code would reach there, with
    // the new memory as first argument. The result is the constructor's own return value, not the
    // pointer that was passed in.
    return rex::CallGuest<GuestAddr>(g(), constructor, Junk(size), a, b);
  }
  TransformRecord& Block() { return g().ref<TransformRecord>(block_); }

  GuestAddr owner_ = 0;
  GuestAddr block_ = 0;
};

// The classes as the constructors' table and their differences give them.
struct Expected {
  // Selects the row of kAttackClasses through ClassRow and labels failures.
  uint8_t number;
  GuestAddr constructor;
  uint16_t size;
  GuestAddr vtable;
  // Zero means the class has no such word to check, as in rows 13, 16 and 29.
  uint16_t frameAt;
  GuestAddr frameData;
  int16_t kind;  // -1: not written
  // Added to the owner's draw layer, so -1 expects 9 and 1 expects 11.
  int layer;
  std::vector<std::pair<uint16_t, uint16_t>> moves;  // object offset <- block offset
  bool scale;
  // Zero means the block's half goes to neither place.
  uint16_t halfAt;  // B +108 to +80 or +78
  bool page;
  std::vector<std::tuple<uint16_t, uint8_t, uint32_t>> writes;  // offset, bytes, value
};
// Lists a run of consecutive words: Moves(12, 0, 3) gives 12 from 0, 16 from 4 and 20 from 8. Both
// offsets advance by four bytes together.
std::vector<std::pair<uint16_t, uint16_t>> Moves(uint16_t to, uint16_t from, uint16_t words) {
  std::vector<std::pair<uint16_t, uint16_t>> m;
  for (uint16_t w = 0; w < words; ++w) m.push_back({uint16_t(to + 4 * w), uint16_t(from + 4 * w)});
  return m;
}
using attack_build::kBlock1FrameData;
using attack_build::kBlock2FrameData;
// Repeats the fixture's kOwnerZ, which is protected and so out of reach for a table outside the
// class. The two must stay equal.
constexpr uint32_t kZ = 0x300000;

// A row lists only what departs from the base attack. Row 24, for example, takes words +36 to +44
// straight from the block and also expects the position to be the owner's plus those same words,
// 0x0B100024 at +12. The vector is built on the first call and then shared.
const std::vector<Expected>& Classes() {
  static const std::vector<Expected> rows = {
      {1,
       0x82461018,
       1032,
       0x82010680,
       1028,
       kBlock2FrameData,
       1,
       1,
       Moves(12, 0, 9),
       true,
       80,
       true,
       {}},
      {4,
       0x82461500,
       1172,
       0x82010788,
       1168,
       kBlock2FrameData,
       1,
       1,
       {{12, 0}, {16, 4}, {20, 8}, {36, 24}, {40, 28}, {44, 32}},
       true,
       80,
       true,
       {}},
      {6,
       0x824617D0,
       1032,
       0x82010838,
       1016,
       kBlock2FrameData,
       -1,
       1,
       Moves(12, 0, 3),
       true,
       80,
       true,
       {{1020, 4, 0}, {1024, 4, 0}, {1028, 4, 0}}},
      {12, 0x82462600, 1176, 0x820109F8, 1172, kBlock1FrameData, 1, 0, {}, false, 0, false, {}},
      {13, 0x82462710, 428, 0x82010A50, 0, 0, 1, 0, Moves(12, 0, 6), true, 78, true, {}},
      {14,
       0x82462898,
       1176,
       0x82010A98,
       1172,
       kBlock2FrameData,
       1,
       0,
       Moves(12, 0, 6),
       true,
       0,
       true,
       {{40, 4, 0xFFFFC000}, {80, 2, 64}, {219, 1, 1}}},
      {15,
       0x82462A20,
       1176,
       0x82010AF0,
       1172,
       kBlock1FrameData,
       0,
       0,
       {},
       false,
       0,
       false,
       {{20, 4, kZ}}},
      {16, 0x82462B40, 420, 0x82010B48, 0, 0, 0, 0, {}, false, 0, false, {}},
      {18,
       0x82462CA0,
       1036,
       0x82010BD8,
       1032,
       kBlock2FrameData,
       1,
       1,
       {{12, 0}, {16, 4}, {24, 12}, {28, 16}},
       true,
       0,
       true,
       {{20, 4, kZ}}},
      {19,
       0x82462E60,
       1176,
       0x82010C30,
       1172,
       kBlock2FrameData,
       1,
       1,
       {},
       false,
       0,
       false,
       {{20, 4, kZ}, {80, 2, 32}}},
      {20,
       0x82462FA0,
       1180,
       0x82010C88,
       1172,
       kBlock2FrameData,
       1,
       1,
       {},
       false,
       0,
       false,
       {{20, 4, kZ},
        {36, 4, 0x8000},
        {40, 4, 0x8000},
        {44, 4, 0x8000},
        {80, 2, 256},
        {1176, 4, 0xFFFFFFFF}}},
      {24,
       0x82463618,
       1172,
       0x82010DE8,
       1168,
       kBlock2FrameData,
       -1,
       -1,
       Moves(36, 36, 3),
       true,
       0,
       true,
       {{12, 4, 0x100000 + BlockWord(36)},
        {16, 4, 0x200000 + BlockWord(40)},
        {20, 4, kZ + BlockWord(44)}}},
      {26, 0x824638B8, 1172, 0x82010E98, 1168, kBlock2FrameData, -1, 1, {}, false, 0, false, {}},
      {28, 0x82463AD8, 1192, 0x82010F48, 1188, kBlock1FrameData, -1, -1, {}, false, 0, false, {}},
      {29, 0x82463BF8, 420, 0x82010FA0, 0, 0, 0, 0, {}, false, 0, false, {}},
      {30,
       0x82463D08,
       1172,
       0x82010FE8,
       1168,
       kBlock2FrameData,
       1,
       1,
       Moves(12, 0, 9),
       true,
       0,
       true,
       {{80, 2, 0x3FFF}}},
      {32, 0x82463F40, 1172, 0x82011088, 1168, kBlock1FrameData, 0, 1, {}, false, 0, false, {}},
  };
  return rows;
}

TEST_F(AttackClassesTest, EachClassConstructsAsItsRowOfTheSequenceSays) {
  // This plain attack is the baseline: a field that a row says nothing about must equal the same
  // field here.
  GuestAddr fresh = NewAttack();
  for (const Expected& e : Classes()) {
    SCOPED_TRACE(e.number);
    // An assertion rather than an expectation, because the next step calls this address. A
    // mismatch ends the whole test, so later rows are not reached.
    ASSERT_EQ(attack_build::kAttackClasses[attack_build::ClassRow(e.number)].address,
              e.constructor);
    // AttackObject32: the owner as source and target alike.
    GuestAddr o = ByAddress(e.constructor, e.size, owner_, e.number == 32 ? owner_ : block_);
    ASSERT_NE(o, 0u);
    const GameObject& a = Obj(o);
    const GameObject& base = Obj(fresh);
    EXPECT_EQ(a.base.vtable, e.vtable);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(o, &AttackObject::owner)), owner_);
    EXPECT_EQ(a.body.facing, 1);
    EXPECT_EQ(a.body.drawLayer, 10 + e.layer);
    EXPECT_EQ(a.actor.team, 2);
    EXPECT_EQ(a.actor.teamB, 2);
    EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), owner_);
    for (uint8_t i = 0; i < 6; ++i) EXPECT_EQ(a.actor.stats[i], i + 1);
    EXPECT_EQ(a.body.kind, e.kind < 0 ? base.body.kind : e.kind);
    if (e.frameAt) {
      EXPECT_EQ(g().u32(o + e.frameAt), e.frameData);
    }
    EXPECT_EQ(Attack(o).spritePage, e.page ? BlockWord(80) : 0u);
    EXPECT_EQ(a.body.scale, e.scale ? int32_t(BlockWord(48)) : base.body.scale.get());
    // BlockWord(108) is 0x0B00006C, and its upper half, 0x0B00, is what the 16-bit fields receive.
    uint16_t half = uint16_t(BlockWord(108) >> 16);
    // Rows 14, 19, 20 and 30 write +80 themselves, with 64, 32, 256 and 0x3FFF. The comparison
    // with the block or the base would be wrong for them, and the loop over the writes checks
    // their value instead.
    bool life_written = false;
    for (auto [off, bytes, v] : e.writes) life_written |= off == 80;
    if (!life_written) {
      EXPECT_EQ(uint16_t(AttackBody::Of(a.body).life()),
                e.halfAt == 80 ? half : uint16_t(AttackBody::Of(base.body).life()));
    }
    EXPECT_EQ(uint16_t(a.body.actionTimer),
              e.halfAt == 78 ? half : uint16_t(base.body.actionTimer));
    // Motion: the block's words where the row takes them, its own writes, else the base's.
    for (uint16_t at = 12; at < 48; at += 4) {
      // The expected word starts as the base's, a move replaces it, and a write replaces either.
      // In row 18, +12 becomes block word 0, +20 becomes kZ and +36 stays as in the baseline.
      uint32_t want = g().u32(fresh + at);
      for (auto [to, from] : e.moves) {
        if (to == at) want = BlockWord(from);
      }
      for (auto [off, bytes, v] : e.writes) {
        if (off == at) want = v;
      }
      EXPECT_EQ(g().u32(o + at), want) << "+" << at;
    }
    for (auto [off, bytes, v] : e.writes) {
      // The read must be as wide as the write. Row 14 sets a single byte at +219, and a wider read
      // would mix in its neighbours.
      uint32_t got = bytes == 4   ? g().u32(o + off)
                     : bytes == 2 ? g().u16(o + off)
                                  : g().u8(o + off);
      EXPECT_EQ(got, v) << "+" << off;
    }
    // Class 14 changes the slot copy instead of keeping it, and has its own test for that.
    if (e.number != 14) {
      EXPECT_EQ(a.actor.slotCopy, 5);
    }
    // Without a loaded pack every sprite stays unbound.
    if (e.size > 428) {
      EXPECT_EQ(g().ref<SpriteObject>(o + 420).pack, 0u);
    }
  }
  EXPECT_TRUE(Played().empty()) << "no class of the sequence makes a sound";
}

// Checks raw offsets by the table address found at each one, so a member that moves within its
// class shows up even if the C++ code stays consistent with itself.
TEST_F(AttackClassesTest, TheMembersSitWhereTheLayoutsPutThem) {
  GuestAddr sprite_a = ByAddress(AttackObject04::ConstructAddress, 1172, owner_, block_);
  EXPECT_EQ(g().u32(sprite_a + 420), SpriteObjectA::kVTable);
  GuestAddr sprite_b = ByAddress(AttackObject01::ConstructAddress, 1032, owner_, block_);
  EXPECT_EQ(g().u32(sprite_b + 420), SpriteObjectB::kVTable);
  EXPECT_EQ(g().u32(sprite_b + 788), 0x820129BCu) << "DisplayObject27's table";
  GuestAddr handle = ByAddress(AttackObject13::ConstructAddress, 428, owner_, block_);
  EXPECT_EQ(g().ref<AttackObject13>(handle).held.vtable, Handle::kVTable);
  // The memory held 0xCD bytes before, so zero here means the constructor cleared the holder.
  EXPECT_EQ(g().ref<AttackObject13>(handle).held.holder, 0u);
}

// The result matches taking 4 from an unsigned byte: 2 - 4 is -2, which is stored as 254. Clamping
// at zero would give 0.
TEST_F(AttackClassesTest, Attack14SlotSubtractionWrapsAtEightBits) {
  Obj(owner_).actor.slotCopy = 2;
  GuestAddr o = ByAddress(AttackObject14::ConstructAddress, 1176, owner_, block_);
  EXPECT_EQ(Obj(o).actor.slotCopy, 254);
}

TEST_F(AttackClassesTest, Attack24KeepsABlockFloatUpToTheCap) {
  // One value at the cap, one below and one above: 0.875 comes down to 0.75 while 0.5 passes
  // unchanged. All are exact in binary, so plain equality is enough.
  for (auto [given, kept] :
       {std::pair{0.75f, 0.75f}, std::pair{0.5f, 0.5f}, std::pair{0.875f, 0.75f}}) {
    Block().float144 = given;
    GuestAddr o = ByAddress(AttackObject24::ConstructAddress, 1172, owner_, block_);
    EXPECT_EQ(g().f32(o + 1000), kept) << given;
    EXPECT_EQ(g().ref<SpriteObject>(o + 420).colour[3], 1.0f);
  }
}

// Source and target get different values in each field so that a mix-up shows. Owner handle, team,
// slot copy and draw layer (3 + 1) follow the target, while the stats and the root owner follow
// the source.
TEST_F(AttackClassesTest, Attack32HoldsTheTargetAndInheritsFromTheSource) {
  GuestAddr target = NewOwner(7);
  Obj(target).body.drawLayer = 3;
  Obj(target).actor.slotCopy = 9;
  // The value 40 lies outside the source's 1 to 6, so stats copied from the wrong object cannot
  // pass.
  for (uint8_t i = 0; i < 6; ++i) Obj(target).actor.stats[i] = 40;
  GuestAddr o = ByAddress(AttackObject32::ConstructAddress, 1172, owner_, target);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(o, &AttackObject::owner)), target);
  EXPECT_EQ(Obj(o).actor.team, 7);
  EXPECT_EQ(Obj(o).actor.slotCopy, 9);
  EXPECT_EQ(Obj(o).body.drawLayer, 4);
  EXPECT_EQ(Obj(o).actor.stats[0], 1) << "the source's bytes";
  EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), owner_);
}

TEST_F(AttackClassesTest, Attack06AnswersItsDisplayFloatInF1) {
  GuestAddr o = ByAddress(AttackObject06::ConstructAddress, 1032, owner_, block_);
  // Written after construction, so the getter has to read the member and cannot pass by returning
  // a value the constructor set.
  g().set_f32(o + AttackObject06::kDisplayFloat, 6.25f);
  EXPECT_EQ(rex::CallGuest<float>(g(), AttackObject06::GetDisplayFloatAddress, o), 6.25f);
}

// --- Box classes ---------------------------------------------------------------------------

std::array<uint8_t, 12> AttributeBytes(Guest g, GuestAddr o) {
  std::array<uint8_t, 12> b{};
  for (uint32_t i = 0; i < 12; ++i) b[i] = g.u8(o + 420 + i);
  return b;
}
// Reads two groups of three signed halfwords, +434 to +445. The two bytes after the attribute
// bytes, +432 and +433, are left out.
std::array<int16_t, 6> Triples(Guest g, GuestAddr o) {
  std::array<int16_t, 6> t{};
  for (uint32_t i = 0; i < 6; ++i) t[i] = int16_t(g.u16(o + 434 + 2 * i));
  return t;
}

TEST_F(AttackClassesTest, GuardBoxIsHalfTheKindRecordTruncatedTowardsZero) {
  GuestAddr record = Alloc(64);
  Obj(owner_).actor.descriptor = record;
  struct Case {
    int32_t height, width;
    int16_t h, w;
  };
  // The result is the value divided by 0x20000 with the fraction dropped. 0x30000 gives 1.5 and so
  // 1; -0x30000 gives -1.5 and so -1, where rounding down would give -2. The largest input gives
  // 16383, which still fits a halfword.
  for (const Case& c : {Case{0x30000, 0x50000, 1, 2}, Case{-0x30000, -0x10000, -1, 0},
                        Case{0x7FFFFFFF, 0x20000, 16383, 1}}) {
    g().set_u32(record + 8, uint32_t(c.height));
    g().set_u32(record + 4, uint32_t(c.width));
    GuestAddr o = ByAddress(AttackObject33::ConstructAddress, 448, owner_, 0);
    // Negating an int16_t yields an int, and the braces reject narrowing, hence the cast. For the
    // second case the height -1 appears negated as 1 in the first group.
    EXPECT_EQ(Triples(g(), o), (std::array<int16_t, 6>{0, int16_t(-c.h), 0, c.w, c.h, 8}))
        << c.height;
  }
  // No kind record: a box of nothing.
  Obj(owner_).actor.descriptor = 0;
  // A null descriptor must not be read as a record: width and height become 0 while the last value
  // stays 8.
  GuestAddr o = ByAddress(AttackObject33::ConstructAddress, 448, owner_, 0);
  EXPECT_EQ(Triples(g(), o), (std::array<int16_t, 6>{0, 0, 0, 0, 0, 8}));

  const GameObject& a = Obj(o);
  EXPECT_EQ(a.base.vtable, 0x820110E0u);
  EXPECT_EQ(AttributeBytes(g(), o),
            (std::array<uint8_t, 12>{0, 8, 0, 4, 0, 20, 0, 0, 1, 16, 8, 0}));
  // A fixed team, not the owner's 2.
  EXPECT_EQ(a.actor.team, 252);
  EXPECT_EQ(a.actor.teamB, 252);
  EXPECT_EQ(a.actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(a.word340, 1u);
  EXPECT_EQ(a.body.scale, 0x140);
  EXPECT_EQ(a.body.drawLayer, 10);
  EXPECT_EQ(a.actor.stats[0], 0) << "its creator gives it the source's bytes";
  EXPECT_EQ(Played().front(), (PlayedEffect{269, 0}));
}

TEST_F(AttackClassesTest, SmallBoxTakesSixMotionWordsAndKeepsTheAcceleration) {
  GuestAddr fresh = NewAttack();
  GuestAddr o = ByAddress(AttackObject37::ConstructAddress, 448, owner_, block_);
  // The destination runs 12 bytes ahead of the source: +12 takes block word 0 and +32 takes block
  // word 20.
  for (uint16_t at = 12; at < 36; at += 4) EXPECT_EQ(g().u32(o + at), BlockWord(at - 12));
  for (uint16_t at = 36; at < 48; at += 4) EXPECT_EQ(g().u32(o + at), g().u32(fresh + at));
  EXPECT_EQ(Obj(o).body.kind, 0);
  EXPECT_EQ(uint16_t(AttackBody::Of(Obj(o).body).life()), BlockWord(108) >> 16);
  EXPECT_EQ(Attack(o).spritePage, BlockWord(80));
  EXPECT_EQ(AttributeBytes(g(), o),
            (std::array<uint8_t, 12>{0, 4, 0, 2, 0, 20, 0, 0, 1, 16, 8, 0}));
  EXPECT_EQ(Triples(g(), o), (std::array<int16_t, 6>{-16, -16, 0, 16, 16, 16}));
  EXPECT_EQ(Obj(o).actor.stats[5], 6);
}

TEST_F(AttackClassesTest, GroundPatchLeavesItsBoxFieldsZeroed) {
  GuestAddr o = ByAddress(AttackObject39::ConstructAddress, 888, owner_, 0);
  const AttackObject39& p = g().ref<AttackObject39>(o);
  EXPECT_EQ(p.attack.object.base.vtable, 0x820115D0u);
  EXPECT_EQ(p.sprite.uSpan, 44);
  EXPECT_EQ(p.sprite.vSpan, 44);
  EXPECT_EQ(p.attack.object.body.kind, 1);
  EXPECT_EQ(p.attack.object.actor.team, 251);
  EXPECT_EQ(p.attack.object.actor.teamB, 251);
  EXPECT_EQ(p.attack.object.body.drawLayer, 6);
  // Covers the same bytes that the hitting patch in the next test fills with attributes and four
  // triples. Since the memory began as 0xCD, the zeros have to be written.
  for (uint32_t at = 420; at < 458; ++at) EXPECT_EQ(g().u8(o + at), 0) << "+" << at;
  EXPECT_EQ(g().u32(o + 656), SpriteObjectC::kVTable);
}

TEST_F(AttackClassesTest, HittingGroundPatchFillsItsShapeAndKeepsTheOwnersTeam) {
  // Differs from both the fixture's 2 and the plain patch's 251, so the team can only match by
  // coming from this owner.
  Obj(owner_).actor.team = 3;
  GuestAddr o = AttackObject40::Construct(g(), Junk(888), owner_);
  const AttackObject39& p = g().ref<AttackObject39>(o);
  const GameObject& a = p.attack.object;
  EXPECT_NE(a.base.vtable, 0x820115D0u) << "a table of its own";
  EXPECT_EQ(a.body.kind, 1);
  EXPECT_EQ(a.body.drawLayer, 6);
  EXPECT_EQ(a.actor.team, 3);
  EXPECT_EQ(a.actor.teamB, 3);
  EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), owner_);
  EXPECT_EQ(AttributeBytes(g(), o),
            (std::array<uint8_t, 12>{0, 6, 0, 3, 0, 24, 0, 0, 1, 16, 10, 0}));
  std::array<int16_t, 12> triples{};
  // Twice as many halfwords as Triples reads, ending at +457.
  for (size_t i = 0; i < triples.size(); ++i)
    triples[i] = int16_t(g().u16(o + 434 + 2 * uint32_t(i)));
  EXPECT_EQ(triples, (std::array<int16_t, 12>{0, 0, 0, 20, 2, 12, 12, 2, 20, 16, 2, 16}));
  EXPECT_EQ(p.sprite.uSpan, 44);
  EXPECT_EQ(p.sprite.vSpan, 44);
  EXPECT_EQ(g().u32(o + 656), SpriteObjectC::kVTable);

  // Destroyed through slot 0 with 1: freed (its strip arrays never held a block).
  uint32_t live = heap().live_blocks();
  // The returned address is only compared, because the object's memory is gone by then. The count
  // was taken just before, so a drop of exactly one means the object's block was released and no
  // other.
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), o, 0, 1u), o);
  EXPECT_EQ(heap().live_blocks(), live - 1);
}

// --- The directed attack and the beam ---------------------------------------------------------

TEST_F(AttackClassesTest, DirectedAttackAngleMirrorsButTheBoxComparesTheRawDirection) {
  struct Case {
    uint8_t facing;
    uint32_t direction;
    int angleUnits;
    std::array<int16_t, 6> box;  // all 0: not written
  };
  // With facing 1 the angle is 1024 minus the direction, so 256 gives 768, and it wraps at 1024,
  // so 1024 gives 0. The box choice skips both steps: 256 with facing 1 still selects the +96 box,
  // and 1024 matches no direction. Only the low 16 bits count, so 0x10200 acts as 512.
  for (const Case& c :
       {Case{0, 1024, 0, {}}, Case{1, 256, 768, {96, 0, 0, 96, 16, 16}},
        Case{0, 0, 0, {0, -96, 0, 16, 96, 16}}, Case{1, 768, 256, {-96, 0, 0, 96, 16, 16}},
        Case{0, 0x10200, 512, {0, 96, 0, 16, 96, 16}}}) {
    Obj(owner_).body.facing = c.facing;
    Block().param64 = int32_t(c.direction);
    GuestAddr o = ByAddress(AttackObject08::ConstructAddress, 2332, owner_, block_);
    const AttackObject08& d = g().ref<AttackObject08>(o);
    EXPECT_EQ(d.display.angle, float(c.angleUnits) * 0.5f) << c.direction;
    EXPECT_EQ(uint16_t(AttackBody::Of(d.attack.object.body).angle()), uint16_t(c.direction));
    EXPECT_EQ(Triples(g(), o), c.box) << c.direction;
    // Four above the owner's 10.
    EXPECT_EQ(d.attack.object.body.drawLayer, 14);
    EXPECT_EQ(g().u8(o + 424), 0);
    EXPECT_EQ(AttributeBytes(g(), o),
              (std::array<uint8_t, 12>{0, 4, 0, 4, 0, 22, 0, 0, 1, 16, 9, 0}));
    EXPECT_EQ(g().ref<GraphicsObject>(o + 448).colourA[3], 2.5f);
    // The block word 0x0B000044 read as a float is a tiny ordinary number, not a NaN, so equality
    // works.
    EXPECT_EQ(d.display.phase, Block().float68.get());
  }
  EXPECT_TRUE(Played().empty()) << "no stage event";
}

// With a null owner, team and draw layer keep the base's values and the position is the block's
// first words with nothing added. The stage event is switched on to show that its sound does not
// depend on an owner.
TEST_F(AttackClassesTest, DirectedAttackWithoutOwnerTakesOnlyTheBlock) {
  GuestAddr fresh = NewAttack();
  Event(1);
  GuestAddr o = ByAddress(AttackObject08::ConstructAddress, 2332, 0, block_);
  const GameObject& a = Obj(o);
  EXPECT_EQ(a.actor.team, Obj(fresh).actor.team);
  EXPECT_EQ(a.body.drawLayer, Obj(fresh).body.drawLayer);
  EXPECT_EQ(a.body.position[0], int32_t(BlockWord(0)));
  EXPECT_EQ(uint16_t(a.body.actionTimer), BlockWord(108) >> 16);
  EXPECT_EQ(Played(), (std::vector<PlayedEffect>{{32, 0}}));
}

TEST_F(AttackClassesTest, BeamSoundByIdOrTheEventSound) {
  struct Case {
    uint32_t id;
    uint8_t defaultSound;
    uint8_t event;
    std::vector<int32_t> heard;
    uint8_t used;
  };
  // A nonzero id wins: 77 plays alone even with the event on, and marks the cue as used. With id
  // 0, sound 32 needs both the default flag and the event, so clearing either one gives silence.
  for (const Case& c : {Case{0, 1, 0, {}, 0}, Case{0, 1, 1, {32}, 0}, Case{0, 0, 1, {}, 0},
                        Case{77, 1, 1, {77}, 1}, Case{78, 0, 0, {78}, 1}}) {
    Event(c.event);
    Block().spawnSound = c.id;
    Block().defaultSound = c.defaultSound;
    // Played() keeps growing across the cases, so only entries after this mark belong to the beam
    // being built.
    size_t before = Played().size();
    GuestAddr o = ByAddress(AttackObject09::ConstructAddress, 1320, owner_, block_);
    const AttackObject09& beam = g().ref<AttackObject09>(o);
    std::vector<int32_t> heard;
    for (size_t i = before; i < Played().size(); ++i) {
      heard.push_back(Played()[i].id);
      // A sound chosen by id is tied to the beam's own cue, while the event sound has no holder.
      EXPECT_EQ(Played()[i].holder, c.id ? rex::AddrOf(o, &AttackObject09::cue) : 0u);
    }
    EXPECT_EQ(heard, c.heard) << c.id << " " << int(c.event);
    EXPECT_EQ(beam.cueUsed, c.used);
  }
}

TEST_F(AttackClassesTest, BeamStartsAtTheOwnerPlusItsOffset) {
  Block().param64 = 100;
  // The block's filler would otherwise count as a sound id.
  Block().spawnSound = 0;
  GuestAddr o = ByAddress(AttackObject09::ConstructAddress, 1320, owner_, block_);
  const AttackObject09& beam = g().ref<AttackObject09>(o);
  const GameObject& a = beam.attack.object;
  // The position is a sum, 0x100000 + 0x0B000024 = 0x0B100024, while ownerOffset keeps the block's
  // part alone.
  EXPECT_EQ(a.body.position[0], int32_t(kOwnerX + BlockWord(36)));
  EXPECT_EQ(a.body.position[2], int32_t(kOwnerZ + BlockWord(44)));
  EXPECT_EQ(beam.ownerOffset[1], int32_t(BlockWord(40)));
  EXPECT_EQ(beam.firedValues[0], BlockWord(88));
  EXPECT_EQ(beam.firedValues[1], BlockWord(92));
  // 1024 - 100 is 924 units, which the factor 0.5 turns into 462.
  EXPECT_EQ(beam.angle, 924 * 0.5f) << "facing 1 mirrors 100";
  EXPECT_EQ(a.body.scaleFactorX, 32);
  EXPECT_EQ(a.body.scaleFactorY, 32);
  EXPECT_EQ(a.body.drawLayer, 14);
  EXPECT_EQ(beam.steps.count, 0);
  EXPECT_EQ(beam.steps.limit, 0);
  EXPECT_EQ(beam.cue.variableIndex, 0xFFFF);
  EXPECT_EQ(AttributeBytes(g(), o),
            (std::array<uint8_t, 12>{0, 4, 0, 2, 0, 24, 0, 0, 1, 16, 10, 0}));
  EXPECT_EQ(Triples(g(), o), (std::array<int16_t, 6>{0, 0, 0, 16, 16, 16}));
}

}  // namespace
}  // namespace qf::test
