#include <gtest/gtest.h>

#include "core/session/member_queries.h"
#include "core/session/member_table.h"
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
  GuestAddr rec = kMemberRecords + sizeof(MemberRecord);
  library().member(0).record = rec;
  SetMemberRecordByte20(g(), 0, 1);
  SetMemberRecordByte22ByXuid(g(), 0x10, 2);
  SetMemberRecordByte23(g(), 0, 3);
  EXPECT_EQ(GetMemberRecordByte20(g(), 0), 1);
  EXPECT_EQ(GetMemberRecordByte22(g(), 0), 2);
  EXPECT_EQ(GetMemberRecordByte23(g(), 0), 3);
  EXPECT_EQ(g().ref<MemberRecord>(rec).last_slot15, 3);
  // Member 1 has no record: nothing written anywhere.
  SetMemberRecordByte20ByXuid(g(), 0x11, 9);
  EXPECT_EQ(GetMemberRecordByte20(g(), 1), 0);
  EXPECT_EQ(SessionServiceMemberLookupSlot15(g(), 0x11), 0u);
}

TEST_F(MemberQueriesTest, StateQueryAndLocalScans) {
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);
  StartService();
  AddMember(1, true);
  AddMember(2, false, uint32_t(-1));  // a remote member in the session (non-zero)
  script().state = 0;
  EXPECT_EQ(SessionServiceQuery26State(g()), 1u);
  script().state = 3;
  library().member(1).query15 = 0;
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);
  script().state = 5;
  EXPECT_EQ(SessionServiceQuery26State(g()), 1u);
  library().member(1).query15 = uint32_t(-1);
  EXPECT_EQ(SessionServiceQuery26State(g()), 0u);

  EXPECT_EQ(CountLocalSessionMembers(g()), 1u);
  SetLocalMembersSlot18(g(), 1);
  ASSERT_EQ(Calls(Object::kMember, xs::kMemberSetReady), 1u);
  for (const auto& c : library().calls()) {
    if (c.slot != xs::kMemberSetReady || c.object != Object::kMember) continue;
    EXPECT_EQ(c.self, library().member_object(0));
    EXPECT_EQ(c.args.at(0), 1u);
  }
}

TEST_F(MemberQueriesTest, StartStepWritesTheTopByte) {
  StartService();
  library().SetProperty({kPropertyInt1F, 1, 0x00010100, {}});
  script().query11 = 1;
  script().operation7 = -7;
  EXPECT_EQ(SessionServiceSlot11Then(g()), -7);
  EXPECT_EQ(g().u32(library().PropertyRecord(kPropertyInt1F) + 16), 0x00010100u);
  script().operation7 = 0;
  EXPECT_EQ(SessionServiceSlot11Then(g()), 0);
  EXPECT_EQ(g().u32(library().PropertyRecord(kPropertyInt1F) + 16), 0xFF010100u);
  script().query11 = 0;
  EXPECT_EQ(SessionServiceSlot11Then(g()), 0);
}

TEST_F(MemberQueriesTest, ContextsAndOptions) {
  EXPECT_EQ(SessionServiceSlot22Check(g()), 1u);
  EXPECT_EQ(SetSessionContextValue(g(), 8, 1), 0u);
  StartService();
  for (auto [answer, ok] : {std::pair{0u, 1u}, {1u, 1u}, {2u, 0u}}) {
    script().set_context = answer;
    EXPECT_EQ(SetSessionContext8(g(), 4), ok) << answer;
  }
  EXPECT_EQ(library().calls().back().args, (std::vector<uint64_t>{8, 4}));
  GuestAddr out = Alloc(4);
  g().set_u32(out, 0x77);
  EXPECT_EQ(SessionServiceGetSlot22Value(g(), out), 0u);
  EXPECT_EQ(g().u32(out), 0x77u);
  library().SetContext(0, {{0, 12}});
  library().SetContext(4, {{4, 1}});
  library().SetContext(10, {{10, 2}});
  EXPECT_EQ(IsContextRecord0Twelve(g()), 1u);
  EXPECT_EQ(GetContextRecord4IsOne(g(), out), 1u);
  EXPECT_EQ(g().u8(out), 1);
  EXPECT_EQ(GetContextRecord10Value(g(), out), 1u);
  EXPECT_EQ(g().u32(out), 2u);
  EXPECT_EQ(SessionServiceSlot22Check(g()), 0u);

  library().SetOption(1, 0, 3);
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
  EXPECT_EQ(c.self, library().Peer(1));
  EXPECT_EQ(c.args, (std::vector<uint64_t>{library().Peer(2), data, 8, 3}));
  script().peer_send = 1;
  EXPECT_EQ(SendToSessionMember(g(), 2, data, 8, 3), 0);
  library().member(2).has_peer = false;
  EXPECT_EQ(SendToSessionMember(g(), 2, data, 8, 3), 1);
  EXPECT_EQ(GetMemberPeerKey(g(), 7), 0xFF);
}

}  // namespace
}  // namespace qf::test
