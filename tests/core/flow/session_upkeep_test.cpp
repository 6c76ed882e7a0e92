// The flow's judgement of session members and its per-frame upkeep, over the scripted session.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_upkeep.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/sound/cue_slot.h"
#include "core/system/platform_services.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

namespace xs = xsession;

constexpr uint32_t kSyncProperty = 0x1000001F;

uint32_t g_now = 0;
uint32_t Now() {
  return g_now;
}

class SessionMembershipTest : public SessionServices<SessionTest> {
 protected:
  SessionMembershipTest() {
    flow_ = Alloc(sizeof(SystemFlow));
    SetTickCountSource(&Now);
    InstallVoiceBank();
  }
  ~SessionMembershipTest() override { SetTickCountSource(nullptr); }

  struct Sent {
    uint32_t target;  // member index
    uint32_t type;
    uint32_t size;  // the whole block
  };

  // Member `i` (added in order) with its record at pool entry `i`.
  MemberRecord& Add(uint64_t xuid, bool local, uint32_t group = 0) {
    uint32_t i = AddMember(xuid, local, 1, group);
    GuestAddr rec = kMemberRecords + uint32_t(sizeof(MemberRecord)) * i;
    library().member(i).record = rec;
    return g().ref<MemberRecord>(rec);
  }
  // Every send between peers lands here (peer slot 19) and succeeds.
  void RecordSends() {
    RefreshSessionMemberTable(g());
    GuestAddr fake = NextFakeAddress();
    GuestAddr table = g().u32(library().Peer(0));
    g().set_u32(table + 4 * xs::kPeerSend, fake);
    Fake(fake, [this](rex::Guest g) {
      uint32_t target = g.ctx.r4.u32;
      uint32_t index = 0;
      while (library().Peer(uint8_t(index)) != target) ++index;
      sent_.push_back({index, g.u32(g.ctx.r5.u32), g.ctx.r6.u32});
      g.ctx.r3.u64 = 0;
    });
  }
  void SyncProperty(uint32_t value) { library().SetProperty({kSyncProperty, 1, value, {}}); }
  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }

  GuestAddr flow_ = 0;
  std::vector<Sent> sent_;
};

TEST_F(SessionMembershipTest, LatencyStepsFromTheLargestReport) {
  StartService();
  MemberRecord& r = Add(0x10, false);
  RefreshSessionMemberTable(g());
  for (auto [report, steps] :
       std::vector<std::pair<int16_t, int8_t>>{{0, 2}, {100, 5}, {200, 8}, {-1, 2}}) {
    r.tieBreak = report;
    EXPECT_EQ(LatencyStepsFromReports(g()), steps) << report;
  }
  EXPECT_EQ(AllLocalMembersReported(g()), 0u) << "a remote entry still at -1";
  r.tieBreak = 0;
  EXPECT_EQ(AllLocalMembersReported(g()), 1u);
}

TEST_F(SessionMembershipTest, SyncPropertyBytes) {
  StartService();
  Add(LocalXuid(), true);
  RefreshSessionMemberTable(g());
  struct Case {
    uint8_t mode;
    uint32_t tierRate;  // this console's figures: decide the tier
    uint32_t flowMode;
    uint8_t steps, timing;
  } cases[] = {
      {0, 2000000, 0, 1, 20 + 2},  // tier 4, start 1: 1 step; latency 2 wins
      {1, 2000000, 0, 5, 20 + 5},  // start 5
      {1, 500000, 0, 8, 20 + 8},   // start 5, tier 1: 8, not the cap
      {0, 2000000, 1, 0, 20},      // FlowMode set: no steps, byte 0 = base
  };
  for (const auto& c : cases) {
    g().ref<xnet::QosInfo>(kQosServiceResult).flags = xnet::kQosEntryComplete;
    g().ref<xnet::QosInfo>(kQosServiceResult).upstream = c.tierRate;
    g().ref<xnet::QosInfo>(kQosServiceResult).downstream = c.tierRate;
    Flow().flowMode = c.flowMode;
    SyncProperty(0x80140000u | c.mode | 2u << 8);  // byte 1 base 20; 2 in byte 2 is replaced
    GuestAddr p = Alloc(4);
    ASSERT_EQ(ComputeSyncPropertyBytes(g(), flow_, p), 1u);
    EXPECT_EQ(g().u8(p + 2), c.steps) << int(c.mode) << " " << c.tierRate;
    EXPECT_EQ(g().u8(p + 0), c.timing) << int(c.mode) << " " << c.tierRate;
  }
}

