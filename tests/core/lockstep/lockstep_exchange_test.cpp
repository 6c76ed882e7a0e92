// The exchange messages as a console receives them (the worked examples and malformed messages
// from other consoles), the packets and messages it sends, and the paced senders.
#include <cstring>

#include "core/lockstep/input_exchange_format.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/member_queries.h"
#include "core/session/session_listener.h"
#include "tests/core/lockstep/lockstep_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

constexpr uint64_t kXuidA = 0xA1, kXuidB = 0xB1, kXuidC = 0xC1, kXuidD = 0xD1;

// Big-endian message bytes.
struct Bytes {
  // Bytes are stored most significant first, and the calls chain because they return the object.
  // U16 keeps just the low 16 bits, so a larger value is cut silently; U32(0x01020304) appends 01
  // 02 03 04.
  std::vector<uint8_t> b;
  Bytes& U16(uint32_t v) {
    b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v));
    return *this;
  }
  Bytes& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  Bytes& U64(uint64_t v) { return U32(uint32_t(v >> 32)).U32(uint32_t(v)); }
};

// Messages are handed straight to the handlers instead of through the router, so a test picks the
// sender, the bytes and the size freely. Results are then read back from console 0's records.
class LockstepExchangeTest : public SessionServices<LockstepTest> {
 protected:
  // Console 0 holds member 0 (A); B, C, D play on consoles 1, 2, 3.
  // Outside play-order mode.
  void SetUp() override {
    g().set_u32(kPlayOrderMode, 0);
    MakeConsoles({{kXuidA, 0}, {kXuidB, 1}, {kXuidC, 2}, {kXuidD, 3}});
  }

  // The dispatch's way: a zero-filled copy longer than the payload, and the payload's size.
  void Receive(uint32_t event, uint64_t sender, const std::vector<uint8_t>& payload,
               uint32_t size = 0xFFFFFFFF) {
    // The default stands for the whole payload. A smaller size plays a cut message: the remaining
    // bytes are still in the copy, so only the size tells the handler that they do not belong to
    // it.
    if (size == 0xFFFFFFFF) size = uint32_t(payload.size());
    GuestAddr copy = Alloc(uint32_t(payload.size()) + kInputPacketMaxSize);
    std::memcpy(g().host(copy), payload.data(), payload.size());
    if (event == kSyncMessageEvent) HandleSyncMessage(g(), sender, copy, size);
    if (event == kInputPacketEvent) HandleInputPacket(g(), sender, copy, size);
    if (event == kMemberLeftEvent) HandleMemberLeftNotice(g(), sender, copy, size);
  }

  // A ring cell holds the pad word at offset 0 and the number of the frame it was written for at
  // offset 4. Checking both tells a written word from a cell that was never filled, whose frame is
  // kEmptyRingFrame.
  uint32_t Word(uint32_t frame, uint32_t member) { return g().u32(RingCell(frame, member)); }
  uint32_t CellFrame(uint32_t frame, uint32_t member) {
    return g().u32(RingCell(frame, member) + 4);
  }
  uint32_t NextFrame(uint32_t member) { return g().u32(kMemberNextFrame + 4 * member); }

  // Searches from the newest message back, as earlier sends of the same event may still be in the
  // list. Answers null when none was routed.
  const Message* LastRouted(uint32_t event) {
    for (auto it = routed().rbegin(); it != routed().rend(); ++it) {
      if (it->event == event) return &*it;
    }
    return nullptr;
  }
};

TEST_F(LockstepExchangeTest, PackedFramesRepeatTheLastWordUntilTheMaskSaysOtherwise) {
  Bytes m;
  // The header is four 16-bit values: message type, entry count, and the two acknowledgement words
  // A and B. An entry of type 0 follows with the member's id, its first frame and a count; a
  // negative count announces a packed stream.
  m.U16(0).U16(1).U16(0).U16(0);
  m.U64(kXuidB).U32(0).U32(uint32_t(-40));
  // One mask covers 32 frames, and a set bit k brings a new word at the k-th of them. 0x5 sets
  // bits 0 and 2: 0x111 serves frames 0-1 and 0x222 frames 2-31. The second mask, 0x1, starts
  // 0x333 at frame 32.
  m.U32(0x5).U32(0x111).U32(0x222).U32(0x1).U32(0x333);
  Receive(kSyncMessageEvent, kXuidB, m.b);
  for (uint32_t f = 0; f < 40; ++f) {
    uint32_t want = f < 2 ? 0x111 : f < 32 ? 0x222 : 0x333;
    EXPECT_EQ(Word(f, 1), want) << f;
    EXPECT_EQ(CellFrame(f, 1), f);
  }
  EXPECT_EQ(NextFrame(1), 40u);
}

