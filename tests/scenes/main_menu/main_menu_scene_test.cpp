/*
 * Runs the main menu scene in emulated guest memory and checks where it opens, how it reacts to
 * sign-in, user events and invites, and what it draws. A test arranges the player setup, the
 * sign-in mask and the global flags, then calls NewScene, because construction reads them to
 * choose between the title and the menu. Later behaviour is reached by writing the state latch
 * directly and calling RunState, Update or Draw. Scenes are kept in a list that the fixture's
 * destructor empties, and Destroy takes a scene off that list first, so none is deleted twice.
 */
#include "scenes/main_menu/main_menu_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/files/async_file_loader.h"
#include "core/files/named_buffer_cache.h"
#include "core/image_constants.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/system/user_signin.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

class MainMenuScene : public FrontEndTest {
 protected:
  static constexpr float kModeTarget = 96.0f;

  MainMenuScene() {
    for (int16_t map : {1, 12}) PlantMap(0, map, 12);
    PlantMap(1, 1, 12);
    image().F32(kTitleBaseCoordinate, kModeTarget);
  }
  // Scenes still listed are destroyed here, while the base fixture and its guest memory still
  // exist, since a derived destructor runs before its base's.
  ~MainMenuScene() override {
    for (GuestAddr s : scenes_) Scene3::DeletingDestructor(g(), s, 1);
  }

  PlayerSetup& PS() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  // Player slot 0 on pad `pad`, that pad's user signed in or not.
  void SlotZero(int32_t pad, bool signed_in) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, uint8_t(pad));
    // The mask has one bit per pad, so pad 1 gives 2. The test for a negative pad also keeps the
    // shift count valid.
    g().set_u32(kSignedInMask, signed_in && pad >= 0 ? 1u << pad : 0u);
  }
  // The default previous scene, 9, counts as coming back from a menu, so a signed-in player lands
  // in the main menu.
  GuestAddr NewScene(int32_t previous = 9) {
    const GuestAddr scene = Scene3::Create(g(), previous);
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  void Destroy(GuestAddr scene) {
    std::erase(scenes_, scene);
    Scene3::DeletingDestructor(g(), scene, 1);
  }
  Scene3& S(GuestAddr scene) { return g().ref<Scene3>(scene); }
  // The scene in `state` with its entry due at the next commit.
  void Enter(GuestAddr scene, int16_t state) {
    StateLatch& l = S(scene).state;
    // The current state is set one below the wanted one so that it differs from the pending one,
    // and the next commit treats it as a change. Enter(scene, 39) leaves 38 current and 39
    // pending.
    l.current = int16_t(state - 1);
    l.pending = state;
    l.first = 0;
  }
  GuestAddr MainMenu(GuestAddr scene) { return AddrOf(scene, &Scene3::mainMenu); }

  std::vector<GuestAddr> scenes_;
};

TEST_F(MainMenuScene, TheOpeningRoadTakesTheMenuOnlyForASignedInPlayerComingBack) {
  struct Case {
    const char* name;
    int32_t previous, pad;
    bool signedIn, userEvent;
    uint8_t titleRequest;
    int16_t state;
    uint32_t mode;
  } cases[] = {
      {"back from a menu", 9, 1, true, false, 0, 9, 2},
      {"from the logo", 2, 1, true, false, 0, 6, 0},
      {"no pad", 9, -1, false, false, 0, 6, 0},
      {"not signed in", 9, 1, false, false, 0, 6, 0},
      {"user event", 9, 1, true, true, 0, 6, 0},
      {"title requested", 9, 1, true, false, 1, 6, 0},
  };
  for (const Case& c : cases) {
    // All of these inputs are read during construction, so they have to be in place before
    // NewScene.
    SlotZero(c.pad, c.signedIn);
    g().set_u8(kUserEventFlag, c.userEvent);
    PS().titleRoadRequest = c.titleRequest;
    PS().mainMenuSelection = 3;
    const GuestAddr scene = NewScene(c.previous);
    EXPECT_EQ(S(scene).stateAfterFade, c.state) << c.name;
    EXPECT_EQ(S(scene).panelMode, c.mode) << c.name;
    EXPECT_EQ(PS().titleRoadRequest, 0) << c.name << ": every construction clears the request";
    EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).inputEnabled, 0) << c.name;
    if (c.state == Scene3::kMainMenuState) {
      // On the menu road the saved selection is restored and the menu is asked to open. Its input
      // stays disabled in both roads, since the fade still has to pass.
      EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).selectedIndex, 3) << c.name;
      EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).state.pending, 3) << c.name << ": opened";
    }
    EXPECT_EQ(S(scene).state.current, 0);
    EXPECT_EQ(S(scene).state.first, 1);
    Destroy(scene);
  }
}

