#include "core/input/sequence_records.h"

#include <cstring>
#include <vector>

#include "platform/guest_addresses.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class Sequences : public CoreTest {
 protected:
  Sequences() {
    SequenceTimer::Construct(g(), timer_);
    image().U32(vtable_, 0);
    g().ref<SequenceTimer>(timer_).vtable = vtable_;
  }
  SequenceTimer& timer() { return g().ref<SequenceTimer>(timer_); }
  void UsePattern(uint32_t entry) { image().U32(vtable_, entry); }
  void FeedTimer(std::initializer_list<uint32_t> inputs) {
    for (uint32_t in : inputs) StepSequenceRecordA(g(), timer_, in, 1, 0);
  }
  void FeedTimer(const std::vector<uint32_t>& inputs) {
    for (uint32_t in : inputs) StepSequenceRecordA(g(), timer_, in, 1, 0);
  }
  void Idle(int frames, uint32_t input = 0) {
    for (int i = 0; i < frames; ++i) StepSequenceRecordA(g(), timer_, input, 1, 0);
  }
  GuestAddr timer_ = Alloc(136), vtable_ = Alloc(16);
};

// A timer constructed over junk takes the timer's virtual table and, from its first step, runs a
// pattern to completion with its usual output: eight frames of output value 1.
TEST_F(Sequences, ATimerConstructedOverJunkCompletesAPatternFromItsFirstStep) {
  GuestAddr t = Alloc(136);
  std::memset(g().host(t), 0xCD, 136);
  SequenceTimer::Construct(g(), t);
  auto& s = g().ref<SequenceTimer>(t);
  EXPECT_EQ(s.vtable, SequenceTimer::kVTable);
  s.vtable = vtable_;
  UsePattern(0x8241F3A0);
  for (uint32_t in : {2u, 0u, 2u, 0x100u}) StepSequenceRecordA(g(), t, in, 1, 0);
  EXPECT_EQ(s.output.count, 8);
  EXPECT_EQ(s.output.total, 8);
  EXPECT_EQ(s.outputValue, 1);
  EXPECT_EQ(s.buttonFlags, 1);
}

TEST_F(Sequences, Pattern04CompletesOnTheButtonAfterTwoTaps) {
  UsePattern(0x8241F3A0);
  FeedTimer({2, 0, 2});
  EXPECT_EQ(timer().output.count, 0);
  FeedTimer({0x100});
  EXPECT_EQ(timer().output.count, 8);
  EXPECT_EQ(timer().output.total, 8);
  EXPECT_EQ(timer().buttonFlags, 1);
  EXPECT_EQ(timer().outputValue, 1);
  FeedTimer({0x100});
  EXPECT_EQ(timer().output.count, 7);  // counts down while the hold-off flag is clear
  StepSequenceRecordA(g(), timer_, 0x100, 1, 1);
  EXPECT_EQ(timer().output.count, 7);
}

// Every pattern, with an input script that completes it and the same script without its button.
TEST_F(Sequences, EachPatternRecognisesItsSequence) {
  struct Case {
    uint32_t entry;
    std::vector<uint32_t> directions;
    uint8_t side;
  } cases[] = {
      {0x8241ED88, {2, 4}, 1},       {0x8241EF90, {4, 2, 4}, 1},    {0x8241F198, {8, 2, 4}, 1},
      {0x8241F3A0, {2, 0, 2}, 0},    {0x8241F520, {2, 1}, 0},       {0x8241F6A0, {4, 8, 2, 1}, 1},
      {0x8241F8F8, {4, 2, 8, 4}, 1}, {0x8241FB78, {4, 2, 8, 1}, 0}, {0x8241FDC0, {4, 0, 4}, 1},
      {0x8241FF90, {8, 4, 0, 4}, 1}, {0x824201E0, {5}, 1},          {0x82420370, {6}, 1},
      {0x82420500, {10, 0, 10}, 1},  {0x82420750, {8, 10}, 1},      {0x824201E0, {9}, 0},
      {0x8241FB78, {8, 2, 4, 1}, 1},
  };
  for (const auto& c : cases) {
    for (bool with_button : {true, false}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.entry << " button " << with_button);
      SequenceTimer::Construct(g(), timer_);
      timer().vtable = vtable_;
      UsePattern(c.entry);
      FeedTimer(c.directions);
      FeedTimer({with_button ? 0x100u : 0u});
      EXPECT_EQ(timer().output.count, with_button ? 8 : 0);
      if (with_button) {
        EXPECT_EQ(timer().outputSide, c.side);
      }
    }
  }
}

