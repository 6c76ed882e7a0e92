/*
 * Checks the state that input start-up leaves in guest memory, through the whole of InputInit and
 * through its synchronised-input part alone. The fixture first fills a range of globals with a
 * non-zero pattern, so a zero read from there later proves that start-up wrote it. The tests read
 * globals by address and follow the pointers in them to the overlay objects and the listener list.
 * The last test makes allocation fail and expects zero pointers while the rest of start-up still
 * takes effect.
 */
#include "core/drawing/graphics_area.h"
#include "core/input/input.h"
#include "core/main_loop/frame_profiler.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "tests/core/input/input_fixture.h"

namespace qf::test {
namespace {

class InputStartup : public InputTest {
 protected:
  InputStartup() {
    // Two different constants show which one a field was loaded from: vibration levels and panel
    // positions take 0.25, panel scales 0.75. Both are exact in binary, so plain equality works.
    image().F32(addr::kCoordLow, 0.25f);
    image().F32(addr::kCoordHigh, 0.75f);
    image().F32(gfx::kColourScale, 255.0f);
    // Whatever was there before start-up.
    for (GuestAddr a = 0x8297EC00; a < 0x82991400; a += 4) g().set_u32(a, 0xDDDDDDDD);
    // Must come after the fill and be zero: start-up keeps a handle it finds in this word, so a
    // leftover pattern would pass for an existing mutex.
    g().set_u32(kSyncMutex, 0);
  }
  uint32_t U32(GuestAddr a) { return g().u32(a); }
};

TEST_F(InputStartup, ControllerRecordsConfigurationsAndOverlayObjects) {
  InputInit(g());
  for (uint32_t i = 0; i < kMembers; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(U32(kPadStatusWords + 4 * i), 0u);
    EXPECT_EQ(U32(kMemberInputWords + 4 * i), 0u);
    for (uint32_t w = 0; w < 5; ++w) EXPECT_EQ(U32(PadRecordAt(i) + 4 * w), 0u);
    for (uint32_t w = 0; w < 3; ++w) EXPECT_EQ(U32(kPadAnalogRecords + 12 * i + 4 * w), 0u);
    EXPECT_EQ(U32(kMemberLanguage + 4 * i), 2u);
    for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
      EXPECT_EQ(U32(MemberButtonConfigAt(i) + 4 * k), U32(kDefaultButtonConfig + 4 * k));
      if (i < kLocalPads) {
        EXPECT_EQ(U32(LocalButtonConfigAt(i) + 4 * k), U32(kDefaultButtonConfig + 4 * k));
      }
    }
  }
  for (uint32_t p = 0; p < kLocalPads; ++p) {
    EXPECT_EQ(vibration(p).enabled, 1);
    EXPECT_EQ(vibration(p).levelA, 0.25f);
    EXPECT_EQ(vibration(p).levelB, 0.25f);
  }
  // The global holds the address of the list head, and the head's first word is the first node;
  // zero there means a list that exists but is empty.
  GuestAddr head = U32(kActiveListenerList);
  ASSERT_NE(head, 0u);
  EXPECT_EQ(U32(head), 0u);

