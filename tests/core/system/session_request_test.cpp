/*
 * Drives the state machine that posts leaderboard entries in a statistics session, mostly against
 * scripted platform answers. A starter copies the entry list and sets the request kind; each
 * simulated frame then runs the machine until it yields, ticks the shared countdown and lets
 * pending platform calls complete. On success the machine creates and starts a session, waits for
 * the countdown, writes and estimates for each entry, then ends and deletes the session and stores
 * a result. The countdown outlives a request, so a test that runs a second one must clear it
 * first.
 */
#include "core/system/session_request.h"

#include <gtest/gtest.h>

#include <array>

#include "core/system/platform_request.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_string.h"
#include "platform/xam/xstats.h"
#include "platform/xapi/xobject.h"
#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

using xam::StatsAnswer;
using xam::StatsCall;

constexpr uint32_t kViewBase = 0x700;

// The view table, a rank results record and the platform countdown (its tick takes one from the
// count).
class RequestTest : public SystemTest {
 protected:
  RequestTest() {
    for (uint32_t i = 0; i < kLeaderboardViews; ++i) {
      // View i maps to 0x700 + i, so a recorded call shows which view index it came from: index 3
      // appears as 0x703.
      image().U32(kLeaderboardViewTable + 4 * i, kViewBase + i);
    }
    image().U32(kRankResultPointer, Alloc(20));
    uint32_t tick = NextFakeAddress();
    Fake(tick, [](rex::Guest gg) {
      uint32_t slot = uint32_t(gg.ctx.r3.u64);
      gg.set_u32(slot + 4, uint32_t(gg.s32(slot + 4) - 1));
    });
    uint32_t table = Alloc(4);
    image().U32(table, tick);
    image().U32(kPlatformCountdown, table);
    handles_before_ = xapi::OpenHandleCount();
  }
  ~RequestTest() override { xapi::ResetObjects(); }
  uint32_t handles_before_ = 0;
};