TEST_F(LockstepExchangeTest, PlainFramesProfilesAndGreetingsFillTheSendersMember) {
  Bytes plain;
  plain.U16(0).U16(1).U16(0).U16(1);  // word B has our bit (member 0)
  plain.U64(kXuidB).U32(100).U32(3).U32(7).U32(8).U32(9);
  Receive(kSyncMessageEvent, kXuidB, plain.b);
  EXPECT_EQ(Word(100, 1), 7u);
  EXPECT_EQ(Word(102, 1), 9u);
  EXPECT_EQ(NextFrame(1), 103u);
  // The bit set is the sender's, member 1, and it is set because word B named member 0, which
  // plays here. Word A was 0, so mask A gains nothing.
  EXPECT_EQ(g().u16(kAckBMask), 0b10);

  Bytes profile;
  profile.U16(1).U16(1).U16(0).U16(0).U64(kXuidC);
  for (uint32_t k = 0; k < kButtonConfigWords; ++k) profile.U32(0x40 + k);
  profile.U32(4);
  Receive(kSyncMessageEvent, kXuidC, profile.b);
  EXPECT_EQ(g().u16(kProfiledMask), 0b100);
  EXPECT_EQ(g().u16(kAckAMask), 0);
  // The profile's words were 0x40 + k, so word 14 of member 2's configuration is 0x4E. The
  // language follows the configuration words in the message.
  EXPECT_EQ(g().u32(MemberButtonConfigAt(2) + 4 * 14), 0x4Eu);
  EXPECT_EQ(g().u32(kMemberLanguage + 8), 4u);
  // Byte 5 is the low byte of word A, which lies at bytes 4-5 of the header, so this sets bit 0,
  // member 0.
  profile.b[5] = 1;  // word A with our bit
  Receive(kSyncMessageEvent, kXuidC, profile.b);
  EXPECT_EQ(g().u16(kAckAMask), 0b100);

  Bytes greeting;
  greeting.U16(2).U16(1).U16(1).U16(1).U64(kXuidD);
  Receive(kSyncMessageEvent, kXuidD, greeting.b);
  EXPECT_EQ(g().u16(kGreetedMask), 0b1000);
  // The masks gather senders over messages: member 3 joins member 2 in mask A and member 1 in mask
  // B.
  EXPECT_EQ(g().u16(kAckAMask), 0b1100);
  EXPECT_EQ(g().u16(kAckBMask), 0b1010);
}

TEST_F(LockstepExchangeTest, InputPacketsFillRemoteMembersOnly) {
  Bytes p;
  // A packet begins with its newest frame, the frame count and the mask of members whose streams
  // follow in index order. Member 0's stream is not stored, but it must still be decoded to find
  // where member 1's begins.
  p.U32(50).U16(4).U16(0b11);
  p.U32(1).U32(0xAAAA);                // member 0: this console's, skipped
  p.U32(0b1011).U32(1).U32(2).U32(3);  // member 1: frames 50, 49, 48 (47 = 48's)
  Receive(kInputPacketEvent, kXuidB, p.b);
  // Streams in a packet run backwards: position k is frame 50 - k. In 0b1011 bit 2 is clear, so
  // frame 48 repeats frame 49's word 2, and bit 3 brings the 3 for frame 47.
  EXPECT_EQ(Word(50, 1), 1u);
  EXPECT_EQ(Word(49, 1), 2u);
  EXPECT_EQ(Word(48, 1), 2u);
  EXPECT_EQ(Word(47, 1), 3u);
  EXPECT_EQ(CellFrame(47, 1), 47u);
  EXPECT_EQ(CellFrame(50, 0), kEmptyRingFrame);
  // A packet raises the next frame to its newest frame, 50, not to the one after it; a sync
  // message goes to first frame plus count. Mask B takes the packet's whole member mask, skipped
  // member 0 included.
  EXPECT_EQ(NextFrame(1), 50u);
  EXPECT_EQ(NextFrame(0), 0u);
  EXPECT_EQ(g().u16(kAckBMask), 0b11);

  Bytes empty;
  // With a count of 0 there is no stream, and the next frame stays at 0 instead of rising to 60.
  // The member mask is still taken into mask B.
  empty.U32(60).U16(0).U16(0b100);
  Receive(kInputPacketEvent, kXuidC, empty.b);
  EXPECT_EQ(NextFrame(2), 0u);
  EXPECT_EQ(g().u16(kAckBMask), 0b111);
}

