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

TEST_F(StateLatchTest, OnlyTheLastRequestIsEnteredAndTheSpareByteIsKept) {
  StateLatchInit(g(), at_, 3);
  StateLatchCommit(g(), at_);
  latch().spare = 7;
  latch().pending = 4;
  latch().pending = 5;
  StateLatchCommit(g(), at_);
  Expect(5, 3, 1, 0, "entered 5");
  StateLatchCommit(g(), at_);
  Expect(5, 3, 0, 0, "stays");
  latch().pending = 5;  // requesting the current state does not re-enter it
  StateLatchCommit(g(), at_);
  Expect(5, 3, 0, 0, "no re-entry");
  EXPECT_EQ(latch().spare, 7);
}

TEST_F(StateLatchTest, GuestEntriesArmOnTheLowHalfAndCommit) {
  rex::CallGuest(g(), StateLatchInitAddress, at_, 0x12340002u);
  Expect(2, 2, 0, 1, "low half");
  latch().pending = 9;
  rex::CallGuest(g(), StateLatchCommitAddress, at_);
  Expect(9, 2, 1, 0, "entered through the table");
}

}  // namespace
}  // namespace qf::test