class SessionRequestTest : public RequestTest {
 protected:
  // A vector of entries {view index, rank limit, rating, value1, value2}.
  uint32_t List(std::vector<std::array<int64_t, 5>> entries) {
    // The guest vector is three pointers: begin, end and end of storage. Entries are 24 bytes,
    // with the 64-bit rating at offset 8 and the two values at 16 and 20. An empty list has all
    // three pointers 0.
    uint32_t v = Alloc(12), block = entries.empty() ? 0 : Alloc(uint32_t(24 * entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      uint32_t e = block + uint32_t(24 * i);
      image().Words(e, {uint32_t(entries[i][0]), uint32_t(entries[i][1])});
      SetU64(e + 8, uint64_t(entries[i][2]));
      image().Words(e + 16, {uint32_t(entries[i][3]), uint32_t(entries[i][4])});
    }
    image().Words(
        v, {block, block + uint32_t(24 * entries.size()), block + uint32_t(24 * entries.size())});
    return v;
  }
  int16_t State() { return g().ref<StateLatch>(kPlatformLatch).current; }
  // One frame as the platform step runs it, noting every state the machine is in; then the
  // platform's completions are written.
  void Frame() {
    // A nonzero answer ends the frame; until then the machine may move through several states. The
    // limit of 100 passes keeps a machine that does not yield from hanging the test. A state is
    // noted only when it differs from the last one noted.
    for (int pass = 0; pass < 100; ++pass) {
      uint32_t r = SessionRequestMachine(g());
      if (states.empty() || states.back() != State()) states.push_back(State());
      if (r) break;
    }
    // The tick comes after the machine, so a count set in this frame is already one lower at its
    // end. Completions are released last, so a call left pending is seen as finished from the next
    // frame on.
    TimedCallbackSlot::Invoke(g(), kPlatformCountdown);
    xam::ReleaseCompletions();
  }
  void RunToEnd(int frames = 50) {
    // A request still running after the frame limit fails the check below. A failed ASSERT leaves
    // only this helper, not the test that called it.
    for (int f = 0; f < frames && g().u32(kPlatformRequestKind) != 0; ++f) Frame();
    ASSERT_EQ(g().u32(kPlatformRequestKind), 0u);
  }
  std::vector<xam::RecordedStatsCall> Calls(StatsCall kind) {
    std::vector<xam::RecordedStatsCall> out;
    for (auto& c : stats.calls()) {
      if (c.call == kind) out.push_back(c);
    }
    return out;
  }

  xam::ScriptedStats stats;
  std::vector<int16_t> states;
};

using Props = std::vector<std::tuple<uint32_t, uint8_t, int64_t>>;

TEST_F(SessionRequestTest, OneEntryWithoutRankLimit) {
  // The rating does not fit in 32 bits, so it catches a truncated value, and -12 catches a lost
  // sign. With no rank limit the rating and both values go out in a single write.
  ASSERT_EQ(StartSessionRequest(g(), 7, 8, List({{3, 0, -5000000000, 11, -12}})), 1u);
  EXPECT_EQ(g().u8(kSessionRequestRunning), 1);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 4u);
  RunToEnd();
  EXPECT_EQ(states, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14, 15}));
  auto writes = Calls(StatsCall::kWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args[1], xam::kLocalProfileXuid);
  EXPECT_EQ(writes[0].args[3], kViewBase + 3);
  EXPECT_EQ(writes[0].properties,
            (Props{{0x2000000D, 2, -5000000000}, {0x1000000E, 1, 11}, {0x1000000F, 1, -12}}));
  auto estimates = Calls(StatsCall::kEstimate);
  ASSERT_EQ(estimates.size(), 1u);
  EXPECT_EQ(estimates[0].args[1], kViewBase + 3);
  EXPECT_EQ(int64_t(estimates[0].args[2]), -5000000000);
  auto create = Calls(StatsCall::kCreate);
  ASSERT_EQ(create.size(), 1u);
  EXPECT_EQ(create[0].args, (std::vector<uint64_t>{4, 0, 1, 0}));
  ASSERT_EQ(xam::ContextCalls().size(), 1u);
  EXPECT_EQ(xam::ContextCalls()[0].context, 0x800Au);
  EXPECT_EQ(Calls(StatsCall::kPath)[0].args[2], kViewBase + 3);
  EXPECT_EQ(Calls(StatsCall::kEnd).size(), 1u);
  EXPECT_EQ(Calls(StatsCall::kDelete).size(), 1u);
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u8(kSessionRequestRunning), 0);
  EXPECT_EQ(g().u8(kStatsSessionStarted), 0);
  EXPECT_EQ(g().u32(kStatsSessionHandle), 0xFFFFFFFFu);
  EXPECT_EQ(xapi::OpenHandleCount(), handles_before_);
  EXPECT_EQ(g().s32(kPlatformCountdown + 8), 1200);
  EXPECT_EQ(g().s32(kPlatformCountdown + 4), 1199);  // ticked once in the same frame
  EXPECT_EQ(g().u32(kSessionRequestArg1), 7u);
  EXPECT_EQ(g().u32(kSessionRequestArg2), 8u);
}

TEST_F(SessionRequestTest, RankLimitAgainstTheEstimate) {
  struct Case {
    uint32_t rank;
    size_t writes, estimates;
  };
  // An estimate of 5 meets the limit of 5, so a second write adds the two values and a second
  // estimate is made; 6 is beyond it, so only the rating is written.
  for (Case c : {Case{5, 2, 2}, Case{6, 1, 1}}) {
    SCOPED_TRACE(c.rank);
    stats.SetEstimatedRanks({c.rank});
    // A finished request leaves the countdown near 1200, while RunToEnd gives up after 50 frames.
    g().set_u32(kPlatformCountdown + 4, 0);
    size_t writes = Calls(StatsCall::kWrite).size(), estimates = Calls(StatsCall::kEstimate).size();
    ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 5, 900, 2, 3}})), 1u);
    RunToEnd();
    auto w = Calls(StatsCall::kWrite);
    ASSERT_EQ(w.size() - writes, c.writes);
    EXPECT_EQ(w[writes].properties, (Props{{0x2000000D, 2, 900}}));
    if (c.writes == 2) {
      EXPECT_EQ(w[writes + 1].properties, (Props{{0x1000000E, 1, 2}, {0x1000000F, 1, 3}}));
    }
    EXPECT_EQ(Calls(StatsCall::kEstimate).size() - estimates, c.estimates);
    EXPECT_EQ(g().u32(kPlatformResult), 0u);
  }
}

