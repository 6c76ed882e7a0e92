/*
 * Checks the bookkeeping for session members, play order and local pads by setting guest memory by
 * hand, calling one function and reading back the words it leaves. Member masks hold one bit per
 * member, so 0b101 means members 0 and 2. The play order is a byte array with a signed cursor, and
 * the search and the entry lookup both start from that cursor. Some calls go through the guest
 * address and others straight to the C++ function. InputInit runs before each test, but no test
 * here runs the frame update.
 */
#include "core/input/player_slots.h"
#include "core/input/input_listener.h"
#include "core/session/session_service.h"

#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/stage.h"
#include "tests/core/input/input_fixture.h"

namespace qf::test {
namespace {

class PlayerSlots : public InputTest {
 protected:
  PlayerSlots() { InputInit(g()); }
  uint8_t Order(uint32_t p) { return g().u8(kPlayOrder + p); }
  // Read as signed, so a stored 0xFF comes back as -1, the value the cursor has after a reset.
  int8_t Cursor() { return g().s8(kPlayOrderCursor); }
  // Writes only the positions given and leaves the cursor alone; later positions keep what they
  // had.
  void SetOrder(std::initializer_list<uint8_t> order) {
    uint32_t p = 0;
    for (uint8_t m : order) g().set_u8(kPlayOrder + p++, m);
  }
};

TEST_F(PlayerSlots, MembershipResetsReturnTheLatchToIdle) {
  auto& latch = g().ref<StateLatch>(kSessionMembershipLatch);
  // Puts the latch in mid-run and sets all twelve mask bits and both flags, so whatever a reset
  // clears or keeps shows up. It runs again before the second reset because the first one has
  // cleared part of this.
  auto dirty = [&] {
    latch.current = 3;
    latch.first = 0;
    for (GuestAddr m : {kGreetedMask, kProfiledMask, kAckBMask, kAckAMask}) g().set_u16(m, 0xFFF);
    g().set_u8(kSyncReadyFlag, 1);
    g().set_u8(kSyncFailedFlag, 1);
  };
  dirty();
  rex::CallGuest(g(), ResetSessionMembershipAddress);
  EXPECT_EQ(latch.current, 0);
  EXPECT_EQ(latch.first, 1);
  // The OR is zero only if both masks are zero.
  EXPECT_EQ(g().u16(kGreetedMask) | g().u16(kAckAMask), 0);
  EXPECT_EQ(IsSyncReady(g()), 0);
  EXPECT_EQ(IsSyncFailed(g()), 1) << "only the resume form clears the failure";

  dirty();
  ResetSessionMembershipAndResume(g());
  EXPECT_EQ(IsSyncFailed(g()), 0);
  EXPECT_EQ(latch.current, 0);
  EXPECT_EQ(g().u16(kAckAMask), 0xFFF) << "the answers stay";
  EXPECT_EQ(IsSyncReady(g()), 1);
}

// The scenes' session barrier, while the session plays: every run marks the local members as
// answered (what the membership step waits for), and the barrier passes once the sync is ready.
TEST_F(PlayerSlots, TheSessionBarrierMarksTheLocalMembersAnsweredUntilTheSyncIsReady) {
  SetSessionState(kSessionStatePlaying);
  // Three members, of which 0 and 2 are local. Member 1 is remote, so its bit must stay clear in
  // both masks.
  SetMembers(3, 0b101);
  const GuestAddr scene = Alloc(sizeof(GamePlayScene));
  const GuestAddr phase = rex::AddrOf(scene, &GamePlayScene::phase);
  StateLatchInit(g(), phase, 4);
  // A result of 1 means the scene has to wait; 0 below means it went on, with the pending step
  // moved from 4 to 5.
  EXPECT_EQ(AdvanceSceneStepUnlessSessionWait(g(), scene), 1u);
  EXPECT_EQ(g().u16(kAckAMask), 0b101);
  EXPECT_EQ(g().u16(kProfiledMask), 0b101);
  EXPECT_EQ(g().ref<StateLatch>(phase).pending, 4) << "the barrier holds";
  g().set_u8(kSyncReadyFlag, 1);
  EXPECT_EQ(AdvanceSceneStepUnlessSessionWait(g(), scene), 0u);
  EXPECT_EQ(g().ref<StateLatch>(phase).pending, 5);
}

// The range is 1 to 36 and the value is taken as signed: -5 gives 1, where an unsigned comparison
// would give 36.
TEST_F(PlayerSlots, InputDelaySettingIsClamped) {
  for (auto [in, out] : {std::pair{0, 1}, {50, 36}, {7, 7}, {-5, 1}, {36, 36}}) {
    rex::CallGuest(g(), SetInputDelayDefaultAddress, in);
    EXPECT_EQ(g().u32(kInputDelayDefault), uint32_t(out)) << in;
  }
}

TEST_F(PlayerSlots, MemberQueries) {
  SetMembers(3, 0b101);
  // Member 1 is remote and has 9 as its next frame. Frame 10 is therefore not available yet, while
  // frame 9 is.
  g().set_u32(kMemberNextFrame + 4 * 1, 9);
  g().set_u32(kPlayFrame, 10);
  EXPECT_EQ(IsMemberFrameAvailable(g(), 1), 0u);
  EXPECT_EQ(IsMemberFrameAvailable(g(), 0), 1u) << "local members are always there";
  g().set_u32(kPlayFrame, 9);
  EXPECT_EQ(IsMemberFrameAvailable(g(), 1), 1u);

  // Bit 11 is set beforehand to show that the local bits are added to the mask: 0x800 with 0x005
  // gives 0x805.
  g().set_u16(kAckAMask, 0x800);
  MarkLocalMembersAnswered(g());
  EXPECT_EQ(g().u16(kAckAMask), 0x805);
  EXPECT_EQ(g().u16(kProfiledMask), 0x005);

  auto differ = [&] { return rex::CallGuest<uint32_t>(g(), MemberLanguagesDifferAddress); };
  EXPECT_EQ(differ(), 0u);
  g().set_u32(kMemberLanguage + 4 * 3, 5);  // past the count
  EXPECT_EQ(differ(), 0u);
  g().set_u32(kMemberLanguage + 4 * 2, 5);
  EXPECT_EQ(differ(), 1u);
  SetMembers(1, 0b101);
  EXPECT_EQ(differ(), 0u) << "one member cannot differ";
}

TEST_F(PlayerSlots, LocalPlayerSlotsCountOnlyLocalMembers) {
  SetMembers(4, 0b0101);  // users 0 and 2
  // The word comes first and the slot second: 3 goes into slot 0, and the next call puts 1 into
  // slot 1.
  rex::CallGuest(g(), SetSlotUserWordAddress, 3u, 0u);
  SetSlotUserWord(g(), 1, 1);
  EXPECT_EQ(GetLocalPlayerUserWord(g(), 0), 3u);
  // Slots are counted over local members only. Member 2 is the second bit set in 0b0101, so it
  // reads slot 1, not slot 2.
  EXPECT_EQ(GetLocalPlayerUserWord(g(), 2), 1u) << "the second local user";
  EXPECT_EQ(GetLocalPlayerUserWord(g(), 1), 0xFFFFFFFFu) << "not local";
  EXPECT_EQ(GetLocalPlayerUserWord(g(), 4), 0xFFFFFFFFu) << "past the count";

  // Four slots of 4 bytes end at offset 16, exactly where a write to slot 4 would land.
  uint32_t past = g().u32(kLocalPlayerSlots + 16);
  SetSlotUserWord(g(), 7, 4);
  EXPECT_EQ(g().u32(kLocalPlayerSlots + 16), past) << "nothing written past the four slots";
  EXPECT_TRUE(logs().Contains("beyond the four controllers"));
}

TEST_F(PlayerSlots, PlayOrderSetAndRead) {
  ResetPlayOrder(g());
  EXPECT_EQ(Cursor(), -1);
  for (uint32_t p = 0; p < kMembers; ++p) EXPECT_EQ(Order(p), p);

  GuestAddr order = Alloc(16);
  for (uint32_t i = 0; i < 12; ++i) g().set_u8(order + i, uint8_t(11 - i));
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SetPlayOrderAddress, order, 3), 1u);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Order(0), 11);
  EXPECT_EQ(Order(2), 9);
  EXPECT_EQ(Order(3), 3) << "the rest stays";

  for (int32_t n : {0, 13, -1}) {
    // A valid order first puts 11 at position 0 and the cursor at 0, so the fall back to the reset
    // order is visible for each bad count.
    SetPlayOrder(g(), order, 3);
    EXPECT_EQ(SetPlayOrder(g(), order, n), 0u) << n;
    EXPECT_EQ(Order(0), 0) << n;
    EXPECT_EQ(Cursor(), -1) << n;
  }

  // The cursor is still -1 from the last rejected count, and the first three lookups below depend
  // on that.
  SetOrder({7, 6, 5});
  auto entry = [&](int32_t p) { return rex::CallGuest<uint8_t>(g(), GetPlayOrderEntryAddress, p); };
  EXPECT_EQ(entry(-1), 7) << "cursor -1 reads position 0";
  EXPECT_EQ(entry(12), 7);
  EXPECT_EQ(entry(-2), 7);
  EXPECT_EQ(entry(2), 5);
  // With the cursor at 1, position -1 now reads the entry at the cursor, which is 6.
  g().set_u8(kPlayOrderCursor, 1);
  EXPECT_EQ(entry(-1), 6);
}