TEST_F(MainMenuScene, WithTheSessionServiceTheMenuRoadLeavesTheMenuClosed) {
  SlotZero(1, true);
  g().set_u32(kSessionService, Alloc(64));  // a service object whose table answers nothing
  const GuestAddr scene = NewScene();
  EXPECT_EQ(S(scene).sessionFlag, 1);
  EXPECT_EQ(S(scene).stateAfterFade, Scene3::kMainMenuState);
  EXPECT_EQ(S(scene).panelMode, 2u);
  EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).state.pending, 0) << "not opened";
  // The service is taken away before the fixture destroys the scene at the end of the test.
  g().set_u32(kSessionService, 0);
}

TEST_F(MainMenuScene, ASavedSelectionOf255ComesBackAsMinusOne) {
  SlotZero(0, true);
  // The saved selection is a byte and the widget's index is signed: 0xFF sign-extends to -1 and
  // does not become 255.
  PS().mainMenuSelection = 255;
  const GuestAddr scene = NewScene();
  EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).selectedIndex, -1);
}

TEST_F(MainMenuScene, TheMembersArePlacedAndTheFramedPanelsShareTheHelpTexts) {
  image().F32(addr::kDialogWidgetPositionStart, 100.0f);
  // The step is exact in binary, so the expected positions 100, 350.5, 601 and 851.5 hold whether
  // the code multiplies or adds repeatedly.
  image().F32(addr::kDialogWidgetPositionStep, 250.5f);
  const GuestAddr scene = NewScene();
  const Scene3& s = S(scene);
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    EXPECT_EQ(s.padMenusA[k].menu.widget.input.memberIndex, k);
    EXPECT_EQ(s.padMenusB[k].menu.widget.input.memberIndex, k);
    EXPECT_EQ(s.joinPanels[k].widget.input.memberIndex, k);
    EXPECT_EQ(s.joinPanels[k].widget.position.x, 100.0f + 250.5f * float(k));
  }
  // The four panels must hold the address of the scene's own help list, so they share one set of
  // texts and depend on the scene staying alive.
  const GuestAddr help = AddrOf(scene, &Scene3::helpTexts);
  EXPECT_EQ(s.slotPanel4.framed.textBoxList, help);
  EXPECT_EQ(s.decorated.framed.textBoxList, help);
  EXPECT_EQ(s.slotPanel6.framed.textBoxList, help);
  EXPECT_EQ(s.framed.framed.textBoxList, help);
  EXPECT_EQ(s.base.base.vtable, Scene3::kVTable);
  EXPECT_EQ(s.titleTimer.table, addr::kDefaultCallbackTable);
  // The clear colour's top bytes are set, its low byte kept.
  EXPECT_EQ(g().u32(gfx::kClearColour) & 0xFFFFFF00u, 0xFF000000u);
}

TEST_F(MainMenuScene, TheBaseCoordinateStartsAtTheDisplayModesTarget) {
  for (uint8_t mode : {0, 1, 2}) {
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    const GuestAddr scene = NewScene();
    // Modes 0 and 1 start at the planted target of 96 and mode 2 starts at 0, so a new scene does
    // not have to ease into place.
    EXPECT_EQ(S(scene).baseCoordinate, mode == 2 ? 0.0f : kModeTarget) << int(mode);
    Destroy(scene);
  }
}

