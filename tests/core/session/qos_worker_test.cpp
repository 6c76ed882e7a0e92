/*
 * Drives the quality-of-service worker one pass at a time against a scripted network layer and a
 * clock that the tests move by hand. A pass makes the console listen for probes, picks a member or
 * the service to probe, and carries a finished lookup into the member records. Progress is kept
 * between passes in guest memory: the state latch, the id being probed, the event and the session
 * info. Since no second thread runs, a test can look at this state between any two passes. Several
 * tests also check that lookup blocks and the event are released on each way out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/initialisers/initialisers.h"
#include "core/session/link_quality.h"
#include "core/session/qos_worker.h"
#include "core/timing/state_latch.h"
#include "platform/net/xnet.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_layer_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

// Sets up what the worker fetches for itself: session details with a recognisable id and key, a
// session handle, the listen data and a complete answer for member probes.
class QosWorkerTest : public SessionLayerTest {
 protected:
  QosWorkerTest() : qos_(g()) {
    xapi::StartTestClock(20'000);
    std::vector<uint8_t> details(sizeof(xnet::SessionDetails));
    auto& d = *reinterpret_cast<xnet::SessionDetails*>(details.data());
    // Every byte of the id and the key differs, so a copy that is shifted or cut short is caught:
    // id byte 7 is 0x11 * 8 = 0x88, and key byte 15 is 0xAF.
    for (uint32_t i = 0; i < 8; ++i) d.session_id[i] = uint8_t(0x11 * (i + 1));
    for (uint32_t i = 0; i < 16; ++i) d.key_exchange_key[i] = uint8_t(0xA0 + i);
    qos_.details = details;
    library().SetOption(kSessionHandleOption, 0, 0x5E55);
    image().U32(kQosListenDataPointer, Text(u"QF"));
    // The third number, 42, is what the tests expect as round trip; the last two are the upstream
    // and downstream rates.
    qos_.member_entries = {{xnet::kQosEntryComplete, 10, 42, 1000, 2000}};
  }

  // Members 0..count-1 with the session user at `own`, each with its record, member 0 the host;
  // the layer started in `mode` with the service in `state`.
  void Session(uint32_t count, uint32_t own, uint32_t mode, int32_t state) {
    // The mode is stored before the layer is marked as started, and the joined events come after
    // that mark. The script is set last, so the joins do not run with the state under test.
    rex::StoreSharedU32(g().base, kSessionModeWord, mode);
    for (uint32_t i = 0; i < count; ++i) AddMember(i == own ? LocalXuid() : 0xC0 + i, i == own);
    MarkStarted();
    for (uint32_t i = 0; i < count; ++i) library().MemberJoined(g(), i);
    script().state = state;
    script().designated = 0;  // the session's host
  }
  uint64_t ProbeXuid() { return U64(kQosProbeXuid); }
  StateLatch& Latch() { return g().ref<StateLatch>(kQosStateLatch); }

  xnet::ScriptedQos qos_;
};

// The user is at index 3, so members 0 to 2 are to be probed. Index 2 comes first, then 0 and 1,
// one member in each pass. The fourth pass finds nothing left and keeps the last id.
TEST_F(QosWorkerTest, MembersBeforeTheSessionUserAreProbedFromTheOneBeforeIt) {
  Session(4, 3, 1, 3);
  std::vector<uint64_t> order;
  for (int pass = 0; pass < 4; ++pass) {
    QosWorkerPass(g());
    order.push_back(ProbeXuid());
  }
  EXPECT_EQ(order, (std::vector<uint64_t>{0xC2, 0xC0, 0xC1, 0xC1}));
  const auto listens = qos_.listens();
  ASSERT_EQ(listens.size(), 1u);
  EXPECT_EQ(listens[0].flags, 5u);
  EXPECT_EQ(listens[0].data, u"QF");
  // The size is in bytes: two characters of two bytes each.
  EXPECT_EQ(listens[0].size, 4u);
  EXPECT_EQ(listens[0].session_id[7], 0x88);
  const auto lookups = qos_.lookups();
  ASSERT_EQ(lookups.size(), 3u);
  EXPECT_EQ(lookups[0].probes, 8u);
  EXPECT_EQ(lookups[0].key[15], 0xAF);
  EXPECT_EQ(lookups[0].session_id[0], 0x11);
  // Each finished lookup must give back its block, and the event must be closed after the last
  // one.
  EXPECT_EQ(qos_.live_blocks(), 0u);
  EXPECT_EQ(g().u32(kQosEvent), 0u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Record(i).roundTrip, 42) << i;
    EXPECT_EQ(Record(i).probeDone, 1) << i;
    EXPECT_EQ(Record(i).probeFailed, 0) << i;
  }
  // The same session id fetched again: probing stops until the id changes.
  RefreshQosSessionInfo(g());
  EXPECT_EQ(g().u8(kQosSessionInfoChanged), 0);
  EXPECT_EQ(U64(kQosInfoHostXuid), 0u);
}

// The two NAT types are compared before any lookup is made. An incompatible pair is recorded as
// done and failed with round trip -1, so the second pass does not try again.
TEST_F(QosWorkerTest, IncompatibleNatTypesGiveAFinalNoResult) {
  qos_.nat_type = 3;
  Session(2, 1, 1, 3);
  library().member(0).query6 = 2;
  QosWorkerPass(g());
  QosWorkerPass(g());
  EXPECT_TRUE(qos_.lookups().empty());
  EXPECT_EQ(Record(0).roundTrip, -1);
  EXPECT_EQ(Record(0).probeDone, 1);
  EXPECT_EQ(Record(0).probeFailed, 1);
}

// A result without a complete entry is final for a member before the session user and asks for a
// retry (its tick only) for one after it.
TEST_F(QosWorkerTest, NoResultRetriesOnlyMembersAfterTheSessionUser) {
  // The entry carries 42 but lacks the complete flag, so that number must not end up in a record.
  qos_.member_entries = {{0, 0, 42, 0, 0}};
  Session(3, 1, 1, 3);
  QosWorkerPass(g());
  EXPECT_EQ(ProbeXuid(), 0xC0u);
  EXPECT_EQ(Record(0).roundTrip, -1);
  EXPECT_EQ(Record(0).probeDone, 1);
  EXPECT_EQ(Record(0).probeRetryTick, 0u);

  // Member 2 comes after the session user, so the test sets the probe target and the latch state
  // itself and runs the lookup machine directly.
  rex::StoreU64(base(), kQosProbeXuid, 0xC2);
  Latch().pending = kQosMemberProbe;
  EXPECT_EQ(QosLookupMachine(g()), 1);
  EXPECT_EQ(Record(2).probeDone, 0);
  EXPECT_EQ(Record(2).roundTrip, -1);
  // The retry tick is the current clock, still 20,000, and the member stays not done. Member 0
  // above got no tick because its result was final.
  EXPECT_EQ(Record(2).probeRetryTick, 20'000u);
  EXPECT_EQ(qos_.live_blocks(), 0u);
}

TEST_F(QosWorkerTest, ServiceProbesRepeatEveryTenSecondsUntilComplete) {
  qos_.service_entries = {{0, 0, 0, 0, 0}};
  Session(2, 0, 2, 0);
  // Counts just the lookups aimed at the service; the flag adds 1 for those and 0 for member
  // lookups.
  auto service_lookups = [&] {
    size_t n = 0;
    for (const auto& l : qos_.lookups()) n += l.service;
    return n;
  };
  QosWorkerPass(g());
  EXPECT_EQ(service_lookups(), 1u);
  EXPECT_EQ(g().u32(kQosServiceLookupTick), 20'000u);
  // At 9,999 ms the repeat is not due yet. The single millisecond added further down makes it
  // 10,000, and the second probe starts.
  xapi::AdvanceTestClock(9'999);
  QosWorkerPass(g());
  EXPECT_EQ(service_lookups(), 1u);
  qos_.service_entries = {{xnet::kQosEntryComplete, 5, 6, 700'000, 900'000}};
  xapi::AdvanceTestClock(1);
  QosWorkerPass(g());
  EXPECT_EQ(service_lookups(), 2u);
  EXPECT_EQ(g().ref<xnet::QosInfo>(kQosServiceResult).upstream, 700'000u);
  // The member on this console takes the figures; the remote one does not.
  EXPECT_EQ(Record(0).upstreamRate, 700'000u);
  EXPECT_EQ(Record(0).downstreamRate, 900'000u);
  // Both flags have to be set: 1 + 1 = 2.
  EXPECT_EQ(Record(0).ratesKnown + Record(0).ratesKnown2, 2);
  EXPECT_EQ(Record(1).ratesKnown, 0);
  // A complete answer ends the repeats, so even twice the interval brings no third lookup.
  xapi::AdvanceTestClock(20'000);
  QosWorkerPass(g());
  EXPECT_EQ(service_lookups(), 2u);
}

// The clock passes the repeat interval after every pass, yet nothing is looked up: mode 1 uses a
// fixed rate and needs no measured one.
TEST_F(QosWorkerTest, NoServiceProbeInModeOne) {
  Session(2, 0, 1, 0);
  for (int pass = 0; pass < 3; ++pass) {
    QosWorkerPass(g());
    xapi::AdvanceTestClock(10'000);
  }
  EXPECT_TRUE(qos_.lookups().empty());
}

TEST_F(QosWorkerTest, ProbeOfAMemberWhoLeftIsAbandoned) {
  // The lookup stays unfinished, so its block is still held when the member leaves.
  qos_.start_pending = true;
  Session(2, 1, 1, 3);
  QosWorkerPass(g());
  ASSERT_EQ(qos_.live_blocks(), 1u);
  QosWorkerPass(g());  // still waiting
  EXPECT_EQ(qos_.live_blocks(), 1u);
  library().member(0).absent = true;
  QosWorkerPass(g());
  EXPECT_EQ(qos_.live_blocks(), 0u);
  EXPECT_EQ(g().u32(kQosEvent), 0u);
  // No result is recorded for the member who left, and the latch goes back to idle so that another
  // probe can start.
  EXPECT_EQ(Record(0).probeDone, 0);
  EXPECT_EQ(Latch().pending, kQosIdle);
}

TEST_F(QosWorkerTest, ExitReleasesTheBlockTheEventAndListening) {
  qos_.start_pending = true;
  Session(2, 1, 1, 3);
  QosWorkerPass(g());
  ASSERT_EQ(qos_.live_blocks(), 1u);
  ASSERT_NE(g().u32(kQosEvent), 0u);
  ASSERT_EQ(g().u8(kQosListening), 1);
  // With the run flag already 0, the thread function goes to its cleanup and returns, which lets
  // the test call it on its own thread.
  g().set_u8(kQosRunFlag, 0);
  EXPECT_EQ(QosWorkerThread(g(), 0), 0u);
  EXPECT_EQ(qos_.live_blocks(), 0u);
  EXPECT_EQ(g().u32(kQosEvent), 0u);
  EXPECT_EQ(g().u8(kQosListening), 0);
  EXPECT_EQ(g().u8(kQosSessionInfoChanged), 0);
  EXPECT_EQ(U64(kQosListenSessionId), 0u);
  const auto listens = qos_.listens();
  ASSERT_EQ(listens.size(), 2u);
  // Listening is ended by a second listen call with other flags and no data. It still carries the
  // session id, although the stored copy is 0 by now, so the copy has to be cleared after this
  // call and not before.
  EXPECT_EQ(listens[1].flags, 0x10u);
  EXPECT_EQ(listens[1].size, 0u);
  EXPECT_EQ(listens[1].session_id[0], 0x11);
}

// Without a details buffer the fetch fails (nothing is written through 0).
TEST_F(QosWorkerTest, DetailsFetchFailsWithoutItsBuffer) {
  Session(2, 1, 1, 3);
  g().set_u32(kSessionDetailsBuffer, 0);
  RefreshQosSessionInfo(g());
  EXPECT_EQ(g().u8(kQosSessionInfoChanged), 0);
  EXPECT_EQ(U64(kQosInfoHostXuid), 0u);
  // Guest address 56 is offset 56 from a buffer pointer of 0, a place that a fetch without the
  // null check would write to.
  EXPECT_EQ(g().u8(56), 0);
}

}  // namespace
}  // namespace qf::test
