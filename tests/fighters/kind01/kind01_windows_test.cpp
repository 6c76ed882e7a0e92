// The kind-1 special moves' windows: arming by request code, the per-frame steps, and the three
// releases with their orders, flags, once-flags and the button move.
#include <gtest/gtest.h>

#include <vector>

#include "core/records/game_state.h"
#include "fighters/kind01/fighter_kind01.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using K = FighterKind01;

class Kind01WindowTest : public KindFighterTest {
 protected:
  // A constructed kind-1 fighter on the fixture's table with the class's timer mode (the last
  // five windows take the 0x400 masks).
  GuestAddr Kind01() {
    GuestAddr f = NewKind(sizeof(FighterKind01));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    K::ConfigureTimers(g(), f);
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, SequenceTimer FighterKind01::*member) {
    return g().ref<FighterKind01>(f).*member;
  }
  MultiPressRecord& Press(GuestAddr f, MultiPressRecord FighterKind01::*member) {
    return g().ref<FighterKind01>(f).*member;
  }
  // A window open with its flags and direction, as an arming leaves it.
  void Open(GuestAddr f, SequenceTimer FighterKind01::*member, uint8_t flags, uint8_t side = 0) {
    SequenceTimer& t = Timer(f, member);
    t.output.count = 9;
    t.buttonFlags = flags;
    t.outputSide = side;
  }
  std::vector<uint32_t> Started() const {
    std::vector<uint32_t> out;
    for (uint32_t s : SlotOrder()) {
      if (s >= K::kSlotSpecialW1A || s == K::kSlotButtonMove) out.push_back(s);
    }
    return out;
  }
};

TEST_F(Kind01WindowTest, EachCodeArmsItsWindowForNineFramesWithItsFlag) {
  struct Case {
    int32_t code;
    SequenceTimer FighterKind01::*member;
    uint8_t flag;
  };
  const Case cases[] = {
      {100, &K::windowW1, 0x01},
      {101, &K::windowW1, 0x02},
      {102, &K::windowW2, 0x01},
      {103, &K::windowW2, 0x02},
      {104, &K::windowW3, 0x01},
      {105, &K::windowW3, 0x02},
      {106, &K::windowW4, 0x02},
      {200, &K::windowW5, 0x01},
      {201, &K::windowW5, 0x02},
      // The last five windows' kind byte (3) marks all three flags.
      {300, &K::windowW6, 0x07},
      {301, &K::windowW7, 0x07},
      {302, &K::windowW8, 0x07},
      {303, &K::windowW9, 0x07},
      {304, &K::windowW10, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = Kind01();
    K::ArmSpecialWindow(g(), f, c.code, 1);
    const SequenceTimer& t = Timer(f, c.member);
    EXPECT_EQ(t.output.count, 9);
    EXPECT_EQ(t.buttonFlags, c.flag);
    // 106 arms with the direction inverted.
    EXPECT_EQ(t.outputSide, c.code == 106 ? 0 : 1);
  }
  // 106 with direction 0 stores 1; releasing W4 then faces 0.
  GuestAddr f = Kind01();
  K::ArmSpecialWindow(g(), f, 106, 0);
  EXPECT_EQ(Timer(f, &K::windowW4).outputSide, 1);
  open_gates_ = {3};
  Body(f).facing = 1;
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialW4});
}

TEST_F(Kind01WindowTest, Codes12And13RestartAPressRecordAndOtherCodesOnlyTheBase) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Kind01();
    K::ArmSpecialWindow(g(), f, 12, 0);
    const MultiPressRecord& s1 = Press(f, &K::recordS1);
    EXPECT_EQ(s1.output.count, s1.outputLength + 1);
    EXPECT_EQ(s1.output.total, s1.outputLength + 1);
    K::ArmSpecialWindow(g(), f, 13, 0);
    const MultiPressRecord& chosen = Press(f, ruled ? &K::recordS3 : &K::recordS2);
    const MultiPressRecord& other = Press(f, ruled ? &K::recordS2 : &K::recordS3);
    EXPECT_EQ(chosen.output.count, chosen.outputLength + 1);
    EXPECT_EQ(other.output.count, 0);
  }
  RuleOption(false);
  // Codes outside the table touch no member of the class.
  for (int32_t code : {11, 14, 99, 107, 199, 202, 299, 305}) {
    SCOPED_TRACE(code);
    GuestAddr f = Kind01();
    std::vector<uint8_t> before(
        g().host(f + sizeof(Fighter)),
        g().host(f + sizeof(Fighter)) + sizeof(FighterKind01) - sizeof(Fighter));
    K::ArmSpecialWindow(g(), f, code, 1);
    std::vector<uint8_t> after(
        g().host(f + sizeof(Fighter)),
        g().host(f + sizeof(Fighter)) + sizeof(FighterKind01) - sizeof(Fighter));
    EXPECT_EQ(before, after);
  }
}

