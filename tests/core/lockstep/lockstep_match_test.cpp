// Whole matches between consoles: the handshake, hundreds of frames played alike on every console
// through lost and late messages, a member leaving, and the waits that give up.
#include "tests/core/lockstep/lockstep_fixture.h"

#include "core/timing/state_latch.h"

namespace qf::test {
namespace {

constexpr uint64_t kXuidA = 0xA1, kXuidB = 0xB1, kXuidC = 0xC1;

// Pad words that change every few frames and differ between members.
uint32_t Pad(uint32_t member, uint32_t frame) {
  return member == 0 ? (frame / 5 % 7) * 0x11 : ((frame / 3 % 4) << 12) | member;
}

class LockstepMatchTest : public LockstepTest {
 protected:
  int16_t State() { return g().ref<StateLatch>(kSessionMembershipLatch).current; }

  // Starts the match on every console and runs the handshake; answers the states each console
  // went through.
  std::vector<std::vector<int16_t>> Handshake() {
    std::vector<std::vector<int16_t>> states(ConsoleCount());
    OnEach([&](uint32_t) { StartSynchronisedPlay(g()); });
    for (int frame = 0; frame < 20; ++frame) {
      bool all_playing = true;
      for (uint32_t c = 0; c < ConsoleCount(); ++c) {
        Switch(c);
        MarkLocalMembersAnswered(g());  // the waiting scene's marks
        Frame(c, Pad);
        if (states[c].empty() || states[c].back() != State()) states[c].push_back(State());
        all_playing = all_playing && State() == 3;
      }
      if (all_playing) break;
    }
    return states;
  }

  // Runs every console until each has played `frames` frames after the handshake (at most
  // `limit` rounds); answers the rounds in which console 0 stalled.
  uint32_t Play(uint32_t frames, uint32_t limit = 4000,
                const std::function<void(uint32_t round)>& before = nullptr) {
    std::vector<size_t> start(ConsoleCount());
    for (uint32_t c = 0; c < ConsoleCount(); ++c) start[c] = played(c).size();
    uint32_t stalls = 0;
    for (uint32_t round = 0; round < limit; ++round) {
      if (before) before(round);
      bool done = true;
      for (uint32_t c = 0; c < ConsoleCount(); ++c) {
        bool ok = Frame(c, Pad);
        if (c == 0 && !ok) ++stalls;
        done = done && played(c).size() - start[c] >= frames;
      }
      if (done) break;
    }
    return stalls;
  }

  void ExpectSamePlay(uint32_t frames) {
    for (uint32_t c = 1; c < ConsoleCount(); ++c) {
      ASSERT_GE(played(c).size(), frames);
      ASSERT_GE(played(0).size(), frames);
      for (uint32_t f = 0; f < frames; ++f) {
        ASSERT_EQ(played(0)[f], played(c)[f]) << "frame " << f << " of console " << c;
      }
    }
  }

  uint32_t ConsoleCount() { return console_count_; }
  void Make(std::vector<MemberSpec> members, uint32_t settings = 0) {
    console_count_ = 0;
    for (auto& m : members) console_count_ = std::max(console_count_, m.console + 1);
    MakeConsoles(std::move(members), settings);
  }

