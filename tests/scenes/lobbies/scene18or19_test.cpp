/*
 * Builds the lobby scene for ids 18 and 19 in emulated guest memory and compares its members, the
 * saved choices and the published presence with expected values. The fixture plants the image
 * constants first, because construction reads them. A test then sets saved choices, sign-in or a
 * session service, calls NewScene and reads the scene back through S() and W(M()). The choices
 * make a round trip: construction takes them from the saved records and the destructor stores them
 * again.
 */
#include "scenes/lobbies/scene18or19.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/system/leaderboards.h"
#include "core/system/system_dialogs.h"
#include "platform/xam/xuser.h"
#include "tests/scenes/support/lobby_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;

class Scene18Or19Test : public LobbyTest {
 protected:
  Scene18Or19Test() {
    // Mode n maps to 0x100 * n, so a published value tells which mode was looked up: 0x500 is mode
    // 5 and 0x700 is mode 7.
    for (uint32_t mode = 0; mode < uint32_t(kPresenceModes); ++mode) {
      image().U32(kPresenceModeTable + 4 * mode, 0x100 * mode);
    }
    image().F32(addr::kDialogWidgetPositionStart, 100.0f);
    // 0.1 has no exact binary form, so rounding shows up in the panel positions that the layout
    // test compares exactly.
    image().F32(addr::kDialogWidgetPositionStep, 0.1f);
  }
};

TEST_F(Scene18Or19Test, ConstructionLaysTheMembersOutAndRestoresTheTopMenuChoice) {
  PS().lobbyTopMenuCursor = 0xFF;
  // Slot 0 gets pad 2, so a listener index of 2 can only have come from the slot's pad and not
  // from the slot number.
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 2);
  GameStateView(g()).flagWords[0] = 0;
  // The two switches start at 9 so that the zeros expected at the end prove construction cleared
  // them.
  g().ref<SystemSwitches>(GetSystemSwitches(g())).stageOverride = 9;
  g().ref<SystemSwitches>(GetSystemSwitches(g())).byte20 = 9;
  NewScene();
  EXPECT_EQ(S().base.base.vtable, Scene18Or19::kVTable);
  EXPECT_EQ(S().base.exitCode, 0u);
  EXPECT_EQ(S().state.current, 0);
  EXPECT_EQ(S().state.first, 1);
  EXPECT_EQ(S().spareState.current, 0);
  EXPECT_EQ(S().timer.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(S().stateAfterFadeIn, Scene18Or19::kTopMenu) << "no session service";
  EXPECT_EQ(S().stateAfterCheck, 0);
  EXPECT_EQ(S().stateAfterJoin, 0);
  for (auto unit : S().keyboardText) EXPECT_EQ(unit, 0u);
  EXPECT_EQ(W(M(&Scene18Or19::topMenu)).selectedIndex, -1) << "the saved byte sign-extended";
  EXPECT_EQ(S().listener.memberIndex, 2) << "player slot 0's controller";
  EXPECT_EQ(g().ref<GraphicsObject>(M(&Scene18Or19::background)).layer, 3u);
  // The subclass tables over their bases, the panels for controllers 0..3 left to right.
  EXPECT_EQ(W(M(&Scene18Or19::secondMenu)).vtable, SessionSetupMenu::kVTable);
  EXPECT_EQ(W(M(&Scene18Or19::playerMenu)).vtable, PlayerCountMenu::kVTable);
  EXPECT_EQ(W(M(&Scene18Or19::sessionMenu)).vtable, PlainMenu::kVTable);
  EXPECT_EQ(W(M(&Scene18Or19::messageMenu)).vtable, FlowPanelG::kVTable);
  // The expected position is accumulated in float, one rounding per addition; computing 100 + 0.1
  // * k directly could round differently.
  float x = 100.0f;
  for (uint32_t k = 0; k < Scene18Or19::kPads; ++k) {
    const Widget& panel = W(Scene18Or19::JoinPanelAt(scene_, k));
    EXPECT_EQ(panel.vtable, JoinPanel::kVTable);
    EXPECT_EQ(panel.input.memberIndex, k);
    EXPECT_EQ(panel.position.x, x) << "a single-precision sum, panel " << k;
    x += 0.1f;
  }
  for (uint32_t k = 0; k < Scene18Or19::kStatusPanels; ++k) {
    const GuestAddr panel = Scene18Or19::StatusPanelAt(scene_, k);
    EXPECT_EQ(W(panel).vtable, LobbyStatusPanel::kVTable);
    EXPECT_EQ(g().ref<SlotImagePanel>(panel).slotIndex, k);
  }
  EXPECT_EQ(g().ref<SystemSwitches>(GetSystemSwitches(g())).stageOverride, 0);
  EXPECT_EQ(g().ref<SystemSwitches>(GetSystemSwitches(g())).byte20, 0);
}