TEST_F(MainMenuScene, TeardownKeepsTheSelectionAndSlotZerosPadAlone) {
  const GuestAddr scene = NewScene();
  for (int32_t slot = 0; slot < 12; ++slot) {
    // All twelve slots get a pad, with the numbers 0 to 3 repeating. Slot 0 holds pad 0, which
    // must survive as a real pad, while slots 1 to 11 must come back empty.
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), slot, uint8_t(slot % 4));
  }
  g().ref<Widget>(MainMenu(scene)).selectedIndex = 7;
  Destroy(scene);
  EXPECT_EQ(PS().mainMenuSelection, 7);
  EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 0), 0);
  for (int32_t slot = 1; slot < 12; ++slot) {
    EXPECT_EQ(PlayerSetup::HasPad(g(), GetPlayerSetup(g()), slot), 0u) << slot;
  }
}

TEST_F(MainMenuScene, TheFinalStateHandsTheCodeOverOrLeavesForTheDashboard) {
  struct Case {
    uint32_t code, handed, dashboard;
  } cases[] = {{0, 1, 0}, {3, 3, 0}, {12, 0, 1}};
  for (const Case& c : cases) {
    const GuestAddr scene = NewScene();
    Hold(scene);
    dashboard_ = 0;
    S(scene).base.exitCode = c.code;
    Enter(scene, Scene3::kFinalState);
    // The state is run three times: a launch tied to the entry is counted once, while one repeated
    // on each run would count 3.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Scene3::RunState(g(), scene), 1u);
    EXPECT_EQ(HolderResult(), c.handed) << c.code;
    EXPECT_EQ(dashboard_, int(c.dashboard)) << c.code << ": once, on entry";
    EXPECT_EQ(S(scene).state.current, Scene3::kFinalState);
    // The handle lets go of the scene before the scene is destroyed, and the next case can hold
    // its own.
    HandleRelease(g(), kCurrentSceneHandle, 0);
    Destroy(scene);
  }
}

TEST_F(MainMenuScene, StatesBeyondTheTableDoNothingAndTheGuardSendsToTheTitle) {
  const GuestAddr scene = NewScene();
  Enter(scene, 39);
  EXPECT_EQ(Scene3::RunState(g(), scene), 1u);
  EXPECT_EQ(S(scene).state.current, 39);

  SlotZero(2, true);
  // With player one signed in the guard answers 1 and leaves the pending state alone. Otherwise it
  // answers 0 and requests the title, so the caller can tell that it has to stop.
  EXPECT_EQ(Scene3::RequirePlayerOneSignedIn(g(), scene), 1u);
  EXPECT_EQ(S(scene).state.pending, 39);
  SlotZero(2, false);
  EXPECT_EQ(Scene3::RequirePlayerOneSignedIn(g(), scene), 0u);
  EXPECT_EQ(S(scene).state.pending, Scene3::kTitleState);
}

TEST_F(MainMenuScene, AUserEventIsOnlyClearedInTheOpeningAndSignsOutInTheMenus) {
  struct Case {
    int16_t state;
    uint8_t flagAfter;
    bool signsOut;
  } cases[] = {{3, 0, false},  {6, 0, false}, {7, 1, false}, {8, 1, false},
               {36, 0, false}, {9, 1, true},  {20, 1, true}, {37, 1, true}};
  for (const Case& c : cases) {
    const GuestAddr scene = NewScene();
    // The menu is opened and its state committed first, so that the sign-out has an open menu to
    // close.
    Widget::RequestState1(g(), MainMenu(scene));  // open
    StateLatchCommit(g(), AddrOf(MainMenu(scene), &Widget::state));
    // With the state numbers equal nothing is pending, so the update begins inside the state and
    // does not run its entry.
    S(scene).state = {c.state, c.state, c.state, 0, 0, 0};
    PS().titleRoadRequest = 0;
    g().set_u8(kUserEventFlag, 1);
    Scene3::Update(g(), scene);
    EXPECT_EQ(g().u8(kUserEventFlag), c.flagAfter) << c.state;
    EXPECT_EQ(PS().titleRoadRequest, c.signsOut ? 1 : 0) << c.state;
    if (c.signsOut) {
      EXPECT_EQ(S(scene).state.current, Scene3::kSignOutState) << c.state << ": the same frame";
      EXPECT_EQ(g().ref<Widget>(MainMenu(scene)).state.pending, 4) << c.state << ": closed";
    }
    // A flag left raised would steer the next case's construction onto the title road.
    g().set_u8(kUserEventFlag, 0);
    Destroy(scene);
  }
}

