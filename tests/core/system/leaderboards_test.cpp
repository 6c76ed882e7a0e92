/*
 * Runs leaderboard reads and presence updates against scripted statistics answers and checks the
 * guest words and buffers they leave behind. A test supplies rows and friends, starts a read,
 * steps the platform until the request ends and then fetches the rows one by one through a record.
 * The results buffer outlives a successful read, so some tests alter it in place to check the
 * limits the row reader keeps. Starting a read needs an online active user and no other request
 * running.
 */
#include "core/system/leaderboards.h"

#include <gtest/gtest.h>

#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/xam/xstats.h"
#include "platform/xapi/xobject.h"
#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

using xam::LeaderboardRow;
using xam::StatsCall;

constexpr uint64_t kPlayer = xam::kLocalProfileXuid;

class LeaderboardTest : public SystemTest {
 protected:
  LeaderboardTest() {
    // The table entry and the argument below go together: argument 3 selects entry 3, so a read
    // asks for view 0x33, as the page test checks in the specification.
    image().U32(kLeaderboardViewTable + 4 * 3, 0x33);
    image().U32(kStoragePathArg, 3);
    SetActivePad(g(), 0);
    g().set_u32(kOnlineSignedInMask, 1);
    // Taken before any read, so that later counts show whether each enumeration handle was closed
    // again.
    handles_before_ = xapi::OpenHandleCount();
  }
  ~LeaderboardTest() override { xapi::ResetObjects(); }

  // Frames of the platform step until the read ends.
  void Finish() {
    // Completions are released before the step so that the step can see them. Ten rounds bound the
    // wait; a read that never ends then fails the assertion after the loop instead of hanging the
    // test.
    for (int f = 0; f < 10 && g().u32(kPlatformRequestKind) != 0; ++f) {
      xam::ReleaseCompletions();
      PlatformStep(g());
    }
    ASSERT_EQ(g().u32(kPlatformRequestKind), 0u);
    EXPECT_EQ(g().u8(kLeaderboardReadRunning), 0);
    EXPECT_EQ(xapi::OpenHandleCount(), handles_before_);
  }
  struct Row {
    uint64_t xuid;
    uint32_t rank;
    bool operator==(const Row&) const = default;
  };
  // Asks for rising indices until the reader returns 0, so the result depends on the reader's own
  // limit. The one record is reused for each row, and its string must be constructed first because
  // the reader stores the name there.
  std::vector<Row> Rows() {
    std::vector<Row> out;
    uint32_t record = Alloc(sizeof(LeaderboardRowRecord));
    stl::WString::Construct(g(), record);
    const auto& r = g().ref<LeaderboardRowRecord>(record);
    for (uint32_t i = 0; ReadLeaderboardRow(g(), record, i, 0); ++i) {
      out.push_back({r.xuid.get(), r.rank.get()});
    }
    return out;
  }
  // Follows the pointer anew at each call, and needs a read that left a buffer: after a failed
  // friends read the pointer is 0.
  xam::StatsResults& Results() { return g().ref<xam::StatsResults>(g().u32(kLeaderboardResults)); }
  // The view's rows as the results buffer holds them, whatever its row count says.
  std::vector<Row> BufferRows(uint32_t n) {
    // Goes to the rows directly, one row size at a time, with no check of `n`; the caller must not
    // ask for more rows than were scripted.
    const auto& view = g().ref<xam::StatsView>(Results().views);
    std::vector<Row> out;
    for (uint32_t i = 0; i < n; ++i) {
      const auto& row = g().ref<xam::StatsRow>(view.rows + uint32_t(sizeof(xam::StatsRow)) * i);
      out.push_back({row.xuid.get(), row.rank.get()});
    }
    return out;
  }

  xam::ScriptedStats stats;
  uint32_t handles_before_ = 0;
};