// The player count adds a step above 5, 7, 9 and 11 players, from either start.
TEST_F(SessionMembershipTest, SyncPropertyStepsGrowWithThePlayers) {
  StartService();
  Add(LocalXuid(), true, 1);
  for (uint32_t i = 1; i < 12; ++i) Add(0x100 + i, false, 2 + i / 2);  // consoles of two
  g().ref<xnet::QosInfo>(kQosServiceResult).flags = xnet::kQosEntryComplete;
  struct Case {
    uint32_t players;
    uint8_t fromTier4Start1, fromTier1Start5;
  } cases[] = {{5, 1, 8},  {6, 2, 9},   {7, 2, 9},   {8, 3, 10},
               {9, 3, 10}, {10, 4, 11}, {11, 4, 11}, {12, 5, 12}};
  GuestAddr p = Alloc(4);
  for (const auto& c : cases) {
    script().member_count = int32_t(c.players);
    RefreshSessionMemberTable(g());
    for (auto [mode, rate, steps] : {std::tuple{0u, 2000000u, c.fromTier4Start1},
                                     std::tuple{1u, 500000u, c.fromTier1Start5}}) {
      g().ref<xnet::QosInfo>(kQosServiceResult).upstream = rate;
      g().ref<xnet::QosInfo>(kQosServiceResult).downstream = rate;
      SyncProperty(0x80140000u | mode);
      ASSERT_EQ(ComputeSyncPropertyBytes(g(), flow_, p), 1u);
      EXPECT_EQ(g().u8(p + 2), steps) << c.players << " players, mode " << mode;
      // No reports: the latency gives 2 steps, below every count here but 1.
      EXPECT_EQ(g().u8(p + 0), 20 + std::max<uint8_t>(steps, 2)) << c.players;
      EXPECT_EQ(g().u8(p + 3), mode) << "byte 3 is read, never written";
    }
  }
}

// A console short of bandwidth adds a step (and the timing with it) until the cap of 12; the
// slot-order mode (byte 3 = 2) and FlowMode 1 never add.
TEST_F(SessionMembershipTest, SyncPropertyBandwidthStepsStopAtTheCap) {
  StartService();
  Add(LocalXuid(), true, 1);
  MemberRecord& r = Add(0x21, false, 2);
  r.ratesKnown = 1;
  r.downstreamRate = 1000;  // short of any need; no upstream figure, so no tier
  RefreshSessionMemberTable(g());
  g().ref<xnet::QosInfo>(kQosServiceResult).flags = xnet::kQosEntryComplete;
  g().ref<xnet::QosInfo>(kQosServiceResult).upstream = 2000000;
  g().ref<xnet::QosInfo>(kQosServiceResult).downstream = 2000000;
  struct Case {
    uint32_t mode, flowMode;
    uint8_t steps, timing;
  } cases[] = {
      {0, 0, 12, 20 + 2 + 11},  // e = 1, timing base + 2; eleven passes to 12
      {1, 0, 12, 20 + 5 + 7},   // e = 5: seven passes
      {2, 0, 1, 20 + 2},        // the slot-order mode keeps e
      {0, 1, 0, 20},            // FlowMode 1: no steps at all
  };
  GuestAddr p = Alloc(4);
  for (const auto& c : cases) {
    Flow().flowMode = c.flowMode;
    SyncProperty(0x80140000u | c.mode);
    ASSERT_EQ(ComputeSyncPropertyBytes(g(), flow_, p), 1u);
    EXPECT_EQ(g().u8(p + 2), c.steps) << c.mode << " " << c.flowMode;
    EXPECT_EQ(g().u8(p + 0), c.timing) << c.mode << " " << c.flowMode;
  }
  r.downstreamRate = 10000000;
  Flow().flowMode = 0;
  SyncProperty(0x80140000u);
  ASSERT_EQ(ComputeSyncPropertyBytes(g(), flow_, p), 1u);
  EXPECT_EQ(g().u8(p + 2), 1) << "enough bandwidth: no pass adds";
}

// Joins (flag A) and leaves (flag B) each play once and are cleared; a change of an entry's flag B
// plays 364 when it came on and 365 when it went off, both in one frame when two entries change in
// opposite directions.
TEST_F(SessionMembershipTest, MembershipSounds) {
  StartService();
  Add(LocalXuid(), true);
  Add(0x21, false);
  Add(0x22, false);
  RefreshSessionMemberTable(g());
  auto flag_b = [&](std::vector<uint32_t> now) {
    for (uint32_t i = 0; i < now.size(); ++i) library().member(i).query15 = now[i];
  };
  flag_b({1, 1, 0});
  SyncMemberFlagB(g(), flow_);  // the state's copy: silent
  EXPECT_TRUE(Sounds().empty());
  PlayMembershipSounds(g(), flow_);
  EXPECT_TRUE(Sounds().empty()) << "nothing changed";

  g().set_u8(kSessionEventByteA, 1);
  g().set_u8(kSessionEventByteB, 1);
  flag_b({1, 0, 1});  // one goes off, one comes on
  PlayMembershipSounds(g(), flow_);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{362, 363, 364, 365}));
  EXPECT_EQ(g().u8(kSessionEventByteA), 0);
  EXPECT_EQ(g().u8(kSessionEventByteB), 0);
  EXPECT_EQ(GetMemberRecordByte23(g(), 1), 0);
  EXPECT_EQ(GetMemberRecordByte23(g(), 2), 1);

  ClearSounds();
  PlayMembershipSounds(g(), flow_);
  EXPECT_TRUE(Sounds().empty()) << "each change plays once";
  flag_b({1, 1, 1});
  PlayMembershipSounds(g(), flow_);
  flag_b({0, 1, 0});
  PlayMembershipSounds(g(), flow_);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{364, 365})) << "two going off play 365 once";
}

