// The kind-4 sequence members: the arming by selector, the per-frame step, and the three checks
// that turn an armed member into one of the class's follow-ups.
#include <gtest/gtest.h>

#include <vector>

#include "core/records/save_blocks.h"
#include "fighters/kind04/fighter_kind04.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

using K = FighterKind04;

class Kind04SequencesTest : public KindFighterTest {
 protected:
  Kind04SequencesTest() {
    f_ = NewKind(sizeof(FighterKind04));
    K::Construct(g(), f_);
    g().set_u32(f_, vtable_);
    K::ConfigureTimers(g(), f_);
    // Slot 88 records on its own.
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [this](Guest) { ++option_entries_; });
    g().set_u32(vtable_ + 4 * K::kSlotOptionEntry, fake);
  }
  FighterKind04& View() { return g().ref<FighterKind04>(f_); }
  SequenceTimer& T(int i) { return View().timers[i]; }
  void Open(int i, uint8_t bits, uint8_t side = 0) {
    T(i).output.count = 5;
    T(i).buttonFlags = bits;
    T(i).outputSide = side;
  }
  // The class's own slots called, in order.
  std::vector<uint32_t> Own() const {
    std::vector<uint32_t> out;
    for (uint32_t s : SlotOrder()) {
      if (s >= kind_slot::kFirstOwn) out.push_back(s);
    }
    return out;
  }

  GuestAddr f_ = 0;
  int option_entries_ = 0;
};

TEST_F(Kind04SequencesTest, SelectorsArmTheirMembers) {
  // 100: the direction record of the facing given, both counters at its count + 1.
  View().directionD0.outputLength = 6;
  View().directionD1.outputLength = 3;
  K::ResetSequenceCounter(g(), f_, 100, 0);
  EXPECT_EQ(View().directionD0.output.count, 7);
  EXPECT_EQ(View().directionD0.output.total, 7);
  EXPECT_EQ(View().directionD1.output.count, 0);
  K::ResetSequenceCounter(g(), f_, 100, 1);
  EXPECT_EQ(View().directionD1.output.count, 4);
  // The timers: 9 frames, the facing kept; T6 .. T9 only by 1024 (their kind byte 3).
  struct Case {
    int32_t selector;
    int timer;
  };
  for (const Case& c : {Case{101, 0}, Case{104, 1}, Case{106, 2}, Case{200, 3}, Case{201, 3},
                        Case{300, 6}, Case{301, 7}, Case{302, 8}, Case{303, 9}}) {
    SCOPED_TRACE(c.selector);
    SequenceTimerReset(g(), rex::AddrOf(f_, &FighterKind04::timers) + 136 * c.timer);
    K::ResetSequenceCounter(g(), f_, c.selector, 1);
    EXPECT_EQ(T(c.timer).output.count, 9);
    EXPECT_EQ(T(c.timer).outputSide, 1);
  }
  // 202 and 203: T5 under the rule option, T4 otherwise.
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    SequenceTimerReset(g(), rex::AddrOf(f_, &FighterKind04::timers) + 136 * 4);
    SequenceTimerReset(g(), rex::AddrOf(f_, &FighterKind04::timers) + 136 * 5);
    K::ResetSequenceCounter(g(), f_, 202, 0);
    EXPECT_EQ(T(5).output.count, option ? 9 : 0);
    EXPECT_EQ(T(4).output.count, option ? 0 : 9);
  }
  // Any other selector arms nothing.
  RuleOption(false);
  for (int i = 0; i < 10; ++i)
    SequenceTimerReset(g(), rex::AddrOf(f_, &FighterKind04::timers) + 136 * i);
  K::ResetSequenceCounter(g(), f_, 107, 0);
  K::ResetSequenceCounter(g(), f_, 304, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(T(i).output.count, 0) << i;
}

TEST_F(Kind04SequencesTest, TheDashThenTheEarlyWindows) {
  open_gates_ = {0, 1, 2, 3};
  // D0 and D1 both open: D0 first, facing right; D1 waits for the next call.
  View().directionD0.output.count = 2;
  View().directionD1.output.count = 2;
  Body(f_).facing = 1;
  EXPECT_EQ(K::CheckDashAndEarlySequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotDash});
  EXPECT_EQ(Body(f_).facing, 0);
  EXPECT_EQ(View().directionD0.output.count, 0);
  EXPECT_EQ(View().directionD1.output.count, 2);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckDashAndEarlySequences(g(), f_), 1u);
  EXPECT_EQ(Body(f_).facing, 1);
  EXPECT_EQ(View().directionD1.output.count, 0);
  // T0 without a variant bit: no follow-up, but consumed and answered 1.
  slot_calls_.clear();
  Open(0, 0);
  EXPECT_EQ(K::CheckDashAndEarlySequences(g(), f_), 1u);
  EXPECT_TRUE(Own().empty());
  EXPECT_EQ(T(0).output.count, 0);
  // The variants by bit (0x02 first) and T2's facing.
  struct Case {
    int timer;
    uint8_t bits;
    uint32_t slot;
    uint8_t facing;
  };
  for (const Case& c : {Case{0, 3, 274, 0}, Case{0, 1, 273, 0}, Case{1, 2, 276, 0},
                        Case{1, 1, 275, 0}, Case{2, 2, 278, 1}, Case{2, 1, 277, 1}}) {
    SCOPED_TRACE(c.slot);
    slot_calls_.clear();
    Body(f_).facing = 0;
    Open(c.timer, c.bits, 1);
    EXPECT_EQ(K::CheckDashAndEarlySequences(g(), f_), 1u);
    EXPECT_EQ(Own(), std::vector<uint32_t>{c.slot});
    EXPECT_EQ(Body(f_).facing, c.facing);
  }
  // A closed gate leaves its window armed.
  open_gates_ = {};
  Open(0, 1);
  EXPECT_EQ(K::CheckDashAndEarlySequences(g(), f_), 0u);
  EXPECT_EQ(T(0).output.count, 5);
}

