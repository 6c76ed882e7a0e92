/*
 * Checks how Fighter::RegisterFrameBoxes turns the current animation frame into box records in
 * four global lists. The fixture lays out guest data as a chain: fighter to table, table to
 * animations and set pointers, animation to frame, and set to attribute block and element arrays.
 * A test fills the frame and plants sets, adjusts the fighter, calls Register() and reads the
 * lists back. The lists keep their records from one Register() to the next, so tests that compare
 * cases clear them in between.
 */
#include <cstring>
#include <vector>

#include "tests/world/support/slot_fighter_fixture.h"
#include "world/collision/box_records.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighters/fighter_animation.h"

namespace qf::test {
namespace {

// Positions are 16.16 fixed point, so 100 * kUnit is the coordinate 100.
constexpr int32_t kUnit = 0x10000;

// A fighter at (100, 50, 30) with x scale 2.0, whose kind's table has animations 0 .. 16 and
// shape-set entries 0 .. 11. Animation 0 has one frame whose three slots the tests fill.
class FrameBoxesTest : public SlotFighterTest {
 protected:
  static constexpr uint32_t kAnimations = 17;
  // A slot i holding h reads entry 3h + i, so h from 0 to 3 and i from 0 to 2 reach 3 * 3 + 2 = 11
  // at the most.
  static constexpr uint32_t kSetEntries = 12;

  FrameBoxesTest() : SlotFighterTest({Fighter::kSlotAnimationNumber}) {
    f_ = NewFighter();
    BodyRecord& b = F(f_).object.body;
    b.position[0] = 100 * kUnit + 0x1234;  // the fractions are not read
    b.position[1] = 50 * kUnit;
    b.position[2] = 30 * kUnit;
    // Scales count 256 as 1.0, so x offsets and extents double (an offset of 8 moves 16) while y
    // keeps its size.
    b.scaleX = 512;
    b.scaleY = 256;
    b.scale = 256;
    // Under this mask all four lists can fill. The list-1 test narrows it to 0x20, where list 2
    // still fills and list 1 does not.
    F(f_).object.small.boxLists = 0x78;
    table_ = Alloc(sizeof(FrameBoxTable));
    animations_ = Alloc(kAnimations * sizeof(AnimationEntry));
    sets_ = Alloc(4 * kSetEntries);
    g().ref<FrameBoxTable>(table_) = {animations_, sets_};
    frame_ = Alloc(sizeof(FighterFrameRecord));
    Animation(0) = frame_;
    F(f_).animations = table_;
    AnswerConst(Fighter::kSlotAnimationNumber, 0);
  }

  // Yields the big-endian field itself, so a test can point an animation at a frame or, with 0,
  // leave it without frames.
  be<uint32_t>& Animation(uint32_t a) {
    return g().ref<AnimationEntry>(animations_ + sizeof(AnimationEntry) * a).frames;
  }
  FighterFrameRecord& Frame() { return g().ref<FighterFrameRecord>(frame_); }
  // A shape set at entry `entry` with `counts[l]` elements in list l + 1, each element of it
  // sized (4, 5, 6), offset (10, -3, 2), kind byte 0x80 | (entry * 4 + l); attribute block bytes
  // 0x10 + i with byte 4 = `hit`.
  GuestAddr PlantSet(uint32_t entry, std::array<uint32_t, 4> counts, uint8_t hit = 1) {
    GuestAddr set = Alloc(sizeof(BoxShapeSet));
    GuestAddr block = Alloc(sizeof(HitAttributes));
    for (uint32_t i = 0; i < sizeof(HitAttributes); ++i) g().set_u8(block + i, uint8_t(0x10 + i));
    // Written after the fill, which would otherwise leave byte 4 at 0x14, a non-zero hit byte.
    g().set_u8(block + 4, hit);
    auto& s = g().ref<BoxShapeSet>(set);
    s.attributes = block;
    for (uint32_t l = 0; l < 4; ++l) {
      // An empty list still gets an address of its own, so its count and not a null pointer makes
      // it empty.
      GuestAddr elements = Alloc(sizeof(FrameBox) * std::max(counts[l], 1u));
      for (uint32_t k = 0; k < counts[l]; ++k) {
        auto& e = g().ref<FrameBox>(elements + sizeof(FrameBox) * k);
        // Distinct for each entry and list: entry 7 with l = 2 gives 0x80 | 30 = 0x9E. The largest
        // value, 11 * 4 + 3 = 47, stays clear of the 0x80 bit.
        e.kindByte = uint8_t(0x80 | (entry * 4 + l));
        e.size[0] = 4, e.size[1] = 5, e.size[2] = 6;
        e.offset[0] = 10, e.offset[1] = -3, e.offset[2] = 2;
      }
      s.lists[l] = {elements, counts[l]};
    }
    // Planting an entry again replaces its set. An entry without a set adds no boxes, which lets
    // tests leave slots 1 and 2 unset.
    g().set_u32(sets_ + 4 * entry, set);
    return set;
  }
  void Register() { Fighter::RegisterFrameBoxes(g(), f_); }
  // Box lists are numbered from 1, so index 0 of the result is list 1.
  std::array<uint32_t, 4> Counts() {
    return {BoxListCount(g(), 1), BoxListCount(g(), 2), BoxListCount(g(), 3), BoxListCount(g(), 4)};
  }
  // Suits lists 1 and 2, which hold HitBoxRecords; list 3 is read as HurtBoxRecord and list 4 as
  // plain BoxRecord.
  const HitBoxRecord& Hit(size_t list, uint32_t i) {
    return g().ref<HitBoxRecord>(BoxListRecord(g(), list, i));
  }
  std::array<uint8_t, 4> Flags(size_t list, uint32_t i) {
    const auto& r = Hit(list, i);
    return {r.timerFlags[0], r.timerFlags[1], r.timerFlags[2], r.timerFlags[3]};
  }
  std::array<uint8_t, 12> Block(size_t list, uint32_t i) {
    std::array<uint8_t, 12> out;
    // The bytes are compared raw from power onwards, so the fields after it must stay contiguous
    // and in order.
    std::memcpy(out.data(), &Hit(list, i).power, 12);
    return out;
  }
  // Repeats the first 12 bytes that PlantSet writes, 0x10 to 0x1B with byte 4 replaced, so the two
  // must change together.
  static std::array<uint8_t, 12> PlantedBlock(uint8_t hit = 1) {
    std::array<uint8_t, 12> out;
    for (uint8_t i = 0; i < 12; ++i) out[i] = uint8_t(0x10 + i);
    out[4] = hit;
    return out;
  }