TEST_F(SessionMembershipTest, OneFiguresMessagePerConsoleAndRequestsEverySecond) {
  StartService();
  script().state = 3;
  Add(LocalXuid(), true);
  MemberRecord& a = Add(0x21, false, 5);
  MemberRecord& b = Add(0x22, false, 5);  // same console as a
  for (MemberRecord* r : {&a, &b}) {
    r->probeDone = 1;
    r->roundTrip = 40;
  }
  RecordSends();
  g().ref<xnet::QosInfo>(kQosServiceResult).flags = xnet::kQosEntryComplete;
  g_now = 0xFFFFFF00;  // the tick count wraps between the requests
  SendQosInfoToMembers(g(), flow_);
  RequestQosInfoFromMembers(g(), flow_);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].type, kMessageLinkFigures);
  EXPECT_EQ(sent_[0].size, 16u);
  EXPECT_EQ(sent_[1].type, kMessageAskFigures);
  EXPECT_EQ(b.ratesKnown2, 1) << "marked by the message to its console";
  EXPECT_EQ(b.spare, 0xFFFFFF00u);
  sent_.clear();
  g_now = 0xFFFFFF00 + 999;
  RequestQosInfoFromMembers(g(), flow_);
  EXPECT_TRUE(sent_.empty());
  g_now = 0xFFFFFF00 + 1000;
  RequestQosInfoFromMembers(g(), flow_);
  EXPECT_EQ(sent_.size(), 1u);
  // Known figures are never asked for again.
  sent_.clear();
  a.ratesKnown = b.ratesKnown = 1;
  g_now += 5000;
  RequestQosInfoFromMembers(g(), flow_);
  SendQosInfoToMembers(g(), flow_);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(SessionMembershipTest, ModeOneSendsNoFiguresButTheHostDropsOtherVersions) {
  StartService();
  script().state = 3;
  script().query11 = 1;  // this console hosts
  Add(LocalXuid(), true);
  MemberRecord& r = Add(0x21, false);
  r.probeDone = 1;
  r.ratesKnown = 1;
  r.linkClass = 6;
  RecordSends();
  Flow().flowMode = 1;
  RunSessionUpkeep(g(), flow_);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(Calls(Object::kMember, xs::kMemberQuery20), 1u);
  r.linkClass = 7;
  DropMembersWithOtherVersion(g(), flow_);
  EXPECT_EQ(Calls(Object::kMember, xs::kMemberQuery20), 1u);
}

TEST_F(SessionMembershipTest, ProfileRecordOnlyForProfileSessions) {
  StartService();
  script().query11 = 1;
  Add(LocalXuid(), true);
  MemberRecord& r = Add(0x21, false);
  RecordSends();
  SendProfileToReadyMembers(g(), flow_);  // no context 0: treated as 0
  EXPECT_TRUE(sent_.empty());
  library().SetContext(0, std::pair<uint32_t, uint32_t>{0, kProfileSessionContext});
  SendProfileToReadyMembers(g(), flow_);
  SendProfileToReadyMembers(g(), flow_);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].type, kMessageProfile);
  EXPECT_EQ(sent_[0].size, 528u);
  EXPECT_EQ(r.sentMarkA, 1);
}

TEST_F(SessionMembershipTest, BandwidthNotYetReportedNeverFails) {
  StartService();
  Add(LocalXuid(), true, 1);
  MemberRecord& r = Add(0x21, false, 2);
  RefreshSessionMemberTable(g());
  GuestAddr p = Alloc(4);
  g().set_u32(p, 0x80000000);  // timing not decided: the property itself needs nothing
  EXPECT_EQ(CheckMemberBandwidth(g(), flow_, p), 1u);
  r.ratesKnown = 1;
  r.downstreamRate = 127999;
  EXPECT_EQ(CheckMemberBandwidth(g(), flow_, p), 0u);
  r.downstreamRate = 128000;
  EXPECT_EQ(CheckMemberBandwidth(g(), flow_, p), 1u);
}

TEST_F(SessionMembershipTest, PrepareFlowForSession) {
  Flow().flowArgE = 0;
  PrepareFlowForSession(g(), flow_);
  EXPECT_EQ(Flow().flowArgE, 0) << "no service";
}

}  // namespace
}  // namespace qf::test