TEST_F(Kind01WindowTest, TheFirstReleaseTakesW1ThenW2W3W4AndRecordE) {
  open_gates_ = {0, 1, 2, 3, 4};
  // Everything open: each call takes the first still open, in order.
  GuestAddr f = Kind01();
  Open(f, &K::windowW1, 0x02, 1);
  Open(f, &K::windowW2, 0x01);
  Open(f, &K::windowW3, 0x02);
  Open(f, &K::windowW4, 0x02, 1);
  g().ref<FighterKind01>(f).recordE.output.count = 3;
  const std::vector<uint32_t> order = {K::kSlotSpecialW1B, K::kSlotSpecialW2A, K::kSlotSpecialW3B,
                                       K::kSlotSpecialW4, K::kSlotSpecialE};
  for (size_t i = 0; i < order.size(); ++i) {
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u) << i;
    EXPECT_EQ(Started(), std::vector<uint32_t>{order[i]});
    if (i == 0) {
      EXPECT_EQ(Body(f).facing, 1);  // W1's direction
    }
  }
  EXPECT_EQ(g().ref<FighterKind01>(f).recordE.output.count, 0);
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 0u);

  // W1 without a flag: consumed with no move, the facing from it, 1.
  GuestAddr h = Kind01();
  Open(h, &K::windowW1, 0, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMove(g(), h), 1u);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Body(h).facing, 1);
  EXPECT_EQ(Timer(h, &K::windowW1).output.count, 0);

  // W4 with flag 0x01 only stays open and record E goes next; a closed gate skips W1.
  GuestAddr k = Kind01();
  Open(k, &K::windowW1, 0x01);
  Open(k, &K::windowW4, 0x01);
  g().ref<FighterKind01>(k).recordE.output.count = 1;
  open_gates_ = {3, 4};
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMove(g(), k), 1u);
  EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialE});
  EXPECT_EQ(Timer(k, &K::windowW4).output.count, 9);
  EXPECT_EQ(Timer(k, &K::windowW1).output.count, 9);
}

TEST_F(Kind01WindowTest, TheSecondReleaseFiresEachMoveOnceAndTakesThePressRecords) {
  open_gates_ = {5, 6};
  GuestAddr f = Kind01();
  // W5 with both flags: 0x02's move first, then 0x01's, then neither (W5 closed, gate 5 next).
  for (uint32_t expect : {K::kSlotSpecialW5B, K::kSlotSpecialW5A}) {
    Open(f, &K::windowW5, 0x03);
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMoveB(g(), f), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{expect});
  }
  EXPECT_EQ(g().ref<Fighter>(f).flagWord & 0x0C, 0x0Cu);
  Open(f, &K::windowW5, 0x03);
  Press(f, &K::recordS1).output.count = 2;
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialS1});
  EXPECT_EQ(Timer(f, &K::windowW5).output.count, 0);
  // S1 open again but used: closed, 0.
  Press(f, &K::recordS1).output.count = 2;
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMoveB(g(), f), 0u);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Press(f, &K::recordS1).output.count, 0);
  // The option bit 0x40 of +1178 reads every once-flag as clear.
  Options(0x40);
  Press(f, &K::recordS1).output.count = 2;
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialS1});
  Options(0);

  // S2 (S3 under the rule option) before S1; a used one goes on to S1; gate 5 closed: 0.
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr h = Kind01();
    Press(h, ruled ? &K::recordS3 : &K::recordS2).output.count = 2;
    Press(h, ruled ? &K::recordS2 : &K::recordS3).output.count = 2;
    Press(h, &K::recordS1).output.count = 2;
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMoveB(g(), h), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialS23});
    Press(h, ruled ? &K::recordS3 : &K::recordS2).output.count = 2;
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMoveB(g(), h), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotSpecialS1});
    EXPECT_EQ(Press(h, ruled ? &K::recordS3 : &K::recordS2).output.count, 0);
    open_gates_ = {6};
    Press(h, &K::recordS1).output.count = 2;
    EXPECT_EQ(K::ReleaseSpecialMoveB(g(), h), 0u);
    EXPECT_EQ(Press(h, &K::recordS1).output.count, 2);
    open_gates_ = {5, 6};
  }
}

TEST_F(Kind01WindowTest, TheThirdReleaseTakesTheLastFiveInItsOrderThenTheButtonMove) {
  ObjectRegistry::Init(g(), 2);
  open_gates_ = {7, 8, 9, 10, 11};
  GuestAddr f = Kind01();
  for (auto m : {&K::windowW6, &K::windowW7, &K::windowW8, &K::windowW9, &K::windowW10}) {
    Open(f, m, 0, 1);
  }
  // W9, W10, W7, W6, W8: W10 and W6 turn the fighter.
  struct Step {
    uint32_t slot;
    bool turns;
  };
  const Step order[] = {{285, false}, {286, true}, {283, false}, {282, true}, {284, false}};
  for (const Step& s : order) {
    SCOPED_TRACE(s.slot);
    Body(f).facing = 0;
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMoveC(g(), f), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{s.slot});
    EXPECT_EQ(Body(f).facing, s.turns ? 1 : 0);
  }
  // None open: the second input word's 0x400 (0x800 under the rule option) starts slot 88 and the
  // option selector 64.0 above the fighter.
  Body(f).scaleY = 256;
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    const std::vector<GuestAddr> before = Objects();
    F(f).input.pad.pressed = ruled ? 0x400 : 0x800;  // the other button: nothing
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMoveC(g(), f), 0u);
    EXPECT_TRUE(Started().empty());
    F(f).input.pad.pressed = ruled ? 0x800 : 0x400;
    EXPECT_EQ(K::ReleaseSpecialMoveC(g(), f), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{K::kSlotButtonMove});
    // The selector keeps its offset from the owner in +24 .. +32.
    size_t selectors = 0;
    for (GuestAddr o : MadeSince(before)) {
      const BodyRecord& b = g().ref<GameObject>(o).body;
      if (b.velocity[0] == 0 && b.velocity[1] == -0x400000 && b.velocity[2] == 0) ++selectors;
    }
    EXPECT_EQ(selectors, 1u);
  }
}

}  // namespace
}  // namespace qf::test
