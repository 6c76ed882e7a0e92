/*
 * Exercises the small queries and setters that sit between the game and the session library: bytes
 * in member records, state checks, contexts, options and a send to one member. Each test starts
 * without a service or with a scripted one, adds members, calls a function and compares the answer
 * with guest memory or with the recorded library calls. A member is reached by index or by its
 * 64-bit id, and the record bytes are found through the record pointer the member holds. Without a
 * service the functions return a fixed answer and do not fail, and several tests check that first.
 */
#include <gtest/gtest.h>

#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_functions.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class MemberQueriesTest : public SessionTest {};

TEST_F(MemberQueriesTest, RecordBytesByIndexAndXuid) {
  EXPECT_EQ(GetMemberRecordByte20(g(), 0), 0);
  SetMemberRecordByte20(g(), 0, 1);  // no service: nothing written, no crash
  StartService();
  AddMember(0x10);
  AddMember(0x11);
  // Member 0 gets the second pool entry on purpose. Code that worked out the record address from
  // the member index, and not from the member's own pointer, would write to the wrong entry and
  // fail here.
  GuestAddr rec = kMemberRecords + sizeof(MemberRecord);
  library().member(0).record = rec;
  SetMemberRecordByte20(g(), 0, 1);
  SetMemberRecordByte22ByXuid(g(), 0x10, 2);
  SetMemberRecordByte23(g(), 0, 3);
  EXPECT_EQ(GetMemberRecordByte20(g(), 0), 1);
  EXPECT_EQ(GetMemberRecordByte22(g(), 0), 2);
  EXPECT_EQ(GetMemberRecordByte23(g(), 0), 3);
  // Byte 23 and the field lastSlot15 are the same storage, so a write through the byte setter
  // shows up in the field.
  EXPECT_EQ(g().ref<MemberRecord>(rec).lastSlot15, 3);
  // Member 1 has no record: nothing written anywhere.
  SetMemberRecordByte20ByXuid(g(), 0x11, 9);
  EXPECT_EQ(GetMemberRecordByte20(g(), 1), 0);
  EXPECT_EQ(SessionServiceMemberLookupSlot15(g(), 0x11), 0u);
}

// Each byte accessor run at its guest address touches its own byte of the record: +20, +22 or +23
// as the game's list of them gives.
TEST_F(MemberQueriesTest, EachByteAccessorAtItsAddressTouchesItsByte) {
  // The functions have to be registered at their guest addresses first, or the calls by address
  // below would have no target.
  for (const auto& r : kSessionFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  StartService();
  AddMember(0x10);
  GuestAddr rec = kMemberRecords;
  library().member(0).record = rec;
  struct Row {
    GuestAddr address;
    uint32_t byte;
  };
  // Each byte of the record gets its own value, 0x80 plus its offset, so a read from the wrong
  // place gives a wrong number and a stray write is noticed.
  auto plant = [&] {
    for (uint32_t i = 0; i < sizeof(MemberRecord); ++i) g().set_u8(rec + i, uint8_t(0x80 + i));
  };
  // Checks the whole record, not just the target byte, so a setter that writes more than one byte
  // or hits a neighbour fails too.
  auto expect_only = [&](uint32_t byte, uint8_t value, GuestAddr address) {
    for (uint32_t i = 0; i < sizeof(MemberRecord); ++i) {
      EXPECT_EQ(g().u8(rec + i), i == byte ? value : uint8_t(0x80 + i)) << std::hex << address;
    }
  };
  plant();
  // Getters take the member index. For offset 20 the expected value is 0x80 + 20, which is 0x94.
  for (const Row& r : {Row{0x8242EAC8, 20}, Row{0x8242EB78, 22}, Row{0x8242EC28, 23}}) {
    EXPECT_EQ(rex::CallGuest<uint8_t>(g(), r.address, 0), 0x80 + r.byte) << std::hex << r.address;
  }
  // Setters by index. The pattern is planted again before each one, because the previous setter
  // has already changed a byte.
  for (const Row& r : {Row{0x8242EB08, 20}, Row{0x8242EBB8, 22}, Row{0x8242EC68, 23}}) {
    plant();
    rex::CallGuest<void>(g(), r.address, 0, uint8_t(7));
    expect_only(r.byte, 7, r.address);
  }
  // These setters take the member's 64-bit id, 0x10, in place of an index; the table has rows for
  // offsets 20 and 22.
  for (const Row& r : {Row{0x8242EB40, 20}, Row{0x8242EBF0, 22}}) {
    plant();
    rex::CallGuest<void>(g(), r.address, uint64_t(0x10), uint8_t(9));
    expect_only(r.byte, 9, r.address);
  }
}

TEST_F(MemberQueriesTest, StateQueryAndLocalScans) {
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);
  StartService();
  AddMember(1, true);
  AddMember(2, false, uint32_t(-1));  // a remote member in the session (non-zero)
  script().state = 0;
  EXPECT_EQ(SessionServiceQuery26State(g()), 1u);
  // In state 3 the answer is 0 even though the remote member has left.
  script().state = 3;
  library().member(1).query15 = 0;
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);
  // In state 5 the answer depends on the remote member: it is 1 while that member is out of the
  // session and goes back to 0 when slot 15 answers nonzero again.
  script().state = 5;
  EXPECT_EQ(SessionServiceQuery26State(g()), 1u);
  library().member(1).query15 = uint32_t(-1);
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);

  EXPECT_EQ(CountLocalSessionMembers(g()), 1u);
  SetLocalMembersSlot18(g(), 1);
  ASSERT_EQ(Calls(Object::kMember, xs::kMemberSetReady), 1u);
  for (const auto& c : library().calls()) {
    // The log also holds the queries made to find the local members, so other calls are skipped
    // before the receiver is checked.
    if (c.slot != xs::kMemberSetReady || c.object != Object::kMember) continue;
    EXPECT_EQ(c.self, library().member_object(0));
    EXPECT_EQ(c.args.at(0), 1u);
  }
}