  for (GuestAddr word : {kOverlayTextA, kOverlayTextB}) {
    GuestAddr text = U32(word);
    ASSERT_NE(text, 0u);
    const auto& t = g().ref<TextObject>(text);
    EXPECT_EQ(t.vtable, TextObject::kVTable);
    EXPECT_EQ(t.layer, kOverlayLayer);
    EXPECT_EQ(t.outline, 1);
    EXPECT_EQ(t.shadow, 0);
    EXPECT_EQ(t.fixedPitch, word == kOverlayTextB ? 1 : 0);
  }
  for (GuestAddr word : {kOverlayPanels, kOverlayPanels + 4}) {
    GuestAddr quad = U32(word);
    ASSERT_NE(quad, 0u);
    const auto& q = g().ref<QuadSpriteB>(quad);
    EXPECT_EQ(q.header.layer, kOverlayLayer);
    EXPECT_EQ(q.rectangle.position.x, 0.25f);
    EXPECT_EQ(q.rectangle.position.y, 0.25f);
    EXPECT_EQ(q.rectangle.scale.x, 0.75f);
    EXPECT_EQ(q.rectangle.scale.y, 0.75f);
    // The body takes alpha e, the top and bottom edges alpha d.
    EXPECT_NE(q.vertex[2].colour, q.vertex[0].colour);
    // The check above keeps the two reference colours apart; without it these loops would also
    // pass on a panel of one colour. Together they cover the sixteen vertices, eight in each
    // group.
    for (int v : {0, 1, 4, 5, 10, 11, 14, 15}) EXPECT_EQ(q.vertex[v].colour, q.vertex[0].colour);
    for (int v : {2, 3, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(q.vertex[v].colour, q.vertex[2].colour);
  }
  EXPECT_EQ(U32(kOverlayAnimTimer), 0u);
  EXPECT_EQ(g().u8(kFrameNotPlayed), 0);
  EXPECT_EQ(g().u8(kFrameGate), 1) << "the synchronised-input start-up ran";
}

TEST_F(InputStartup, SynchronisedInputStartValues) {
  rex::CallGuest(g(), SyncInputInitAddress);
  const auto& latch = g().ref<StateLatch>(kSessionMembershipLatch);
  EXPECT_EQ(latch.current, 0);
  EXPECT_EQ(latch.first, 1);
  uint32_t empty = 0;
  // A cell is 8 bytes: a word that starts at zero, then a frame mark. Counting the good cells
  // gives one failure instead of thousands, and 8640 pins the ring's size at 720 rows of 12
  // members.
  for (uint32_t cell = 0; cell < kSyncInputRingRows * kMembers; ++cell) {
    empty += U32(kSyncInputRing + 8 * cell) == 0 &&
             U32(kSyncInputRing + 8 * cell + 4) == kEmptyRingFrame;
  }
  EXPECT_EQ(empty, 8640u);
  // Some offsets aim at the end of a member array, where a loop that stops too soon would leave
  // the fill pattern: + 44 is 4 * 11, the twelfth member's word.
  struct Word {
    GuestAddr at;
    uint32_t value;
  } words[] = {{kSyncStartMark, 0xFFFFFFFF},
               {kMembershipCountdown + 4, 0},
               {kMembershipCountdown + 8, 0},
               {kMembershipCountdown + 12, 0},
               {kInputDelayFrames, 1},
               {kInputDelayModeOne, 1},
               {kInputDelayDefault, 3},
               {kPlayOrderMode, 1},
               {kLocalFrame, 0},
               {kPlayFrame, 0},
               {kLastSentFrame, 0xFFFFFFFF},
               {kSentDelayFrames, 1},
               {kLastServiceState, 0},
               {kHandshakeFrameCount, 0},
               {kSpareSyncWord, 0},
               {kSyncSendFailures, 0},
               {kSpareSyncWords + 16, 0},
               {kLocalPlayerSlots + 12, 0},
               {kMemberNextFrame + 44, 0},
               {kMemberWaitStart, 0},
               {kMemberLeftFrame + 20, 0},
               {kSpareMemberWordsA + 44, 0},
               {kSpareMemberWordsB, 0},
               {kFramesMessage + 1220, 0},
               {kGreetingMessage + 36, 0}};
  for (const auto& w : words) EXPECT_EQ(U32(w.at), w.value) << std::hex << w.at;
  for (GuestAddr mask : {kGreetedMask, kProfiledMask, kAckBMask, kAckAMask}) {
    EXPECT_EQ(g().u16(mask), 0) << std::hex << mask;
  }
  struct Byte {
    GuestAddr at;
    uint8_t value;
  } bytes[] = {{kFrameGate, 1},
               {kInputExchangeActive, 1},
               {kSyncReadyFlag, 0},
               {kSyncFailedFlag, 0},
               {kMembershipEndFlag, 0},
               {kMemberWaitTimedOut, 0},
               {kSpareSyncByte, 0},
               {kMemberLeftFlags + 11, 0},
               {kMemberLeftNoticeSent, 0},
               {kSpareMemberBytes + 11, 0}};
  for (const auto& b : bytes) EXPECT_EQ(g().u8(b.at), b.value) << std::hex << b.at;
  // The countdowns are halfwords, so + 22 is 2 * 11, again the twelfth member.
  EXPECT_EQ(g().u16(kMemberCountdowns + 22), 180);

  // The profile message: no user, the default words and the language in each entry.
  for (uint32_t e = 0; e < 4; ++e) {
    // An entry starts with an 8-byte user id, then the button words: word 14 lies at 8 + 56 = 64,
    // and the language follows at 68.
    GuestAddr entry = kProfileMessage + sizeof(SyncMessageHeader) + sizeof(ProfileEntry) * e;
    EXPECT_EQ(rex::LoadU64(base(), entry), 0u);
    EXPECT_EQ(U32(entry + 8 + 4 * 14), U32(kDefaultButtonConfig + 4 * 14));
    EXPECT_EQ(U32(entry + 68), 2u);
  }
  EXPECT_EQ(g().u16(kProfileMessage + 6), 0);

  // Thirteen timing records, the machine's and one per member.
  EXPECT_NE(g().ref<ProfilerSection>(kMembershipTimer).frequency, 0u);
  EXPECT_NE(g().ref<ProfilerSection>(kMemberTimers + kTimerRecordSize * 11).frequency, 0u);

  // The mutex is made once: a second start-up keeps the first handle.
  uint32_t mutex = U32(kSyncMutex);
  EXPECT_NE(mutex, 0u);
  SyncInputInit(g());
  EXPECT_EQ(U32(kSyncMutex), mutex);
  // A timeout of 0 tries the mutex without blocking, and the release answers 1 only to a thread
  // that owns it, so the pair shows that the kept handle still names a working mutex.
  EXPECT_EQ(xapi::WaitForSingleObject(g(), mutex, 0), xapi::kWaitObject0);
  EXPECT_EQ(xapi::ReleaseMutex(g(), mutex), 1u);
}

TEST_F(InputStartup, WithoutMemoryTheObjectsAreMissingAndStartUpGoesOn) {
  heap().FailAll(true);
  InputInit(g());
  heap().FailAll(false);
  for (GuestAddr word :
       {kActiveListenerList, kOverlayTextA, kOverlayTextB, kOverlayPanels, kOverlayPanels + 4}) {
    EXPECT_EQ(U32(word), 0u) << std::hex << word;
  }
  EXPECT_EQ(g().u8(kFrameGate), 1);
  EXPECT_NE(U32(kSyncMutex), 0u);
  // The list pointer itself is zero here, so the update has to cope with a missing head; the check
  // is that the call returns.
  InputUpdate(g());  // an empty listener list
}

}  // namespace
}  // namespace qf::test
