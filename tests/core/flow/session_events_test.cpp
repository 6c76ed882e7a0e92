/*
 * Exercises the handlers for session messages against a scripted session of five members on three
 * consoles. The fixture registers the flow's functions, builds the session and gives each member a
 * record filled with a marker byte. Most tests then send a payload through Deliver, which calls a
 * handler by its guest address, and compare the member records, received flags, sync mask or
 * properties with what should have changed. Two tests work differently: one intercepts the
 * listener's registration slot to see the order of registrations, and one calls handlers directly
 * from a second thread while the main thread polls.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/flow/flow_functions.h"
#include "core/flow/session_events.h"
#include "core/input/input_globals.h"
#include "core/lockstep/lockstep.h"
#include "core/session/member_queries.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "rex/ppc/guest.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

// Keys of the session below: this console, the host's console (host and a second player), and a
// third console with two players.
constexpr uint64_t kLocal = 0x10, kHost = 0x20, kHostSecond = 0x21, kThird = 0x30,
                   kThirdSecond = 0x31, kUnknown = 0x99;
// Differs from every byte the handlers are expected to write, so a byte that still reads 0xAA was
// left alone.
constexpr uint8_t kPreset = 0xAA;
// The member records' bytes after their member word, which the handlers write.
constexpr uint32_t kAfterMember = sizeof(MemberRecord) - offsetof(MemberRecord, joinTick);
GuestAddr AfterMember(uint32_t i) {
  return rex::AddrOf(kMemberRecords + uint32_t(sizeof(MemberRecord)) * i, &MemberRecord::joinTick);
}

// Members are added in a fixed order, and the tests rely on the resulting indices: 0 is this
// console, 1 and 2 are the host's console, 3 and 4 the third. The same index selects a member's
// record and its bit in the sync mask.
class SessionEventsTest : public SessionServices<SessionTest> {
 protected:
  SessionEventsTest() {
    // Deliver calls handlers by guest address, so the flow's functions must be registered before
    // any message is sent.
    for (const auto& r : kFlowFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    StartService();
    AddMember(kLocal, true, 1, 1);
    AddMember(kHost, false, 1, 2);
    AddMember(kHostSecond, false, 1, 2);
    AddMember(kThird, false, 1, 3);
    AddMember(kThirdSecond, false, 1, 3);
    // Index 1 is kHost, so the console it shares with kHostSecond counts as the host's.
    script().designated = 1;
    for (uint32_t i = 0; i < 5; ++i) {
      AttachRecord(i, i);
      std::memset(g().host(AfterMember(i)), kPreset, kAfterMember);
    }
    // Deliver copies a payload here without checking its length, so the buffer has the size of
    // event 4's record, the longest message sent.
    payload_ = Alloc(kSessionEventRecord4Size);
  }

  // Delivers a message as the session layer does: a zero-filled copy, by the handler's address.
  void Deliver(GuestAddr handler, uint64_t key, std::vector<uint8_t> bytes, uint32_t size = ~0u) {
    // The buffer is reused, so without this a payload shorter than its stated size would be
    // followed by bytes of the previous message.
    std::memset(g().host(payload_), 0, kSessionEventRecord4Size);
    std::memcpy(g().host(payload_), bytes.data(), bytes.size());
    // The default ~0u means the real length. Passing a size lets a test understate it: "6 short"
    // sends all 8 bytes but claims 7, so only the length check can reject it.
    rex::CallGuest<void>(g(), handler, key, payload_, size == ~0u ? uint32_t(bytes.size()) : size);
  }
  SessionEventGlobals& Events() { return SessionEventGlobalsView(g()); }

  GuestAddr payload_ = 0;
};

// Values count up from `first` and wrap at 256. With first = 1, the last of 160 bytes is 160 and
// the last of 524 is 524 - 512 = 12.
std::vector<uint8_t> Filled(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(first + i);
  return v;
}

TEST_F(SessionEventsTest, RegistrationOrderClearsTheSyncMaskBeforeElevenAndTwelve) {
  // A non-zero start value makes the moment of clearing visible.
  StorePeerSyncMask(g(), 0xABCD);
  GuestAddr listener = InstallSessionListener();
  // The listener's registration slot, watched: each registration with the sync mask it saw, then
  // the listener's own registration.
  std::vector<std::pair<uint32_t, uint32_t>> registered;
  std::vector<uint32_t> mask_at;
  GuestAddr table = Alloc(4 * xsession::kListenerSlots), watch = NextFakeAddress();
  // The watch goes into a copy of the listener's table, so the other slots keep working and the
  // shared table is unchanged. The object's first word is then pointed at the copy.
  std::memcpy(g().host(table), g().host(SessionListener::kVTable), 4 * xsession::kListenerSlots);
  g().set_u32(table + 4 * xsession::kListenerSetHandler, watch);
  g().set_u32(listener, table);
  Fake(watch, [&](rex::Guest gg) {
    registered.push_back({gg.ctx.r4.u32, gg.ctx.r5.u32});
    // Read before the call is passed on, so entry n is the mask as it stood when registration n
    // arrived.
    mask_at.push_back(LoadPeerSyncMask(gg));
    // Passing the call on to the real setter is what lets the ListenerHandler checks below see the
    // handlers.
    SessionListenerSetHandler(gg, gg.ctx.r3.u32, int32_t(gg.ctx.r4.u32), gg.ctx.r5.u32);
  });
  RegisterSessionEventHandlers(g());
  // The exchange's three come first (host routines of their own), then the flow's.
  ASSERT_EQ(registered.size(), 12u);
  std::vector<uint32_t> ids;
  for (const auto& [id, handler] : registered) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 9, 3, 4, 5, 6, 7, 8, 10, 11, 12}));
  // Index 9 is the tenth registration, id 10, and index 10 is id 11, so the mask is cleared
  // between those two.
  EXPECT_EQ(mask_at[9], 0xABCDu) << "still set while 10 is registered";
  EXPECT_EQ(mask_at[10], 0u);
  EXPECT_EQ(g().u32(kSessionSearchLimit), 20u);
  // What the listener holds afterwards.
  const std::pair<uint32_t, GuestAddr> flow_handlers[] = {
      {3, OnSessionEvent3Address},   {4, OnSessionEvent4Address},   {5, OnSessionEvent5Address},
      {6, OnSessionEvent6Address},   {7, OnSessionEvent7Address},   {8, OnSessionEvent8Address},
      {10, OnSessionEvent10Address}, {11, OnSessionEvent11Address}, {12, OnSessionEvent12Address}};
  for (const auto& [id, handler] : flow_handlers) EXPECT_EQ(ListenerHandler(id), handler) << id;
  for (uint32_t id : {1u, 2u, 9u}) EXPECT_NE(ListenerHandler(id), 0u) << id;
  EXPECT_EQ(ListenerHandler(0), 0u);
}

// Member updates: the sender's record and those of the entries on its console, nothing else.
TEST_F(SessionEventsTest, MemberUpdatesReachTheSendersConsoleOnly) {
  // Each write: the field of the member record and the bytes it holds afterwards.
  using Writes = std::vector<std::pair<size_t, std::vector<uint8_t>>>;
  using M = MemberRecord;
  // Guest memory is big-endian. Bytes 2-3 of k6 land in tieBreak and bytes 4-7 in bandwidthFigure,
  // where 00 00 04 D2 is 1234. The first two bytes of k6 must leave no trace in the compared part
  // of the record.
  const Writes kEvent6Writes = {{offsetof(M, tieBreak), {0xFF, 0xFE}},
                                {offsetof(M, bandwidthFigure), {0, 0, 4, 0xD2}}};
  // Bytes 0-3 and 4-7 of k11 are the two rates and bytes 8-9 the round trip. The last two, FF FE,
  // are sign-extended to fill the four-byte linkClass, giving -2. The three flag bytes do not come
  // from the payload.
  const Writes kEvent11Writes = {{offsetof(M, probeFailed), {0}},
                                 {offsetof(M, upstreamRate), {0, 1, 2, 3}},
                                 {offsetof(M, downstreamRate), {4, 5, 6, 7}},
                                 {offsetof(M, ratesKnown), {1}},
                                 {offsetof(M, roundTrip), {8, 9}},
                                 {offsetof(M, probeDone), {1}},
                                 {offsetof(M, linkClass), {0xFF, 0xFF, 0xFF, 0xFE}}};
  const Writes kEvent12Writes = {{offsetof(M, ratesKnown2), {0}}};
  const Writes kEvent7Writes = {{offsetof(M, sentMarkA), {0}}};
  const Writes kEvent8Writes = {{offsetof(M, sentMarkC), {0}}};
  const std::vector<uint8_t> k6 = {0, 1, 0xFF, 0xFE, 0, 0, 4, 0xD2};
  const std::vector<uint8_t> k11 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF, 0xFE};
  struct Row {
    const char* name;
    GuestAddr handler;
    uint64_t key;
    std::vector<uint8_t> payload;
    uint32_t size;
    uint32_t host;  // service slot 11
    // Indices of the records that must change; an empty list means the message is dropped. Events
    // 6, 11 and 12 reach both records of the sender's console, while 7 and 8 touch only the
    // sender's own, and only when this console hosts.
    std::vector<uint32_t> records;
    Writes writes;
  };
  // clang-format off
  const Row rows[] = {
      {"6 from the third console", OnSessionEvent6Address, kThird, k6, 8, 0, {3, 4}, kEvent6Writes},
      {"6 from the host", OnSessionEvent6Address, kHost, k6, 8, 0, {1, 2}, kEvent6Writes},
      {"6 short", OnSessionEvent6Address, kThird, k6, 7, 0, {}, {}},
      {"6 unknown key", OnSessionEvent6Address, kUnknown, k6, 8, 0, {}, {}},
      {"6 from this console", OnSessionEvent6Address, kLocal, k6, 8, 0, {}, {}},
      {"11 from the second host player", OnSessionEvent11Address, kHostSecond, k11, 12, 0, {1, 2}, kEvent11Writes},
      {"11 short", OnSessionEvent11Address, kThird, k11, 11, 0, {}, {}},
      {"12, null payload", OnSessionEvent12Address, kThirdSecond, {}, 0, 0, {3, 4}, kEvent12Writes},
      {"7 on the host", OnSessionEvent7Address, kThird, {0, 0, 0, 0}, 4, 1, {3}, kEvent7Writes},
      {"7 on a guest", OnSessionEvent7Address, kThird, {0, 0, 0, 0}, 4, 0, {}, {}},
      {"8 on the host", OnSessionEvent8Address, kThirdSecond, {0, 0, 0, 0}, 4, 1, {4}, kEvent8Writes},
      {"8 on a guest", OnSessionEvent8Address, kThirdSecond, {0, 0, 0, 0}, 4, 0, {}, {}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    script().query11 = row.host;
    // Restores the marker for each row, so writes from an earlier row cannot pass for this one's.
    for (uint32_t i = 0; i < 5; ++i) std::memset(g().host(AfterMember(i)), kPreset, kAfterMember);
    // Deliver always passes the address of its buffer, so the null payload needs a direct call.
    if (row.handler == OnSessionEvent12Address) {
      rex::CallGuest<void>(g(), row.handler, row.key, 0u, 0u);
    } else {
      Deliver(row.handler, row.key, row.payload, row.size);
    }
    for (uint32_t i = 0; i < 5; ++i) {
      // Starts from an untouched record and overlays the expected writes. Comparing the whole
      // range also catches a stray write to a field that no row names.
      std::vector<uint8_t> expected(kAfterMember, kPreset);
      if (std::find(row.records.begin(), row.records.end(), i) != row.records.end()) {
        for (const auto& [offset, bytes] : row.writes) {
          // Offsets in `writes` count from the start of the record, but `expected` starts at
          // joinTick, hence the subtraction.
          std::copy(bytes.begin(), bytes.end(),
                    expected.begin() + (offset - offsetof(M, joinTick)));
        }
      }
      const uint8_t* got = g().host(AfterMember(i));
      EXPECT_EQ(std::vector<uint8_t>(got, got + kAfterMember), expected) << "record " << i;
    }
  }
}

// The host's messages: accepted from the host's console, dropped from any other and when short.
TEST_F(SessionEventsTest, HostMessagesComeOnlyFromTheHostsConsole) {
  struct Row {
    const char* name;
    GuestAddr handler;
    uint64_t key;
    uint32_t size;
    bool taken;
  };
  const Row rows[] = {
      {"3 from the host", OnSessionEvent3Address, kHost, 160, true},
      {"3 from the host's second player", OnSessionEvent3Address, kHostSecond, 160, true},
      {"3 from another console", OnSessionEvent3Address, kThird, 160, false},
      {"3 from this console", OnSessionEvent3Address, kLocal, 160, false},
      {"3 short", OnSessionEvent3Address, kHost, 159, false},
      {"4 from the host", OnSessionEvent4Address, kHost, 524, true},
      {"4 from another console", OnSessionEvent4Address, kThirdSecond, 524, false},
      {"4 unknown key", OnSessionEvent4Address, kUnknown, 524, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The flags and both records are reset for each row; otherwise a message accepted earlier
    // would make a dropped one look taken.
    ClearSessionEventsReceived(g());
    std::memset(&Events().record4, 0, 524);
    std::memset(&Events().record3, 0, 160);
    bool three = row.handler == OnSessionEvent3Address;
    Deliver(row.handler, row.key, Filled(three ? 160 : 524, 1), row.size);
    const uint8_t* record = three ? Events().record3 : Events().record4;
    EXPECT_EQ(SessionEventReceived(g(), three ? SessionEvent::k3 : SessionEvent::k4),
              row.taken ? 1 : 0);
    EXPECT_EQ(record[0], row.taken ? 1 : 0);
    // Checking the last byte as well as the first shows that the full length was copied. For event
    // 4 the expected value is 12, since 524 is cut to a byte.
    EXPECT_EQ(record[three ? 159 : 523], row.taken ? uint8_t(three ? 160 : 524) : 0);
  }
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k5), 0);
}

TEST_F(SessionEventsTest, SyncMessagesAccumulateThenTheHostsTableCompletesThem) {
  // Builds a 13-byte message: the kind, then for kind 1 the low and high mask bytes. Kind 0
  // overwrites those with a twelve-entry slot order, 11 down to 0, so its `lo` and `hi` arguments
  // do not matter.
  auto sync = [&](uint64_t key, uint8_t kind, uint8_t lo, uint8_t hi) {
    std::vector<uint8_t> m(13, 0);
    m[0] = kind;
    m[1] = lo;
    m[2] = hi;
    if (kind == 0) {
      for (uint8_t i = 0; i < 12; ++i) m[1 + i] = uint8_t(11 - i);
    }
    Deliver(OnSessionEvent10Address, key, m);
  };
  sync(kThird, 1, 0x08, 0);
  sync(kThirdSecond, 1, 0x10, 0);
  // 0x08 and 0x10 are the bits of members 3 and 4. Either player may report for their shared
  // console, and the second message adds to the first.
  EXPECT_EQ(LoadPeerSyncMask(g()), 0x18u);
  // Bits of entries on other consoles (and of no entry) are not the sender's to set.
  sync(kThird, 1, 0x07, 0x80);
  EXPECT_EQ(LoadPeerSyncMask(g()), 0x18u);
  sync(kHost, 1, 0x06, 0);
  EXPECT_EQ(LoadPeerSyncMask(g()), 0x1Eu);
  sync(kThird, 2, 0xFF, 0xFF);
  EXPECT_EQ(LoadPeerSyncMask(g()), 0x1Eu) << "kind 2 changes nothing";

  sync(kThird, 0, 0, 0);  // a slot order from a console that is not the host's
  EXPECT_EQ(LoadPeerSyncMask(g()), 0x1Eu);
  EXPECT_NE(g().u8(kPlayOrder), 11);
  // Any player on the host's console may send the order. Accepting it stores the twelve slots and
  // sets the mask to complete in one step.
  sync(kHostSecond, 0, 0, 0);
  EXPECT_EQ(LoadPeerSyncMask(g()), kPeerSyncAll);
  EXPECT_EQ(g().u8(kPlayOrder), 11);
  EXPECT_EQ(g().u8(kPlayOrder + 11), 0);

  // With the mask already complete, a bit wrongly taken from the short message could not be seen.
  StorePeerSyncMask(g(), 0);
  Deliver(OnSessionEvent10Address, kHost, {1, 0x06}, 12);  // short
  EXPECT_EQ(LoadPeerSyncMask(g()), 0u);
}

TEST_F(SessionEventsTest, PropertyMasksOnlyGainBits) {
  SetIntProperty(kPropertyInt1A, 0x5);
  SetIntProperty(kPropertyInt1B, 0x30);
  Events().propertyMaskA = 0xF000;  // stale: the service's values win
  Deliver(OnSessionEvent5Address, kThird, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k5), 1);
  EXPECT_EQ(uint32_t(Events().propertyMaskA), 0x5u);
  // Both properties are written back even though the all-zero message added no bits.
  EXPECT_EQ(Calls(Object::kService, xsession::kServiceSetProperty), 2u);
  EXPECT_EQ(IntProperty(kPropertyInt1A), 0x5u);
  EXPECT_EQ(IntProperty(kPropertyInt1B), 0x30u);

  // The payload is two big-endian words, one for each mask: 0x5 | 0x0A = 0xF and 0x30 | 0x100 =
  // 0x130.
  Deliver(OnSessionEvent5Address, kThird, {0, 0, 0, 0x0A, 0, 0, 1, 0});
  EXPECT_EQ(IntProperty(kPropertyInt1A), 0xFu);
  EXPECT_EQ(IntProperty(kPropertyInt1B), 0x130u);

  // Without a service the saved masks are kept and still merged.
  StopService();
  Deliver(OnSessionEvent5Address, kThird, {0, 0, 0, 0x10, 0, 0, 0, 0});
  EXPECT_EQ(uint32_t(Events().propertyMaskA), 0x1Fu);
  EXPECT_EQ(uint32_t(Events().propertyMaskB), 0x130u);
}

// The session thread delivers while the main thread polls and clears as the flow states do: a
// flag read as set always finds its record whole, and the sync mask loses no bit to a clear.
TEST_F(SessionEventsTest, HandlersOnTheSessionThreadPublishToTheMainThread) {
  constexpr int kRounds = 200;
  // The second thread needs a guest context and stack of its own, as well as its own payload
  // buffer, because the main thread keeps using the fixture's.
  rex::PPCContext worker_ctx{};
  runtime().InitContext(worker_ctx);
  GuestAddr worker_payload = Alloc(kSessionEventRecord4Size);
  // Holds the session thread back until the main thread has finished with a round. Without it, the
  // next record could overwrite the one being checked.
  std::atomic<int> acknowledged{0};
  std::thread session([&] {
    rex::Guest w{worker_ctx, base()};
    for (int round = 1; round <= kRounds; ++round) {
      // 200 rounds fit in a byte, so every round has its own fill value and a stale or partly
      // written record shows up.
      std::memset(w.host(worker_payload), round, kSessionEventRecord4Size);
      OnSessionEvent3(w, kHost, worker_payload, 160);
      std::vector<uint8_t> sync(13, 0);
      sync[0] = 1;
      sync[1] = round % 2 ? 0x08 : 0x10;
      std::memcpy(w.host(worker_payload), sync.data(), sync.size());
      // Sent after event 3, whose flag may already have woken the main thread, so setting this bit
      // can coincide with the clear below.
      OnSessionEvent10(w, kThird, worker_payload, 13);
      while (acknowledged.load(std::memory_order_acquire) != round) std::this_thread::yield();
    }
  });
  for (int round = 1; round <= kRounds; ++round) {
    while (!SessionEventReceived(g(), SessionEvent::k3)) std::this_thread::yield();
    const uint8_t* record = Events().record3;
    // A fatal assertion would return from the test with the thread still running, and destroying a
    // joinable std::thread ends the process.
    EXPECT_EQ(record[0], uint8_t(round));
    EXPECT_EQ(record[159], uint8_t(round));
    EXPECT_EQ(LoadPeerSyncMask(g()) & ~0x18u, 0u);
    if (round % 3 == 0) StorePeerSyncMask(g(), 0);
    // Must come before the acknowledgement. Once released, the session thread may raise the next
    // flag, and a late clear would erase it and leave both threads waiting forever.
    ClearSessionEventsReceived(g());
    acknowledged.store(round, std::memory_order_release);
  }
  session.join();
  // Only after the join, since the session thread runs its handlers on this context.
  runtime().FreeContextStack(worker_ctx);
  // The mask is last cleared in round 198, so the bits sent in rounds 199 and 200 must survive.
  EXPECT_NE(LoadPeerSyncMask(g()) & 0x18u, 0u);
}

}  // namespace
}  // namespace qf::test