TEST_F(Scene18Or19Test, TheSavedProfilePagePullsIntoThePagesInUse) {
  struct Case {
    int32_t inUse;  // profiles in use (90: the table is full)
    int8_t page;
    uint8_t row;
    int8_t wantPage;
    uint8_t wantRow;
  };
  // A page has nine rows, 0 to 8, and profiles start on page 2 after the two fixed pages. Ten
  // profiles fill page 2 and leave one on page 3, so page 20 becomes 3 and its row 4 becomes 0.
  // Ninety profiles end with a full page 11.
  const Case cases[] = {
      {0, 5, 7, 1, 7},     // two fixed pages only; the row is left alone
      {0, 1, 3, 1, 3},     //
      {10, 3, 5, 3, 0},    // the last page holds one profile
      {10, 2, 8, 2, 8},    // a full page before it
      {90, 11, 8, 11, 8},  // full table: the last page is full
      {90, 12, 4, 11, 4},  //
      {10, -5, 4, 0, 4},   // a negative page is the first
      {10, 20, 4, 3, 0},   // past the last page: the last
      {20, 0, 200, 0, 8},  // a row from outside data stays on the page
  };
  for (const Case& c : cases) {
    // The profile count and both saved fields must be set before NewScene, which writes the
    // corrected page and row back into the same fields.
    ProfilesInUse(uint32_t(c.inUse));
    Set().profileSource = c.page;
    Set().profileIndex = c.row;
    NewScene();
    EXPECT_EQ(Set().profileSource, c.wantPage)
        << c.inUse << " " << int(c.page) << " " << int(c.row);
    EXPECT_EQ(Set().profileIndex, c.wantRow) << c.inUse << " " << int(c.page) << " " << int(c.row);
  }
}

TEST_F(Scene18Or19Test, WithASessionServiceIdNineteenDiffersOnlyInTheRequestFlag) {
  std::vector<uint8_t> requests[2];
  for (bool is19 : {false, true}) {
    NewScene(is19);
    EXPECT_EQ(S().stateAfterFadeIn, Scene18Or19::kTopMenu);
    EXPECT_EQ(S().request.argD, 0) << "no service: the flag is not kept";
  }
  // Sign-in and service come before construction, since that is when the state after the fade-in
  // is chosen.
  SignIn(true);
  Service();
  for (bool is19 : {false, true}) {
    NewScene(is19);
    EXPECT_EQ(S().stateAfterFadeIn, Scene18Or19::kSessionFlow0);
    EXPECT_EQ(S().request.kind, 0u);
    EXPECT_EQ(S().request.argA, 1u);
    EXPECT_EQ(S().request.argE, 1);
    EXPECT_EQ(LastPresence(), 0x500u) << "presence 5 for the assigned controllers";
    // The request is copied out as raw bytes because the next pass builds another scene.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&S().request);
    requests[is19].assign(bytes, bytes + sizeof(DialogRequest));
  }
  EXPECT_EQ(requests[0][13], 0);
  EXPECT_EQ(requests[1][13], 1);
  // With the one differing byte evened out, equality of the whole buffers shows that nothing else
  // depends on the id.
  requests[1][13] = 0;
  EXPECT_EQ(requests[0], requests[1]);
}

TEST_F(Scene18Or19Test, TheDestructorKeepsTheChoicesAndTheLeavingPresence) {
  SignIn(true);
  NewScene();
  W(M(&Scene18Or19::topMenu)).selectedIndex = 2;
  g().ref<SystemDialogView>(M(&Scene18Or19::profilePages)).page = 4;
  W(M(&Scene18Or19::profilePages)).selectedIndex = 6;
  S().base.exitCode = Scene18Or19::kToScene7;
  Scene18Or19::DeletingDestructor(g(), scene_, 1);
  // The scene is already destroyed, so its address must not stay in the fixture's list.
  scenes_.clear();
  EXPECT_EQ(PS().lobbyTopMenuCursor, 2);
  EXPECT_EQ(Set().profileSource, 4);
  EXPECT_EQ(Set().profileIndex, 6);
  EXPECT_EQ(LastPresence(), 0x700u) << "exit code 5 without a session in state 6";
}

TEST_F(Scene18Or19Test, TheLastStatePublishesTheExitCode) {
  NewScene();
  Hold(scene_);
  Enter(Scene18Or19::kPublish);
  EXPECT_EQ(Scene18Or19::RunState(g(), scene_), 1u);
  EXPECT_EQ(S().base.exitCode, 1u) << "0 is published as 1";
  EXPECT_EQ(HolderResult(), 1u);
  // A state past the last runs nothing.
  Enter(22);
  // State 22 is run twice, and it must neither move on nor answer anything but 1.
  EXPECT_EQ(Scene18Or19::RunState(g(), scene_), 1u);
  EXPECT_EQ(State(), 22);
  EXPECT_EQ(Scene18Or19::RunState(g(), scene_), 1u);
}

TEST_F(Scene18Or19Test, CreateAnswersZeroWithoutMemory) {
  const GuestAddr block = crt::OperatorNew(g(), 1);
  ASSERT_NE(block, 0u);
  // Blocks of the scene's size are taken until the allocator answers 0, so Create meets a heap
  // that is really exhausted. They are all given back afterwards.
  std::vector<GuestAddr> held;
  while (GuestAddr a = crt::OperatorNew(g(), sizeof(Scene18Or19))) held.push_back(a);
  EXPECT_EQ(Scene18Or19::Create(g(), 1), 0u);
  for (GuestAddr a : held) crt::OperatorDelete(g(), a);
  crt::OperatorDelete(g(), block);
}

}  // namespace
}  // namespace qf::test
