/*
 * Checks the readers of a finished session search, the joins from a search result or an accepted
 * invite, and the gamer cards of a result's host. Where results are needed, a test scripts them
 * and runs the search through the service, which leaves a search object in kSessionSearch; the
 * functions under test then address a result by its index. The joins leave their outcome in guest
 * words and make the library call under the session mutex. An index at the count has to end in a
 * default and not in a library join.
 */
#include <gtest/gtest.h>

#include "core/session/member_table.h"
#include "core/session/session_search.h"
#include "core/system/user_signin.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class SessionSearchTest : public SessionTest {
 protected:
  // A finished search holding `results`.
  void Searched(std::vector<xs::SearchResult> results) {
    // The search is a virtual call on the service, so the service has to exist before it.
    StartService();
    library().SetSearchResults(std::move(results));
    ASSERT_EQ(rex::CallVirtual<int32_t>(g(), library().service(), xs::kServiceSearchOne, 0u,
                                        uint64_t(1), kSessionSearch),
              0);
    // Drops the calls made by this set-up, so that later counts and calls().back() show the code
    // under test alone.
    library().ClearCalls();
  }
  // Reads all 16 characters of the buffer, the terminator and what follows it included, so a check
  // can also see the end of the buffer.
  std::u16string HostName() {
    std::u16string s;
    for (uint32_t i = 0; i < 16; ++i) s.push_back(char16_t(g().u16(kSessionHostNameText + 2 * i)));
    return s;
  }
};

TEST_F(SessionSearchTest, ReadersAndTheirDefaults) {
  // Before any search the count is 0 and a round trip reads -1.
  EXPECT_EQ(SessionSearchGetCount(g()), 0u);
  EXPECT_EQ(SessionSearchResultGetRtt(g(), 0), -1);
  xs::SearchResult a;
  a.open_public = 1, a.open_private = 2, a.filled_public = 3, a.filled_private = 4;
  a.contexts = {{9, 1}, {5, 50}, {5, 51}};
  a.properties = {{kPropertyInt17, 1, 0x0409, {}}, {kPropertyInt16, 1, 0x16, {}}};
  // The flags decide whether the time counts: with 0x02 the 77 is returned, while the 0x04 of the
  // second result hides its 30.
  a.probe_flags = 0x02;
  a.rtt_b = 77;
  xs::SearchResult b;
  b.probe_flags = 0x04;
  b.rtt_b = 30;
  Searched({a, b});
  EXPECT_EQ(SessionSearchGetCount(g()), 2u);
  EXPECT_EQ(SearchResultContext5(g(), 0), 50u);  // the first entry wins
  EXPECT_EQ(SearchResultContext9IsOne(g(), 0), 1u);
  EXPECT_EQ(SearchResultContext6(g(), 0), 0u);
  EXPECT_EQ(SearchResultProperty16(g(), 0), 0x16u);
  EXPECT_EQ(SearchResultProperty17(g(), 0), 0x0409u);
  // Filled slots are 3 + 4 = 7; the total adds the open 1 + 2 and makes 10.
  EXPECT_EQ(SearchResultFilledSlots(g(), 0), 7u);
  EXPECT_EQ(SearchResultTotalSlots(g(), 0), 10u);
  EXPECT_EQ(SearchResultTotalSlots(g(), 2), 0u);  // index at the count
  EXPECT_EQ(SessionSearchGetResult(g(), 2), 0u);
  EXPECT_EQ(SessionSearchResultGetRtt(g(), 0), 77);
  EXPECT_EQ(SessionSearchResultGetRtt(g(), 1), -1);  // host not reached, +14 ignored
  script().search_query2 = 0;
  EXPECT_EQ(SessionSearchSlot2IsZero(g()), 1u);
}

