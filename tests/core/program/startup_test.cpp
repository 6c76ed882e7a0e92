// The entry point's initialiser passes: order, skipped entries, and a failing status initialiser.
#include "core/program/startup.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

// Fills the initialiser tables with numbered fakes, so the order of the passes can be read back as
// a list of numbers.
class Startup : public TextTest {
 protected:
  // A fake initialiser that records its number and answers `status`.
  uint32_t Init(int n, uint32_t status = 0) {
    uint32_t a = NextFakeAddress();
    // The number and status are captured by value, since the fake runs long after Init has
    // returned; the status goes back in r3, as a guest function's result does.
    Fake(a, [this, n, status](rex::Guest g) {
      order_.push_back(n);
      g.ctx.r3.u64 = status;
    });
    return a;
  }
  std::vector<int> order_;
};

TEST_F(Startup, PassesRunInOrderSkippingEmptyEntries) {
  image().Words(addr::kInitTablePre, {Init(1), 0, Init(2)});
  image().U32(addr::kInitHook, Init(3));
  image().Words(addr::kInitTableStatus, {0, Init(4), Init(5)});
  // Both 0 and 0xFFFFFFFF count as empty here, and the 9 answered by initialiser 7 must not stop
  // number 8.
  image().Words(addr::kInitTableObjects, {Init(6), 0, 0xFFFFFFFF, Init(7, 9)});
  // The end address is exclusive, so the table's last entry sits 4 bytes before it.
  image().U32(addr::kInitTableObjectsEnd - 4, Init(8));
  EXPECT_EQ(RunInitTable(g(), addr::kInitTablePre, addr::kInitTablePreEnd), 0u);
  EXPECT_EQ(CrtStartupInit(g(), 1), 0u);
  EXPECT_EQ(order_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}))
      << "object results are ignored; the last entry of the table runs";
}

TEST_F(Startup, AFailingStatusInitialiserStopsBeforeTheObjectsAndTheGame) {
  // The second entry's status ends the pass and is returned unchanged, so neither 3 nor object
  // initialiser 4 runs.
  image().Words(addr::kInitTableStatus, {Init(1), Init(2, 0x8000), Init(3)});
  image().Words(addr::kInitTableObjects, {Init(4)});
  EXPECT_EQ(CrtStartupInit(g(), 1), 0x8000u);
  EXPECT_EQ(order_, (std::vector<int>{1, 2}));

  order_.clear();
  // The status table still holds its entries from above; seeing only 5 shows that a failure in the
  // first table stops everything after it.
  image().Words(addr::kInitTablePre, {Init(5, 1), Init(6)});
  ProgramEntry(g());  // returns: GameMain is not entered after a failed initialiser
  EXPECT_EQ(order_, (std::vector<int>{5}));
  EXPECT_TRUE(logs().Contains("start-up initialiser failed"));
}

TEST_F(Startup, TheEntryPointIsReachedByItsAddress) {
  // The nonzero status makes the entry point return early, so the call comes back to the test.
  image().Words(addr::kInitTablePre, {Init(1, 3)});
  rex::CallGuest(g(), ProgramEntryAddress);
  EXPECT_EQ(order_, (std::vector<int>{1}));
}

}  // namespace
}  // namespace qf::test