TEST_F(LeaderboardTest, PageReadKeepsThePlatformsRowsAndOrder) {
  // A page read neither drops rank 0 nor sorts: ranks 0, 7, 2 come back in that order. The friends
  // read does both.
  stats.SetRows({{0xA, 0, 100, "unranked", {1, 2}},
                 {0xB, 7, -3, "SixteenCharsLong", {3, 4}},
                 {0xC, 2, 9, "c", {5}}},
                40);
  ASSERT_EQ(StatsEnumerateByRank(g(), 5, 10), 1u);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 5u);
  EXPECT_EQ(g().u32(kLeaderboardRankStart), 5u);
  auto create = stats.calls()[0];
  EXPECT_EQ(create.call, StatsCall::kEnumByRank);
  EXPECT_EQ(create.args, (std::vector<uint64_t>{0, 5, 10, 1}));
  const auto& spec = g().ref<xam::StatsSpec>(kLeaderboardSpec);
  EXPECT_EQ(spec.view.get(), 0x33u);
  EXPECT_EQ(spec.column_count.get(), 3u);
  EXPECT_EQ(spec.columns[2].get(), 0xFFFAu);
  EXPECT_EQ(GetLeaderboardRowCount(g(), 0), 0u);  // nothing while the read runs
  Finish();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u32(kLeaderboardRowsReturned), 3u);
  // Three counts that must not be mixed up: ten rows were asked for, three came back, and 40 is
  // the total of the whole board. View 1 is not in the results, so its count is 0.
  EXPECT_EQ(GetLeaderboardRowCount(g(), 0), 3u);
  EXPECT_EQ(GetLeaderboardTotalRows(g(), 0), 40u);
  EXPECT_EQ(GetLeaderboardRowCount(g(), 1), 0u);
  EXPECT_EQ(Rows(), (std::vector<Row>{{0xA, 0}, {0xB, 7}, {0xC, 2}}));

  uint32_t record = Alloc(sizeof(LeaderboardRowRecord));
  stl::WString::Construct(g(), record);
  auto& r = g().ref<LeaderboardRowRecord>(record);
  ASSERT_EQ(ReadLeaderboardRowEntry(g(), record, 1, 0), 1u);
  EXPECT_EQ(stl::WString::Read(g(), record), u"SixteenCharsLong");
  EXPECT_EQ(r.rating.get(), -3);
  EXPECT_EQ(r.column1.get(), 3);
  EXPECT_EQ(r.column2.get(), 4);
  // The marker shows that a refused read leaves the record alone: with three rows, index 3 is the
  // first one out, and 99 must survive it.
  r.rank = 99;
  EXPECT_EQ(ReadLeaderboardRow(g(), record, 3, 0), 0u);  // the row count itself
  EXPECT_EQ(r.rank.get(), 99u);
  ASSERT_EQ(ReadLeaderboardRow(g(), record, 2, 0), 1u);
  // The record still held 4 from row 1, so a missing column has to be written as 0, not skipped.
  EXPECT_EQ(r.column2.get(), 0);  // the column is not there
}

// A row's columns end at its own count, whatever follows them in the buffer: the last column in,
// the index equal to the count out.
TEST_F(LeaderboardTest, ARowsColumnsEndAtItsCount) {
  stats.SetRows({{0xA, 1, 1, "a", {7, 8, 9}}}, 1);
  ASSERT_EQ(StatsEnumerateByRank(g(), 1, 1), 1u);
  Finish();
  auto& row = g().ref<xam::StatsRow>(g().ref<xam::StatsView>(Results().views).rows);
  uint32_t record = Alloc(sizeof(LeaderboardRowRecord));
  stl::WString::Construct(g(), record);
  const auto& r = g().ref<LeaderboardRowRecord>(record);
  struct Case {
    uint32_t count;
    int32_t column1, column2;
  } cases[] = {{3, 7, 8}, {2, 7, 8}, {1, 7, 0}, {0, 0, 0}};
  // Only the count changes; 7, 8 and 9 stay in the buffer. With count 1, index 0 is in and gives
  // 7, while index 1 equals the count and gives 0 although 8 is still there.
  for (const Case& c : cases) {
    row.column_count = c.count;
    ASSERT_EQ(ReadLeaderboardRow(g(), record, 0, 0), 1u);
    EXPECT_EQ(r.column1.get(), c.column1) << c.count;
    EXPECT_EQ(r.column2.get(), c.column2) << c.count;
  }
}