TEST_F(MainMenuScene, AnAcceptedInviteLeavesWithCode8OnlyFromTheMenuStates) {
  struct Case {
    int16_t state;
    bool leaves;
  } cases[] = {{9, true}, {31, true}, {36, true}, {5, false}, {8, false}, {32, false}, {37, false}};
  for (const Case& c : cases) {
    const GuestAddr scene = NewScene();
    g().set_u8(kInvitePending, 1);
    g().set_u8(kInviteFetched, 1);
    rex::StoreU64(g().base, kAcceptedInviteRecord + 8, 0x0009000012345678ull);  // another console
    S(scene).state = {c.state, c.state, c.state, 0, 0, 0};
    Scene3::Update(g(), scene);
    if (c.leaves) {
      EXPECT_EQ(S(scene).base.exitCode, Scene3::kExitSessionJoin) << c.state;
      // The comparison is not for equality, because the fade-out state may already have moved on
      // within the same update.
      EXPECT_GE(S(scene).state.current, Scene3::kFadeOutState) << c.state;
    } else {
      EXPECT_NE(S(scene).base.exitCode, Scene3::kExitSessionJoin) << c.state;
    }
    // The invite is withdrawn so that the next case starts without one.
    g().set_u8(kInvitePending, 0);
    Destroy(scene);
  }
}

TEST_F(MainMenuScene, TheBaseCoordinateEasesWithOneRoundingAfterTheTargetsProduct) {
  // Operands on which the fused form and two roundings differ.
  image().F32(addr::kFloat82008814, 0.9f);
  image().F32(addr::kLevelWeight, 0.1f);
  const GuestAddr scene = NewScene();
  S(scene).baseCoordinate = 12.34f;
  const float before = S(scene).baseCoordinate;
  // The target's product is rounded to single first. The fused step then adds it to before * 0.9
  // with one rounding, about 11.106 + 9.6 = 20.706.
  const float product = rex::ppc::MulS(kModeTarget, 0.1f);
  const float fused = rex::ppc::FmaddS(before, 0.9f, product);
  // This guards the test itself: if both forms gave the same value for these operands, the final
  // comparison could not tell them apart.
  ASSERT_NE(fused, rex::ppc::MulAddS(before, 0.9f, product));
  S(scene).state = {39, 39, 39, 0, 0, 0};  // a state that does nothing
  Scene3::Update(g(), scene);
  EXPECT_EQ(S(scene).baseCoordinate, fused);
}

