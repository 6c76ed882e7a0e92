// Match start and finish from the host's settings, the play order by connection, and the
// bandwidth a console needs for a match's settings.
#include "core/lockstep/input_exchange_format.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/member_queries.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/lockstep/lockstep_fixture.h"

namespace qf::test {
namespace {

constexpr uint64_t kXuidA = 0xA1, kXuidB = 0xB1, kXuidC = 0xC1;

class LockstepStartTest : public LockstepTest {};

// One host settings word and session mode with the values the start must derive from them. In
// property the top byte is the delay, the next the send class, the third the spacing, and the low
// byte takes part in choosing the play order.
struct SettingsCase {
  const char* name;
  uint32_t property;  // 0: the session has none
  uint32_t mode;
  uint32_t delay, sendClass, spacing, playOrder;
};

// The delay byte is held between 1 and 36: 0x28 is 40 and comes out as 36, while 0xF0 comes out as
// 1, as a negative byte would. Classes 0, 1 and 5 give 12, 6 and 2. Spacing 0x14 is cut from 20 to
// 12, and spacing 0 becomes 1 in mode two but stays 0 in mode one. The low byte 2 gives play order
// 1 in mode two and 0 in mode one.
TEST_F(LockstepStartTest, TheHostsSettingsGiveDelayScheduleAndOrder) {
  const SettingsCase cases[] = {
      {"no property", 0, 2, 1, 12, 1, 0},
      {"no property in mode one", 0, 1, 1, 12, 0, 0},
      {"delay 0x28", 0x28000000, 2, 36, 12, 1, 0},
      {"delay 0xF0", 0xF0000000, 2, 1, 12, 1, 0},
      {"spacing 20, class 5", 0x03051402, 2, 3, 2, 12, 1},
      {"class 1, spacing 0", 0x02010002, 1, 2, 6, 0, 0},
  };
  for (const auto& c : cases) {
    MakeConsoles({{kXuidA, 0}, {kXuidB, 1}}, c.property);
    rex::StoreSharedU32(g().base, kSessionModeWord, c.mode);
    // A delay left from before, unlike any expected one, shows that the start moves the old value
    // to kSentDelayFrames before it writes the new one.
    g().set_u32(kInputDelayFrames, 7);
    StartSynchronisedPlay(g());
    EXPECT_EQ(g().u32(kInputDelayFrames), c.delay) << c.name;
    EXPECT_EQ(g().u32(kSentDelayFrames), 7u) << c.name;
    EXPECT_EQ(g().u32(kInputSendClass), c.sendClass) << c.name;
    EXPECT_EQ(g().u32(kInputSendSpacing), c.spacing) << c.name;
    EXPECT_EQ(g().u32(kPlayOrderMode), c.playOrder) << c.name;
    // Local input starts after the prefilled frames, so a delay of 3 puts the local frame at 6
    // while play itself is still at frame 0.
    EXPECT_EQ(g().u32(kLocalFrame), 2 * c.delay) << c.name;
    EXPECT_EQ(g().u32(kPlayFrame), 0u);
    EXPECT_EQ(g().u16(kAckAMask), 0x0FFC) << "members 0 and 1 unanswered";
    const auto& latch = g().ref<StateLatch>(kSessionMembershipLatch);
    EXPECT_EQ(latch.pending, 1);
    EXPECT_EQ(latch.first, 1);
  }
}

TEST_F(LockstepStartTest, OnlyTheMembersFramesOfTwiceTheDelayArePrefilled) {
  // Delay 3 prefills frames 0 to 5 for members 0 and 1. The two cells stored next lie just outside
  // that block, one in an unused member column and one in the first frame after it.
  MakeConsoles({{kXuidA, 0}, {kXuidB, 1}}, 0x03000000);
  lockstep::StoreRingCell(g(), 3, 2, 0x55);
  lockstep::StoreRingCell(g(), 6, 0, 0x66);
  StartSynchronisedPlay(g());
  for (uint32_t f = 0; f < 6; ++f) {
    for (uint32_t i : {0u, 1u}) {
      EXPECT_EQ(g().u32(RingCell(f, i)), 0u);
      // The second word of a cell holds its frame number, so a prefilled cell reads as empty input
      // for exactly that frame.
      EXPECT_EQ(g().u32(RingCell(f, i) + 4), f);
    }
  }
  EXPECT_EQ(g().u32(RingCell(3, 2)), 0x55u);
  EXPECT_EQ(g().u32(RingCell(6, 0) + 4), 6u);
}

TEST_F(LockstepStartTest, FinishSendsALastPacketOnlyFromTheLeadInPlayOrder) {
  MakeConsoles({{kXuidA, 0}, {kXuidB, 1}}, 0x01000002);
  StartSynchronisedPlay(g());
  ASSERT_EQ(g().u32(kPlayOrderMode), 1u);
  // The start leaves state 1 only pending in the latch, so the finish has no match to end: it
  // still returns 1 but sends nothing.
  EXPECT_EQ(FinishSynchronisedPlay(g()), 1u) << "the latch is not playing";
  EXPECT_TRUE(routed().empty());

  // Playing, this console leads and its only remote member is gone: the packet for frame
  // 0xFFFFFFFF carries no frames.
  StateLatchInit(g(), kSessionMembershipLatch, 3);
  StateLatchCommit(g(), kSessionMembershipLatch);
  library(0).member(1).query15 = 0;
  // Set to a nonzero value so that the 0 expected after the finish can only come from the finish
  // clearing it.
  g().set_u16(kAckAMask, 3);
  EXPECT_EQ(FinishSynchronisedPlay(g()), 1u);
  ASSERT_EQ(routed().size(), 1u);
  const auto& p = routed()[0].payload;
  EXPECT_EQ(lockstep::LoadBe32(&p[0]), 0xFFFFFFFFu);
  EXPECT_EQ(lockstep::LoadBe16(&p[4]), 0u);
  EXPECT_EQ(g().ref<StateLatch>(kSessionMembershipLatch).current, 0);
  EXPECT_EQ(g().u16(kAckAMask), 0);

  // A follower sends nothing.
  Switch(1);
  StartSynchronisedPlay(g());
  StateLatchInit(g(), kSessionMembershipLatch, 3);
  StateLatchCommit(g(), kSessionMembershipLatch);
  EXPECT_EQ(FinishSynchronisedPlay(g()), 1u);
  // The routed list runs on across consoles, so the count of 1 is still the leader's packet.
  EXPECT_EQ(routed().size(), 1u);
}

TEST_F(LockstepStartTest, BandwidthRatings) {
  // Each lower bound belongs to the higher rating: 55,999 rates 0 and 56,000 rates 1. Rates from
  // 8,000,000 up stay at 9.
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0},       {55'999, 0},    {56'000, 1},    {64'000, 2},    {511'999, 3},
      {512'000, 4}, {1'500'000, 5}, {6'000'000, 8}, {8'000'000, 9}, {0xFFFFFFFF, 9}};
  for (auto [rate, rating] : cases) EXPECT_EQ(RateBandwidth(rate), rating) << rate;
}

TEST_F(LockstepStartTest, PlayOrderRanksByRatingThenTieValue) {
  // All three members on other consoles: figures 600,000, 3,000,000, 600,000; ties 5, 1, 9.
  MakeConsoles({{kXuidA, 1}, {kXuidB, 2}, {kXuidC, 3}, {0xD1, 0}});
  // Leaves the fourth entry, this console's own member, out of the ranking.
  g().ref<SessionMemberTable>(kSessionMemberTable).memberCount = 3;
  const std::pair<uint32_t, int16_t> figures[] = {{600'000, 5}, {3'000'000, 1}, {600'000, 9}};
  for (uint32_t i = 0; i < 3; ++i) {
    GuestAddr record = Alloc(sizeof(MemberRecord));
    g().ref<MemberRecord>(record).bandwidthFigure = figures[i].first;
    g().ref<MemberRecord>(record).tieBreak = figures[i].second;
    library(0).member(i).record = record;
  }
  SortPlayOrderByConnection(g());
  // 3,000,000 has the highest rating and goes first. Both 600,000 figures rate 4, so the larger
  // tie value decides: member 2 with 9 comes before member 0 with 5.
  EXPECT_EQ(g().u8(kPlayOrder), 1);
  EXPECT_EQ(g().u8(kPlayOrder + 1), 2);
  EXPECT_EQ(g().u8(kPlayOrder + 2), 0);
  EXPECT_EQ(g().s8(kPlayOrderCursor), 0);

  // A member without a record stays where it is; the others still move around it.
  library(0).member(1).record = 0;
  SortPlayOrderByConnection(g());
  EXPECT_EQ(g().u8(kPlayOrder), 0);
  EXPECT_EQ(g().u8(kPlayOrder + 1), 1);
  EXPECT_EQ(g().u8(kPlayOrder + 2), 2);
}

TEST_F(LockstepStartTest, BandwidthEstimateRunsTheSendSchedule) {
  MakeConsoles({{kXuidA, 0}, {kXuidB, 1}, {kXuidC, 2}});
  GuestAddr settings = Alloc(4);
  // settings is laid out like the host's settings word, members is the number of entries per
  // packet, and bits is the expected load per second at 60 frames.
  struct Case {
    uint32_t settings;
    int32_t members;
    uint32_t bits;
  } cases[] = {
      {0x02000000, 1, 57'600},  // class 12: both remote members every frame
      {0x02050000, 1, 11'520},  // class 2, spacing 0: each member every 5 frames
      {0x80000000, 1, 0},       // no delay
      {0x02000000, 0, 0},
      {0x02000000, 9, 60 * 2 * (8 + 4 * 48 + 4) * 8},  // four entries at most
  };
  // A packet with one entry takes 8 + 48 + 4 = 60 bytes; sent to two remote members 60 times a
  // second, that is 60 * 2 * 60 * 8 = 57,600 bits. A fifth of the sends gives 11,520. Nine members
  // are counted as four entries, which makes 204 bytes a packet.
  for (auto c : cases) {
    g().set_u32(settings, c.settings);
    EXPECT_EQ(EstimateInputBandwidth(g(), settings, c.members), c.bits) << std::hex << c.settings;
  }
  GuestAddr empty = Alloc(kFramesMessageSize);
  // Without frames only the 8 bytes of the header remain.
  EXPECT_EQ(FramesMessageSize(g(), empty), 8u);
}

}  // namespace
}  // namespace qf::test
