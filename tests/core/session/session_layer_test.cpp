/*
 * Drives the start, the shutdown and the background work of the session layer against a scripted
 * session library, then checks the guest words and the recorded library calls they leave behind.
 * The start tests go through StartSessionLayer and ShutdownOnlineSession, so real workers run. The
 * pass and hand-off tests mark the layer started by hand and call a worker pass themselves, which
 * keeps the call counts exact. Waiting rests on a test clock or on the pump count, not on fixed
 * sleeps. Tests that start the workers end with ShutdownOnlineSession, which must leave both
 * thread handles at 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/initialisers/initialisers.h"
#include "core/input/input_globals.h"
#include "core/session/qos_worker.h"
#include "core/system/notification_pump.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_vector.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xthread.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_layer_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class SessionLayerStartTest : public SessionLayerTest {
 protected:
  // Reads the guest vector as 4-byte entries from first up to last, so an empty vector gives an
  // empty result and a routine registered twice shows up twice.
  std::vector<uint32_t> ListenerRoutines() {
    std::vector<uint32_t> out;
    const auto& v = g().ref<stl::Vector>(kNotificationListenerList);
    for (GuestAddr a = v.first; a < v.last; a += 4) out.push_back(g().u32(a));
    return out;
  }
  // Gives the sign-in states to users 0, 1, 2 and so on in list order; users past the end of the
  // list keep what they had. A user without an id gets 0x100 plus its index, 0x102 for user 2, and
  // an id already set is kept.
  void SetUsers(std::initializer_list<uint32_t> states) {
    uint32_t i = 0;
    for (uint32_t s : states) {
      xam::LocalUser u = xam::GetUser(i);
      u.signin_state = s;
      u.xuid = u.xuid ? u.xuid : 0x100 + i;
      xam::SetUser(i++, u);
    }
  }
};

TEST_F(SessionLayerStartTest, InitLeavesTheLayerIdleWithItsListener) {
  EXPECT_EQ(g().u8(kSessionLayerStarted), 0);
  EXPECT_EQ(rex::LoadSharedU32(g().base, kSessionModeWord), kSessionModeDefault);
  EXPECT_EQ(g().u32(kSessionSearchLimit), 20u);
  EXPECT_NE(g().u32(kSessionMutex), 0u);
  EXPECT_NE(g().u32(kHandOffMutex), 0u);
  EXPECT_NE(g().u32(kSessionAudioEngine), 0u);
  EXPECT_NE(g().u32(kSessionDetailsBuffer), 0u);
  ASSERT_NE(listener(), 0u);
  EXPECT_EQ(listener_view().vtable, SessionListener::kVTable);
  for (auto h : listener_view().handlers) EXPECT_EQ(h, 0u);
  // A record far into the table shows that start-up gives the unused values to more than the first
  // one: -1 in the signed fields, all ones in the link class and no member.
  const auto& r = g().ref<MemberRecord>(kMemberRecords + 35 * sizeof(MemberRecord));
  EXPECT_EQ(r.tieBreak, -1);
  EXPECT_EQ(r.linkClass, 0xFFFFFFFFu);
  EXPECT_EQ(r.roundTrip, -1);
  EXPECT_EQ(r.member, 0u);
  EXPECT_EQ(g().ref<StateLatch>(kQosStateLatch).first, 1);
  // A second start-up keeps the listener.
  const GuestAddr l = listener();
  SessionLayerInit(g());
  // The addresses are compared, so a new listener built in place of the first would fail here even
  // with the same contents.
  EXPECT_EQ(listener(), l);
}

// Without the second audio engine or its voice the listener is still made (otherwise no handler
// could ever be registered).
TEST_F(SessionLayerStartTest, ListenerIsMadeWhenTheAudioEngineFails) {
  for (bool voice : {false, true}) {
    // With the old address left in the word, SessionLayerInit would keep that listener and the
    // last check of the round would prove nothing.
    g().set_u32(kSessionListener, 0);
    xaudio2::Reset();
    (voice ? xaudio2::State().fail_mastering_voice : xaudio2::State().fail_create) = true;
    SessionLayerInit(g());
    // A failing voice must leave the engine word at 0 too: the two words are either both usable or
    // both 0.
    EXPECT_EQ(g().u32(kSessionAudioEngine), 0u) << voice;
    EXPECT_EQ(g().u32(kSessionMasteringVoice), 0u) << voice;
    EXPECT_NE(listener(), 0u) << voice;
  }
}

// One start: the session mode, the sign-in states of the users, the two arguments of
// StartSessionLayer, then the expected return value, session user and create flags. The flags hold
// one bit for each usable user, so users 0 and 2 give 1 | 4 = 5.
struct MaskCase {
  const char* name;
  uint32_t mode;
  std::initializer_list<uint32_t> users;
  uint32_t userIndex, usersWord;
  uint32_t result, sessionUser, flags;
};

TEST_F(SessionLayerStartTest, StartCollectsTheUsableUsers) {
  constexpr uint32_t kOnline = xam::kSigninStateSignedInToLive;
  constexpr uint32_t kLocal = xam::kSigninStateSignedInLocally;
  // In the third row user 1 is asked for but only user 0 is online: the start fails, yet the
  // session user is stored as 1 and the flags as 1. In the last row the users word 6 has bits 1
  // and 2, the two users that are online.
  const MaskCase cases[] = {
      {"mode 2 counts online users only", 2, {kOnline, 0, kLocal, 0}, 0, 0, 1, 0, 1},
      {"mode 1 counts local users too", 1, {kOnline, 0, kLocal, 0}, 0, 0, 1, 0, 5},
      {"requesting user absent", 2, {kOnline, 0, 0, 0}, 1, 0, 0, 1, 1},
      {"no user 254", 2, {kOnline, 0, 0, 0}, 254, 0, 0, 0, 1},
      {"users word wins", 2, {0, kOnline, kOnline, 0}, 1, 6, 1, 1, 6},
  };
  for (const auto& c : cases) {
    SetUsers(c.users);
    rex::StoreSharedU32(g().base, kSessionModeWord, c.mode);
    // The 2 set beforehand tells the outcomes apart: a start that succeeds leaves it, a failed one
    // replaces it with -1.
    g().set_u32(kInvitePad, 2);
    EXPECT_EQ(StartSessionLayer(g(), c.userIndex, c.usersWord), c.result) << c.name;
    EXPECT_EQ(g().u32(kSessionUserIndex), c.sessionUser) << c.name;
    EXPECT_EQ(g().u32(kSessionCreateFlags), c.flags) << c.name;
    EXPECT_EQ(g().u8(kSessionLayerStarted), c.result) << c.name;
    EXPECT_EQ(g().u32(kSessionWorkerThreadHandle) != 0, c.result == 1) << c.name;
    EXPECT_EQ(g().u32(kQosThreadHandle) != 0, c.result == 1) << c.name;
    EXPECT_EQ(g().s32(kInvitePad), c.result ? 2 : -1) << c.name;
    // Runs after the failed starts as well, so it has to cope with a layer that never started.
    // After a good start it stops the workers before the next row changes the users and the mode.
    ShutdownOnlineSession(g());
    EXPECT_EQ(g().u32(kSessionWorkerThreadHandle), 0u) << c.name;
    EXPECT_EQ(g().u32(kSessionService), 0u) << c.name;
  }
}

TEST_F(SessionLayerStartTest, TwoStartsKeepOneNotificationRoutine) {
  SetSessionModeOne(g());  // system link: the local profile may play
  ASSERT_EQ(StartSessionLayer(g(), 0, 0), 1u);
  ASSERT_EQ(StartSessionLayer(g(), 0, 0), 1u);
  // The whole list is compared, which catches a second registration of the routine as well as a
  // missing one.
  EXPECT_EQ(ListenerRoutines(), std::vector<uint32_t>{ForwardSessionNotificationEntry(g())});
  // The first start's service was released by the second start, after its workers stopped.
  EXPECT_EQ(Calls(Object::kService, xs::kServiceRelease), 1u);
  EXPECT_EQ(library().listener(), listener());
  ShutdownOnlineSession(g());
  EXPECT_EQ(Calls(Object::kService, xs::kServiceRelease), 2u);
  // Shutdown leaves the routine registered, so notifications can still arrive afterwards;
  // ForwardSessionNotification drops them while the layer is not started.
  EXPECT_EQ(ListenerRoutines().size(), 1u);
}

TEST_F(SessionLayerStartTest, ShutdownWhileIdleOnlyResetsTheMembership) {
  g().set_u8(kMembershipEndFlag, 1);
  ShutdownOnlineSession(g());
  EXPECT_EQ(g().u8(kMembershipEndFlag), 0);
  // The count covers all library objects: an idle shutdown may not even send a query.
  EXPECT_EQ(AllCalls(), 0u);
}

TEST_F(SessionLayerStartTest, OfflineStartFailsWithoutThreads) {
  // The network start-up is replaced at its guest address by a routine that returns the offline
  // code. The start must then leave neither a notification routine nor a thread handle behind.
  FakeReturning(addr::kNetworkSessionStartup, uint32_t(xs::kOffline));
  EXPECT_EQ(StartSessionLayer(g(), 0, 0), 0u);
  EXPECT_EQ(g().s32(kInvitePad), -1);
  EXPECT_EQ(g().u8(kSessionLayerStarted), 0);
  EXPECT_EQ(g().u32(kSessionWorkerThreadHandle), 0u);
  EXPECT_EQ(g().u32(kQosThreadHandle), 0u);
  EXPECT_TRUE(ListenerRoutines().empty());
}

// --- Worker passes -----------------------------------------------------------------------------

TEST_F(SessionLayerTest, WorkerPassPumpsAndSnapshotsTheMembers) {
  MarkStarted();
  const uint32_t local = AddMember(0xA0, true);
  AddMember(0xA1);
  AddMember(0xA2);
  // The pattern covers all twelve 8-byte ids, 96 bytes, so slots 3 to 11 read 0 below only if the
  // pass clears them.
  GuestMemset(base(), kMemberXuidSnapshot, 0xEE, 96);
  script().state = kServiceStateInSession;
  SessionWorkerPass(g());
  EXPECT_EQ(g().u32(kSessionPumpCount), 1u);
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServicePump), true);
  for (uint32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(U64(kMemberXuidSnapshot + 8 * i), i < 3 ? 0xA0 + i : 0) << i;
  }
  // Only the member on this console refreshes itself, with four -1 words.
  ASSERT_EQ(Calls(Object::kMember, xs::kMemberSetFigures), 1u);
  for (const auto& c : library().calls()) {
    if (c.object != Object::kMember || c.slot != xs::kMemberSetFigures) continue;
    EXPECT_EQ(c.self, library().member_object(local));
    for (uint64_t a : c.args) EXPECT_EQ(uint32_t(a), 0xFFFFFFFFu);
  }
  // The three members are still listed, so the snapshot becomes 0 here because of the service
  // state and not because the members are gone.
  script().state = kServiceStateIdle;
  SessionWorkerPass(g());
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(U64(kMemberXuidSnapshot + 8 * i), 0u) << i;
  EXPECT_EQ(g().u8(kServiceIdleMark), 1);
}

// The sign-in change reaches the service one second late through its own thread; everything that
// arrives meanwhile is dropped, and the next worker pass closes the ended thread's handle.
TEST_F(SessionLayerTest, SignInChangeIsHandedOnOneSecondLate) {
  xapi::StartTestClock(50'000);
  ForwardSessionNotification(g(), 9, 1);  // layer not started: nothing
  MarkStarted();
  ForwardSessionNotification(g(), kNotificationSignInChanged, 77);
  const uint32_t handle = g().u32(kHandOffThreadHandle);
  ASSERT_NE(handle, 0u);
  ForwardSessionNotification(g(), 9, 1);
  ForwardSessionNotification(g(), kNotificationSignInChanged, 5);
  EXPECT_EQ(Calls(Object::kService, xs::kServicePostEvent), 0u);
  EXPECT_EQ(g().u32(kHandOffThreadHandle), handle);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Moving the clock before the hand-off thread sleeps on it could make the thread count its
  // second from the later time. The loop therefore waits for a sleeper, for at most 5 seconds of
  // real time.
  while (xapi::TestClockSleepers() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  // After 999 ms the wait on the thread must still time out; the one millisecond that follows
  // completes the 1000 and lets the thread end.
  xapi::AdvanceTestClock(999);
  EXPECT_EQ(xapi::WaitForSingleObject(g(), handle, 50), xapi::kWaitTimeout);
  xapi::AdvanceTestClock(1);
  ASSERT_EQ(xapi::WaitForSingleObject(g(), handle, 5000), xapi::kWaitObject0);
  auto calls = library().calls();
  ASSERT_EQ(Calls(Object::kService, xs::kServicePostEvent), 1u);
  for (const auto& c : calls) {
    if (c.slot == xs::kServicePostEvent && c.object == Object::kService) {
      // The notification's own parameter, 77, arrives as the second argument; the dropped 1 and 5
      // must not appear.
      EXPECT_EQ(c.args, (std::vector<uint64_t>{10, 77}));
    }
  }
  SessionWorkerPass(g());
  EXPECT_EQ(g().u32(kHandOffThreadHandle), 0u);
  // With the handle closed nothing is dropped any more, and this notification reaches the service
  // at once as the second post.
  ForwardSessionNotification(g(), 9, 3);
  EXPECT_EQ(Calls(Object::kService, xs::kServicePostEvent), 2u);
}

// Start and shutdown while both workers pump and the library calls the listener from the worker
// (run under ThreadSanitizer with the tsan preset).
TEST_F(SessionLayerTest, WorkerStartAndShutdownWhileTheWorkersPump) {
  AddMember(LocalXuid(), true);
  AddMember(0xB1);
  script().state = kServiceStateInSession;
  SetSessionModeOne(g());
  const GuestAddr handler = NextFakeAddress();
  FakeReturning(handler, 0);
  // Id 4 matches the first four bytes, big-endian, of the message sent in the loop. One
  // registration has to last through all three rounds.
  RegisterSessionEventHandler(g(), 4, handler);
  for (int round = 0; round < 3; ++round) {
    // Cleared while no worker runs, so a count of 3 shows that the worker of this round keeps
    // pumping and did not stop after one pass.
    g().set_u32(kSessionPumpCount, 0);
    ASSERT_EQ(StartSessionLayer(g(), 0, 0), 1u);
    library().MemberJoined(g(), 1, true);
    library().Message(g(), 1, {0}, {0, 0, 0, 4, 1, 2}, true);
    library().MemberLeft(g(), 1, true);
    ForwardSessionNotification(g(), 9, uint32_t(round));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The worker writes the count while this thread reads it, hence the acquire load. The deadline
    // turns a stalled worker into a failed check instead of a hang.
    while (rex::ppc::LoadAcquireU32(base(), kSessionPumpCount) < 3 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    EXPECT_GE(rex::ppc::LoadAcquireU32(base(), kSessionPumpCount), 3u);
    ShutdownOnlineSession(g());
    EXPECT_EQ(g().u32(kSessionWorkerThreadHandle), 0u);
    EXPECT_EQ(g().u32(kQosThreadHandle), 0u);
    EXPECT_EQ(g().u8(kSessionLayerStarted), 0);
  }
}

}  // namespace
}  // namespace qf::test
