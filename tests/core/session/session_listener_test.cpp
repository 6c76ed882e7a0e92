/*
 * Checks what the session listener does when the library reports a status, a join, a leave, a
 * message or an accepted invite, and the NAT helpers used beside it. A test lists members, fires a
 * callback through the library fake and then reads the member records, the notice ring, the event
 * bytes or the handler table in guest memory. A join attaches a record to the member and, for a
 * remote member listed after the session user, posts a notice; a leave frees the record again.
 * Members have to be listed before a callback names their index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/session/link_quality.h"
#include "core/system/session_notice_overlay.h"
#include "core/system/user_signin.h"
#include "platform/net/xnet.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_layer_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class SessionListenerTest : public SessionLayerTest {
 protected:
  // No start is run here: the layer is only marked as started, and the tests fire the callbacks
  // themselves.
  SessionListenerTest() { MarkStarted(); }
  // Members 0..count-1, the session user (this console) at `own`, names "P<index>".
  void AddMembers(uint32_t count, uint32_t own) {
    for (uint32_t i = 0; i < count; ++i) {
      // A remote id is 0xC0 plus the index, so the checks below can tell members apart by number:
      // 0xC3 is member 3.
      AddMember(i == own ? LocalXuid() : 0xC0 + i, i == own);
      // The index becomes a single character, so the name ends in a digit only for indexes 0 to 9.
      library().member(i).name = Text(u"P" + std::u16string(1, char16_t(u'0' + i)));
    }
  }
  SessionNotice& Notice(int32_t i) { return SessionNoticeRing(g()).at(i); }
  int32_t WriteIndex() { return g().s32(kSessionNoticeWriteIndex); }
};

TEST_F(SessionListenerTest, HandlerTableSetAndClear) {
  const GuestAddr saved = listener();
  g().set_u32(kSessionListener, 0);
  RegisterSessionEventHandler(g(), 3, 0x82001234);  // before start-up: nothing
  g().set_u32(kSessionListener, saved);
  // The valid ids are 0 to 12. Each gets its own address, so id 12 must hold 0x82001000 + 12 =
  // 0x8200100C.
  for (int32_t id = 0; id < 13; ++id) RegisterSessionEventHandler(g(), id, 0x82001000 + id);
  EXPECT_EQ(listener_view().handlers[12], 0x8200100Cu);
  // 13 is one past the last id and must clear nothing, while the -1 further down clears the whole
  // table.
  rex::CallVirtual<void>(g(), listener(), kListenerClearHandler, 13);
  for (int32_t id = 0; id < 13; ++id) EXPECT_NE(listener_view().handlers[id], 0u) << id;
  rex::CallVirtual<void>(g(), listener(), kListenerClearHandler, 5);
  EXPECT_EQ(listener_view().handlers[5], 0u);
  EXPECT_NE(listener_view().handlers[4], 0u);
  rex::CallVirtual<void>(g(), listener(), kListenerClearHandler, -1);
  for (auto h : listener_view().handlers) EXPECT_EQ(h, 0u);
}

TEST_F(SessionListenerTest, StatusCallbacks) {
  g().set_u32(kListenerStatusWord, 9);
  g().set_u32(kListenerStatusTick, 0);
  xapi::StartTestClock(4242);
  library().Status(g(), 6);
  library().Status(g(), 6);
  library().Status(g(), 7);
  // The three reports 6, 6 and 7 must leave a count of 2 and the status word untouched. Status 5
  // is the one that clears the word and stores the clock's tick.
  EXPECT_EQ(g().u32(kListenerStatusCount), 2u);
  EXPECT_EQ(g().u32(kListenerStatusWord), 9u);
  library().Status(g(), 5);
  EXPECT_EQ(g().u32(kListenerStatusWord), 0u);
  EXPECT_EQ(g().u32(kListenerStatusTick), 4242u);
}

// The session user is member 2: a member at index 4 joined after it (a notice), one at index 1 was
// there before (no notice); both get their record and raise event byte A.
TEST_F(SessionListenerTest, RemoteJoinPostsANoticeOnlyAfterTheSessionUser) {
  AddMembers(5, 2);
  for (uint32_t joining : {1u, 4u}) {
    // Cleared in each round, so that the 1 read below comes from this join and not from the one
    // before.
    g().set_u8(kSessionEventByteA, 0);
    library().MemberJoined(g(), joining);
    ASSERT_NE(library().member(joining).record, 0u) << joining;
    EXPECT_EQ(Record(joining).member, library().member_object(joining)) << joining;
    EXPECT_EQ(Record(joining).roundTrip, -1) << joining;
    EXPECT_EQ(Record(joining).linkClass, 0xFFFFFFFFu) << joining;
    EXPECT_EQ(g().u8(kSessionEventByteA), 1) << joining;
    // Member 1 joins first and leaves the index at 0; member 4 then moves it to 1, which puts its
    // notice in entry 0.
    EXPECT_EQ(WriteIndex(), joining == 4 ? 1 : 0) << joining;
  }
  EXPECT_EQ(Notice(0).name[0], u'P');
  EXPECT_EQ(Notice(0).name[1], u'4');
  EXPECT_EQ(Notice(0).name[2], 0);
  EXPECT_EQ(Notice(0).xuid, 0xC4u);
  EXPECT_EQ(Notice(0).framesLeft, 180);
  EXPECT_EQ(Notice(0).joined, 1);
  EXPECT_NE(library().member(1).record, library().member(4).record);
}

// The last three fields are the expected upstream rate, downstream rate and known marks. Mode 1
// gives 10'000'000 each way even with the probe's flags at 0. In mode 2 the probe decides: flags 1
// pass on its 111 and 222, flags 0 give rates of 0 marked as unknown.
struct LocalJoinCase {
  uint32_t mode;
  uint8_t qosFlags;
  uint32_t up, down;
  uint8_t known;
};

// A member on this console: the local values, its rates from the mode or the service probe.
TEST_F(SessionListenerTest, LocalJoinTakesTheConsolesFigures) {
  AddMembers(1, 0);
  auto& qos = g().ref<xnet::QosInfo>(kQosServiceResult);
  qos.upstream = 111;
  qos.downstream = 222;
  const LocalJoinCase cases[] = {
      {1, 0, 10'000'000, 10'000'000, 1}, {2, 1, 111, 222, 1}, {2, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    // The same member joins again for each case, so the records are emptied first and no figure
    // can be left over from the previous case.
    ResetMemberRecords(g());
    rex::StoreSharedU32(g().base, kSessionModeWord, c.mode);
    qos.flags = c.qosFlags;
    g().set_u8(kSessionEventByteA, 0);
    library().MemberJoined(g(), 0);
    const MemberRecord& r = Record(0);
    EXPECT_EQ(r.upstreamRate, c.up) << c.mode;
    EXPECT_EQ(r.downstreamRate, c.down) << c.mode;
    EXPECT_EQ(r.ratesKnown, c.known) << c.mode;
    EXPECT_EQ(r.ratesKnown2, c.known) << c.mode;
    EXPECT_EQ(r.tieBreak, 0);
    EXPECT_EQ(r.linkClass, 7u);
    EXPECT_EQ(r.roundTrip, 0);
    EXPECT_EQ(r.probeDone, 1);
    // With marks of 0 or 1 the sum reaches 3 only when all three are set.
    EXPECT_EQ(r.sentMarkA + r.sentMarkB + r.sentMarkC, 3);
    // Unlike a remote join, one on this console raises no event byte and posts no notice.
    EXPECT_EQ(g().u8(kSessionEventByteA), 0);
    EXPECT_EQ(WriteIndex(), 0);
  }
}

TEST_F(SessionListenerTest, RemoteLeaveSupersedesItsNoticesAndFreesTheRecord) {
  AddMembers(4, 0);
  library().MemberJoined(g(), 2);
  library().MemberJoined(g(), 3);
  PostSessionNotice(g(), 0, 0xC3, true);  // a second notice about member 3
  // Kept because the leave sets the member's own record word to 0; the freed record can then be
  // checked only through this address.
  const GuestAddr record = library().member(3).record;
  library().MemberLeft(g(), 3);
  EXPECT_EQ(g().ref<MemberRecord>(record).member, 0u);
  EXPECT_EQ(library().member(3).record, 0u);
  EXPECT_EQ(g().u8(kSessionEventByteB), 1);
  // Two joins, the extra notice and the leave's own notice make 4: entry 0 is about member 2,
  // entries 1 and 2 about member 3, and entry 3 is the leave.
  ASSERT_EQ(WriteIndex(), 4);
  EXPECT_EQ(Notice(0).leftSince, 0);  // member 2
  EXPECT_EQ(Notice(1).leftSince, 1);
  EXPECT_EQ(Notice(2).leftSince, 1);
  EXPECT_EQ(Notice(3).joined, 0);
  EXPECT_EQ(Notice(3).leftSince, 0);
  EXPECT_EQ(Notice(3).xuid, 0xC3u);
  // A member of this console leaving: its record freed, no notice.
  library().MemberJoined(g(), 0);
  g().set_u8(kSessionEventByteB, 0);
  library().MemberLeft(g(), 0);
  EXPECT_EQ(g().u8(kSessionEventByteB), 1);
  EXPECT_EQ(WriteIndex(), 4);
}

TEST_F(SessionListenerTest, NoticeAtTheLastIndexWrapsTheRing) {
  AddMembers(2, 0);
  // 1199 is the last entry of the ring: the notice is still written there, and the index goes back
  // to 0 instead of to 1200.
  g().set_u32(kSessionNoticeWriteIndex, 1199);
  library().MemberJoined(g(), 1);
  EXPECT_EQ(Notice(1199).xuid, 0xC1u);
  EXPECT_EQ(WriteIndex(), 0);
}

TEST_F(SessionListenerTest, NoFreeRecordLeavesTheMemberWithout) {
  AddMembers(2, 0);
  for (uint32_t i = 0; i < kMemberRecordCount; ++i) {
    // A record counts as taken as soon as its member word is not 0, so a plain 1 is enough to fill
    // the table.
    g().ref<MemberRecord>(kMemberRecords + i * sizeof(MemberRecord)).member = 1;
  }
  library().MemberJoined(g(), 1);
  EXPECT_EQ(library().member(1).record, 0u);
  // The attach call must be left out altogether, not made with a record of 0.
  EXPECT_EQ(Calls(Object::kMember, xs::kMemberAttachRecord), 0u);
}

// Each local recipient gets the payload once: a zero-filled copy of at least 524 bytes, the
// sender's id and the payload size.
TEST_F(SessionListenerTest, MessagesReachTheirHandlerOncePerLocalRecipient) {
  AddMember(0xD0);               // the sender
  AddMember(LocalXuid(), true);  // two recipients on this console and one elsewhere
  AddMember(0xD2, true);
  AddMember(0xD3);
  struct Seen {
    uint64_t xuid;
    std::vector<uint8_t> copy;
    uint32_t size;
  };
  std::vector<Seen> seen;
  const GuestAddr handler = NextFakeAddress();
  // The handler receives the sender's id in r3, the copy in r4 and the payload size in r5. The
  // bytes are taken out during the call, so the checks do not depend on the listener's buffer
  // outliving it.
  Fake(handler, [&](Guest t) {
    const GuestAddr copy = uint32_t(t.ctx.r4.u64);
    seen.push_back({t.ctx.r3.u64, std::vector<uint8_t>(t.base + copy, t.base + copy + 524),
                    uint32_t(t.ctx.r5.u64)});
  });
  RegisterSessionEventHandler(g(), 2, handler);
  RegisterSessionEventHandler(g(), 3, handler);
  // The first four bytes are the id 2, big-endian, and the other five are the payload, hence a
  // size of 5. Recipients 1 and 2 are on this console and 3 is not, so the handler runs twice.
  library().Message(g(), 0, {1, 2, 3}, {0, 0, 0, 2, 'a', 'b', 'c', 'd', 'e'});
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.xuid, 0xD0u);
    EXPECT_EQ(s.size, 5u);
    EXPECT_EQ(std::string(s.copy.begin(), s.copy.begin() + 5), "abcde");
    for (size_t i = 5; i < s.copy.size(); ++i) ASSERT_EQ(s.copy[i], 0) << i;
  }
  seen.clear();
  library().Message(g(), 0, {1}, {0, 0, 0, 3});  // id 3, empty payload
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].size, 0u);
  seen.clear();
  library().Message(g(), 0, {1}, {0, 0, 0, 13, 1, 2, 3, 4});  // no such id
  library().Message(g(), 0, {1}, {0, 0, 2});                  // shorter than an id
  library().Message(g(), 0, {1}, {0, 0, 0, 5, 1});            // no handler
  library().Message(g(), 0, {3}, {0, 0, 0, 2, 1});            // no recipient here
  // One check serves the four messages above, as none of them may reach the handler.
  EXPECT_TRUE(seen.empty());
}

struct InviteCase {
  uint32_t pad;
  int32_t invitePad;
};

TEST_F(SessionListenerTest, AcceptedInviteIsStored) {
  // Pad 2 is stored as it is and pad 7 becomes -1, but the record and the fetched mark are written
  // in both cases.
  for (const InviteCase c : {InviteCase{2, 2}, InviteCase{7, -1}}) {
    const GuestAddr record = Alloc(84);
    // The fill starts at the pad number, so the second round's 84 bytes differ from the first
    // round's and a record left from before would be noticed.
    for (uint32_t i = 0; i < 84; ++i) g().set_u8(record + i, uint8_t(i + c.pad));
    g().set_u8(kInviteFetched, 0);
    library().InviteAccepted(g(), c.pad, record);
    EXPECT_EQ(g().s32(kInvitePad), c.invitePad);
    EXPECT_EQ(g().u8(kInviteFetched), 1);
    for (uint32_t i = 0; i < 84; ++i) ASSERT_EQ(g().u8(kAcceptedInviteRecord + i), i + c.pad);
  }
}

TEST_F(SessionListenerTest, NatTypes) {
  struct Pair {
    uint32_t own, other, compatible;
  };
  // Types 2 and 3 conflict in either order, while 1 goes with 3 both ways. An other type of
  // 0xFFFFFFFF is accepted for own type 2, but own types 0 and 4 fail even against 1.
  for (const Pair p : {Pair{2, 3, 0}, Pair{3, 2, 0}, Pair{3, 1, 1}, Pair{1, 3, 1}, Pair{2, 2, 1},
                       Pair{2, 0xFFFFFFFF, 1}, Pair{0, 1, 0}, Pair{4, 1, 0}}) {
    EXPECT_EQ(NatTypesCompatible(g(), p.own, p.other), p.compatible) << p.own << " " << p.other;
  }
  // A failed query is answered with type 1, which in turn counts as open.
  EXPECT_EQ(GetNatType(g()), 1u);  // offline: the query fails
  EXPECT_EQ(IsNatTypeOpen(g()), 1u);
  xnet::ScriptedQos qos(g());
  qos.nat_type = 3;
  EXPECT_EQ(GetNatType(g()), 3u);
  EXPECT_EQ(IsNatTypeOpen(g()), 0u);
  qos.link_status = 0;
  EXPECT_EQ(IsEthernetLinkUp(g()), 0u);
}

TEST_F(SessionListenerTest, NatTypeTextAppendsOnlyForKnownTypes) {
  // The text in entry 1 is the one used for type 2 below, so the table is indexed by the type
  // minus 1; type 0 has no entry and must append nothing.
  WriteGuestWideString(base(), kNatTypeTexts[1], u"M%d");
  rex::GuestStackFrame frame(g(), 32);
  // The string lives in guest stack memory, where no C++ destructor ends it, so this call has to
  // be paired with the Destruct at the end, before the frame goes.
  stl::WString::Construct(g(), frame.addr());
  FormatNatTypeText(g(), 0, frame.addr(), 1, 2);
  EXPECT_EQ(stl::WString::Read(g(), frame.addr()), u"");
  FormatNatTypeText(g(), 2, frame.addr(), 7, 0);
  EXPECT_EQ(stl::WString::Read(g(), frame.addr()), u"M7");
  stl::WString::Destruct(g(), frame.addr());
}

}  // namespace
}  // namespace qf::test
