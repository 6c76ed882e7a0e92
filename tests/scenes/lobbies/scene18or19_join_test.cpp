/*
 * Checks how controllers join and leave player slots on the join panels, and what the scene writes
 * when the line-up is confirmed or backed out of. The fixture enters the panel state with four
 * connected, signed-in controllers. PanelFrame runs one panel's rule directly, while ScenePress
 * followed by Step goes through the scene itself. Both work on the same player setup, where Pad()
 * reads -1 for an empty slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/input/input_globals.h"
#include "core/system/leaderboards.h"
#include "core/system/system_dialogs.h"
#include "platform/xam/xuser.h"
#include "scenes/lobbies/scene18or19.h"
#include "tests/scenes/support/lobby_fixture.h"
#include "ui/panels/join_panel.h"

namespace qf::test {
namespace {

using S18 = Scene18Or19;

constexpr uint32_t kJoin = 0x1000, kLeave = 0x2000;
// These are read by the scene, whereas the two bits above are given to the panels as their masks.
// The scene also takes 0x2000 as back, as the last test shows.
constexpr uint32_t kConfirm = 0x00400000, kBack = 0x00800000;

class LobbyJoin : public LobbyTest {
 protected:
  LobbyJoin() {
    for (uint32_t mode = 0; mode < uint32_t(kPresenceModes); ++mode) {
      // Gives each presence mode a value that can be told apart in the recorded calls: mode 6
      // becomes 0x600.
      image().U32(kPresenceModeTable + 4 * mode, 0x100 * mode);
    }
    NewScene();
    g().set_u32(kSignedInMask, 0xF);
    for (uint32_t pad = 0; pad < 4; ++pad) SetPadConnected(pad, true);
    Enter(S18::kJoinPanels, S18::kTopMenu);
    Step();
    for (uint32_t k = 0; k < S18::kPads; ++k) {
      // Assigned after the entry has run, so these masks are the ones the panel rule sees in the
      // tests.
      W(Panel(k)).acceptMask = kJoin;
      W(Panel(k)).backMask = kLeave;
    }
  }
  ~LobbyJoin() override { xam::ResetUsers(); }

  GuestAddr Panel(uint32_t k) { return S18::JoinPanelAt(scene_, k); }
  int32_t Pad(int32_t slot) { return PlayerSetup::GetPad(g(), GetPlayerSetup(g()), slot); }
  // One frame of panel k's join rule with its controller's newly pressed bits.
  void PanelFrame(uint32_t k, uint32_t pressed = 0) {
    // The press is removed again afterwards, so it counts for one frame only and a later
    // PanelFrame without bits tests the rule on its own.
    W(Panel(k)).input.pad.pressed = pressed;
    JoinPanelHandlePadSignedIn(g(), Panel(k));
    W(Panel(k)).input.pad.pressed = 0;
  }
  // Fills all 12 slots, so nothing from an earlier line-up stays. Slots({1, 3}) writes 1 and 3 and
  // then ten times -1, stored as the byte 0xFF.
  void Slots(std::vector<int8_t> pads) {
    for (uint32_t s = 0; s < 12; ++s) {
      PlayerSetup::SetPad(g(), GetPlayerSetup(g()), int32_t(s),
                          uint8_t(s < pads.size() ? pads[s] : -1));
    }
  }
  uint32_t SlotWord(uint32_t i) { return g().u32(kLocalPlayerSlots + 4 * i); }
};

TEST_F(LobbyJoin, EntryOpensThePanelsForSignedInJoinsAndKeepsSlotZero) {
  EXPECT_EQ(Pad(0), 0) << "slot 0 keeps its controller";
  for (uint32_t k = 0; k < S18::kPads; ++k) {
    EXPECT_EQ(W(Panel(k)).state.pending, kWidgetOpeningFromZero) << k;
    EXPECT_EQ(W(Panel(k)).inputEnabled, 1) << k;
    EXPECT_EQ(g().ref<JoinPanel>(Panel(k)).signInRequired, 1) << k;
  }
}

TEST_F(LobbyJoin, ControllersJoinAndLeaveByThePanelsRule) {
  PanelFrame(1, kJoin);
  PanelFrame(3, kJoin);
  // A joining controller takes the first free slot, not the one with its own number: controller 3
  // lands in slot 2 because slots 0 and 1 are taken.
  EXPECT_EQ(Pad(1), 1);
  EXPECT_EQ(Pad(2), 3);
  SetPadConnected(3, false);
  PanelFrame(3);
  EXPECT_EQ(Pad(2), -1) << "unplugged: left at once";
  // 0xF & ~2 is 0xD, which clears bit 1 and so signs out controller 1 alone.
  g().set_u32(kSignedInMask, 0xF & ~2u);
  PanelFrame(1);
  EXPECT_EQ(Pad(1), -1) << "signed out: left at once";
  // Slot 0's player leaves too; the next to join takes slot 0.
  PanelFrame(0, kLeave);
  EXPECT_EQ(Pad(0), -1);
  PanelFrame(2, kJoin);
  EXPECT_EQ(Pad(0), 2);
  // A controller without a signed-in user asks for the sign-in and joins once it is signed in.
  PanelFrame(1, kJoin);
  EXPECT_EQ(Pad(1), -1);
  EXPECT_EQ(g().ref<JoinPanel>(Panel(1)).signInRequested, 1);
  g().set_u32(kSignedInMask, 0xF);
  // No button this time: the pending request alone makes the controller join, and joining clears
  // it.
  PanelFrame(1);
  EXPECT_EQ(Pad(1), 1);
  EXPECT_EQ(g().ref<JoinPanel>(Panel(1)).signInRequested, 0);
}

TEST_F(LobbyJoin, ConfirmationListsTheJoinedControllersInOrder) {
  // Marker values, so that words and mask bits the confirmation does not write can be recognised.
  for (uint32_t i = 0; i < 4; ++i) g().set_u32(kLocalPlayerSlots + 4 * i, 0xEE);
  g().set_u32(kActivePadUserMask, 0xFF);
  Slots({1, 3});
  S().stateAfterJoin = S18::kPlayerMenu;
  // Presses while the panels open are not read.
  ScenePress(kConfirm);
  Step();
  EXPECT_EQ(Pending(), S18::kJoinPanels);
  EXPECT_EQ(g().u32(kActivePadUserMask), 0xFFu);

  // One active panel is enough for the scene to start reading the confirm and back buttons.
  W(Panel(0)).state.current = kWidgetActive;
  ScenePress(kConfirm | kBack);  // both: the confirmation wins
  ClearSounds();
  Step();
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  EXPECT_EQ(Pending(), S18::kPlayerMenu);
  // Bits 1 and 3 stand for controllers 1 and 3, while the slot words below hold the same numbers
  // packed from index 0.
  EXPECT_EQ(g().u32(kActivePadUserMask), 0b1010u);
  EXPECT_EQ(SlotWord(0), 1u);
  EXPECT_EQ(SlotWord(1), 3u);
  EXPECT_EQ(SlotWord(2), 0xEEu) << "past the joined controllers: kept";
  EXPECT_EQ(SlotWord(3), 0xEEu);
  for (uint32_t k = 0; k < S18::kPads; ++k) EXPECT_EQ(W(Panel(k)).state.pending, kWidgetClosed);
  // Presence 6 for the controllers in slots 0 and 1.
  std::vector<uint32_t> users;
  for (const auto& c : xam::ContextCalls()) {
    if (c.value == 0x600) users.push_back(c.user);
  }
  EXPECT_EQ(users, (std::vector<uint32_t>{1, 3}));
}

TEST_F(LobbyJoin, NoPlayersGiveAnEmptyMaskAndBackReturnsToTheTopMenu) {
  Slots({});
  W(Panel(0)).state.current = kWidgetActive;
  ScenePress(kConfirm);
  Step();
  EXPECT_EQ(g().u32(kActivePadUserMask), 0u);

  // The confirm press is withdrawn before the state is entered again, so it cannot answer the
  // second visit.
  ScenePress(0);
  Enter(S18::kJoinPanels, S18::kTopMenu);
  Step();
  Slots({0, 1, 2});
  W(Panel(0)).state.current = kWidgetActive;
  ScenePress(0x2000);  // the other back bit
  ClearSounds();
  Step();
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_EQ(Pending(), S18::kTopMenu);
  ScenePress(0);
  // The slots are emptied by the top menu's entry, which runs one frame after the back was taken.
  Step();
  EXPECT_EQ(Pad(0), 0);
  EXPECT_EQ(Pad(1), -1) << "the top menu empties slots 1 to 3 again";
  EXPECT_EQ(Pad(2), -1);
}

}  // namespace
}  // namespace qf::test