TEST_F(MainMenuScene, TheTitleQuadsEaseTowardsTheirTargetAndQuadNineBlinksOnTheTitle) {
  // One draw covers a quarter of the way to the target. From red 1.0 towards the dim colour's 0.0
  // that leaves 0.75, while modes 0 and 1 stay at 1.0.
  image().F32(addr::kFloat82000D98, 0.25f);
  image().Floats(kTitleDimColour, {0.0f, 0.0f, 0.0f, 1.0f});
  const GuestAddr scene = NewScene();
  auto quad = [&](uint32_t k) { return AddrOf(scene, &Scene3::titleQuads) + 224 * k; };
  struct Case {
    uint32_t mode;
    float red;  // from 1.0 after one draw
  } cases[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.75f}, {3, 0.75f}};
  for (const Case& c : cases) {
    S(scene).panelMode = c.mode;
    // Red is put back to 1.0 for each mode, otherwise the easing of earlier cases would add up.
    for (uint32_t k = 0; k < Scene3::kTitleQuads; ++k) S(scene).titleQuads[k].base.colourA[0] = 1;
    S(scene).state = {9, 9, 9, 0, 0, 0};
    ClearLayers();
    Scene3::Draw(g(), scene);
    EXPECT_EQ(S(scene).titleQuads[0].base.colourA[0], c.red) << c.mode;
    EXPECT_EQ(S(scene).titleQuads[9].base.colourA[0], 1.0f) << "quad 9 is not eased";
    EXPECT_TRUE(Registered(quad(8)));
    EXPECT_FALSE(Registered(quad(9))) << "only the title blink registers quad 9";
  }

  // The blink: x = r over r 0..9, full over 10..50, 60 - r over 51..59.
  S(scene).panelMode = 0;
  S(scene).state = {Scene3::kTitleState, Scene3::kTitleState, Scene3::kTitleState, 0, 0, 0};
  // The marks sit on the edges of the ramps, and 125 wraps to 5, which shows that the cycle is 60
  // long.
  for (int32_t mark : {0, 4, 9, 10, 50, 51, 59, 125}) {
    S(scene).titleTimer.count = mark;
    ClearLayers();
    Scene3::Draw(g(), scene);
    const int32_t r = mark % 60;
    // -1 stands for the stretch at full strength, where no ramp is computed.
    const int32_t x = r < 10 ? r : (r > 50 ? 60 - r : -1);
    // With s = x * 0.25 the alpha is (1 - s) * 0.25 + s. Mark 0 gives 0.25; mark 59 has x = 1 and
    // s = 0.25, which gives 0.1875 + 0.25 = 0.4375.
    const float expected =
        x < 0 ? 1.0f
              : rex::ppc::FmaddS(rex::ppc::SubS(1.0f, rex::ppc::MulS(float(x), 0.25f)), 0.25f,
                                 rex::ppc::MulS(float(x), 0.25f));
    EXPECT_EQ(S(scene).titleQuads[9].base.colourA[3], expected) << mark;
    EXPECT_TRUE(Registered(quad(9))) << mark;
  }

  // With the session flag only the quads and the flow are drawn, all towards colour A.
  S(scene).sessionFlag = 1;
  // Mode 0 left red at 1.0 earlier, so the 0.75 below comes from the session flag overriding the
  // mode.
  S(scene).panelMode = 0;
  S(scene).titleQuads[0].base.colourA[0] = 1;
  ClearLayers();
  Scene3::Draw(g(), scene);
  EXPECT_EQ(S(scene).titleQuads[0].base.colourA[0], 0.75f);
  EXPECT_FALSE(Registered(quad(9)));
}

TEST_F(MainMenuScene, OnlyTheLowestIdlePerPadMenuShowsTheSharedElement) {
  const GuestAddr scene = NewScene();
  Scene3& s = S(scene);
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    // 9 is neither shown nor hidden, so a byte that the draw leaves untouched can be recognised.
    s.padMenusA[k].menu.helpLineVisible = 9;
    s.padMenusB[k].menu.helpLineVisible = 9;
  }
  s.padMenusA[0].menu.widget.closedByBack = 1;  // in a transition: keeps its byte
  s.padMenusB[3].menu.widget.closedFlag = 1;
  Scene3::Draw(g(), scene);
  EXPECT_EQ(s.padMenusA[0].menu.helpLineVisible, 9);
  // The two families are judged separately. In A, pad 0 is in transition, so pad 1 is the lowest
  // idle menu; in B, pad 0 is idle and takes the element itself.
  EXPECT_EQ(s.padMenusA[1].menu.helpLineVisible, 1);
  EXPECT_EQ(s.padMenusA[2].menu.helpLineVisible, 0);
  EXPECT_EQ(s.padMenusA[3].menu.helpLineVisible, 0);
  EXPECT_EQ(s.padMenusB[0].menu.helpLineVisible, 1);
  EXPECT_EQ(s.padMenusB[1].menu.helpLineVisible, 0);
  EXPECT_EQ(s.padMenusB[3].menu.helpLineVisible, 9);
}