TEST_F(LeaderboardTest, AroundTheActiveUserAndFailures) {
  ASSERT_EQ(StatsEnumerateForActiveUserThunk(g(), 1), 1u);
  EXPECT_EQ(stats.calls()[0].call, StatsCall::kEnumByXuid);
  EXPECT_EQ(stats.calls()[0].args[1], kPlayer);
  // The pair says how the call starts and how it ends: 997 leaves it pending, and 0x80070012 is
  // the error the read by rank must store.
  stats.Answer(StatsCall::kEnumerate, {997, 0x80070012});
  Finish();
  ASSERT_EQ(StatsEnumerateByRank(g(), 1, 5), 1u);
  Finish();
  // Result 10 only says that the read failed; the platform's own error is kept separately, and the
  // check for no more entries goes with it.
  EXPECT_EQ(g().u32(kPlatformResult), 10u);
  EXPECT_EQ(g().u32(kPageReadError), 0x80070012u);
  EXPECT_EQ(IsLeaderboardReadNoMoreEntries(g()), 1u);
  EXPECT_NE(g().u32(kLeaderboardResults), 0u);  // the buffer stays

  stats.Answer(StatsCall::kEnumerate, {5, 0});  // cannot start: the enumeration is closed
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 5), 0u);
  EXPECT_EQ(xapi::OpenHandleCount(), handles_before_);
  // Here the enumeration itself cannot be created, so there is no handle to close. The results
  // address ends as 0, where the failure during the read above had left the buffer.
  stats.Answer(StatsCall::kEnumByRank, {1229, 0});
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 5), 0u);
  EXPECT_EQ(g().u32(kLeaderboardResults), 0u);
}

TEST_F(LeaderboardTest, StartersRefuseWhileAnotherRequestRunsBeforeFreeing) {
  stats.SetRows({{0xA, 1, 1, "a", {}}}, 1);
  ASSERT_EQ(StatsEnumerateByRank(g(), 1, 1), 1u);
  Finish();
  uint32_t results = g().u32(kLeaderboardResults);
  // The busy check must come before the old results are freed. Otherwise a refused start would
  // lose the rows already read, or overwrite the kind of the request that is running.
  g().set_u32(kPlatformRequestKind, kRequestContentSave);
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 1), 0u);
  EXPECT_EQ(StartFriendsLeaderboardReadEntry(g()), 0u);
  EXPECT_EQ(g().u32(kLeaderboardResults), results);
  EXPECT_EQ(g().u32(kPlatformRequestKind), uint32_t(kRequestContentSave));
  g().set_u32(kPlatformRequestKind, 0);
  g().set_u32(kOnlineSignedInMask, 2);  // the active user is not online: freed, then refused
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 1), 0u);
  EXPECT_EQ(g().u32(kLeaderboardResults), 0u);
}

TEST_F(LeaderboardTest, FriendsReadTidiesRanksAndOrder) {
  // The second value is the friend's state. Those with 0x80000000 or 0x40000000 are left out of
  // the request, while 0x1 is kept: five friends less two, plus the player, make four ids.
  stats.SetFriends({{0xF1, 0}, {0xF2, 0x80000000}, {0xF3, 0x40000000}, {0xF4, 0x1}, {0xF5, 0}});
  stats.SetRows({{kPlayer, 5, 0, "me", {}},
                 {0xF1, 0, 0, "f1", {}},
                 {0xF4, 2, 0, "f4", {}},
                 {0xF5, 9, 0, "f5", {}},
                 {0xF2, 1, 0, "excluded", {}}},
                100);
  ASSERT_EQ(StartFriendsLeaderboardRead(g()), 1u);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 6u);
  EXPECT_EQ(g().u32(kLeaderboardRankStart), 1u);
  Finish();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u32(kFriendsCount), 5u);
  EXPECT_EQ(g().u32(kFriendsXuidCount), 4u);
  // The player's own id comes first, then the accepted friends in the order of the friends list.
  EXPECT_EQ(U64(kFriendsXuidList), kPlayer);
  EXPECT_EQ(U64(kFriendsXuidList + 8), 0xF1u);
  EXPECT_EQ(U64(kFriendsXuidList + 16), 0xF4u);
  EXPECT_EQ(U64(kFriendsXuidList + 24), 0xF5u);
  // 0xF1 was asked for but has rank 0, so its row goes; the remaining ranks 5, 2, 9 are put in the
  // order 2, 5, 9. The row of 0xF2 does not appear, as its id was never in the request.
  EXPECT_EQ(Rows(), (std::vector<Row>{{0xF4, 2}, {kPlayer, 5}, {0xF5, 9}}));
}