TEST_F(PlayerSlots, FindPlayOrderPositionScansForwardFromTheCursor) {
  SetOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  g().set_u32(kPlayOrderMode, 0);
  g().set_u8(kPlayOrderCursor, 4);
  EXPECT_EQ(FindPlayOrderPosition(g()), 0u) << "play order not in force";

  g().set_u32(kPlayOrderMode, 1);
  // From cursor 2 the search passes members 2, 3 and 4, which are not in the session, and stops at
  // 5. Member 1 lies behind the cursor and is not considered.
  SetMembersInSession(1u << 5 | 1u << 1);
  g().set_u8(kPlayOrderCursor, 2);
  EXPECT_EQ(FindPlayOrderPosition(g()), 5u);
  EXPECT_EQ(Cursor(), 5);
  EXPECT_EQ(FindPlayOrderPosition(g()), 5u) << "the entry at the cursor passes";

  // The only member present is behind the cursor, so the result is 12, one past the last position,
  // and the cursor does not move.
  SetMembersInSession(1u << 1);
  g().set_u8(kPlayOrderCursor, 2);
  EXPECT_EQ(FindPlayOrderPosition(g()), 12u) << "never backward";
  EXPECT_EQ(Cursor(), 2);

  g().set_u8(kPlayOrderCursor, 0xFF);
  SetMembersInSession(1u << 0);
  EXPECT_EQ(FindPlayOrderPosition(g()), 0u) << "a negative cursor counts as 0";
  g().set_u8(kPlayOrderCursor, 12);
  EXPECT_EQ(FindPlayOrderPosition(g()), 12u);
}

