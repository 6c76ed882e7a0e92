/*
 * Checks how the online group list is refreshed and searched, and when group calls are let
 * through. The list is a block of guest memory: a count, then entries of 120 bytes from offset 8.
 * Tests write it directly or through a fake fetch function placed in the group function table, and
 * a refresh then derives the local user count and the active-user flag. Remote lookups read the
 * entries, while the call helpers depend on that count and flag.
 */
#include "core/system/online_group.h"

#include <gtest/gtest.h>

#include "core/system/user_signin.h"
#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

constexpr uint64_t kRemoteB = 0xB0B, kRemoteC = 0xC0C;

class OnlineGroupTest : public SystemTest {
 protected:
  OnlineGroupTest() { SetActivePad(g(), 0); }
  // The entries start 8 bytes in, so entry 1 lies at 8 + 120 = 128.
  uint32_t Entry(uint32_t i) { return kOnlineGroupList + 8 + 120 * i; }
  void SetEntry(uint32_t i, uint64_t xuid, std::string_view name, uint32_t flags = 0) {
    SetU64(Entry(i), xuid);
    image().String(Entry(i) + kGroupEntryName, name);
    image().U32(Entry(i) + kGroupEntryFlags, flags);
  }
  // The fetch function answers `result` after writing the entries A (this console's active user),
  // B and C.
  uint32_t InstallFetch(uint32_t result) {
    uint32_t fetch = NextFakeAddress();
    Fake(fetch, [this, result](rex::Guest g) {
      g.set_u32(kOnlineGroupList, 3);
      SetEntry(0, xam::kLocalProfileXuid, "A");
      SetEntry(1, kRemoteB, "Bea", 8);
      SetEntry(2, kRemoteC, "Cid");
      g.ctx.r3.u64 = result;
    });
    image().U32(kOnlineGroupEntryTable, fetch);
    return fetch;
  }
};

TEST_F(OnlineGroupTest, SummaryAndRemoteEntries) {
  uint32_t fetch = InstallFetch(0);
  RefreshOnlineGroupList(g());
  ASSERT_EQ(CallCount(fetch), 1u);
  EXPECT_EQ(calls().back().r3, 1u);
  EXPECT_EQ(calls().back().r4, kOnlineGroupList);
  EXPECT_EQ(g().u8(kGroupLocalUserCount), 1u);
  EXPECT_EQ(g().u8(kGroupHasActiveUser), 1u);
  // Remote indexes skip the local user: list entry 0 is local, so remote 0 is entry 1, remote 1 is
  // entry 2, and remote 2 does not exist.
  EXPECT_EQ(FindRemoteGroupEntry(g(), 0), 1);
  EXPECT_EQ(FindRemoteGroupEntry(g(), 1), 2);
  EXPECT_EQ(FindRemoteGroupEntry(g(), 2), -1);
  EXPECT_EQ(RemoteGroupEntryFlag3(g(), 0), 1u);
  EXPECT_EQ(RemoteGroupEntryFlag3(g(), 1), 0u);
  EXPECT_EQ(RemoteGroupEntryFlag3(g(), 2), 0u);
  EXPECT_EQ(IsGroupEntryLocalUser(g(), 0), 1u);
  EXPECT_EQ(IsGroupEntryLocalUser(g(), 3), 0u);

  uint32_t s = NewWString();
  EXPECT_EQ(GetRemoteGroupEntryName(g(), s, 1), 1u);
  EXPECT_EQ(Text(s), u"Cid");
  image().String(kDefaultGroupEntryName, "Nobody");
  // An index with no remote entry still answers 1, with the default name as the text.
  EXPECT_EQ(GetRemoteGroupEntryName(g(), s, 5), 1u);
  EXPECT_EQ(Text(s), u"Nobody");
  // A name that fills its 16 bytes is read within them.
  image().String(Entry(1) + kGroupEntryName, "0123456789ABCDEFXYZ");
  GetRemoteGroupEntryName(g(), s, 0);
  EXPECT_EQ(Text(s), u"0123456789ABCDEF");
}