TEST_F(Kind04SequencesTest, TheMiddleWindowsFireOnceEachUntilTheOptionLiftsTheFlags) {
  open_gates_ = {4, 5, 6};
  // T3's bit-1 variant: slot 280 and flag bit 1.
  Open(3, 2);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotT3Bit1});
  EXPECT_EQ(F(f_).flagWord, 0x2u);
  EXPECT_EQ(T(3).output.count, 0);
  // Again with its flag set: T3 consumed without a follow-up, and T4 fires instead.
  slot_calls_.clear();
  Open(3, 2);
  Open(4, 1, 1);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotMiddleBit0});
  EXPECT_EQ(T(3).output.count, 0);
  EXPECT_EQ(T(4).output.count, 0);
  EXPECT_EQ(Body(f_).facing, 1);
  EXPECT_EQ(F(f_).flagWord, 0x6u);
  // T4 with its variant's flag set: consumed, answered 0.
  slot_calls_.clear();
  Open(4, 1);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 0u);
  EXPECT_TRUE(Own().empty());
  EXPECT_EQ(T(4).output.count, 0);
  // Option bit 0x40: every flag reads clear, so the variant fires again.
  Options(ProfileRecord::kOptionNoFlagTest);
  Open(4, 1);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotMiddleBit0});
}

TEST_F(Kind04SequencesTest, TheMiddleMemberIsChosenByTheOptionAtCheckTime) {
  open_gates_ = {4};
  // Armed under the option (T5), checked without it: T4 is read and T5 stays armed.
  RuleOption(true);
  K::ResetSequenceCounter(g(), f_, 203, 0);
  T(5).buttonFlags = 2;
  RuleOption(false);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 0u);
  EXPECT_EQ(T(5).output.count, 9);
  RuleOption(true);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotMiddleBit1});
  EXPECT_EQ(T(5).output.count, 0);
  // The gate closed: nothing read.
  open_gates_ = {};
  Open(5, 1);
  EXPECT_EQ(K::CheckMiddleSequences(g(), f_), 0u);
  EXPECT_EQ(T(5).output.count, 5);
}

TEST_F(Kind04SequencesTest, TheLateWindowsThenTheOptionSelector) {
  ObjectRegistry::Init(g(), 2);
  open_gates_ = {7, 8, 9, 10};
  // T7 before T6; both bring the facing back, T8 and T9 do not.
  Open(6, 0, 1);
  Open(7, 0, 1);
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotLateT7});
  EXPECT_EQ(Body(f_).facing, 1);
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), (std::vector<uint32_t>{K::kSlotLateT7, K::kSlotLateT6}));
  Body(f_).facing = 0;
  Open(8, 0, 1);
  Open(9, 0, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(Own(), (std::vector<uint32_t>{K::kSlotLateT8, K::kSlotLateT9}));
  EXPECT_EQ(Body(f_).facing, 0);
  // Nothing armed: the extra button (0x400, 0x800 under the rule option) brings the selector up.
  Body(f_).scaleY = 256;
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    F(f_).input.pad.pressed = option ? 0x400 : 0x800;
    EXPECT_EQ(K::CheckLateSequences(g(), f_), 0u);
    F(f_).input.pad.pressed = option ? 0x800 : 0x400;
    int before = option_entries_;
    const std::vector<GuestAddr> made = Objects();
    EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
    EXPECT_EQ(option_entries_, before + 1);
    std::vector<GuestAddr> selector = MadeSince(made);
    ASSERT_EQ(selector.size(), 1u);
    const BodyRecord& b = g().ref<GameObject>(selector[0]).body;
    EXPECT_EQ(b.velocity[0], 0);
    EXPECT_EQ(b.velocity[1], Fixed16(-88));  // at scale 1.0
    EXPECT_EQ(b.velocity[2], 0);
  }
}

TEST_F(Kind04SequencesTest, TheStepCountsEveryArmedMemberDown) {
  View().directionD0.outputLength = 6;
  View().directionD1.outputLength = 6;
  K::ResetSequenceCounter(g(), f_, 100, 0);
  K::ResetSequenceCounter(g(), f_, 100, 1);
  for (int32_t s : {101, 103, 105, 200, 202, 300, 301, 302, 303})
    K::ResetSequenceCounter(g(), f_, s, 0);
  Open(5, 0);
  K::UpdateTimersOrLinked(g(), f_);
  EXPECT_LT(View().directionD0.output.count, 7);
  EXPECT_LT(View().directionD1.output.count, 7);
  for (int i = 0; i < 10; ++i) EXPECT_LT(T(i).output.count, i == 5 ? 5 : 9) << i;
}

}  // namespace
}  // namespace qf::test