  uint32_t console_count_ = 0;
};

struct MatchCase {
  const char* name;
  uint32_t settings;  // property 0x1000001F: delay, class selector, spacing, play order
};

class LockstepMatchModes : public LockstepMatchTest,
                           public ::testing::WithParamInterface<MatchCase> {};

TEST_P(LockstepMatchModes, EveryConsolePlaysTheSameWordsThroughLossAndDelay) {
  Make({{kXuidA, 0}, {kXuidB, 1}}, GetParam().settings);
  auto states = Handshake();
  for (const auto& s : states) EXPECT_EQ(s, (std::vector<int16_t>{1, 2, 3}));
  OnEach([&](uint32_t) { EXPECT_EQ(g().u8(kSyncReadyFlag), 1); });

  // One lost message early on; from round 300 console 1's messages are 150 ms late for a while.
  uint32_t dropped = 0;
  bool late = false;
  filter = [&](Message& m) {
    if (m.fromConsole == 1 && routed().size() > 40 && dropped == 0) return ++dropped, true;
    if (late && m.fromConsole == 1) m.due += 150;
    return false;
  };
  bool stall_seen = false;
  uint32_t stalls = Play(600, 4000, [&](uint32_t round) {
    late = round >= 300 && round < 304;
    if (round > 300 && round < 320) {
      Switch(0);
      stall_seen = stall_seen || g().u32(kFrameWaitStatus) == 3;
    }
  });
  EXPECT_EQ(dropped, 1u);
  EXPECT_GT(stalls, 0u);
  EXPECT_TRUE(stall_seen);
  ExpectSamePlay(600);
  OnEach([&](uint32_t) {
    EXPECT_EQ(g().u8(kSyncFailedFlag), 0);
    EXPECT_EQ(g().u32(kSyncSendFailures), 0u);
  });
}

INSTANTIATE_TEST_SUITE_P(Modes, LockstepMatchModes,
                         ::testing::Values(MatchCase{"Normal", 0},
                                           MatchCase{"PlayOrder", 0x03000102}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockstepMatchTest, AMemberLeavingIsPlayedOnFromItsFrozenFrame) {
  Make({{kXuidA, 0}, {kXuidB, 1}, {kXuidC, 2}});
  Handshake();
  Play(50);
  // Console 1's last message is held back; then it is gone from the other consoles' sessions.
  filter = [](Message& m) {
    if (m.fromConsole == 1) m.due += 10'000;
    return false;
  };
  Frame(1, Pad);
  for (uint32_t c : {0u, 2u}) library(c).member(1).query15 = 0;
  filter = nullptr;
  std::vector<uint32_t> frozen;
  for (int round = 0; round < 30; ++round) {
    for (uint32_t c : {0u, 2u}) {
      ASSERT_TRUE(Frame(c, Pad)) << "round " << round;
      if (c == 0 && g().u8(kMemberLeftFlags + 1)) frozen.push_back(g().u32(kMemberLeftFrame + 4));
    }
  }
  Switch(0);
  EXPECT_EQ(g().u8(kMemberLeftFlags + 1), 1);
  ASSERT_FALSE(frozen.empty());
  EXPECT_EQ(frozen.front(), frozen.back());
  EXPECT_EQ(g().u8(kMemberLeftNoticeSent + 1), 1);
  EXPECT_EQ(g().u8(kSyncFailedFlag), 0);
  size_t notices = 0;
  for (const auto& m : routed()) notices += m.event == kMemberLeftEvent && m.fromConsole == 0;
  EXPECT_EQ(notices, 1u);
  EXPECT_EQ(g().u32(kMemberInputWords + 4), 0u);  // its countdown is gone: no buttons

  // The held message arrives late: the member's frame moves past the frozen one.
  now_ += 20'000;
  Frame(0, Pad);
  Frame(0, Pad);
  EXPECT_EQ(g().u8(kSyncFailedFlag), 1);
}

TEST_F(LockstepMatchTest, AMemberSilentForFiveSecondsFailsTheMatch) {
  Make({{kXuidA, 0}, {kXuidB, 1}});
  Handshake();
  Play(10);
  filter = [](Message& m) { return m.fromConsole == 1; };
  Switch(0);
  uint32_t frame = g().u32(kPlayFrame) + 4;  // past what console 1 has already sent
  uint32_t start = now_;
  int rounds = 0;
  while (!g().u8(kSyncFailedFlag) && rounds++ < 500) {
    Frame(0, Pad);
    Frame(1, Pad);
    Switch(0);
  }
  ASSERT_EQ(g().u8(kSyncFailedFlag), 1);
  EXPECT_GT(now_ - start, 5000u);
  EXPECT_EQ(g().u8(kFrameGate), 0);
  EXPECT_EQ(g().u8(kMemberWaitTimedOut), 1);
  EXPECT_LE(g().u32(kPlayFrame), frame);
  EXPECT_EQ(g().u32(RingCell(g().u32(kPlayFrame), 1)), 0u);
}

TEST_F(LockstepMatchTest, AHandshakeNobodyAnswersFailsAfter1875CountedFrames) {
  Make({{kXuidA, 0}, {kXuidB, 1}});
  filter = [](Message&) { return true; };
  StartSynchronisedPlay(g());
  for (int f = 0; f < 10; ++f) Frame(0, Pad);  // without the local marks nothing is counted
  EXPECT_EQ(g().u32(kHandshakeFrameCount), 0u);
  uint32_t frames = 0;
  while (!g().u8(kSyncFailedFlag) && frames < 3000) {
    MarkLocalMembersAnswered(g());
    Frame(0, Pad);
    ++frames;
  }
  EXPECT_EQ(g().u32(kHandshakeFrameCount), 1875u);
  EXPECT_EQ(frames, 1875u);
  EXPECT_EQ(State(), 1);
}

TEST_F(LockstepMatchTest, TheHoldWordRunsAMembersCountdownOut) {
  Make({{kXuidA, 0}, {kXuidA + 1, 0}});
  Handshake();
  ASSERT_EQ(State(), 3);
  auto hold = [](uint32_t member, uint32_t) { return member == 0 ? kHoldWord : kHoldWord | 1; };
  uint32_t played_frames = 0;
  while (g().u16(kMemberCountdowns) != 0 && played_frames < 400) {
    played_frames += Frame(0, hold);
  }
  // The hold word reaches the played frames 2D frames after it was recorded.
  uint32_t delay = g().u32(kInputDelayFrames);
  EXPECT_EQ(played_frames, 180 + 2 * delay);
  EXPECT_EQ(g().u8(kMembershipEndFlag), 1);
  EXPECT_EQ(library(0).CallCount(xsession::Object::kService, xsession::kServiceApplyFlag), 1u);
  EXPECT_EQ(g().u16(kMemberCountdowns + 2), kMemberCountdownStart);
  Frame(0, hold);
  EXPECT_EQ(g().u32(kMemberInputWords), 0u);

  // Two local members holding it with 100 and 40 frames left: the overlay shows 40.
  uint32_t play = g().u32(kPlayFrame);
  for (uint32_t i : {0u, 1u}) {
    g().set_u32(RingCell(play, i), kHoldWord);
    g().set_u32(RingCell(play, i) + 4, play);
  }
  g().set_u16(kMemberCountdowns, 101);
  g().set_u16(kMemberCountdowns + 2, 41);
  ASSERT_TRUE(Frame(0, hold));
  EXPECT_EQ(g().u16(kLocalCountdownMin), 40);
  EXPECT_EQ(g().u8(kLocalCountdownShown), 1);
}

}  // namespace
}  // namespace qf::test