TEST_F(LockstepExchangeTest, MessagesThatDoNotHoldTogetherChangeNothing) {
  // Both acknowledgement words are full, so a handler that applied the header before finding the
  // entry bad would change the masks and be caught.
  auto frames = [](uint64_t xuid, int32_t n, std::vector<uint32_t> tail) {
    Bytes m;
    m.U16(0).U16(1).U16(0xFFFF).U16(0xFFFF).U64(xuid).U32(5).U32(uint32_t(n));
    for (uint32_t w : tail) m.U32(w);
    return m.b;
  };
  Bytes long_packet;
  long_packet.U32(800).U16(721).U16(0b10).U32(1).U32(5);
  Bytes short_packet;
  // The first mask promises 32 words, but only two follow.
  short_packet.U32(40).U16(40).U16(0b10).U32(0xFFFFFFFF).U32(1).U32(2);
  Bytes profile_count;
  profile_count.U16(1).U16(2).U16(0).U16(0).U64(kXuidB);
  struct Case {
    const char* name;
    uint32_t event;
    uint64_t sender;
    std::vector<uint8_t> bytes;
    uint32_t size;
  } cases[] = {
      {"truncated plain", 1, kXuidB, frames(kXuidB, 3, {1, 2, 3}), 8 + 16 + 8},
      {"truncated packed", 1, kXuidB, frames(kXuidB, -40, {0x5, 1, 2, 0x1}), 0xFFFFFFFF},
      {"n = INT_MIN", 1, kXuidB, frames(kXuidB, INT32_MIN, {1, 2}), 0xFFFFFFFF},
      {"more frames than the ring", 1, kXuidB, frames(kXuidB, 721, std::vector<uint32_t>(721, 1)),
       0xFFFFFFFF},
      {"header cut", 1, kXuidB, {0, 0, 0, 1}, 4},
      {"profile entries past the end", 1, kXuidB, profile_count.b, 0xFFFFFFFF},
      {"a member of this console", 1, kXuidB, frames(kXuidA, 2, {1, 2}), 0xFFFFFFFF},
      {"a member of another console", 1, kXuidB, frames(kXuidC, 2, {1, 2}), 0xFFFFFFFF},
      {"a packet of 721 frames", 2, kXuidB, long_packet.b, 0xFFFFFFFF},
      {"a packet stream past the end", 2, kXuidB, short_packet.b, 0xFFFFFFFF},
      {"notice of member 12", 9, kXuidB, Bytes().U32(12).U32(0).b, 0xFFFFFFFF},
      {"notice cut", 9, kXuidB, {0, 0}, 2},
  };
  for (const auto& c : cases) {
    // The compared range is the one the fixture keeps per console for the lockstep records. It is
    // copied anew before every case, so a case that does change something is not reported again
    // under the next names.
    std::vector<uint8_t> before(g().host(0x8297EC00), g().host(0x82991600));
    Receive(c.event, c.sender, c.bytes, c.size);
    EXPECT_EQ(0, std::memcmp(before.data(), g().host(0x8297EC00), before.size())) << c.name;
  }
  EXPECT_FALSE(logs().lines().empty());
}