TEST_F(LeaderboardTest, FriendsReadWithThePlayerAloneShowsNoRows) {
  stats.SetRows({{kPlayer, 5, 0, "me", {}}}, 1);
  ASSERT_EQ(StartFriendsLeaderboardRead(g()), 1u);
  Finish();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  // The player's row has rank 5 and the read succeeds, yet without friends the view counts as
  // empty.
  EXPECT_EQ(GetLeaderboardRowCount(g(), 0), 0u);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(LeaderboardTest, EqualRanksAreExchangedByEachComparingPass) {
  stats.SetFriends({{0xF1, 0}, {0xF2, 0}});
  // Two rows of rank 4: the one pass over two rows exchanges them. Three rows of rank 4 behind one
  // of rank 1: three passes, of which the last two exchange the equal rows again.
  stats.SetRows({{0xF1, 4, 0, "", {}}, {0xF2, 4, 0, "", {}}}, 2);
  ASSERT_EQ(StartFriendsLeaderboardRead(g()), 1u);
  Finish();
  EXPECT_EQ(Rows(), (std::vector<Row>{{0xF2, 4}, {0xF1, 4}}));

  stats.SetFriends({{0xF1, 0}, {0xF2, 0}, {0xF3, 0}});
  stats.SetRows(
      {{0xF1, 4, 0, "", {}}, {0xF2, 4, 0, "", {}}, {0xF3, 4, 0, "", {}}, {kPlayer, 1, 0, "", {}}},
      4);
  ASSERT_EQ(StartFriendsLeaderboardRead(g()), 1u);
  Finish();
  // Equal ranks come back in reverse of the order given: 0xF1, 0xF2, 0xF3 become 0xF3, 0xF2, 0xF1
  // behind rank 1. A stable sort would fail here.
  EXPECT_EQ(Rows(), (std::vector<Row>{{kPlayer, 1}, {0xF3, 4}, {0xF2, 4}, {0xF1, 4}}));
}

TEST_F(LeaderboardTest, FailedFriendsReadFreesTheResults) {
  stats.Answer(StatsCall::kReadStats, {997, 1627});
  stats.SetRows({{kPlayer, 5, 0, "me", {}}}, 1);
  ASSERT_EQ(StartFriendsLeaderboardRead(g()), 1u);
  Finish();
  EXPECT_EQ(g().u32(kPlatformResult), 10u);
  EXPECT_EQ(g().u32(kFriendsReadError), 1627u);
  // A failed friends read gives up its buffer, unlike a failed page read, which keeps it.
  EXPECT_EQ(g().u32(kLeaderboardResults), 0u);
}

TEST_F(LeaderboardTest, ResultsAreReadOnlyWithinTheBuffer) {
  stats.SetRows({{0xA, 1, 1, "a", {7, 8}}, {0xB, 2, 2, "b", {}}}, 2);
  ASSERT_EQ(StatsEnumerateByRank(g(), 1, 2), 1u);
  Finish();
  auto& results = Results();
  auto& view = g().ref<xam::StatsView>(results.views);
  // A count that cannot fit makes the view read as empty; it is not cut down to the rows that do
  // fit.
  view.row_count = 1000;  // more rows than the buffer holds
  EXPECT_EQ(GetLeaderboardRowCount(g(), 0), 0u);
  EXPECT_TRUE(Rows().empty());
  view.row_count = 2;
  results.view_count = 1000;  // more views than the buffer holds
  EXPECT_EQ(GetLeaderboardTotalRows(g(), 0), 0u);
  results.view_count = 1;
  // Kept so that the alignment check below can start from a good address and move it by 2.
  const GuestAddr columns = g().ref<xam::StatsRow>(view.rows).columns;
  g().ref<xam::StatsRow>(view.rows).columns = 0x10;  // a column outside the buffer
  uint32_t record = Alloc(sizeof(LeaderboardRowRecord));
  stl::WString::Construct(g(), record);
  // A bad column address costs only the column, which reads as 0; the row itself is still
  // delivered.
  ASSERT_EQ(ReadLeaderboardRow(g(), record, 0, 0), 1u);
  EXPECT_EQ(g().ref<LeaderboardRowRecord>(record).column1.get(), 0);
  // Both rows are still in the buffer, so the empty answers above came from the limits and not
  // from lost data.
  EXPECT_EQ(BufferRows(2), (std::vector<Row>{{0xA, 1}, {0xB, 2}}));
  // Records off their alignment inside the buffer read as absent too: a column, the rows, the
  // views.
  g().ref<xam::StatsRow>(view.rows).columns = columns + 2;
  ASSERT_EQ(ReadLeaderboardRow(g(), record, 0, 0), 1u);
  EXPECT_EQ(g().ref<LeaderboardRowRecord>(record).column1.get(), 0);
  // Each damaged address is nearer the root than the one before, columns, then rows, then views,
  // so the earlier damage need not be undone.
  view.rows = view.rows + 4;
  EXPECT_EQ(GetLeaderboardRowCount(g(), 0), 0u);
  results.views = results.views + 2;
  EXPECT_EQ(GetLeaderboardTotalRows(g(), 0), 0u);
}

TEST_F(LeaderboardTest, Presence) {
  image().U32(kPresenceModeTable + 4 * 12, 0x1200);
  image().U32(kPresenceModeTable + 4 * 5, 0x500);
  RefreshSignInState(g());
  // Mode 12 is the last valid one: 13 and -1 are refused before any context is set.
  EXPECT_EQ(SetPresenceForActiveUser(g(), 13), 0u);
  EXPECT_EQ(SetPresenceForActiveUser(g(), -1), 0u);
  EXPECT_TRUE(xam::ContextCalls().empty());
  EXPECT_EQ(SetPresenceForActiveUser(g(), 12), 1u);
  // One update writes all four users: the active one gets the mode's value, the other three get 0.
  auto calls = xam::ContextCalls();
  ASSERT_EQ(calls.size(), 4u);
  for (uint32_t u = 0; u < 4; ++u) {
    EXPECT_EQ(calls[u].user, u);
    EXPECT_EQ(calls[u].context, kPresenceContext);
    EXPECT_EQ(calls[u].value, u == 0 ? 0x1200u : 0u);
  }
  SignOut(0);
  RefreshSignInState(g());
  // The refusal for a signed-out user still writes four zeros, which clears a presence set
  // earlier; hence eight calls in all.
  EXPECT_EQ(SetPresenceForActiveUser(g(), 12), 0u);
  calls = xam::ContextCalls();
  ASSERT_EQ(calls.size(), 8u);
  for (uint32_t i = 4; i < 8; ++i) EXPECT_EQ(calls[i].value, 0u);

  SignIn(2, xam::kSigninStateSignedInLocally, 0x22);
  g().set_u32(kSignedInMask, 0);
  EXPECT_EQ(SetPresenceForUser(g(), 2, 5), 0u);
  // Bit 2 stands for user 2, so the refusal of mode 13 that follows is due to the mode and not to
  // the mask.
  g().set_u32(kSignedInMask, 4);
  EXPECT_EQ(SetPresenceForUser(g(), 2, 13), 0u);
  EXPECT_EQ(SetPresenceForUser(g(), 4, 5), 0u);
  // None of the three refusals set a context. Unlike the active-user form, this one writes a
  // single user, so one call follows.
  EXPECT_EQ(xam::ContextCalls().size(), 8u);
  EXPECT_EQ(SetPresenceForUser(g(), 2, 5), 1u);
  EXPECT_EQ(xam::ContextCalls().back().value, 0x500u);
  EXPECT_EQ(xam::ContextCalls().back().user, 2u);
}

// Has no scripted statistics and puts nobody online, so it shows what the starters do when there
// is no service.
class OfflineLeaderboardTest : public SystemTest {
 protected:
  ~OfflineLeaderboardTest() override { xapi::ResetObjects(); }
};

TEST_F(OfflineLeaderboardTest, StartersRefuseAndNothingElseChanges) {
  SetActivePad(g(), 0);
  RefreshSignInState(g());  // the local profile is not online
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 10), 0u);
  EXPECT_EQ(StatsEnumerateForActiveUser(g(), 1), 0u);
  EXPECT_EQ(StartFriendsLeaderboardRead(g()), 0u);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 0u);
  EXPECT_EQ(g().u8(kLeaderboardReadRunning), 0);
  EXPECT_EQ(xam::RunningOperations(), 0u);
  // Even an online user meets a service without connection.
  g().set_u32(kOnlineSignedInMask, 1);
  EXPECT_EQ(StatsEnumerateByRank(g(), 1, 10), 0u);
  EXPECT_EQ(StartFriendsLeaderboardRead(g()), 0u);
  // A refused friends read must not leave its buffer behind.
  EXPECT_EQ(g().u32(kFriendsBuffer), 0u);
}

}  // namespace
}  // namespace qf::test