TEST_F(MemberQueriesTest, StartStepWritesTheTopByte) {
  StartService();
  library().SetProperty({kPropertyInt1F, 1, 0x00010100, {}});
  script().query11 = 1;
  // A failing start passes its error code back and must leave the property as it was.
  script().operation7 = -7;
  EXPECT_EQ(SessionServiceSlot11Then(g()), -7);
  EXPECT_EQ(g().u32(library().PropertyRecord(kPropertyInt1F) + 16), 0x00010100u);
  script().operation7 = 0;
  EXPECT_EQ(SessionServiceSlot11Then(g()), 0);
  // Success sets the top byte to FF and keeps the lower three, so 0x00010100 becomes 0xFF010100.
  // The value sits 16 bytes into the property record.
  EXPECT_EQ(g().u32(library().PropertyRecord(kPropertyInt1F) + 16), 0xFF010100u);
  script().query11 = 0;
  EXPECT_EQ(SessionServiceSlot11Then(g()), 0);
}

TEST_F(MemberQueriesTest, ContextsAndOptions) {
  // Without a service the two calls answer differently: the check says 1, while setting a context
  // reports failure with 0.
  EXPECT_EQ(SessionServiceSlot22Check(g()), 1u);
  EXPECT_EQ(SetSessionContextValue(g(), 8, 1), 0u);
  StartService();
  // Library answers 0 and 1 both count as success, and 2 is a failure.
  for (auto [answer, ok] : {std::pair{0u, 1u}, {1u, 1u}, {2u, 0u}}) {
    script().set_context = answer;
    EXPECT_EQ(SetSessionContext8(g(), 4), ok) << answer;
  }
  EXPECT_EQ(library().calls().back().args, (std::vector<uint64_t>{8, 4}));
  GuestAddr out = Alloc(4);
  // The marker 0x77 shows that a failed read leaves the caller's output alone.
  g().set_u32(out, 0x77);
  EXPECT_EQ(SessionServiceGetSlot22Value(g(), out), 0u);
  EXPECT_EQ(g().u32(out), 0x77u);
  library().SetContext(0, {{0, 12}});
  library().SetContext(4, {{4, 1}});
  library().SetContext(10, {{10, 2}});
  EXPECT_EQ(IsContextRecord0Twelve(g()), 1u);
  // The return value tells whether the record could be read and the answer goes through the
  // pointer. This call writes one byte there, while the call for context 10 writes a full 32-bit
  // word.
  EXPECT_EQ(GetContextRecord4IsOne(g(), out), 1u);
  EXPECT_EQ(g().u8(out), 1);
  EXPECT_EQ(GetContextRecord10Value(g(), out), 1u);
  EXPECT_EQ(g().u32(out), 2u);
  EXPECT_EQ(SessionServiceSlot22Check(g()), 0u);

  library().SetOption(1, 0, 3);
  // The 40 must not enter the sum, since its read fails: the result is 3, not 43.
  library().SetOption(2, 1, 40);  // failed read
  EXPECT_EQ(SumSessionOptions1And2(g()), 3u);
  EXPECT_EQ(ClearSessionOption17(g()), 1u);
  EXPECT_EQ(library().calls().back().args, (std::vector<uint64_t>{17, 0, 4}));
  script().query27 = 0x80155202;
  EXPECT_EQ(IsSlot27ResultExpected(g()), 1u);
}

TEST_F(MemberQueriesTest, SendToOneMember) {
  GuestAddr data = Alloc(8);
  EXPECT_EQ(SendToSessionMember(g(), 1, data, 8, 3), 0);  // no service
  StartService();
  AddMember(5);
  EXPECT_EQ(SendToSessionMember(g(), 0, data, 8, 3), 0);  // the active user is not a member
  AddMember(LocalXuid(), true);                           // index 1
  AddMember(6);                                           // index 2
  EXPECT_EQ(SendToSessionMember(g(), 1, data, 8, 3), 1);  // itself: nothing sent
  EXPECT_EQ(Calls(Object::kPeer, xs::kPeerSend), 0u);
  EXPECT_EQ(SendToSessionMember(g(), 2, data, 8, 3), 1);
  auto c = library().calls().back();
  EXPECT_EQ(c.object, Object::kPeer);
  // The send is made on the peer of the active user, found at index 1, and the receiver's peer is
  // the first argument.
  EXPECT_EQ(c.self, library().Peer(1));
  EXPECT_EQ(c.args, (std::vector<uint64_t>{library().Peer(2), data, 8, 3}));
  script().peer_send = 1;
  EXPECT_EQ(SendToSessionMember(g(), 2, data, 8, 3), 0);
  // The library is still scripted to fail a send, so the result 1 shows that a member without a
  // peer is skipped and counted as done.
  library().member(2).has_peer = false;
  EXPECT_EQ(SendToSessionMember(g(), 2, data, 8, 3), 1);
  // Index 7 is past the three members, and 0xFF is the answer for no key.
  EXPECT_EQ(GetMemberPeerKey(g(), 7), 0xFF);
}

}  // namespace
}  // namespace qf::test