TEST_F(LockstepExchangeTest, PackedFramesOfAMemberReadyOnThisConsoleOnlyMoveItsNextFrame) {
  auto packed = [](uint64_t xuid) {
    return Bytes()
        .U16(0)
        .U16(1)
        .U16(0)
        .U16(0)
        .U64(xuid)
        .U32(100)
        .U32(uint32_t(-2))
        .U32(0b11)
        .U32(7)
        .U32(8)
        .b;
  };
  Receive(kSyncMessageEvent, kXuidB, packed(kXuidB));
  EXPECT_EQ(Word(100, 1), 7u);
  EXPECT_EQ(Word(101, 1), 8u);
  EXPECT_EQ(NextFrame(1), 102u);

  // Member 0 is missing from the local mask, but the session service still has it on this
  // console: its own words stay as this console wrote them.
  g().ref<SessionMemberTable>(kSessionMemberTable).localMemberMask = 0;
  // The cells stay empty although the stream was read, and the next frame still moves to 100 + 2 =
  // 102.
  Receive(kSyncMessageEvent, kXuidA, packed(kXuidA));
  EXPECT_EQ(CellFrame(100, 0), kEmptyRingFrame);
  EXPECT_EQ(CellFrame(101, 0), kEmptyRingFrame);
  EXPECT_EQ(NextFrame(0), 102u);
}

TEST_F(LockstepExchangeTest, PacketsRaiseTheNextFrameUnsignedMessagesSigned) {
  // Both kinds of message offer `newest` as the next frame, and it is taken only when greater than
  // `before`. Packets compare unsigned, so 50 does not pass 0xFFFFFFF0. Sync messages compare
  // signed, where 0xFFFFFFF0 is -16 and 50 wins, while 0x80000010 is negative and loses to
  // 0x7FFFFFF0.
  struct Row {
    const char* name;
    bool packet;
    uint32_t before, newest, after;
  } rows[] = {
      {"packet below a high frame", true, 0xFFFFFFF0, 50, 0xFFFFFFF0},
      {"packet past the sign bit", true, 0x7FFFFFF0, 0x80000010, 0x80000010},
      {"message above a negative frame", false, 0xFFFFFFF0, 50, 50},
      {"message past the sign bit", false, 0x7FFFFFF0, 0x80000010, 0x7FFFFFF0},
  };
  for (const Row& r : rows) {
    g().set_u32(kMemberNextFrame + 4, r.before);
    if (r.packet) {
      Receive(kInputPacketEvent, kXuidB, Bytes().U32(r.newest).U16(1).U16(0b10).U32(1).U32(9).b);
    } else {
      // One frame starting at newest - 1 makes first frame plus count come to `newest`.
      Receive(kSyncMessageEvent, kXuidB,
              Bytes().U16(0).U16(1).U16(0).U16(0).U64(kXuidB).U32(r.newest - 1).U32(1).U32(9).b);
    }
    EXPECT_EQ(NextFrame(1), r.after) << r.name;
  }
}

TEST_F(LockstepExchangeTest, MemberLeftNoticesFreezeTheFrameAndCatchADifference) {
  // The first notice copies member 2's next frame, 30, as its frozen frame. A repeat finds 30
  // again and is harmless. The message for frame 30 then moves the next frame to 31, so the third
  // notice sees a difference and the match fails.
  g().set_u32(kMemberNextFrame + 8, 30);
  auto notice = Bytes().U32(2).U32(0).b;
  Receive(kMemberLeftEvent, kXuidB, notice);
  EXPECT_EQ(g().u8(kMemberLeftFlags + 2), 1);
  EXPECT_EQ(g().u32(kMemberLeftFrame + 8), 30u);
  Receive(kMemberLeftEvent, kXuidB, notice);
  EXPECT_EQ(g().u8(kSyncFailedFlag), 0);
  Receive(kSyncMessageEvent, kXuidC,
          Bytes().U16(0).U16(1).U16(0).U16(0).U64(kXuidC).U32(30).U32(1).U32(4).b);
  Receive(kMemberLeftEvent, kXuidB, notice);
  EXPECT_EQ(g().u8(kSyncFailedFlag), 1);
}

