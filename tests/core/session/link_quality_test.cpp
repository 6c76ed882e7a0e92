/*
 * Checks how link quality is turned into signal bars and how messages go out to session members.
 * The tests write probe figures and the mode word straight into guest memory, script the session
 * library's answers, call the functions and then look at the return value and the recorded library
 * calls. Figures for this console come from the mode word and the service probe result; figures
 * for a remote member come from its member record. Members have to be added after the service
 * starts and before a send, because targets are picked by member index.
 */
#include <gtest/gtest.h>

#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

// The QoS info is a reference into guest memory, so a figure a test assigns is what the code under
// test reads next.
class LinkQualityTest : public SessionTest {
 protected:
  xnet::QosInfo& qos() { return g().ref<xnet::QosInfo>(kQosServiceResult); }
  // Member `i` with a record at pool entry `i`.
  MemberRecord& WithRecord(uint32_t i) {
    // Records lie back to back in the pool, so entry 2 starts two record sizes past the base. The
    // scripted member is then pointed at its entry, which is how the code under test finds it.
    GuestAddr rec = kMemberRecords + uint32_t(sizeof(MemberRecord)) * i;
    library().member(i).record = rec;
    return g().ref<MemberRecord>(rec);
  }
};

TEST_F(LinkQualityTest, BarTables) {
  // The pairs sit on both sides of each step: 51 is the last value with 4 bars and 52 the first
  // with 3. A negative time stands for no result and gives 0 bars, while a time of 0 gives the
  // full 4.
  for (auto [ms, bars] : {std::pair{-1, 0u},
                          {0, 4u},
                          {51, 4u},
                          {52, 3u},
                          {102, 3u},
                          {103, 2u},
                          {204, 2u},
                          {205, 1u}}) {
    EXPECT_EQ(PingToBars(ms), bars) << ms;
  }
  // Rates work the other way round from times: more is better, and just 0 gives no bars. 767,999
  // still has one bar and 768,000 has two.
  for (auto [rate, bars] : {std::pair{0u, 0u},
                            {1u, 1u},
                            {767'999u, 1u},
                            {768'000u, 2u},
                            {1'024'000u, 3u},
                            {1'535'999u, 3u},
                            {1'536'000u, 4u}}) {
    EXPECT_EQ(RateToBars(rate), bars) << rate;
  }
  GuestAddr rec = Alloc(4);
  for (auto [s, cls] : {std::pair{0, 12u}, {1, 6u}, {2, 4u}, {3, 3u}, {4, 3u}, {9, 2u}}) {
    // The selector is the byte at offset 1 of the record. Selectors 3 and 4 share class 3, and 9
    // falls to class 2.
    g().set_u8(rec + 1, uint8_t(s));
    EXPECT_EQ(SendClassForSelector(g(), rec), cls) << s;
  }
}

TEST_F(LinkQualityTest, ThisConsolesFigures) {
  // In mode 1 the console counts as measured without a probe and reports a fixed rate, which is
  // high enough for 4 bars.
  rex::StoreSharedU32(g().base, kSessionModeWord, 1);
  EXPECT_EQ(IsConnectionMeasured(g()), 1u);
  EXPECT_EQ(GetConnectionRate(g()), kModeOneRate);
  EXPECT_EQ(GetUpstreamBars(g()), 4u);
  rex::StoreSharedU32(g().base, kSessionModeWord, 2);
  qos().upstream = 768'000;
  qos().downstream = 767'999;
  EXPECT_EQ(GetUpstreamRate(g()), 0u);  // an older probe's figures do not count
  // A nonzero flags field makes the stored figures valid. The same numbers that gave 0 above now
  // give 2 bars up and 1 bar down.
  qos().flags = 1;
  EXPECT_EQ(GetUpstreamBars(g()), 2u);
  EXPECT_EQ(GetDownstreamBars(g()), 1u);
  // The connection rate is the lower of the two directions, so one direction at 0 makes the whole
  // connection 0.
  EXPECT_EQ(GetConnectionRate(g()), 767'999u);
  qos().downstream = 0;
  EXPECT_EQ(GetConnectionRate(g()), 0u);
}

TEST_F(LinkQualityTest, MemberFigures) {
  StartService();
  AddMember(1);
  AddMember(2, true);
  MemberRecord& r = WithRecord(0);
  r.roundTrip = 52;
  EXPECT_EQ(GetMemberPingBars(g(), 0), 0u);  // no final result yet
  r.probeDone = 1;
  EXPECT_EQ(GetMemberPingBars(g(), 0), 3u);
  // The bars follow the weaker direction: the lower of 2,000,000 and 800,000 is 800,000, which
  // lies between 768,000 and 1,024,000 and gives 2 bars.
  r.upstreamRate = 2'000'000;
  r.downstreamRate = 800'000;
  EXPECT_EQ(GetMemberUpstreamRate(g(), 0), 0u);  // rates not known
  r.ratesKnown = 1;
  EXPECT_EQ(GetMemberConnectionBars(g(), 0), 2u);
  r.downstreamRate = 0;
  EXPECT_EQ(GetMemberConnectionBars(g(), 0), 0u);
  // A member on this console takes the console's own figures.
  rex::StoreSharedU32(g().base, kSessionModeWord, 1);
  EXPECT_EQ(GetMemberUpstreamRate(g(), 1), kModeOneRate);
  // In mode 2 the console's own figures depend on a service probe. None is stored in this test, so
  // the local member's rate is 0.
  rex::StoreSharedU32(g().base, kSessionModeWord, 2);
  EXPECT_EQ(GetMemberUpstreamRate(g(), 1), 0u);
}

TEST_F(LinkQualityTest, MessagesToAMaskOfMembers) {
  StartService();
  AddMember(LocalXuid(), true);
  AddMember(0x21);
  AddMember(0x22);
  RefreshSessionMemberTable(g());
  GuestAddr data = Alloc(8);
  // The message is the bytes 01 to 05; the AA bytes lie past its length. With the 4-byte id in
  // front it takes 9 bytes, which are filled up to the next multiple of four, 12.
  image().Words(data, {0x01020304, 0x05AAAAAA});
  // Bits 0 and 2 of the mask choose members 0 and 2. The result is a mask too, with a bit for each
  // member that counts as served.
  uint32_t sent = SendMessageToMembers(g(), 0b101, data, 5, 3, 7);
  // Member 0 is this console's own user: the block goes to it too, as to member 2.
  EXPECT_EQ(sent, 0b101u);
  ASSERT_EQ(Calls(Object::kMember, xs::kMemberSend), 2u);
  auto c = library().calls().back();
  EXPECT_EQ(c.args.at(2), 12u);  // id, 5 bytes, 3 of fill
  // Sends are made on this console's own member object, here index 0, with the receiver passed as
  // the first argument.
  EXPECT_EQ(c.self, library().member_object(0));
  EXPECT_EQ(c.args.at(0), library().member_object(2));
  EXPECT_EQ(c.args.at(3), 3u);
  // The member send runs without the mutex, unlike the service's host and search calls, which hold
  // it.
  EXPECT_EQ(MutexHeld(Object::kMember, xs::kMemberSend), false);
  // A nonzero answer from the library leaves the member's bit out of the result, so the caller can
  // see who still needs the message.
  script().peer_send = 1;
  EXPECT_EQ(SendMessageToMembers(g(), 0b100, data, 5, 3, 7), 0u);
  script().peer_send = 0;
  // A member no longer in the session counts as done; no service is a failure.
  library().member(2).query15 = 0;
  EXPECT_EQ(SendMessageToMembers(g(), 0b100, data, 5, 3, 7), 0b100u);
  StopService();
  EXPECT_EQ(SendMessageToMembers(g(), 0b100, data, 5, 3, 7), 0u);
  // With the service running again, the failing heap is what makes the result 0: the padded block
  // needs memory, and without it no member is reported as served.
  heap().FailAll(true);
  StartService();
  EXPECT_EQ(SendMessageToMembers(g(), 0b100, data, 5, 3, 7), 0u);
}

// The target is a member index when it is 0 or more. -102 means everyone and -101 the designated
// member; -7 shows that another negative number is refused.
TEST_F(LinkQualityTest, GameDataTargets) {
  GuestAddr data = Alloc(4);
  EXPECT_EQ(SendGameData(g(), -102, data, 4, 1, 1), 0);
  StartService();
  AddMember(1, true);
  AddMember(2, true);
  // Every member on this console: one call with an empty list.
  EXPECT_EQ(SendGameData(g(), -102, data, 4, 1, 1), 1);
  ASSERT_EQ(Calls(Object::kService, xs::kServiceSendToMembers), 1u);
  auto c = library().calls().back();
  EXPECT_EQ(c.args.at(2), 0u);
  // The size is 8 for 4 bytes of data, because the block carries 4 bytes more than the caller's
  // data.
  EXPECT_EQ(c.args.at(4), 8u);
  EXPECT_EQ(c.args.at(7), 0x41u);  // options from the ninth position
  AddMember(3);
  AddMember(4);
  // The log is emptied so that the count of 0 below speaks for the three refused targets alone.
  library().ClearCalls();
  EXPECT_EQ(SendGameData(g(), 5, data, 4, 0, 0), 0);   // 4 members
  EXPECT_EQ(SendGameData(g(), 0, data, 4, 0, 0), 0);   // on this console
  EXPECT_EQ(SendGameData(g(), -7, data, 4, 0, 0), 0);  // no such target
  EXPECT_EQ(Calls(Object::kService, xs::kServiceSendToMembers), 0u);
  // Ten scripted failures use up ten attempts at one send, after which it gives up and returns 0.
  // The script is then empty, so the next send succeeds.
  script().send_results = std::vector<int32_t>(10, -1);
  EXPECT_EQ(SendGameData(g(), 3, data, 4, 0, 0), 0);
  EXPECT_EQ(Calls(Object::kService, xs::kServiceSendToMembers), 10u);
  EXPECT_EQ(SendGameData(g(), 2, data, 4, 0, 0), 1);
  // The designated member, unless this console hosts.
  script().designated = 3;
  EXPECT_EQ(SendGameData(g(), -101, data, 4, 0, 0), 1);
  EXPECT_EQ(library().calls().back().args.at(2), 1u);
  // Answer 1 to query 11 marks this console as the host, and a message to the designated member
  // then returns 0.
  script().query11 = 1;
  EXPECT_EQ(SendGameData(g(), -101, data, 4, 0, 0), 0);
}

}  // namespace
}  // namespace qf::test
