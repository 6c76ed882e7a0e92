/*
 * Checks how the online group list leads to other players' sessions and gamer cards, and how
 * member names are looked up and packed. A fake fetch fills the list with this console's user and
 * two others; the routines under test count just the remote entries, so their index 0 is list
 * entry 1. Outgoing calls are observed in the session library's log and in the platform's records
 * of gamer card and friends requests.
 */
#include "core/session/group_entries.h"

#include <gtest/gtest.h>

#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/system/online_group.h"
#include "core/system/user_signin.h"
#include "rex/kernel/kernel_state.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

constexpr uint32_t kTitle = 0x51460001;
constexpr uint64_t kRemoteB = 0xB0B, kRemoteC = 0xC0C;

class GroupEntriesTest : public SessionTest {
 protected:
  GroupEntriesTest() : kernel_(runtime()) {
    // The running title is what the entries' title ids are compared with: B matches it, C does
    // not.
    kernel_.set_title_id(kTitle);
    SetActivePad(g(), 0);
    // The fetch writes [this console's user, B playing this game, C playing another title].
    fetch_ = NextFakeAddress();
    Fake(fetch_, [this](rex::Guest gg) {
      gg.set_u32(kOnlineGroupList, 3);
      SetEntry(0, LocalXuid(), kTitle, 0x10);
      SetEntry(1, kRemoteB, kTitle, 0x20);
      SetEntry(2, kRemoteC, 0x12345678, 0x30);
      gg.ctx.r3.u64 = 0;
    });
    image().U32(kOnlineGroupEntryTable, fetch_);
    // This is the first fetch; the search test counts on from it.
    RefreshOnlineGroupList(g());
  }
  // Entries start after 8 bytes and are 120 bytes apart, so the first remote entry lies at +128.
  uint32_t Entry(uint32_t i) { return kOnlineGroupList + 8 + 120 * i; }
  void SetEntry(uint32_t i, uint64_t xuid, uint32_t title, uint64_t seed) {
    SetU64(Entry(i), xuid);
    image().U32(Entry(i) + kGroupEntryTitleId, title);
    // The seed keeps the ids apart: B gets session id 0x21, C gets 0x31 and the pair 0x32 and
    // 0x33.
    SetU64(Entry(i) + kGroupEntrySessionId, seed + 1);
    SetU64(Entry(i) + kGroupEntryPairFirst, seed + 2);
    SetU64(Entry(i) + kGroupEntryPairSecond, seed + 3);
  }
  void GrantProfiles() { xam::SetPrivilegeAnswer(0, kPrivilegeViewProfiles, 0, true); }

  rex::system::KernelState kernel_;
  uint32_t fetch_ = 0;
};

TEST_F(GroupEntriesTest, RemoteEntriesByTitle) {
  EXPECT_EQ(IsRemoteGroupEntryInThisTitle(g(), 0), 1u);  // B
  EXPECT_EQ(IsRemoteGroupEntryInThisTitle(g(), 1), 0u);  // C, another title
  EXPECT_EQ(IsRemoteGroupEntryInThisTitle(g(), 2), 0u);  // none
  EXPECT_EQ(IsRemoteGroupEntryInThisTitle(g(), -1), 0u);
  EXPECT_EQ(GetRemoteGroupEntrySessionId(g(), 0), Entry(1) + 0x28);
  EXPECT_EQ(GetRemoteGroupEntrySessionId(g(), 1), 0u);
  uint32_t a = Alloc(16);
  EXPECT_EQ(GetRemoteGroupEntryPair(g(), a, a + 8, 1), 1u);  // no title test
  EXPECT_EQ(U64(a), 0x32u);
  EXPECT_EQ(U64(a + 8), 0x33u);
  // A marker that shows a failed call leaves the output alone.
  SetU64(a, 7);
  EXPECT_EQ(GetRemoteGroupEntryPair(g(), a, a + 8, 2), 0u);
  EXPECT_EQ(U64(a), 7u);
}

TEST_F(GroupEntriesTest, RemoteGamerCardNeedsAnIdAndThePrivilege) {
  EXPECT_EQ(ShowRemoteGroupEntryGamerCard(g(), 0), 0u);  // not allowed to view profiles
  EXPECT_TRUE(xam::GamerCardCalls().empty());
  GrantProfiles();
  // The call reaches the platform and still comes back as 0, so the recorded request is the
  // evidence, not the result.
  EXPECT_EQ(ShowRemoteGroupEntryGamerCard(g(), 0), 0u);  // the UI cannot open here
  ASSERT_EQ(xam::GamerCardCalls().size(), 1u);
  EXPECT_EQ(xam::GamerCardCalls()[0].xuid, kRemoteB);
  SetU64(Entry(1), 0);
  EXPECT_EQ(ShowRemoteGroupEntryGamerCard(g(), 0), 0u);
  EXPECT_EQ(xam::GamerCardCalls().size(), 1u);
}

