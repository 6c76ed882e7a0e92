/*
 * Checks small fighter methods that pass a call on to a class slot after changing a few registers,
 * plus some that read or set the animation. The slots are recorders, so a test loads the
 * registers, calls the method by guest address and compares the recorded registers with what
 * should have arrived. Float constants come from the guest image and are filled in by the fixture,
 * so the expected values depend on those numbers.
 */
#include "core/image_constants.h"
#include "core/sprites/sprite_object.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {
namespace {

class ForwardersTest : public SlotFighterTest {
 protected:
  ForwardersTest()
      : SlotFighterTest({Fighter::kSlotFloatPairA, Fighter::kSlotFloatPairB, Fighter::kSlotWith20,
                         Fighter::kSlotWith18, Fighter::kSlot231}) {
    f_ = NewFighter();
    // The four constants differ, so a recorded value tells which one was read, and they are exact
    // in binary, so they compare equal after widening to double. The last makes 32 * 0.3125 = 10,
    // the divisor in the scaling test.
    image().F32(addr::kFloat82000D98, 0.25f);
    image().F32(addr::kLevelWeight, 0.75f);
    image().F32(addr::kOne, 1.5f);
    image().F32(kStatRateFactor, 0.3125f);  // with the base move rate 32: a divisor of 10
    AnswerConst(Fighter::kSlotFloatPairA, 77);
  }
  // Calls a pass-through method at `address` with the registers the test set.
  uint32_t Raw(GuestAddr address) {
    // Sets r3 and nothing else, so registers left by an earlier call are passed too. A test that
    // checks a register has to load it before each call.
    g().ctx.r3.u64 = f_;
    rex::CallIndirect(g().ctx, base(), address);
    return g().ctx.r3.u32;
  }

  GuestAddr f_;
};

TEST_F(ForwardersTest, RuleOptionMovesAnimationsToTheAlternateSet) {
  struct Case {
    bool rule;
    uint8_t event;
    int32_t in, played;
  };
  // With the rule option on and event 0, numbers below 256 move up by 256: 5 becomes 261 and -1
  // becomes 255, while 256 is already in the upper set and stays. A running event or the option
  // being off leaves 5 alone.
  for (const Case& c : {Case{true, 0, 5, 261}, Case{true, 0, 255, 511}, Case{true, 0, 256, 256},
                        Case{true, 0, -1, 255}, Case{true, 3, 5, 5}, Case{false, 0, 5, 5}}) {
    RuleOption(c.rule);
    Event(c.event);
    // A value no case expects, so a call that stores nothing fails.
    F(f_).sprite.base.animation = 9999;
    Fighter::RestartAnimation(g(), f_, c.in);
    EXPECT_EQ(F(f_).sprite.base.animation, c.played) << c.rule << " " << c.in;
  }
}

TEST_F(ForwardersTest, SlotThreeCountIsScaledByTheMoveRateAndTruncated) {
  // 27 / 10 is 2.7 and becomes 2; -27 becomes -2, not -3, so the cut is toward zero.
  for (auto [count, scaled] : {std::pair{-27, -2}, {27, 2}, {0, 0}}) {
    g().ctx.f[1].f64 = 1.25;
    g().ctx.f[2].f64 = -3.5;
    g().ctx.r6.u64 = uint64_t(int64_t(count));
    g().ctx.r5.u64 = 0xAAAA;
    EXPECT_EQ(Raw(Fighter::ForwardSlot3ScaledByRateAddress), 77u);
    const SlotCall& c = slot_calls_.back();
    EXPECT_EQ(c.slot, Fighter::kSlotFloatPairA);
    EXPECT_EQ(int32_t(c.r6), scaled) << count;
    EXPECT_EQ(c.f1, 1.25);
    EXPECT_EQ(c.f2, -3.5);
    EXPECT_EQ(c.r5, 0xAAAAu) << "passed through";
  }
}

TEST_F(ForwardersTest, ConstantForwardersSetOnlyTheirOwnRegisters) {
  struct Case {
    GuestAddr address;
    SlotCall call;  // with r4 = 7, r5 = 0x55, r6 = 0x66 on entry and f1, f2 = 9
  };
  // A register the method sets shows its constant, and the others keep their entry values. For
  // slot 191 the 7 in r6 is set by the method, since 0x66 went in. The fighter is 0 in the rows
  // and filled in below.
  for (const Case& c : {
           Case{Fighter::ForwardSlot3Const10Address,
                {Fighter::kSlotFloatPairA, 0, 7, 0x55, 10, 0.25, 0.75}},
           Case{Fighter::ForwardSlot191ConstAAddress,
                {Fighter::kSlotFloatPairB, 0, 7, 0x55, 7, 1.5, 1.5}},
           Case{Fighter::ForwardSlot191ConstBAddress,
                {Fighter::kSlotFloatPairB, 0, 7, 0x55, 7, 0.75, 0.75}},
           Case{Fighter::ForwardSlot192With20Address,
                {Fighter::kSlotWith20, 0, 20, 0x55, 0x66, 9, 9}},
           Case{Fighter::ForwardSlot194With18Address,
                {Fighter::kSlotWith18, 0, 18, 0x55, 0x66, 9, 9}},
       }) {
    g().ctx.r4.u64 = 7;
    g().ctx.r5.u64 = 0x55;
    g().ctx.r6.u64 = 0x66;
    g().ctx.f[1].f64 = g().ctx.f[2].f64 = 9;
    Raw(c.address);
    SlotCall want = c.call;
    want.fighter = f_;
    EXPECT_EQ(slot_calls_.back(), want) << std::hex << c.address;
  }
}

TEST_F(ForwardersTest, Slot231TakesBUnderTheRuleOption) {
  for (bool rule : {false, true}) {
    RuleOption(rule);
    g().ctx.r4.u64 = 4;
    // With the option on, 4 and 5 go in and the slot receives 5 in r4, so the second argument has
    // moved into the first one's place.
    g().ctx.r5.u64 = rule ? 5 : 4;
    Raw(Fighter::ForwardSlot231ByOptionAddress);
    EXPECT_EQ(slot_calls_.back().r4, rule ? 5u : 4u);
  }
}

TEST_F(ForwardersTest, FrameEnteredOnlyOnThatFrame) {
  F(f_).sprite.base.frame = 3;
  F(f_).sprite.base.entered = 1;
  g().ctx.r4.u64 = 3;
  EXPECT_EQ(Raw(Fighter::IsAnimationFrameEnteredAddress), 1u);
  // The entered flag is still 1, so it is the frame number, 2 against 3, that makes the answer 0.
  g().ctx.r4.u64 = 2;
  EXPECT_EQ(Raw(Fighter::IsAnimationFrameEnteredAddress), 0u);
  g().ctx.r4.u64 = 77;
  EXPECT_EQ(Raw(Fighter::DoNothingAddress), f_) << "r3 unchanged";
}

}  // namespace
}  // namespace qf::test
