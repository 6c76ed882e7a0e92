#include "core/timing/state_latch.h"

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class StateLatchTest : public CoreTest {
 protected:
  StateLatch& latch() { return g().ref<StateLatch>(at_); }
  void Expect(int cur, int prev, int changed, int first, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(latch().current, cur);
    EXPECT_EQ(latch().previous, prev);
    EXPECT_EQ(latch().changed, changed);
    EXPECT_EQ(latch().first, first);
  }
  GuestAddr at_ = Alloc(16);
};

TEST_F(StateLatchTest, FirstCommitAfterInitAlwaysReportsAChange) {
  latch().spare = 0x5A;
  latch().changed = 1;
  StateLatchInit(g(), at_, 3);
  Expect(3, 3, 0, 1, "armed");
  EXPECT_EQ(latch().pending, 3);
  EXPECT_EQ(latch().spare, 0);

  StateLatchCommit(g(), at_);
  Expect(3, 3, 1, 0, "first commit");
  StateLatchCommit(g(), at_);
  Expect(3, 3, 0, 0, "nothing requested");
}

// Requests between two commits do not queue: the commit enters the one pending then, judged
// against the state it is in, and `previous` names the last state left, never one only requested.
TEST_F(StateLatchTest, OnlyTheLastRequestIsEnteredAndTheSpareByteIsKept) {
  StateLatchInit(g(), at_, 3);
  StateLatchCommit(g(), at_);
  latch().spare = 7;
  latch().pending = 4;
  StateLatchCommit(g(), at_);
  Expect(4, 3, 1, 0, "entered 4");
  latch().pending = 5;  // requested, then withdrawn before the commit
  latch().pending = 4;
  StateLatchCommit(g(), at_);
  Expect(4, 3, 0, 0, "5 was never entered and 4 is not entered again");
  latch().pending = 3;  // the previous state is entered again like any other
  latch().pending = 6;
  StateLatchCommit(g(), at_);
  Expect(6, 4, 1, 0, "entered 6 from 4");
  StateLatchCommit(g(), at_);
  Expect(6, 4, 0, 0, "stays");
  EXPECT_EQ(latch().spare, 7);
}

TEST_F(StateLatchTest, GuestEntriesArmOnTheLowHalfAndCommit) {
  rex::CallGuest(g(), StateLatchInitAddress, at_, 0x12340002u);
  Expect(2, 2, 0, 1, "low half");
  latch().pending = 9;
  rex::CallGuest(g(), StateLatchCommitAddress, at_);
  Expect(9, 2, 1, 0, "entered through the table");
}

// Rows that name a state's routine by its guest address: the current state's routine runs on the
// object and its answer is the pass's; one that nothing answers ends the pass (1, where its
// not-built 0 would have the machine run again for ever) and is reported once; a state past the
// rows answers 1 and calls nothing.
TEST_F(StateLatchTest, RoutineRowsRunByAddressAndAnUnbuiltRoutineEndsThePass) {
  struct Row {
    int16_t state;
    GuestAddr routine;
  };
  const GuestAddr built = NextFakeAddress();
  FakeReturning(built, 0);
  // The report is once per address in the process: each run of the test (--gtest_repeat) takes
  // an address of its own.
  static uint32_t runs = 0;
  for (uint32_t i = 0; i < runs; ++i) NextFakeAddress();
  ++runs;
  const GuestAddr unbuilt = NextFakeAddress();
  const Row rows[] = {{0, built}, {1, unbuilt}};
  const GuestAddr object = Alloc(16);
  StateLatchInit(g(), at_, 0);
  EXPECT_EQ(RunStateTable(g(), object, at_, rows), 0u);
  ASSERT_EQ(CallCount(built), 1u);
  EXPECT_EQ(calls().back().r3, object);
  EXPECT_EQ(latch().changed, 1);

  latch().pending = 1;
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(RunStateTable(g(), object, at_, rows), 1u);
  EXPECT_EQ(latch().current, 1);
  EXPECT_EQ(logs().Count("is not built"), 1u);

  latch().pending = 2;
  EXPECT_EQ(RunStateTable(g(), object, at_, rows), 1u);
  EXPECT_EQ(CallCount(built), 1u);
}

}  // namespace
}  // namespace qf::test