TEST_F(Sequences, AWaitingStateHoldsItsWindowForSixteenFrames) {
  UsePattern(0x8241F3A0);  // new 2, then pressed 2 within 16 frames
  for (int late : {15, 16, 17}) {
    SCOPED_TRACE(late);
    SequenceTimer::Construct(g(), timer_);
    timer().vtable = vtable_;
    FeedTimer({2});
    Idle(late - 1);
    FeedTimer({2});
    EXPECT_EQ(timer().latch.current, late <= 16 ? 2 : 1);  // too late: the opening again
  }
  // After expiry a "new" opening needs the direction to leave and come back.
  SequenceTimer::Construct(g(), timer_);
  timer().vtable = vtable_;
  FeedTimer({2});
  Idle(17, 2);
  EXPECT_EQ(timer().latch.current, 0);
}

TEST_F(Sequences, ButtonSlotsFollowChangesAndKindOneNeedsBothWithinFourFrames) {
  uint32_t idle_pattern = NextFakeAddress();
  FakeReturning(idle_pattern, 1);  // a pattern that never advances
  UsePattern(idle_pattern);
  SetSequenceKindByte(g(), timer_, 0x101);
  EXPECT_EQ(timer().kind, 1);
  for (int gap : {0, 4, 5}) {
    SCOPED_TRACE(gap);
    SequenceTimer::Construct(g(), timer_);
    timer().vtable = vtable_;
    SetSequenceKindByte(g(), timer_, 1);
    if (gap == 0) {
      FeedTimer({0x300});
    } else {
      FeedTimer({0x100});
      Idle(gap - 1, 0x100);
      FeedTimer({0x300});
    }
    EXPECT_EQ(timer().button[1].count, 5);
    bool expect = gap <= 4;
    EXPECT_EQ(StepSequenceByKind(g(), timer_, 0), expect ? 1u : 0u);
    EXPECT_EQ(timer().buttonFlags, 0);  // act 0 changes nothing
    EXPECT_EQ(StepSequenceByKind(g(), timer_, 1), expect ? 1u : 0u);
    EXPECT_EQ(timer().buttonFlags, expect ? 3 : 0);
  }
  FeedTimer({0x200});  // releasing 0x100 sets its slot too
  EXPECT_EQ(timer().button[0].count, 5);
}

TEST_F(Sequences, KindsDecideTheFlagsArmingAndHoldMode) {
  struct Case {
    uint8_t kind;
    uint32_t bits;
    uint8_t flags;  // 0xFF: nothing armed
  } cases[] = {{3, 0x400, 7},  {3, 0x300, 0xFF}, {2, 0x500, 5},
               {0, 0x1200, 2}, {4, 0x1000, 7},   {9, 0x400, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << std::hex << c.bits);
    SequenceTimer::Construct(g(), timer_);
    SetSequenceKindByte(g(), timer_, c.kind);
    SequenceArmByKind(g(), timer_, c.bits, 0x101, 9);
    if (c.flags == 0xFF) {
      EXPECT_EQ(timer().output.count, 0);
      EXPECT_EQ(timer().outputValue, 0);
    } else {
      EXPECT_EQ(timer().buttonFlags, c.flags);
      EXPECT_EQ(timer().output.count, 9);
      EXPECT_EQ(timer().pendingSide, 1);
      EXPECT_EQ(timer().outputSide, 1);
      EXPECT_EQ(timer().outputValue, 1);
    }
  }
  // Hold mode keeps the output only while none of the kind's buttons is held.
  uint32_t idle_pattern = NextFakeAddress();
  FakeReturning(idle_pattern, 1);
  SequenceTimer::Construct(g(), timer_);
  timer().vtable = vtable_;
  UsePattern(idle_pattern);
  SetSequenceKindByte(g(), timer_, 3);
  SequenceArmByKind(g(), timer_, 0x400, 0, 8);
  timer().holdMode = 1;
  FeedTimer({0, 0});
  EXPECT_EQ(timer().output.count, 8);
  FeedTimer({0x400});
  EXPECT_EQ(timer().output.count, 0);
  SequenceTimerReset(g(), timer_);
  EXPECT_EQ(timer().latch.first, 1);
}

class MultiPress : public CoreTest {
 protected:
  MultiPressRecord& rec() { return g().ref<MultiPressRecord>(at_); }
  void Feed(uint32_t input, uint32_t active = 1) {
    StepSequenceRecordB(g(), at_, input, active, 0);
  }
  GuestAddr at_ = Alloc(68);
};