TEST_F(SessionRequestTest, MissingRankResultsCountAsAboveTheLimit) {
  image().U32(kRankResultPointer, 0);
  // The platform refuses an estimate without a results record; the request then fails.
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 5, 900, 2, 3}})), 1u);
  RunToEnd();
  EXPECT_EQ(g().u32(kPlatformResult), 8u);
  // A results record reporting no estimate.
  uint32_t results = Alloc(20);
  image().U32(kRankResultPointer, results);
  stats.Answer(StatsCall::kEstimate, {0, 0});  // finished at once, nothing written
  g().set_u32(kPlatformCountdown + 4, 0);
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 5, 900, 2, 3}})), 1u);
  RunToEnd();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(Calls(StatsCall::kWrite).size(), 2u);  // the rating of each request, nothing more
}

TEST_F(SessionRequestTest, TwoEntriesPassTheCooldownOnce) {
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{2, 0, 10, 0, 0}, {9, 0, 20, 0, 0}})), 1u);
  RunToEnd();
  // State 4 is the wait for the countdown. A second visit after other states would be noted again
  // and make the count 2.
  EXPECT_EQ(std::count(states.begin(), states.end(), 4), 1);
  auto paths = Calls(StatsCall::kPath);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].args[2], kViewBase + 2);
  EXPECT_EQ(paths[1].args[2], kViewBase + 9);
  auto writes = Calls(StatsCall::kWrite);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].args[3], kViewBase + 9);
  EXPECT_EQ(Calls(StatsCall::kEstimate).size(), 2u);
}

TEST_F(SessionRequestTest, FailedSessionStartEndsWithTheCodesResult) {
  struct Case {
    StatsAnswer answer;
    uint32_t code, result;
  };
  // 997 means pending, so the first case fails later through its completion code, while the other
  // two fail at once. 0x800704CD has 1229 in its low 16 bits and gives result 9 like plain 1229;
  // 87 gives 8.
  for (Case c :
       {Case{{997, 0x800704CD}, 0x800704CD, 9}, Case{{1229, 0}, 1229, 9}, Case{{87, 0}, 87, 8}}) {
    SCOPED_TRACE(c.code);
    stats.Answer(StatsCall::kStart, c.answer);
    size_t ends = Calls(StatsCall::kEnd).size(), deletes = Calls(StatsCall::kDelete).size();
    g().set_u32(kPlatformCountdown + 4, 0);
    ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}})), 1u);
    RunToEnd();
    EXPECT_EQ(g().u32(kPlatformResult), c.result);
    EXPECT_EQ(g().u32(kSessionRequestError), c.code);
    EXPECT_EQ(Calls(StatsCall::kEnd).size(), ends);  // never started
    EXPECT_EQ(Calls(StatsCall::kDelete).size(), deletes + 1);
    EXPECT_EQ(Calls(StatsCall::kWrite).size(), 0u);
    EXPECT_EQ(xapi::OpenHandleCount(), handles_before_);
  }
}

TEST_F(SessionRequestTest, FailingDeleteIsTriedTwiceThenTheHandleIsClosed) {
  stats.Answer(StatsCall::kDelete, {5, 0});  // refused at once, every time
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}})), 1u);
  RunToEnd();
  EXPECT_EQ(Calls(StatsCall::kDelete).size(), 2u);
  // The entry itself was posted, yet the failed delete still turns the result into 8.
  EXPECT_EQ(g().u32(kPlatformResult), 8u);
  EXPECT_EQ(g().u32(kStatsSessionHandle), 0xFFFFFFFFu);
  EXPECT_EQ(xapi::OpenHandleCount(), handles_before_);
}

TEST_F(SessionRequestTest, SecondRequestWaitsForTheCooldownWithItsSessionStarted) {
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}})), 1u);
  RunToEnd();
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}})), 1u);
  // Ten frames take only ten from a count near 1200, so the machine stays in state 4 with its
  // session already started and no second write made.
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(State(), 4);
  EXPECT_EQ(Calls(StatsCall::kStart).size(), 2u);
  EXPECT_EQ(g().u8(kStatsSessionStarted), 1);
  EXPECT_EQ(Calls(StatsCall::kWrite).size(), 1u);
  g().set_u32(kPlatformCountdown + 4, 1);
  RunToEnd();
  EXPECT_EQ(Calls(StatsCall::kWrite).size(), 2u);
}

