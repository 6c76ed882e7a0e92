/*
 * The player setup holds a live table of twelve pad numbers, a saved copy behind it and a flag
 * that says whether the copy may be restored. The tests fix the start values of the whole record,
 * the lookups on the live table, and the save and restore pair, whose behaviour depends on the
 * session state and member count. Pads are bytes in which 255 stands for none and reads back as
 * -1.
 */
#include "core/records/player_setup.h"
#include "core/lockstep/lockstep.h"
#include "core/session/member_table.h"

#include <array>

#include "core/input/input_globals.h"
#include "core/timing/state_latch.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

class PlayerSetupTest : public RecordsTest {
 protected:
  GuestAddr ps = Live(GlobalRecord::kPlayerSetup);
  PlayerSetup& s() { return g().ref<PlayerSetup>(ps); }
  // The default offset is the live table; passing 32 reads the saved copy that follows it
  // directly.
  std::array<uint8_t, 12> Pads(uint32_t at = 20) {
    std::array<uint8_t, 12> pads;
    for (uint32_t i = 0; i < 12; ++i) pads[i] = g().u8(ps + at + i);
    return pads;
  }
  StateLatch& MembershipLatch() { return g().ref<StateLatch>(kSessionMembershipLatch); }
  void SetPads(std::array<uint8_t, 12> pads) {
    for (uint32_t i = 0; i < 12; ++i) g().set_u8(ps + 20 + i, pads[i]);
  }
  // A session service in `state` with `users` members in the member table.
  void Session(int32_t state, uint32_t users) {
    // The service is an object whose first word points to a function table. Only the state slot is
    // filled, so the code under test must call no other slot. The service pointer and member count
    // are globals, and each call replaces them.
    uint32_t slot = NextFakeAddress();
    FakeReturning(slot, uint32_t(state));
    GuestAddr table = Alloc(4 * 27), service = Alloc(8);
    g().set_u32(table + 4 * xsession::kServiceState, slot);
    g().set_u32(service, table);
    g().set_u32(kSessionService, service);
    g().ref<SessionMemberTable>(kSessionMemberTable).memberCount = users;
  }
};

TEST_F(PlayerSetupTest, StartValues) {
  // The marker makes it visible at the end which bytes the init leaves alone.
  std::memset(g().host(ps), 0xCD, sizeof(PlayerSetup));
  InitPlayerSetup(g(), ps);
  EXPECT_EQ(PlayerSetup::CountPads(g(), ps), 0u);
  for (int32_t slot = 0; slot < 12; ++slot) EXPECT_EQ(PlayerSetup::GetPad(g(), ps, slot), -1);
  EXPECT_EQ(Pads(32), Pads(20));
  const uint8_t entry11[] = {45, 11, 11, 0, 0, 0, 0};
  // Entries are 7 bytes from offset 45, so entry 11 starts at 45 + 77 = 122 and the table ends
  // where the bytes 22 and 23 follow at 129.
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(g().u8(ps + 45 + 77 + i), entry11[i]);
  EXPECT_EQ(g().u8(ps + 129), 22);
  EXPECT_EQ(g().u8(ps + 130), 23);
  // Controller record 11: twelve zero bytes, pad 0, output flag 1, the default choices.
  const uint8_t record[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3,
                              1, 5, 7, 4, 6, 0, 2, 3, 1, 0, 9, 5, 7, 4, 6, 8};
  // Records are 32 bytes from offset 136; number 11 is the last and ends at 520, where the next
  // word is checked.
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(g().u8(ps + 136 + 32 * 11 + i), record[i]) << i;
  EXPECT_EQ(g().u32(ps + 520), 0u);
  EXPECT_EQ(g().u16(ps + 524 + 32), 0xFFFF);  // the profile's flag word
  EXPECT_EQ(s().resultTable, -1);
  EXPECT_EQ(s().resultPosition, -1);
  EXPECT_EQ(g().u8(ps + 1077), 1);
  // Bytes no step writes keep what they held.
  for (uint32_t a : {7u, 44u, 131u, 135u, 1049u, 1079u, 1087u})
    EXPECT_EQ(g().u8(ps + a), 0xCD) << a;
}