  GuestAddr f_, table_, animations_, sets_, frame_;
};

// Slot 1 holding 2 reads entry 3 * 2 + 1 = 7 and slot 2 holding 1 reads 3 * 1 + 2 = 5. Over
// entries 0, 7 and 5 the lists get 1 + 2 + 0, 1 + 0 + 1, 1 + 1 + 0 and 1 + 0 + 3 boxes; a wrong
// index would pull in the fives.
TEST_F(FrameBoxesTest, ThreeSlotsFeedAllFourListsFromEntryThreeHPlusI) {
  Frame().shapeSets[0] = 0;  // entry 0
  Frame().shapeSets[1] = 2;  // entry 7
  Frame().shapeSets[2] = 1;  // entry 5
  PlantSet(0, {1, 1, 1, 1});
  PlantSet(7, {2, 0, 1, 0});
  PlantSet(5, {0, 1, 0, 3});
  PlantSet(2, {5, 5, 5, 5});  // entry h = 2 of slot 1 without the 3h + i: never read
  PlantSet(3, {5, 5, 5, 5});  // entry h + i of slot 2
  Frame().slotOffsets[0][0] = 8;
  Frame().slotOffsets[0][1] = -2;
  Frame().frameFlags = 0x0160;  // bits 5, 6, 8
  // The call drops the upper four bits and keeps the lower ones.
  F(f_).object.actor.actionFlags = 0xF7;
  Register();
  EXPECT_EQ(F(f_).object.actor.actionFlags, 0x07);
  EXPECT_EQ(Counts(), (std::array<uint32_t, 4>{3, 2, 2, 4}));

  // Slot 0's list-1 box: slot at (100 + 8 * 2, 50 - 2), element offset (20, -3, 2), extents
  // (8, 5, 6).
  const HitBoxRecord& h = Hit(1, 0);
  EXPECT_EQ(h.box.vtable, HitBoxRecord::kVTable);
  EXPECT_EQ(h.box.owner, f_);
  EXPECT_EQ(GeometryOf(h.box).x, 136);
  EXPECT_EQ(GeometryOf(h.box).y, 45);
  EXPECT_EQ(GeometryOf(h.box).z, 32);
  EXPECT_EQ(GeometryOf(h.box).extentX, 8);
  EXPECT_EQ(GeometryOf(h.box).extentZ, 6);
  EXPECT_EQ(Block(1, 0), PlantedBlock());
  // Frame bits 5 to 8 become the four flags in order; bit 7 is clear in 0x0160, hence the zero.
  EXPECT_EQ(Flags(1, 0), (std::array<uint8_t, 4>{1, 1, 0, 1}));
  EXPECT_EQ(Flags(2, 0), (std::array<uint8_t, 4>{1, 1, 0, 1}));
  // Slot 2 registered no list-1 box (count 0): its list-2 box has a zero block and no flags.
  EXPECT_EQ(Block(2, 1), (std::array<uint8_t, 12>{}));
  EXPECT_EQ(Flags(2, 1), (std::array<uint8_t, 4>{}));

  // Index 1 is slot 1's box, since slot 0 put one in list 3 first. The kind loses its 0x80 bit:
  // 0x9E is stored as 30.
  const auto& hurt = g().ref<HurtBoxRecord>(BoxListRecord(g(), 3, 1));
  EXPECT_EQ(hurt.box.vtable, HurtBoxRecord::kVTable);
  EXPECT_EQ(hurt.hurtKind, 7 * 4 + 2) << "slot 1 used entry 7";
  EXPECT_EQ(g().ref<BoxRecord>(BoxListRecord(g(), 4, 0)).vtable, BoxRecord::kVTable);
  EXPECT_EQ(g().ref<BoxRecord>(BoxListRecord(g(), 4, 2)).x, 100 + 20) << "slot 2 at offset 0";
}

// Lists that must grow and lists with room over junk (storage kept by the clear) end with the
// same bytes, record by record.
TEST_F(FrameBoxesTest, ListsWithRoomOverJunkEndAsListsThatGrew) {
  Frame().shapeSets[1] = 2;  // entry 7
  PlantSet(0, {2, 1, 3, 1});
  PlantSet(7, {1, 2, 1, 2});
  Frame().frameFlags = 0x0120;
  // Copies from first to last, so spare capacity behind the records takes no part in the
  // comparison.
  auto lists = [&] {
    std::array<std::vector<uint8_t>, 4> bytes;
    for (size_t l = 1; l <= 4; ++l) {
      const auto& v = g().ref<GuestVector>(kBoxLists[l - 1]);
      bytes[l - 1].assign(g().host(v.first), g().host(v.last));
    }
    return bytes;
  };
  for (GuestAddr list : kBoxLists) g().ref<GuestVector>(list) = {0u, 0u, 0u};  // no storage yet
  Register();
  const auto grown = lists();
  for (GuestAddr list : kBoxLists) {
    const auto& v = g().ref<GuestVector>(list);
    // The fill covers the whole capacity, not just the used part, so a field that the second
    // Register() left unwritten would show up as 0xA5. It must come after the snapshot and before
    // the clear.
    std::memset(g().host(v.first), 0xA5, v.end - v.first);
  }
  ClearAllBoxLists(g());
  Register();
  EXPECT_EQ(lists(), grown);
}

// The slot offset (16, -2) follows facing alone, while the element offset (20, -3) is mirrored by
// facing XOR slotFlip. Facing 1 gives 100 - 16 - 20 = 64; with slotFlip 1 the element's mirror
// cancels and x is 100 - 16 + 20 = 104. Bit 1 does the same for y.
TEST_F(FrameBoxesTest, FacingNegatesTheSlotOffsetAndTheSlotFlipUndoesTheMirror) {
  PlantSet(0, {0, 0, 0, 1});
  Frame().slotOffsets[0][0] = 8;
  Frame().slotOffsets[0][1] = -2;
  struct Case {
    uint8_t facing, slotFlip;
    int16_t x, y;
  };
  for (const Case& c : {Case{0, 0, 136, 45}, Case{1, 1, 104, 45}, Case{1, 0, 64, 45},
                        Case{2, 0, 116 + 20, 52 + 3}, Case{0, 3, 116 - 20, 48 + 3}}) {
    ClearAllBoxLists(g());
    F(f_).object.body.facing = c.facing;
    Frame().flagBytes[0] = uint8_t(0x10 | c.slotFlip);  // the hit bit is not a flip bit
    Register();
    ASSERT_EQ(BoxListCount(g(), 4), 1u);
    const auto& r = g().ref<BoxRecord>(BoxListRecord(g(), 4, 0));
    EXPECT_EQ(r.x, c.x) << int(c.facing) << " " << int(c.slotFlip);
    EXPECT_EQ(r.y, c.y) << int(c.facing) << " " << int(c.slotFlip);
  }
}

TEST_F(FrameBoxesTest, ListOneNeedsTheAttributeHitByteAndItsEnableBit) {
  // Bits 5 to 8 are all set, so a registered list-1 box would have shown as four ones in the
  // flags.
  Frame().frameFlags = 0x01E0;
  PlantSet(0, {2, 1, 0, 0}, /*hit=*/0);
  Register();
  EXPECT_EQ(Counts(), (std::array<uint32_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(Block(2, 0), PlantedBlock(0)) << "the block was read";
  EXPECT_EQ(Flags(2, 0), (std::array<uint8_t, 4>{})) << "but no list-1 box: no flags";

  ClearAllBoxLists(g());
  // The hit byte is now set, so the mask alone keeps list 1 empty; in that case the block is not
  // read either.
  PlantSet(0, {2, 1, 0, 0}, /*hit=*/1);
  F(f_).object.small.boxLists = 0x20;  // list 1 off
  Register();
  EXPECT_EQ(Counts(), (std::array<uint32_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(Block(2, 0), (std::array<uint8_t, 12>{}));
  EXPECT_EQ(Flags(2, 0), (std::array<uint8_t, 4>{}));
}

TEST_F(FrameBoxesTest, BurstCooldownUnderTheRuleOptionDropsAttackBoxes) {
  Frame().shapeSets[1] = 0;  // entry 1
  PlantSet(0, {1, 1, 1, 1});
  PlantSet(1, {1, 1, 1, 1}, /*hit=*/0);
  // The countdown runs in all three cases, so only the rule and the event differ. Without the drop
  // the sets add up to 1, 2, 2, 2, as entry 1 has no hit byte; with it list 2 loses one box and
  // list 3 both.
  F(f_).countdown1865 = 3;
  struct Case {
    bool rule;
    uint8_t event;
    std::array<uint32_t, 4> counts;
  };
  for (const Case& c :
       {Case{true, 0, {1, 1, 0, 2}}, Case{false, 0, {1, 2, 2, 2}}, Case{true, 4, {1, 2, 2, 2}}}) {
    ClearAllBoxLists(g());
    RuleOption(c.rule);
    Event(c.event);
    Register();
    EXPECT_EQ(Counts(), c.counts) << c.rule << " " << int(c.event);
  }
}

TEST_F(FrameBoxesTest, DefeatedDownFighterRegistersNothingUnlessTheOptionBitIsSet) {
  PlantSet(0, {1, 1, 1, 1});
  F(f_).object.actor.gaugeA = -1;
  struct Case {
    uint8_t down;
    uint16_t options;
    uint32_t boxes;
  };
  // The last case sets the low eight bits of the options, none of which is the option bit.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 0, 4}, Case{1, ProfileRecord::kOptionDownBoxes, 4},
                        Case{1, 0x00FF, 0}}) {
    ClearAllBoxLists(g());
    F(f_).down = c.down;
    Options(c.options);
    // Set again for each case because Register() clears these bits.
    F(f_).object.actor.actionFlags = 0xF0;
    Register();
    auto n = Counts();
    EXPECT_EQ(n[0] + n[1] + n[2] + n[3], c.boxes) << int(c.down) << " " << c.options;
    EXPECT_EQ(F(f_).object.actor.actionFlags, 0) << "cleared before the gate";
  }
}

TEST_F(FrameBoxesTest, MissingFramesFallBackToAnimationSixteenOrRegisterNothing) {
  PlantSet(0, {0, 0, 0, 1});
  AnswerConst(Fighter::kSlotAnimationNumber, 5);  // animation 5 has no frames
  Animation(16) = frame_;
  Register();
  EXPECT_EQ(BoxListCount(g(), 4), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlotAnimationNumber).size(), 2u) << "asked again for the hook";

  // The lists are not cleared from here on, so a count that stays at 1 means that nothing was
  // added.
  Animation(16) = 0;
  F(f_).object.actor.actionFlags = 0xFF;
  Register();
  EXPECT_EQ(BoxListCount(g(), 4), 1u);
  EXPECT_EQ(F(f_).object.actor.actionFlags, 0x0F);

  F(f_).animations = 0;  // no table at all
  F(f_).object.actor.actionFlags = 0xFF;
  Register();
  EXPECT_EQ(BoxListCount(g(), 4), 1u);
  EXPECT_EQ(F(f_).object.actor.actionFlags, 0x0F);
}

TEST_F(FrameBoxesTest, ImageCountsAreBounded) {
  GuestAddr set = PlantSet(0, {0, 0, 0, 1});
  // As a signed number this would be -1 and give no boxes. The array holds exactly 10000 elements,
  // so a loop stopping at that bound stays inside it.
  g().ref<BoxShapeSet>(set).lists[3].count = 0xFFFFFFFF;  // read unsigned: far too many
  g().ref<BoxShapeSet>(set).lists[3].elements = Alloc(sizeof(FrameBox) * 10000);
  Register();
  EXPECT_EQ(BoxListCount(g(), 4), 10000u);
  EXPECT_EQ(logs().Count("boxes of one list"), 1u);
}

}  // namespace
}  // namespace qf::test