TEST_F(SessionRequestTest, StarterRefusalsAndListCopy) {
  g().set_u32(kPlatformRequestKind, kRequestContentSave);
  EXPECT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}})), 0u);
  g().set_u32(kPlatformRequestKind, 0);
  // The 3 is a marker: refusing an empty list must leave the earlier result as it was.
  g().set_u32(kPlatformResult, 3);
  EXPECT_EQ(StartSessionRequestWithList(g(), List({})), 0u);
  EXPECT_EQ(g().u32(kPlatformResult), 3u);
  EXPECT_EQ(g().u32(kSessionRequestList), 0u);

  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{1, 0, 1, 1, 1}, {2, 0, 2, 2, 2}})), 1u);
  uint32_t storage = g().u32(kSessionRequestList);
  // Clearing the kind by hand lets a second request start without running the first. Its one entry
  // needs 24 bytes where two entries took 48, so the block is kept and the end pointer moves back.
  g().set_u32(kPlatformRequestKind, 0);
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, List({{4, 0, 4, 4, 4}})), 1u);
  EXPECT_EQ(g().u32(kSessionRequestList), storage);  // large enough: reused
  EXPECT_EQ(g().u32(kSessionRequestList + 4), storage + 24);
  EXPECT_EQ(g().u32(storage), 4u);
}

TEST_F(SessionRequestTest, StoragePaths) {
  // For kind 0, index 46 is refused without a platform call, while 45 is accepted below. Kind 3
  // takes 77 and makes no call either.
  EXPECT_EQ(BuildStorageServerPath(g(), 0, 46), 0u);
  EXPECT_EQ(g().u32(kPlatformLastCode), 0xFFFFFFFFu);
  EXPECT_EQ(BuildStorageServerPath(g(), 0, 0xFFFFFFFF), 0u);
  EXPECT_EQ(BuildStorageServerPath(g(), 3, 77), 1u);
  EXPECT_EQ(g().u32(kStoragePathKind), 3u);
  EXPECT_EQ(g().u32(kStoragePathArg), 77u);
  EXPECT_TRUE(stats.calls().empty());

  stats.SetPath(u"/clip/45");
  EXPECT_EQ(BuildStorageServerPath(g(), 0, 45), 1u);
  EXPECT_EQ(ReadGuestWideString(g().base, kClipPathBuffer), u"/clip/45");
  auto c = stats.calls().back();
  EXPECT_EQ(c.args, (std::vector<uint64_t>{0, 1, kViewBase + 45, kStorageItemName}));
  EXPECT_EQ(BuildStorageServerPathThunk(g(), 2, 0), 1u);
  // Kind 0 sent 1 as this argument and kind 2 sends 3; the path of kind 2 also goes to a different
  // buffer.
  EXPECT_EQ(stats.calls().back().args[1], 3u);
  EXPECT_EQ(ReadGuestWideString(g().base, kUserTitlePathBuffer), u"/clip/45");
  stats.Answer(StatsCall::kPath, {87, 0});
  EXPECT_EQ(BuildStorageServerPath(g(), 1, 5), 0u);
  EXPECT_EQ(g().u32(kPlatformLastCode), 87u);
  EXPECT_EQ(g().u32(kStoragePathKind), 2u);  // only a success records
}

using OfflineSessionRequestTest = RequestTest;

// No scripted answers are set up here and PlatformStep runs the machine, so the request fails by
// itself with code 1229, which gives result 9 as in the scripted case.
TEST_F(OfflineSessionRequestTest, PostingEndsWithNoConnection) {
  uint32_t list = Alloc(12), block = Alloc(24);
  image().Words(list, {block, block + 24, block + 24});
  ASSERT_EQ(StartSessionRequest(g(), 0, 0, list), 1u);
  for (int f = 0; f < 3 && g().u32(kPlatformRequestKind) != 0; ++f) PlatformStep(g());
  EXPECT_EQ(g().u32(kPlatformRequestKind), 0u);
  EXPECT_EQ(g().u32(kPlatformResult), 9u);
  EXPECT_EQ(g().u32(kSessionRequestError), 1229u);
  EXPECT_EQ(g().u32(kStatsSessionHandle), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace qf::test