TEST_F(PlayerSlots, ControllerSettingsStayInsideTheirTables) {
  SetPadOutputFlag(g(), 1, 0);
  SetPadOutputFlag(g(), 4, 9);
  EXPECT_EQ(vibration(1).enabled, 0);
  EXPECT_EQ(vibration(0).enabled, 1);
  EXPECT_EQ(g().u8(PadVibrationRecordAt(4)), 0) << "pad 4 has no record";

  // Index 14 is the last valid one; its word is at 14 * 4 = 56 bytes into the pad's block.
  SetPadButtonWord(g(), 2, 14, 0xABCD);
  EXPECT_EQ(g().u32(LocalButtonConfigAt(2) + 56), 0xABCDu);
  uint32_t next_pad = g().u32(LocalButtonConfigAt(3));
  uint32_t record = g().u32(kPadVibrationRecords);
  // As a 32-bit offset 0xFFFFFFFF * 4 wraps to -4, just before the block, so the index has to be
  // checked before the address is formed.
  for (uint32_t index : {15u, 0xFFFFFFFFu, 1000u}) SetPadButtonWord(g(), 3, index, 0x1234);
  SetPadButtonWord(g(), 4, 0, 0x1234);
  EXPECT_EQ(g().u32(LocalButtonConfigAt(3)), next_pad);
  EXPECT_EQ(g().u32(kPadVibrationRecords), record) << "the vibration records stay";
  EXPECT_TRUE(logs().Contains("does not exist; ignored"));
}

TEST_F(PlayerSlots, SessionStateQuery) {
  auto state6 = [&] { return rex::CallGuest<uint32_t>(g(), SessionServiceIsState6Address); };
  EXPECT_EQ(state6(), 0u) << "no service";
  SetSessionState(3);
  EXPECT_EQ(state6(), 0u);
  SetSessionState(6);
  EXPECT_EQ(state6(), 1u);
  EXPECT_EQ(SessionServiceGetState(g()), 6);
}

// The sixth word, at offset 20, is a guard that shows the clear stops after five.
TEST_F(PlayerSlots, PadRecordClearZeroesFiveWords) {
  GuestAddr block = Alloc(24);
  for (uint32_t i = 0; i < 6; ++i) g().set_u32(block + 4 * i, 7);
  rex::CallGuest(g(), PadRecordClearAddress, block);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(g().u32(block + 4 * i), 0u);
  EXPECT_EQ(g().u32(block + 20), 7u);
}

}  // namespace
}  // namespace qf::test