TEST_F(GroupEntriesTest, SearchForARemoteEntrysSession) {
  EXPECT_EQ(SearchRemoteGroupEntrySession(g(), 0), 0u);  // no service: the list is not fetched
  EXPECT_EQ(CallCount(fetch_), 1u);
  StartService();
  ASSERT_EQ(StartSessionSearch(g(), 0, 0, 0, 0, 0), 1u);
  uint32_t previous = g().u32(kSessionSearch);
  // The list is fetched before the title is tested, so even a refused search costs one fetch, and
  // the earlier search stays in place.
  EXPECT_EQ(SearchRemoteGroupEntrySession(g(), 1), 0u);  // another title
  EXPECT_EQ(g().u32(kSessionSearch), previous);
  EXPECT_EQ(CallCount(fetch_), 2u);
  g().set_u8(kSessionSearchByte, 1);
  EXPECT_EQ(SearchRemoteGroupEntrySession(g(), 0), 1u);
  auto c = library().calls().back();
  EXPECT_EQ(c.slot, xs::kServiceSearchOne);
  // 0x21 is B's session id, 0x20 + 1, taken from the list that was just fetched again.
  EXPECT_EQ(c.args, (std::vector<uint64_t>{0, 0x21, kSessionSearch}));
  EXPECT_TRUE(c.mutex_held);
  EXPECT_EQ(g().u8(kSessionSearchByte), 0);
  script().search_one = -2;
  EXPECT_EQ(SearchRemoteGroupEntrySession(g(), 0), 0u);
}

TEST_F(GroupEntriesTest, FriendsOrGroupUi) {
  uint32_t show = NextFakeAddress();
  FakeReturning(show, 0);
  image().U32(kOnlineGroupEntryTable + 16, show);
  EXPECT_EQ(AreSessionBytesSetAndReady(g()), 1u);
  EXPECT_EQ(ShowFriendsOrSessionUi(g()), 1u);
  EXPECT_EQ(CallCount(show), 1u);
  EXPECT_EQ(xam::FriendsUiCalls(), 0u);
  // With one entry instead of three the readiness test fails, and the friends UI opens in place of
  // the group's own routine.
  g().set_u32(kOnlineGroupList, 1);
  EXPECT_EQ(AreSessionBytesSetAndReady(g()), 0u);
  EXPECT_EQ(ShowFriendsOrSessionUi(g()), 1u);
  EXPECT_EQ(xam::FriendsUiCalls(), 1u);
}

TEST_F(GroupEntriesTest, MemberGamerCardAndNames) {
  EXPECT_EQ(ShowMemberGamerCard(g(), 0), 0u);
  StartService();
  AddMember(0xABC);
  GrantProfiles();
  EXPECT_EQ(ShowMemberGamerCard(g(), 1), 0u);  // no member
  ShowMemberGamerCard(g(), 0);
  ASSERT_EQ(xam::GamerCardCalls().size(), 1u);
  EXPECT_EQ(xam::GamerCardCalls()[0].xuid, 0xABCu);

  uint32_t slot = kSessionMemberNames + 28 * 3;
  // Characters written straight into the inline buffer leave the string's length at 0, and the
  // length decides.
  image().WideString(slot, u"zzz");
  EXPECT_EQ(GetSessionPlayerName(g(), 3), kDefaultMemberName);  // length 0
  uint32_t text = Alloc(64);
  image().WideString(text, u"Rosalind");
  // Seven characters plus the terminator fill the inline buffer of eight. An eighth character
  // moves the text to a separate block, whose address then stands in the first word.
  stl::WString::Assign(g(), slot, text, 7);
  EXPECT_EQ(GetSessionPlayerName(g(), 3), slot);  // capacity 7: inline
  stl::WString::Assign(g(), slot, text, 8);
  EXPECT_EQ(GetSessionPlayerName(g(), 3), g().u32(slot));  // capacity above 7: the block
  EXPECT_EQ(GetSessionPlayerName(g(), 12), kDefaultMemberName);
}

TEST_F(GroupEntriesTest, PackedSessionNameTakesSixteenCharacters) {
  // Read as 64-bit numbers these are 1, 2^16, 2^32 and 2^48, which place four characters in one
  // value, the first lowest: A, B, C, D give 0x0044004300420041.
  image().Words(kPackedNameFactors, {0, 1, 0, 0x10000, 1, 0, 0x10000, 0});
  uint32_t s = Alloc(28), text = Alloc(64);
  stl::WString::Construct(g(), s);
  image().WideString(text, u"ABCDEFGHIJKLMNOPQRST");
  stl::WString::Assign(g(), s, text, 5);
  SetPackedSessionName(g(), s);
  EXPECT_EQ(U64(kSessionCreateValues64), 0x0044'0043'0042'0041u);
  EXPECT_EQ(U64(kSessionCreateValues64 + 8), 0x45u);
  EXPECT_EQ(U64(kSessionCreateValues64 + 16) | U64(kSessionCreateValues64 + 24), 0u);
  // Four values of four characters hold 16, so the last one takes characters 13 to 16 and the
  // final four are dropped.
  stl::WString::Assign(g(), s, text, 20);
  SetPackedSessionName(g(), s);
  EXPECT_EQ(U64(kSessionCreateValues64 + 24), 0x0050'004F'004E'004Du);  // M N O P, not Q
}

}  // namespace
}  // namespace qf::test