TEST_F(OnlineGroupTest, GoneListIsEmptied) {
  SetEntry(5, 0x55, "old");
  g().set_u32(kOnlineGroupList, 6);
  // The fake still writes three entries and a count of 3 before it answers, so the zeros below
  // show that the refresh clears the list after the call. Entry 5, which the fake leaves alone,
  // must go too.
  InstallFetch(kGroupListGone);
  RefreshOnlineGroupList(g());
  EXPECT_EQ(g().u32(kOnlineGroupList), 0u);
  EXPECT_EQ(U64(Entry(0)), 0u);
  EXPECT_EQ(U64(Entry(5)), 0u);
  EXPECT_EQ(g().u8(kGroupLocalUserCount), 0u);
  EXPECT_EQ(FindRemoteGroupEntry(g(), 0), -1);
}

TEST_F(OnlineGroupTest, WithoutGroupFunctionsTheOldListIsRecounted) {
  SetEntry(0, xam::kLocalProfileXuid, "A");
  g().set_u32(kOnlineGroupList, 1);
  RefreshOnlineGroupList(g());
  EXPECT_EQ(g().u8(kGroupLocalUserCount), 1u);
  EXPECT_EQ(g().u8(kGroupHasActiveUser), 1u);
  EXPECT_EQ(ShowGroupUiForActiveUser(g()), 0u);  // 0x78
  EXPECT_EQ(GroupCallForActiveUser(g()), 0u);    // 0x78
  EXPECT_EQ(GroupCallWithPair(g(), 1, 2), 1u);   // result ignored
}

TEST_F(OnlineGroupTest, CountAboveThirtyTwoReadsAsThirtyTwo) {
  g().set_u32(kOnlineGroupList, 1000);
  SetEntry(31, kRemoteB, "last");
  SetU64(Entry(32), kRemoteC);  // past the buffer: never an entry
  // Entries 0 to 30 hold no local user, so they count as remote and remote index 31 lands on list
  // entry 31.
  EXPECT_EQ(FindRemoteGroupEntry(g(), 31), 31);
  EXPECT_EQ(FindRemoteGroupEntry(g(), 32), -1);
  EXPECT_EQ(IsGroupEntryLocalUser(g(), 40), 0u);
}

TEST_F(OnlineGroupTest, CallsNeedALocalGroupWithTheActiveUser) {
  uint32_t call = NextFakeAddress(), pair = NextFakeAddress(), show = NextFakeAddress();
  FakeReturning(call, 0);
  FakeReturning(pair, 0);
  FakeReturning(show, 0);
  image().U32(kOnlineGroupEntryTable + 4, call);
  image().U32(kOnlineGroupEntryTable + 8, pair);
  image().U32(kOnlineGroupEntryTable + 16, show);

  // Two local users are not enough while the active one is not among them; both helpers then
  // answer 0 without reaching their fakes.
  image().U8(kGroupLocalUserCount, 2);
  image().U8(kGroupHasActiveUser, 0);
  EXPECT_EQ(IsGroupCallUnavailable(g()), 1u);
  EXPECT_EQ(GroupCallForActiveUser(g()), 0u);
  EXPECT_EQ(GroupCallWithPair(g(), 1, 2), 0u);
  EXPECT_EQ(CallCount(call) + CallCount(pair), 0u);

  image().U8(kGroupHasActiveUser, 1);
  EXPECT_EQ(GroupCallForActiveUser(g()), 1u);
  EXPECT_EQ(calls().back().r3, 1u);
  EXPECT_EQ(calls().back().r4, 0u);  // the active pad
  EXPECT_EQ(GroupCallWithPair(g(), 0x1111, 0x2222), 1u);
  // The pair is passed by address: r5 points at two 64-bit values, 8 bytes apart.
  uint32_t at = uint32_t(calls().back().r5);
  EXPECT_EQ(U64(at), 0x1111u);
  EXPECT_EQ(U64(at + 8), 0x2222u);
  EXPECT_EQ(ShowGroupUiForActiveUser(g()), 1u);
  EXPECT_EQ(calls().back().r3, 0u);
}

}  // namespace
}  // namespace qf::test