TEST_F(MultiPress, ASecondPressWithinTwelveFramesArmsTheOutput) {
  for (int gap : {2, 12, 13}) {
    SCOPED_TRACE(gap);
    SequenceInit(g(), at_, 0x1000, 0x102);
    EXPECT_EQ(rec().pressesRequired, 2);
    Feed(0x1000);
    for (int i = 1; i < gap; ++i) Feed(0);
    Feed(0x1000);
    EXPECT_EQ(rec().output.count, gap <= 12 ? 1 : 0);
    EXPECT_EQ(rec().pressesCounted, gap <= 12 ? 2 : 1);
    Feed(0);
    EXPECT_EQ(rec().output.count, 0);  // one frame of output by default
  }
}

TEST_F(MultiPress, EachPressRestartsTheGapAndHoldModeKeepsAHeldOutput) {
  // A further press restarts the window through the latch's first byte, so the new window opens
  // in the frame after the press: the next press may come up to 13 frames later.
  for (int last_gap : {13, 14}) {
    SCOPED_TRACE(last_gap);
    SequenceInit(g(), at_, 8, 3);
    for (int gap : {12, last_gap}) {  // presses at 0, 12 and 12 + last_gap
      Feed(8);
      for (int i = 1; i < gap; ++i) Feed(0);
    }
    Feed(8);
    EXPECT_EQ(rec().output.count, last_gap <= 13 ? 1 : 0);
    EXPECT_EQ(rec().pressesCounted, last_gap <= 13 ? 3 : 1);
  }

  SequenceInit(g(), at_, 8, 2);
  Feed(8), Feed(0), Feed(8);
  EXPECT_EQ(rec().output.count, 1);
  rec().holdMode = 1;
  Feed(8);
  EXPECT_EQ(rec().output.count, 1);  // kept while a masked button is held
  Feed(0);
  EXPECT_EQ(rec().output.count, 0);
  LatchRecordInit(g(), at_);
  EXPECT_EQ(rec().latch.first, 1);
}

TEST_F(MultiPress, EdgesWhileInactiveAreTakenInTheFirstActiveFrame) {
  SequenceInit(g(), at_, 4, 2);
  Feed(4);
  Feed(0);
  Feed(4, 0);  // inactive: the words stay
  EXPECT_EQ(rec().current, 0u);
  Feed(4);  // the bit set while inactive counts as pressed now
  EXPECT_EQ(rec().output.count, 1);
}

class Chord : public CoreTest {
 protected:
  ChordRecord& rec() { return g().ref<ChordRecord>(at_); }
  void Feed(uint32_t input) { StepSequenceRecordC(g(), at_, input, 1, 0); }
  GuestAddr at_ = Alloc(76);
};

TEST_F(Chord, BothGroupsWithinFourFramesInModeZero) {
  for (int gap : {0, 4, 5}) {
    SCOPED_TRACE(gap);
    InitTripleCallbackRecord(g(), at_, 0x100, 0x200, 0);
    EXPECT_EQ(rec().outputLength, 8);
    if (gap == 0) {
      Feed(0x300);
    } else {
      Feed(0x100);
      for (int i = 1; i < gap; ++i) Feed(0);
      Feed(0x200);
    }
    EXPECT_EQ(rec().output.count, gap <= 4 ? 8 : 0);
  }
  ClearSequenceWords(g(), at_);
  EXPECT_EQ(rec().windowA.count, 0);
}

TEST_F(Chord, ModeOneWantsGroupBPressedWhileAIsHeld) {
  InitTripleCallbackRecord(g(), at_, 0x1000, 0x100, 0x201);
  EXPECT_EQ(rec().mode, 1);
  Feed(0x100);
  EXPECT_EQ(rec().output.count, 0);
  Feed(0x1000);
  Feed(0x1100);
  EXPECT_EQ(rec().output.count, 8);
  rec().hold = 1;
  Feed(0x1100);
  EXPECT_EQ(rec().output.count, 8);  // not ticked while held
}

// A pattern that never settles is given up for the frame after 10,000 passes, and one that is not
// built at all is not run: each says so once, and the frame goes on.
TEST_F(Sequences, APatternThatNeverSettlesOrIsNotBuiltEndsTheFrame) {
  GuestAddr spin = NextFakeAddress();
  FakeReturning(spin, 0);
  UsePattern(spin);
  Idle(2);
  EXPECT_EQ(CallCount(spin), 20000u);
  EXPECT_EQ(logs().Count("did not settle in 10000 passes"), 1u);
  UsePattern(0x82400000);  // nothing answers it
  Idle(2);
  EXPECT_EQ(logs().Count("pattern machine at 82400000 is not built"), 1u);
}

}  // namespace
}  // namespace qf::test
