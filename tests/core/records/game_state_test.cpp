/*
 * The game state is one large guest record, and these tests pin its layout byte by byte as well as
 * the routines that fill, reset and count it. They typically dirty a range with a marker value,
 * run one routine, then check which bytes changed and which kept the marker. Slot handles are made
 * first by InitGameStateSlotHandles, because the later resets empty handles that already exist.
 * Awards, play time and collision rules are then checked through single fields of the same record.
 */
#include "core/records/game_state.h"

#include "core/handles/handle.h"
#include "core/records/profile_records.h"
#include "core/system/award_queue.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

class GameStateTest : public RecordsTest {
 protected:
  GuestAddr gs = Live(GlobalRecord::kGameState);
  GameState& s() { return g().ref<GameState>(gs); }
  // Each handle takes 8 bytes, so slot 31 starts 248 bytes after the first.
  GuestAddr SlotHandle(uint32_t n) { return rex::AddrOf(gs, &GameState::slotHandles) + 8 * n; }

  // A live object that slot `n` refers to.
  GuestAddr PutFighter(uint32_t n) {
    // The target is constructed before the handle is pointed at it, and the handle then reports it
    // until a reset or DestroySlotHandles empties the slot.
    GuestAddr fighter = Alloc(64);
    HandleTarget::Construct(g(), fighter);
    HandleRelease(g(), SlotHandle(n), fighter);
    return fighter;
  }
};

TEST_F(GameStateTest, InitWritesTheStartColumnAndLeavesTheUnwrittenBytes) {
  InitGameStateSlotHandles(g(), gs);
  // The fill stops at slotHandles and resumes at defeatCount, because overwriting the handles
  // would destroy the vtable words and links that the init has to work through.
  std::memset(g().host(gs), 0xAB, offsetof(GameState, slotHandles));  // every field dirty
  for (uint32_t a = offsetof(GameState, defeatCount); a < sizeof(GameState); ++a)
    g().set_u8(gs + a, 0xAB);
  // One slot is filled so that the check for empty handles below proves a release and not just an
  // untouched slot.
  PutFighter(3);
  InitGameState(g(), gs);

  for (uint32_t r = 0; r < GameState::kSlotRecords; ++r) {
    for (uint32_t i = 0; i < 33; ++i) ASSERT_EQ(g().u8(gs + 36 * r + i), 0) << r << ":" << i;
    // A slot record is 36 bytes but only 0 to 32 are written; the last three keep the marker.
    for (uint32_t i = 33; i < 36; ++i) EXPECT_EQ(g().u8(gs + 36 * r + i), 0xAB);
  }
  for (uint32_t a = 864; a < 951; ++a) ASSERT_EQ(g().u8(gs + a), 0) << a;
  EXPECT_EQ(g().u8(gs + 951), 0xAB);
  for (uint32_t a = 952; a < 984; ++a) ASSERT_EQ(g().u8(gs + a), 0) << a;
  for (uint32_t n = 0; n < 32; ++n) {
    EXPECT_EQ(g().u8(gs + 984 + n), 255);
    EXPECT_EQ(g().u8(gs + 1016 + n), 0);
    EXPECT_EQ(g().u8(gs + 1048 + n), 0);
    EXPECT_EQ(g().u16(gs + 1080 + 2 * n), 0);
    EXPECT_EQ(HandleGet(g(), SlotHandle(n)), 0u);
  }
  EXPECT_EQ(g().u16(gs + 1144), 0);
  EXPECT_EQ(g().u8(gs + 1146 + 5), 4);  // the profile's defaults
  // The profile starts at 1146 and is 524 bytes long, so it ends at 1670. The halfword there
  // belongs to no written field and keeps the fill.
  EXPECT_EQ(g().u16(gs + 1670), 0xABAB);
  EXPECT_EQ(g().u32(gs + 1928), 0u);
  EXPECT_EQ(g().u32(gs + 1932), 0u);
  EXPECT_EQ(g().u32(gs + 1936), 0x1Du);
  EXPECT_EQ(g().u32(gs + 1940), 0x6080u);
  for (uint32_t a = 1944; a < 1972; a += 4) EXPECT_EQ(g().u32(gs + a), 0u) << a;
}