TEST_F(PlayerSetupTest, PadTableReadsAndWrites) {
  InitPlayerSetup(g(), ps);
  SetPads({9, 1, 255, 2, 0, 2, 255, 255, 255, 255, 255, 7});
  struct Case {
    int32_t slot, pad;
    uint32_t has;
  } cases[] = {{0, 9, 1}, {2, -1, 0}, {11, 7, 1}, {12, -1, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerSetup::GetPad(g(), ps, c.slot), c.pad) << c.slot;
    EXPECT_EQ(PlayerSetup::HasPad(g(), ps, c.slot), c.has) << c.slot;  // 12 reads the saved copy
  }
  // Slots 3 and 5 both hold pad 2, and the lower slot wins.
  EXPECT_EQ(PlayerSetup::FindPlayerByPad(g(), ps, 2), 3);
  EXPECT_EQ(PlayerSetup::FindPlayerByPad(g(), ps, 5), 0);  // held by no slot: slot 0
  // Looking for -1 finds the first slot without a pad.
  EXPECT_EQ(PlayerSetup::FindPlayerByPad(g(), ps, -1), 2);
  // Pad number 0 counts as a pad; only 255 is left out.
  EXPECT_EQ(PlayerSetup::CountPads(g(), ps), 6u);
  g().ctx.r3.u64 = ps;
  g().ctx.r4.u64 = 2;
  g().ctx.r5.u64 = 0x104;  // the low byte is stored
  runtime().LookupFunction(PlayerSetup::SetPadAddress)(g().ctx, base());
  PlayerSetup::ClearPad(g(), ps, 0);
  EXPECT_EQ(Pads()[2], 4);
  EXPECT_EQ(Pads()[0], 255);

  // A value in the first saved slot shows that ResetPads passes over it, while ClearAllPads
  // further down clears it too.
  g().set_u8(ps + 32, 6);
  PlayerSetup::ResetPads(g(), ps);
  EXPECT_EQ(Pads()[0], 255);
  EXPECT_EQ(g().u8(ps + 32), 6);
  for (uint32_t i = 1; i < 12; ++i) {
    EXPECT_EQ(Pads()[i], 255);
    EXPECT_EQ(Pads(32)[i], 255);
  }
  SetPads({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  PlayerSetup::ClearAllPads(g(), ps);
  EXPECT_EQ(PlayerSetup::CountPads(g(), ps), 0u);
  EXPECT_EQ(g().u8(ps + 32), 255);
}

TEST_F(PlayerSetupTest, SavePadsOutsideStateSixKeepsTheTable) {
  InitPlayerSetup(g(), ps);
  const std::array<uint8_t, 12> table = {3, 255, 1, 255, 255, 255, 255, 255, 255, 255, 255, 0};
  SetPads(table);
  g().set_u8(ps + 44, 1);
  Session(5, 2);
  PlayerSetup::SavePads(g(), ps);
  EXPECT_EQ(Pads(), table);
  EXPECT_EQ(Pads(32), table);
  // A clear flag makes the later RestorePads do nothing, so the zeros written by SetPads stay.
  EXPECT_EQ(g().u8(ps + 44), 0);
  EXPECT_EQ(MembershipLatch().pending, 0);  // synchronised play not started
  SetPads({});
  PlayerSetup::RestorePads(g(), ps);
  EXPECT_EQ(Pads(), (std::array<uint8_t, 12>{}));  // the flag is clear: nothing restored
}

TEST_F(PlayerSetupTest, SavePadsInStateSixAssignsLocalUsersAndRestores) {
  struct Case {
    uint32_t users, assigned;
  } cases[] = {{2, 2}, {0, 0}, {12, 12}, {40, 12}};  // the table holds twelve
  for (const auto& c : cases) {
    // The setup is initialised before the pads and session are set, because it would otherwise
    // wipe the table planted for this case.
    InitPlayerSetup(g(), ps);
    const std::array<uint8_t, 12> table = {5, 255, 255, 4, 255, 255, 255, 255, 255, 255, 255, 9};
    SetPads(table);
    Session(6, c.users);
    // The latch is emptied in each round so that a pending mark can only come from this save.
    MembershipLatch() = {};
    PlayerSetup::SavePads(g(), ps);
    // Local users get pads 0, 1, 2 and so on up to the member count, and the remaining slots get
    // 255. A count of 40 is cut to 12, so no write goes past the table into the saved copy.
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(Pads()[i], i < c.assigned ? i : 255) << c.users;
    EXPECT_EQ(Pads(32), table) << c.users;
    EXPECT_EQ(g().u8(ps + 44), 1);
    EXPECT_EQ(MembershipLatch().pending, 1);  // synchronised play started over
    EXPECT_EQ(MembershipLatch().first, 1);
    PlayerSetup::RestorePads(g(), ps);
    EXPECT_EQ(Pads(), table);
    // Restoring does not use up the flag.
    EXPECT_EQ(g().u8(ps + 44), 1);
  }
}

TEST_F(PlayerSetupTest, WordOfFortySix) {
  for (int32_t i = 0; i < 46; ++i) image().U32(kWordTableOf46 + 4 * i, 1000 + i);
  // Valid indexes are 0 to 45 and the rest give -1, negative ones included. The free function
  // ignores its second argument; the member reads the index from resultTable.
  struct Case {
    int32_t index, word;
  } cases[] = {{0, 1000}, {45, 1045}, {46, -1}, {-1, -1}, {INT32_MIN, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(LookupWordOf46(g(), 0xDEAD, c.index), c.word);
    s().resultTable = c.index;
    EXPECT_EQ(PlayerSetup::LookupWordOf46(g(), ps), c.word);
  }
}

}  // namespace
}  // namespace qf::test