TEST_F(LockstepExchangeTest, FramesGoPackedOnlyWhenThatIsShorter) {
  g().set_u32(kInputDelayFrames, 3);
  g().set_u32(kLocalFrame, 100);
  auto send = [&](uint32_t word_step) {
    // A step of 0 gives frames 60-99 one common word, which packs best; a step of 1 gives them all
    // different words, which packs worst.
    for (uint32_t f = 60; f < 100; ++f) lockstep::StoreRingCell(g(), f, 0, 0x10 + word_step * f);
    size_t before = routed().size();
    EXPECT_EQ(SendLocalInputFrames(g(), 0), 1u);
    EXPECT_GT(routed().size(), before);
    const Message* m = LastRouted(kSyncMessageEvent);
    // The payload is copied, so a result outlives later sends. Without a message, 64 zero bytes
    // keep the indexing below in range and let the checks fail normally.
    return m ? m->payload : std::vector<uint8_t>(64);
  };
  auto same = send(0);
  EXPECT_EQ(same.size(), 8u + 16 + 8);  // one mask and one word for 9 frames
  // With a delay of 3 the message carries 9 frames, 91-99, ending just before the local frame.
  // Offsets 16 and 20 are the entry's first frame and count, and offset 24 is its first mask or
  // plain word.
  EXPECT_EQ(lockstep::LoadBe32(&same[16]), 91u);
  EXPECT_EQ(int32_t(lockstep::LoadBe32(&same[20])), -9);
  EXPECT_EQ(lockstep::LoadBe32(&same[24]), 1u);
  auto different = send(1);
  EXPECT_EQ(different.size(), 8u + 16 + 36);  // packed would be 40
  EXPECT_EQ(int32_t(lockstep::LoadBe32(&different[20])), 9);

  g().set_u8(kMemberWaitTimedOut, 1);
  // After a timed-out wait the message reaches further back: from 67, which is 33 frames instead
  // of 9.
  EXPECT_EQ(lockstep::LoadBe32(&send(1)[16]), 67u);
  g().set_u32(kLocalFrame, 5);
  auto early = send(1);
  // At local frame 5 the start stops at 0, leaving 5 frames; one mask and one word are shorter
  // than five plain words.
  EXPECT_EQ(lockstep::LoadBe32(&early[16]), 0u);
  EXPECT_EQ(int32_t(lockstep::LoadBe32(&early[20])), -5);  // frames 0-4 hold one word
}

TEST_F(LockstepExchangeTest, InputPacketsCarryTwiceTheDelay) {
  g().set_u32(kInputDelayFrames, 3);
  struct Case {
    uint32_t frame, frames;
  } cases[] = {{2, 3}, {100, 6}, {0xFFFFFFFF, 0}};
  for (auto c : cases) {
    SendInputPacket(g(), c.frame, 0);
    const auto& p = LastRouted(kInputPacketEvent)->payload;
    EXPECT_EQ(lockstep::LoadBe32(&p[0]), c.frame);
    EXPECT_EQ(lockstep::LoadBe16(&p[4]), c.frames);
    EXPECT_EQ(lockstep::LoadBe16(&p[6]), 0b1111);
    EXPECT_EQ(g().u32(kLastSentFrame), c.frame);
  }
  // Every member's ring holds one word for all frames: a mask of 1 and the word each.
  for (uint32_t f = 95; f <= 100; ++f) {
    for (uint32_t i = 0; i < 4; ++i) lockstep::StoreRingCell(g(), f, i, 0x70 + i);
  }
  SendInputPacket(g(), 100, 0);
  const auto& p = LastRouted(kInputPacketEvent)->payload;
  ASSERT_EQ(p.size(), 8u + 4 * 8);
  EXPECT_EQ(lockstep::LoadBe32(&p[8]), 1u);
  EXPECT_EQ(lockstep::LoadBe32(&p[12]), 0x70u);
  // Each stream takes 8 bytes, so member 3's word lies at 8 + 3 * 8 + 4 = 36.
  EXPECT_EQ(lockstep::LoadBe32(&p[36]), 0x73u);
}