TEST_F(GameStateTest, ResetForSceneKeepsTheFlagWordsAndEmptiesTheSlots) {
  InitGameStateSlotHandles(g(), gs);
  InitGameState(g(), gs);
  for (uint32_t a = 936; a < 952; ++a) g().set_u8(gs + a, 0x5A);
  g().set_u32(gs + 964, 0xF);
  // The factor runs from 1 to 7, so each word is nonzero and none overflows; a zero afterwards can
  // only come from the reset.
  for (uint32_t a = 1928; a < 1972; a += 4) g().set_u32(gs + a, 0x11111111 * (a % 7 + 1));
  GuestAddr fighter = PutFighter(31);
  GameState::ResetForScene(g(), gs);

  EXPECT_EQ(g().u32(gs + 936), 0u);
  const uint8_t bytes[] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0, 7, 0, 0, 0, 0, 0x5A};  // 940..951
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(g().u8(gs + 940 + i), bytes[i]) << 940 + i;
  // Only bit 0 of this word is cleared: 0xF becomes 0xE.
  EXPECT_EQ(g().u32(gs + 964), 0xEu);
  EXPECT_EQ(HandleGet(g(), SlotHandle(31)), 0u);
  EXPECT_EQ(g().u32(fighter), HandleTarget::kVTable);  // the fighter is not destroyed
  EXPECT_EQ(g().u32(gs + 1928), 0u);
  EXPECT_EQ(g().u32(gs + 1932), 0u);
  for (uint32_t a = 1936; a < 1952; a += 4) EXPECT_NE(g().u32(gs + a), 0u) << a;
  for (uint32_t a = 1952; a < 1972; a += 4) EXPECT_EQ(g().u32(gs + a), 0u) << a;
}

TEST_F(GameStateTest, SlotHandlesAreMadeCountedAndDestroyed) {
  EXPECT_EQ(InitGameStateSlotHandles(g(), gs), gs);
  for (uint32_t n = 0; n < 32; ++n) EXPECT_EQ(g().u32(SlotHandle(n)), Handle::kVTable);
  PutFighter(0);
  PutFighter(5);
  PutFighter(31);
  struct Case {
    int32_t first, last;
    uint32_t live;
  } cases[] = {{5, 4, 0}, {0, 31, 3}, {1, 5, 1}, {6, 30, 0}, {5, 5, 1}};
  // Both ends of the range are included and a range with first above last is empty. With slots 0,
  // 5 and 31 filled, 1..5 finds only slot 5.
  for (const auto& c : cases)
    EXPECT_EQ(CountLiveSlots(g(), gs, c.first, c.last), c.live) << c.first << ".." << c.last;

  GameState::DestroySlotHandles(g(), gs);
  for (uint32_t n = 0; n < 32; ++n) EXPECT_EQ(HandleGet(g(), SlotHandle(n)), 0u);
}

TEST_F(GameStateTest, FillRecordFromTheKindTable) {
  GuestAddr kind = 0x82920000;
  // Guest words are big-endian, so the two zero bytes land at 12 and 13 and A1 lands at 14.
  image().Words(kind + 12, {0x0000A1A2, 0xA3A4A5A6});  // bytes 14..19 = A1..A6
  image().U32(kFighterKindRecordTable + 4 * 7, kind);
  std::memset(g().host(gs + 36 * 2), 0xEE, 36);
  GameState::FillRecord36FromTable(g(), gs, 2, 7);
  // Bytes 0 to 3 and 21 to 32 are zeroed, byte 14 becomes 1, and 15 to 20 receive the kind's six
  // bytes. Bytes 4 to 13 and 33 to 35 are left as they were.
  const uint8_t want[36] = {0,    0,    0, 0,    0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                            0xEE, 0xEE, 1, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0,    0,    0,
                            0,    0,    0, 0,    0,    0,    0,    0,    0,    0xEE, 0xEE, 0xEE};
  for (uint32_t i = 0; i < 36; ++i) EXPECT_EQ(g().u8(gs + 72 + i), want[i]) << i;
  // The kind number is also noted in the per-slot byte array at 984, here at 984 + 2.
  EXPECT_EQ(g().u8(gs + 986), 7);
  // A kind without a record reads as zeros.
  GameState::FillRecord36FromTable(g(), gs, 0, 8);
  for (uint32_t i = 15; i < 21; ++i) EXPECT_EQ(g().u8(gs + i), 0);
}

TEST_F(GameStateTest, PlayerChoiceBytes) {
  // Both bytes are read as signed. The match tries 985 first and answers 1, then 986 and answers
  // 2, else 0. A choice counts as set when it is not negative, so 0x80 is unset just like 255
  // although it is not -1.
  struct Case {
    uint8_t b985, b986;
    int32_t value;
    uint32_t match, set;
  } cases[] = {{3, 3, 3, 1, 2},
               {4, 3, 3, 2, 2},
               {255, 255, -1, 1, 0},
               {255, 9, 5, 0, 1},
               {0x80, 2, -128, 1, 1}};
  for (const auto& c : cases) {
    g().set_u8(gs + 985, c.b985);
    g().set_u8(gs + 986, c.b986);
    EXPECT_EQ(GameState::MatchPairByte(g(), gs, c.value), c.match) << c.value;
    EXPECT_EQ(GameState::CountSetPlayerChoices(g()), c.set);
  }
}

