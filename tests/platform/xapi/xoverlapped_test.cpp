/*
 * Drives asynchronous completions against 28-byte overlapped records in guest memory. An operation
 * marks its record pending, and finishing it hands over an error, an extended error, a length and
 * an optional result writer. The tests check that results land before the status leaves pending,
 * that a cancel beats a later finish, and that beginning again on a record detaches the earlier
 * operation.
 */
#include "platform/xapi/xoverlapped.h"

#include <gtest/gtest.h>

#include <thread>

#include "rex/ppc/sync.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

class OverlappedTest : public GuestTest {
 protected:
  // Completion state outlives a fixture, and two tests end with completions still held, so it is
  // reset on both sides of each test.
  OverlappedTest() { xam::ResetCompletions(); }
  ~OverlappedTest() override { xam::ResetCompletions(); }
  uint32_t Status(uint32_t ov) { return g().u32(ov); }
};

TEST_F(OverlappedTest, HeldCompletionWritesResultsBeforeTheStatus) {
  xam::HoldCompletions(true);
  uint32_t ov = Alloc(28), out = Alloc(4);
  // A nonzero extended error is planted so that the zero read back while pending shows that
  // starting the operation cleared it.
  image().U32(ov + 24, 0x55);
  EXPECT_EQ(xam::CompleteAsync(g(), ov,
                               {0, 0, 3,
                                [out, ov](uint8_t* base) {
                                  // The status is still pending while the results are written.
                                  EXPECT_EQ(rex::LoadU32(base, ov), rex::kErrorIoPending);
                                  rex::StoreU32(base, out, 42);
                                }}),
            rex::kErrorIoPending);
  EXPECT_EQ(Status(ov), rex::kErrorIoPending);
  EXPECT_EQ(g().u32(ov + 24), 0u);
  EXPECT_EQ(xam::XGetOverlappedResult(g(), ov, out, 0), rex::kErrorIoIncomplete);
  EXPECT_EQ(xam::XGetOverlappedExtendedError(g(), ov), rex::kErrorIoIncomplete);
  EXPECT_EQ(xam::RunningOperations(), 1u);

  EXPECT_EQ(xam::ReleaseCompletions(), 1u);
  EXPECT_EQ(Status(ov), 0u);
  EXPECT_EQ(g().u32(out), 42u);
  uint32_t length = Alloc(4);
  EXPECT_EQ(xam::XGetOverlappedResult(g(), ov, length, 0), 0u);
  EXPECT_EQ(g().u32(length), 3u);
  EXPECT_EQ(xam::RunningOperations(), 0u);
}

TEST_F(OverlappedTest, TheIoThreadCompletesWhileAnotherThreadPolls) {
  constexpr int kRecords = 50;
  uint32_t records = Alloc(28 * kRecords), outs = Alloc(4 * kRecords);
  std::vector<xam::Operation> ops;
  // All records are begun before the finisher starts; one not yet begun would not read as pending,
  // and the poll would count it as complete.
  for (int i = 0; i < kRecords; ++i) ops.push_back(xam::BeginAsync(g(), records + 28 * i));
  uint8_t* mem = base();
  std::thread finisher([&] {
    for (int i = 0; i < kRecords; ++i) {
      uint32_t out = outs + 4 * i;
      // Each record gets distinct values: record 7 ends with extended error 7 and 1007 at outs +
      // 28, so a mixed-up completion shows.
      xam::Finish(ops[i], {0, uint32_t(i), 1,
                           [out, i](uint8_t* b) { rex::StoreU32(b, out, uint32_t(1000 + i)); }});
    }
  });
  // Poll as the game does: once the status leaves 997, the results must be there.
  int seen = 0;
  std::vector<bool> done(kRecords, false);
  while (seen < kRecords) {
    for (int i = 0; i < kRecords; ++i) {
      // The acquire load keeps the plain result reads below from being ordered before the status
      // read.
      if (done[i] || rex::ppc::LoadAcquireU32(mem, records + 28 * i) == rex::kErrorIoPending)
        continue;
      EXPECT_EQ(rex::LoadU32(mem, outs + 4 * i), uint32_t(1000 + i));
      EXPECT_EQ(rex::LoadU32(mem, records + 28 * i + 24), uint32_t(i));
      done[i] = true;
      ++seen;
    }
  }
  finisher.join();
  xam::DrainCompletions();
}

TEST_F(OverlappedTest, CancelAndWait) {
  uint32_t ov = Alloc(28);
  xam::Operation op = xam::BeginAsync(g(), ov);
  EXPECT_EQ(xam::XCancelOverlapped(g(), ov), 0u);
  EXPECT_EQ(xam::XGetOverlappedResult(g(), ov, 0, 1), rex::kErrorCancelled);
  EXPECT_EQ(xam::XGetOverlappedExtendedError(g(), ov), rex::kExtendedCancelled);
  xam::Finish(op, {});  // too late: the cancel counted
  xam::DrainCompletions();
  EXPECT_EQ(Status(ov), rex::kErrorCancelled);
  EXPECT_EQ(xam::XCancelOverlapped(g(), ov), rex::kErrorNotFound);

  // A record begun again drops the older operation.
  xam::HoldCompletions(true);
  xam::Operation first = xam::BeginAsync(g(), ov);
  xam::Operation second = xam::BeginAsync(g(), ov);
  // The 7s would show in the record if the replaced operation still reached it; instead nothing is
  // queued, so the release counts 0.
  xam::Finish(first, {7, 7, 0, nullptr});
  EXPECT_EQ(xam::ReleaseCompletions(), 0u);
  xam::Finish(second, {0, 0, 0, nullptr});
  xam::ReleaseCompletions();
  EXPECT_EQ(Status(ov), 0u);
}

}  // namespace
}  // namespace qf::test