TEST_F(MainMenuScene, MembersUpdateAndDrawInTheirFixedOrder) {
  // The 32 widget members as the update and the draw take them: the per-pad menus pairwise.
  const std::vector<uint32_t> expected{
      6532,  8300,  10016, 11732,  13720,  17344,  19072,  20788,  22504,  26700, 36104,
      41460, 43336, 45052, 52188,  46836,  53980,  48620,  55772,  50404,  57564, 59356,
      61072, 62804, 64536, 117944, 119624, 121480, 123336, 125192, 127048, 128764};
  const GuestAddr scene = NewScene();
  std::vector<uint32_t> updated, drawn;
  const GuestAddr table = Alloc(4 * kTableSlots);
  const GuestAddr update = NextFakeAddress(), draw = NextFakeAddress();
  // r3 carries the first argument, here the widget's address. Subtracting the scene's address
  // gives the member offset that the list uses.
  Fake(update, [&](rex::Guest t) { updated.push_back(t.ctx.r3.u32 - scene); });
  Fake(draw, [&](rex::Guest t) { drawn.push_back(t.ctx.r3.u32 - scene); });
  g().set_u32(table + 4 * Widget::kSlotUpdate, update);
  g().set_u32(table + 4 * Widget::kSlotDraw, draw);
  std::vector<uint32_t> tables;
  for (uint32_t offset : expected) {
    // The real table pointers are saved before being replaced, in the same order as the offsets.
    tables.push_back(g().u32(scene + offset));
    g().set_u32(scene + offset, table);
  }
  // State 39 does nothing, so the recorded calls come from the fixed member walk and not from a
  // state's own work.
  S(scene).state = {39, 39, 39, 0, 0, 0};
  Scene3::Update(g(), scene);
  Scene3::Draw(g(), scene);
  EXPECT_EQ(updated, expected);
  EXPECT_EQ(drawn, expected);

  // With the session flag the draw stops after the quads and the flow.
  drawn.clear();
  S(scene).sessionFlag = 1;
  Scene3::Draw(g(), scene);
  EXPECT_TRUE(drawn.empty());
  // The real tables go back before the fixture destroys the scene, whose teardown must not run
  // through the recording table.
  for (size_t i = 0; i < expected.size(); ++i) g().set_u32(scene + expected[i], tables[i]);
}

TEST_F(MainMenuScene, AStateThatAnswers0HasTheNextStatesEntryRunInTheSameFrame) {
  const GuestAddr scene = NewScene();
  auto& loader = g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal);
  Scene3::Update(g(), scene);  // state 0's entry: the loader asked to stop
  EXPECT_EQ(S(scene).state.current, 0);
  EXPECT_EQ(loader.stopRequest, 1);
  // The byte is cleared between the two updates, so the 1 found afterwards must come from state
  // 1's entry.
  g().set_u8(kNamedBufferCacheBusy, 0);
  // Reporting the loader as stopped lets state 0 finish on the next update.
  loader.stopped = 1;
  Scene3::Update(g(), scene);
  EXPECT_EQ(S(scene).state.current, 1);
  EXPECT_EQ(g().u8(kNamedBufferCacheBusy), 1) << "state 1's entry ran in the same frame";
}

TEST_F(MainMenuScene, ThePackedDisplayWordKeepsTheOldLowByte) {
  g().set_u32(gfx::kClearColour, 0x12345678);
  // The top byte becomes 0xFF, the two arguments fill the middle bytes as AB and CD, and the old
  // 0x78 stays at the bottom.
  EXPECT_EQ(SetPackedDisplayWord(g(), 0xAB, 0xCD), 0xFFABCD78u);
  EXPECT_EQ(g().u32(gfx::kClearColour), 0xFFABCD78u);
}

TEST_F(MainMenuScene, NoMemoryNoScene) {
  // All heap requests fail, so Create has to answer 0 without constructing anything. The switch is
  // reset so that teardown runs normally.
  heap().FailAll(true);
  EXPECT_EQ(Scene3::Create(g(), 9), 0u);
  heap().FailAll(false);
}

}  // namespace
}  // namespace qf::test