TEST_F(SessionSearchTest, JoinCopiesTheHostNameWithinItsLengthUnderTheMutex) {
  xs::SearchResult r;
  // Twenty letters meet a buffer of 16 characters: 15 are kept, up to O, and the last place is the
  // terminator. The unrelated property in front makes the search for the name go past the first
  // entry.
  r.properties = {{0x10000001, 1, 5, {}}, {kPropertyHostNameB, 4, 0, u"ABCDEFGHIJKLMNOPQRST"}};
  xs::SearchResult shortName;
  // The host name may come from either property: A in this result, B in the other.
  shortName.properties = {{kPropertyHostNameA, 4, 0, u"Ann"}};
  Searched({r, shortName});
  g().set_u32(kSessionUserIndex, 2);
  g().set_u32(kSessionCreateFlags, 0x5);
  // Both event bytes start at 1, so that the join's clearing of them can be seen.
  g().set_u8(kSessionEventByteA, 1);
  g().set_u8(kSessionEventByteB, 1);
  EXPECT_EQ(JoinSessionFromSearchResult(g(), 0), 1u);
  EXPECT_EQ(HostName(), std::u16string(u"ABCDEFGHIJKLMNO") + u'\0');
  EXPECT_EQ(g().u8(kSessionEventByteA) | g().u8(kSessionEventByteB), 0);
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceJoinSearchResult), true);
  auto c = library().calls().back();
  // The join passes on the session user 2, the create flags 5 and the guest address of the chosen
  // result.
  EXPECT_EQ(c.args, (std::vector<uint64_t>{2, 5, library().SearchResultRecord(0)}));

  // A short name: the bytes past its length stay 0 (its text is not read further).
  script().join_result = int32_t(0x80155202);
  // The host name is copied even though the library refuses the join, and the code it returned is
  // kept for the check two lines down.
  EXPECT_EQ(JoinSessionFromSearchResult(g(), 1), 0u);
  EXPECT_EQ(HostName().substr(0, 4), std::u16string(u"Ann") + u'\0');
  EXPECT_EQ(IsLastJoinResultCode80155202(g()), 1u);

  // N equal to the count: no join, but the words are set.
  EXPECT_EQ(JoinSessionFromSearchResult(g(), 2), 0u);
  // The code of the failed join before must be gone, or it would be taken for the result of a join
  // that was never tried.
  EXPECT_EQ(g().u32(kLastJoinResult), 0u);
  EXPECT_EQ(g().u32(kJoinedSearchResultIndex), 2u);
  EXPECT_EQ(Calls(Object::kService, xs::kServiceJoinSearchResult), 2u);
}

TEST_F(SessionSearchTest, InviteJoinsOnce) {
  StartService();
  xam::SetAcceptedInvite(0x99);
  g().set_u8(kInvitePending, 1);
  g().set_u8(kInviteJoinPending, 1);
  EXPECT_EQ(JoinSessionFromInvite(g()), 1u);
  // -1 marks a join that did not come from a search result.
  EXPECT_EQ(g().s32(kJoinedSearchResultIndex), -1);
  EXPECT_EQ(g().u8(kInvitePending), 0);  // the request is cleared
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceJoinInvite), true);
  EXPECT_EQ(library().calls().back().args.at(2), kAcceptedInviteRecord);
  // The first join used up the pending mark, so the second call must return 0 without reaching the
  // library.
  EXPECT_EQ(JoinSessionFromInvite(g()), 0u);
  EXPECT_EQ(Calls(Object::kService, xs::kServiceJoinInvite), 1u);
  // No invite record: no join.
  g().set_u8(kInviteJoinPending, 1);
  // Cleared along with the accepted invite, so that neither a record fetched earlier nor a new one
  // is at hand.
  g().set_u8(kInviteFetched, 0);
  xam::SetAcceptedInvite(std::nullopt);
  EXPECT_EQ(JoinSessionFromInvite(g()), 0u);
  EXPECT_EQ(Calls(Object::kService, xs::kServiceJoinInvite), 1u);
}

TEST_F(SessionSearchTest, GamerCardsFollowPrivilegesAndFriends) {
  xs::SearchResult r;
  r.properties = {{kPropertyHostXuid, 2, 0xABCDEF0123ull, {}}};
  Searched({r, {}});
  // Only the friends-only privilege and a stranger: nothing shown.
  xam::SetPrivilegeAnswer(0, kPrivilegeViewFriendProfiles, 0, true);
  EXPECT_EQ(ShowGamerCardForXuid(g(), 0x55), 0u);
  EXPECT_EQ(ShowSearchResultHostGamerCard(g(), 0), 0u);
  EXPECT_TRUE(xam::GamerCardCalls().empty());
  // The host now counts as a friend, which makes the friends-only privilege enough to show its
  // card.
  xam::SetFriends({0xABCDEF0123ull});
  EXPECT_EQ(IsSearchResultHostFriend(g(), 0), 1u);
  EXPECT_EQ(ShowSearchResultHostGamerCard(g(), 0), 1u);
  EXPECT_EQ(ShowSearchResultHostGamerCard(g(), 1), 0u);  // no host id
  // A failed friends query is a stranger.
  xam::SetFriends({0xABCDEF0123ull}, 0x65B);
  EXPECT_EQ(IsSearchResultHostFriend(g(), 0), 0u);
  // The general privilege covers strangers as well; the friends query still fails at this point,
  // so friendship plays no part.
  xam::SetPrivilegeAnswer(0, kPrivilegeViewProfiles, 0, true);
  EXPECT_EQ(ShowGamerCardForXuid(g(), 0x55), 1u);
  // Just two cards were shown: the friend host's and this last one. The refused requests left no
  // call behind.
  ASSERT_EQ(xam::GamerCardCalls().size(), 2u);
  EXPECT_EQ(xam::GamerCardCalls()[1].xuid, 0x55u);
}

}  // namespace
}  // namespace qf::test