TEST_F(GameStateTest, DefeatCountAwardsFromThreeHundredSixty) {
  s().defeatCount = 358;
  EXPECT_EQ(GameState::AddDefeatCount(g(), gs), 0u);
  EXPECT_TRUE(Awards(kAwardKindAvatar).empty());
  EXPECT_EQ(GameState::AddDefeatCount(g(), gs), 1u);  // 360: the award queue's answer
  EXPECT_EQ(Awards(kAwardKindAvatar), (std::vector<uint32_t>{1}));
  // Emptying the queue makes the next check show a new request at 361, not the entry left from
  // 360.
  AwardQueueClear(g());
  EXPECT_EQ(GameState::AddDefeatCount(g(), gs), 1u);  // and again at 361
  EXPECT_EQ(Awards(kAwardKindAvatar), (std::vector<uint32_t>{1}));
  EXPECT_EQ(s().defeatCount, 361u);
  AwardQueueClear(g());
  // This value switches counting off: the word stays 0xFFFFFFFF instead of wrapping to 0.
  s().defeatCount = GameState::kDefeatCountingOff;
  EXPECT_EQ(GameState::AddDefeatCount(g(), gs), 0u);
  EXPECT_EQ(s().defeatCount, 0xFFFFFFFFu);
  EXPECT_TRUE(Awards(kAwardKindAvatar).empty());
}

TEST_F(GameStateTest, PlayTimeStopsAtItsLimitAndTalliesClamp) {
  s().playTime = 215999939;
  GameState::StepPlayTime(g(), gs);
  EXPECT_EQ(s().playTime, 215999940u);
  GameState::StepPlayTime(g(), gs);
  EXPECT_EQ(s().playTime, 215999940u);

  // The four setters lie 0x38 bytes apart and store into consecutive words from 1956. 0x82498998
  // is 0x70 past the first, so its index is 2 and its word 1964. Values are clamped to 0..99999 as
  // signed numbers.
  struct Case {
    uint32_t address;
    int32_t value;
    uint32_t stored;
  } cases[] = {{0x82498928, 500, 500},
               {0x82498960, 100000, 99999},
               {0x82498998, -1, 0},
               {0x824989D0, 99999, 99999},
               {0x82498928, INT32_MIN, 0}};
  for (const auto& c : cases) {
    uint32_t word = 1956 + 4 * ((c.address - 0x82498928) / 0x38);
    g().ctx.r3.u64 = gs;
    // The value is sign-extended to the full register, as a guest caller would pass a negative
    // int.
    g().ctx.r4.u64 = uint64_t(int64_t(c.value));
    runtime().LookupFunction(c.address)(g().ctx, base());
    EXPECT_EQ(g().u32(gs + word), c.stored) << c.value;
  }
}

TEST_F(GameStateTest, DefaultSlotZeroRecordKeepsItsFirstFourteenBytes) {
  std::memset(g().host(gs), 0x77, 36);
  GameState::SetDefaultSlot0Record(g(), gs);
  const uint8_t want[] = {50, 0, 0, 0, 0, 0, 0, 10, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0};  // 14..32
  for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(g().u8(gs + i), 0x77);
  for (uint32_t i = 0; i < 19; ++i) EXPECT_EQ(g().u8(gs + 14 + i), want[i]) << 14 + i;
  EXPECT_EQ(g().u8(gs + 33), 0x77);
}

TEST_F(GameStateTest, ObjectsAreCollidableByTheProfileBitOutsideStageEvents) {
  GuestAddr profile = rex::AddrOf(gs, &GameState::profile);
  // A nonzero event byte decides alone. Otherwise bit 1 of the flags at profile + 31 is the
  // answer, so 0xFD, which lacks just that bit, gives 0.
  struct Case {
    uint8_t event, flags;
    uint32_t collidable;
  } cases[] = {{0, 2, 1}, {0, 0xFD, 0}, {0, 0xFF, 1}, {1, 2, 0}, {200, 0xFF, 0}};
  for (const auto& c : cases) {
    g().set_u8(gs + 948, c.event);
    g().set_u8(profile + 31, c.flags);
    EXPECT_EQ(IsObjectCollidable(g(), profile), c.collidable);
  }
}

TEST_F(GameStateTest, ScaleRecordPerScene) {
  GuestAddr r = Live(GlobalRecord::kScaleRecord);
  image().F32(kScaleRecordSceneFloat, 0.75f);
  std::memset(g().host(r), 0x33, 32);
  ScaleRecord::Reset(g(), r);
  // Offsets 8 to 13 keep the fill. 0xFF00 at 18 is -256 as a signed halfword, the low bound that
  // pairs with 1024 at 20.
  const uint16_t halfwords[] = {400, 160, 96, 0, 0x3333, 0x3333, 0x3333, 0, 0, 0xFF00, 1024};
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(g().u16(r + 2 * i), halfwords[i]) << 2 * i;
  // This is 400 in 16.16 fixed point, the same number as the halfword at offset 0.
  EXPECT_EQ(g().u32(r + 24), 0x01900000u);
  EXPECT_EQ(g().f32(r + 28), 0.75f);
}

}  // namespace
}  // namespace qf::test