TEST_F(LockstepExchangeTest, PacedSendsSpreadMembersOverCalls) {
  auto& table = g().ref<SessionMemberTable>(kSessionMemberTable);
  GuestAddr data = Alloc(4);
  SetInputSendClass(g(), 2);
  SetInputSendSpacing(g(), 0);
  std::vector<uint32_t> masks;
  for (int call = 0; call < 7; ++call) {
    EXPECT_EQ(SendToRemoteMembersPaced(g(), data, 4, 1, 0), 1u);
    masks.push_back(table.lastSendMask);
  }
  // The three remote members are spread over two calls, then three calls send to nobody before the
  // round starts again. Those empty calls still answer 1.
  EXPECT_EQ(masks, (std::vector<uint32_t>{0b0110, 0b1000, 0, 0, 0, 0b0110, 0b1000}));

  // A member the service says is gone is skipped without using the budget.
  library(0).member(1).query15 = 0;
  SetInputSendClass(g(), 12);
  // The calls above leave their pause counts behind; clearing them lets the next call start a new
  // round.
  for (uint32_t q = 0; q < 32; ++q) g().set_u32(kSendPauseCounters + 4 * q, 0);
  SendToRemoteMembersPaced(g(), data, 4, 1, 0);
  EXPECT_EQ(table.lastSendMask, 0b1100u);
}

TEST_F(LockstepExchangeTest, AMissedMemberIsTriedAgainAndCounted) {
  MakeConsoles({{kXuidB, 1}, {kXuidC, 2}, {kXuidA, 0}, {kXuidD, 3}});
  auto& table = g().ref<SessionMemberTable>(kSessionMemberTable);
  // Member A, the local one, is at index 2 here, so the remote mask is 0b1011 and index 0 is a
  // remote member.
  ASSERT_EQ(table.remoteMemberMask, 0x0Bu);
  SetInputSendClass(g(), 12);
  refuse = [](uint32_t member) { return member == 0; };
  EXPECT_EQ(SendProfileMessage(g()), 0u);
  // The mask records the members tried, so refused member 0 is in it; the miss shows in the result
  // 0 and the failure count.
  EXPECT_EQ(table.lastSendMask, 0x0Bu);
  EXPECT_EQ(g().u32(kSendPauseCounters), 0u);
  EXPECT_EQ(g().u32(kSyncSendFailures), 1u);

  int attempts = 0;
  // The && counts attempts on member 1 only, and the incremented count is nonzero, so every one of
  // them is refused.
  refuse = [&](uint32_t member) { return member == 1 && ++attempts; };
  GuestAddr notice = Alloc(8);
  // The result is the mask of members that never took the message, so here 0 is the good answer,
  // unlike the paced send's 1. It is also 0 without a session service, when nothing was sent.
  EXPECT_EQ(SendToRemoteMembersRetry(g(), notice, 8, kMemberLeftEvent, 1), 0b10u);
  EXPECT_EQ(attempts, 10);
  g().set_u32(kSessionService, 0);
  EXPECT_EQ(SendToRemoteMembersRetry(g(), notice, 8, kMemberLeftEvent, 1), 0u);
  EXPECT_EQ(SendToRemoteMembersPaced(g(), notice, 8, 1, 0), 0u);
}

TEST_F(LockstepExchangeTest, HandlersAreRegisteredByTheirOwnAddresses) {
  InstallSessionListener();
  RegisterSyncEventHandlers(g());
  for (uint32_t id = 0; id < kSessionEventIds; ++id) {
    bool exchange = id == kSyncMessageEvent || id == kInputPacketEvent || id == kMemberLeftEvent;
    EXPECT_EQ(ListenerHandler(id) != 0u, exchange) << id;
  }
  // The member-left notice's handler is the one registered for its event.
  GuestAddr notice = Alloc(8);
  g().set_u32(notice, 3);
  // The loop above shows only that a handler is present for the event. Calling it through its
  // registered address shows that it is the right one, as member 3's flag gets set.
  rex::CallGuest<void>(g(), ListenerHandler(kMemberLeftEvent), kXuidB, notice, 8u);
  EXPECT_EQ(g().u8(kMemberLeftFlags + 3), 1);
}

}  // namespace
}  // namespace qf::test
