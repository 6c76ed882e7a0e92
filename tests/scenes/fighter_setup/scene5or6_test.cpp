/*
 * Drives the fighter setup scene through its states and checks what each step leaves behind: the
 * pending state, the exit code, the panels and the pads. Some tests run whole frames through Frame
 * or Update; others put a state into the scene's latch with Enter, commit it and call that state's
 * step directly. The panels follow from the slot entries as they stand when the scene is made, so
 * a test sets those entries before NewScene or InSetup. The last state passes the exit code on to
 * the scene's holder, which is where HolderResult reads it.
 */
#include "scenes/fighter_setup/scene5or6.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/files/async_file_loader.h"
#include "core/flow/flow_state_steps.h"
#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/session/member_queries.h"
#include "core/sound/sound_globals.h"
#include "tests/scenes/support/fighter_setup_fixture.h"
#include "ui/panels/message_boxes.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

// A pad asks to join when this bit is set in the first word of its record.
constexpr uint32_t kJoin = 0x400000;

class Scene5Or6Test : public FighterSetupTest {
 protected:
  // The scene in its setup state (3), entered this frame.
  GuestAddr InSetup(bool is6 = false) {
    PlantLayout();
    const GuestAddr scene = NewScene(is6);
    Enter(S(scene).state, Scene5Or6::kSetup);
    return scene;
  }
  // Tests that call one state's step directly commit first. Those that go through RunState or
  // Frame right after Enter leave this out.
  void Commit(GuestAddr scene) { StateLatchCommit(g(), AddrOf(scene, &Scene5Or6::state)); }
  // A step names the next state here, so a test can read its choice without running another frame.
  int16_t Pending(GuestAddr scene) { return S(scene).state.pending; }
  AsyncFileLoader& Loader() { return g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal); }
};

TEST_F(Scene5Or6Test, TheCursorStepsRoundTheRingOfFighters) {
  // Direction 1 goes forward and 0 back. The ring holds items 0 to 3, or 0 to 4 with item four, so
  // 3 forward gives 0 or 4. A cursor outside the ring counts as item 0 before the step: -5 forward
  // gives 1, and 9 back gives 3.
  struct Case {
    bool itemFour;
    int32_t from;
    uint32_t direction;
    int32_t to;
  } cases[] = {
      {false, 3, 1, 0}, {false, 0, 0, 3}, {false, 1, 1, 2}, {false, 2, 0, 1}, {false, -5, 1, 1},
      {false, 9, 0, 3}, {true, 3, 1, 4},  {true, 4, 1, 0},  {true, 0, 0, 4},  {true, 4, 0, 3},
  };
  for (const Case& c : cases) {
    SetItemFour(c.itemFour);
    EXPECT_EQ(Scene5Or6::StepFighterCursor(g(), 0, c.from, c.direction), c.to)
        << c.itemFour << " " << c.from << " " << c.direction;
  }
}

TEST_F(Scene5Or6Test, TheCursorStepsOverTheOtherPlayersFighter) {
  // Set before NewScene, because scene 5 makes a second panel only for an entry that is not
  // negative.
  GS().slotEntries[2] = 3;  // item 1
  PlantLayout();
  const GuestAddr scene = NewScene(false);
  ASSERT_NE(PanelAt(scene, 1), 0u);
  P(scene, 0).cursor = 0;
  P(scene, 1).cursor = 1;
  SetItemFour(false);
  EXPECT_EQ(Scene5Or6::MoveCursorAvoidingOther(g(), scene, 0, 0, 1, 1), 2);
  EXPECT_EQ(Scene5Or6::MoveCursorAvoidingOther(g(), scene, 0, 2, 0, 1), 0);
  // Without the step the cursor only moves off the other's item, in the direction given.
  EXPECT_EQ(Scene5Or6::MoveCursorAvoidingOther(g(), scene, 0, 1, 0, 0), 0);
  // Item 3 is free and no step is asked for, so the cursor stays although a direction is given.
  EXPECT_EQ(Scene5Or6::MoveCursorAvoidingOther(g(), scene, 0, 3, 1, 0), 3);
  // A player's own panel never pushes it.
  EXPECT_EQ(Scene5Or6::MoveCursorAvoidingOther(g(), scene, 1, 0, 1, 1), 1);
}

TEST_F(Scene5Or6Test, PanelsFollowTheChosenFightersInScene5AndAreBothThereInScene6) {
  struct Case {
    bool is6;
    int8_t first, second;
    bool panel0, panel1;
    uint32_t count;
    uint8_t join;
  } cases[] = {
      {false, 2, -1, true, false, 1, 1},   {false, 2, 3, true, true, 2, 0},
      {false, -1, -1, false, false, 0, 1}, {false, -1, 3, false, true, 1, 1},
      {true, -1, -1, true, true, 2, 0},
  };
  PlantLayout();
  for (const Case& c : cases) {
    GS().slotEntries[1] = c.first;
    GS().slotEntries[2] = c.second;
    const GuestAddr scene = NewScene(c.is6);
    const Scene5Or6& s = S(scene);
    EXPECT_EQ(s.panels[0] != 0, c.panel0) << c.is6 << int(c.first) << int(c.second);
    EXPECT_EQ(s.panels[1] != 0, c.panel1) << c.is6 << int(c.first) << int(c.second);
    EXPECT_EQ(s.panelCount, c.count);
    EXPECT_EQ(s.joinAllowed, c.join);
    EXPECT_EQ(s.connectionCheck, 1);
    EXPECT_EQ(s.clearedWord, 0u);
    EXPECT_EQ(int16_t(s.state.current), 0);
    if (c.count == 2) {
      EXPECT_EQ(float(P(scene, 0).position.x), kLeftX);
      EXPECT_EQ(P(scene, 0).layout, uint32_t(FighterSetupPanel::kLeftOfTwo));
      EXPECT_EQ(float(P(scene, 1).position.x), kRightX);
      EXPECT_EQ(P(scene, 1).layout, uint32_t(FighterSetupPanel::kRightOfTwo));
    } else if (c.count == 1) {
      // A lone panel takes the single place whichever player owns it, yet it keeps its owner's
      // index: with entries -1 and 3 it is panel 1 with player 1.
      const uint32_t only = c.panel0 ? 0 : 1;
      EXPECT_EQ(float(P(scene, only).position.x), kSingleX);
      EXPECT_EQ(P(scene, only).layout, uint32_t(FighterSetupPanel::kSingle));
      EXPECT_EQ(int32_t(P(scene, only).player), int32_t(only));
    }
  }
  // Scene 6: player 2 starts choosing, off player 1's fighter (both start on item 0).
  const GuestAddr scene6 = scenes_.back();
  EXPECT_EQ(int16_t(P(scene6, 1).state.current), FighterSetupPanel::kChoose);
  EXPECT_EQ(int16_t(P(scene6, 0).state.current), FighterSetupPanel::kAllocate);
  EXPECT_EQ(P(scene6, 0).cursor, 0);
  // Both cursors would be 0, so the second is pushed forward by the same rule as in
  // MoveCursorAvoidingOther.
  EXPECT_EQ(P(scene6, 1).cursor, 1);
}

TEST_F(Scene5Or6Test, TheSessionContextReadsTheStageTableOnlyForASavedTypeInIt) {
  // Each table byte is its index plus 10, and the context is one less than the byte: type 0 reads
  // 10 and gives 9, type 65 reads 75 and gives 74.
  for (uint32_t t = 0; t < 66; ++t) image().U8(kStageDifficultyTable + t, uint8_t(t + 10));
  Service(2);
  PlantLayout();
  for (int8_t type : {int8_t(0), int8_t(65), int8_t(66), int8_t(-1)}) {
    contexts_.clear();
    // Written before NewScene, since making the scene is what sets the context. Types 66 and -1
    // lie just outside the 66 entries on either side.
    g().ref<ProgressData>(GetProgressData(g())).tail.stageType = uint8_t(type);
    NewScene(false);
    if (type >= 0 && type < 66) {
      ASSERT_EQ(contexts_.size(), 1u) << int(type);
      EXPECT_EQ(contexts_[0],
                (std::pair<uint32_t, uint32_t>{kContextSession8, uint32_t(type + 9)}));
    } else {
      EXPECT_TRUE(contexts_.empty()) << int(type);
    }
  }
  // No context while the session plays (state 6).
  contexts_.clear();
  // Type 1 is inside the table, so the empty list below can come only from the session's state.
  g().ref<ProgressData>(GetProgressData(g())).tail.stageType = 1;
  Service(6);
  NewScene(false);
  EXPECT_TRUE(contexts_.empty());
}

TEST_F(Scene5Or6Test, TheNormalRoadEndsWithExitCode1WhenEveryPanelIsReady) {
  PlantLayout();
  const GuestAddr scene = NewScene(false);
  Hold(scene);
  // State 0 waits for the file loader to come to rest.
  Loader().stopped = 0;
  Frame(scene);
  Frame(scene);
  EXPECT_EQ(int16_t(S(scene).state.current), Scene5Or6::kRequestFiles);
  // The bound of 40 frames ends the loop if the scene gets stuck. The loader is marked as stopped
  // before every frame, so the loop does not depend on what a frame does to that mark.
  for (int n = 0; n < 40 && S(scene).state.current != Scene5Or6::kSetup; ++n) {
    Loader().stopped = 1;
    Frame(scene);
  }
  ASSERT_EQ(int16_t(S(scene).state.current), Scene5Or6::kSetup);
  // Idle frames alone must not end the setup; only a ready panel does.
  for (int n = 0; n < 5; ++n) Frame(scene);
  EXPECT_EQ(int16_t(S(scene).state.current), Scene5Or6::kSetup);
  // Player 1 confirms with every point unspent: the panel is ready and the scene fades out.
  PanelPress(PanelAt(scene, 0), 0x1000);
  // The button is held for one frame and let go for the next, so it counts as a single press.
  Frame(scene);
  PanelPress(PanelAt(scene, 0), 0);
  Frame(scene);
  EXPECT_EQ(P(scene, 0).ready, 1);
  for (int n = 0; n < 40 && S(scene).state.current != Scene5Or6::kPublish; ++n) Frame(scene);
  EXPECT_EQ(int16_t(S(scene).state.current), Scene5Or6::kPublish);
  EXPECT_EQ(HolderResult(), uint32_t(Scene5Or6::kToStage));
}

TEST_F(Scene5Or6Test, WithNoPanelTheSetupEndsOnItsFirstFrameAndEntryClearsTheWord) {
  // With no panel there is none left to wait for, so the test that all are ready holds at once.
  GS().slotEntries[1] = -1;
  const GuestAddr scene = InSetup();
  // Any value other than 0 would do; it shows that entering the state does the clearing.
  S(scene).clearedWord = 7;
  Scene5Or6::RunState(g(), scene);
  EXPECT_EQ(S(scene).clearedWord, 0u);
  EXPECT_EQ(S(scene).base.exitCode, uint32_t(Scene5Or6::kToStage));
  EXPECT_EQ(Pending(scene), Scene5Or6::kFadeOut);
}

TEST_F(Scene5Or6Test, AJoinTakesTheLowestPressingPadOtherThanPlayerOnes) {
  struct Case {
    std::vector<uint32_t> pressing;
    bool service;
    int16_t next;
    int8_t pad;
  } cases[] = {
      {{0}, false, Scene5Or6::kSetup, -1},  // player 1's own pad
      {{5, 2}, false, Scene5Or6::kAddSecondPanel, 2},
      {{11}, true, Scene5Or6::kJoinNotice, 11},
  };
  for (const Case& c : cases) {
    const GuestAddr scene = InSetup();
    Commit(scene);
    g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[1] = -1;
    for (uint32_t pad = 0; pad < 12; ++pad) {
      Connect(pad);
      // Clears the presses of the case before. Pad 2 would otherwise still be pressing in the last
      // case and win over pad 11.
      g().set_u32(GetPadRecord(g(), pad), 0);
    }
    for (uint32_t pad : c.pressing) g().set_u32(GetPadRecord(g(), pad), kJoin);
    if (c.service) {
      Service(2);
    } else {
      EndSession();
    }
    Scene5Or6::RunSetup(g(), scene);
    EXPECT_EQ(Pending(scene), c.next) << c.pressing[0];
    EXPECT_EQ(g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[1], c.pad) << c.pressing[0];
  }
}

TEST_F(Scene5Or6Test, ASecondSessionMemberOpensThePartnerDialog) {
  const GuestAddr scene = InSetup();
  Commit(scene);
  Service(2, 1, 1);
  // A result of 1 means that the setup goes on, 0 that another state has been asked for.
  EXPECT_EQ(Scene5Or6::CheckJoinAndSession(g(), scene), 1u);
  Service(2, 1, 2);
  EXPECT_EQ(Scene5Or6::CheckJoinAndSession(g(), scene), 0u);
  EXPECT_EQ(Pending(scene), Scene5Or6::kPartnerDialog);
  EXPECT_EQ(g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[1], 1);
  // While the session plays nothing is asked of the members.
  S(scene).state.pending = Scene5Or6::kSetup;
  Service(6, 1, 2);
  EXPECT_EQ(Scene5Or6::CheckJoinAndSession(g(), scene), 1u);
  EXPECT_EQ(Pending(scene), Scene5Or6::kSetup);
}

TEST_F(Scene5Or6Test, TheSecondPanelJoinsOffPlayerOnesFighterAndBothSlideToTheirPlaces) {
  const GuestAddr scene = InSetup();
  Enter(S(scene).state, Scene5Or6::kAddSecondPanel);
  Commit(scene);
  EXPECT_EQ(Scene5Or6::AddSecondPanel(g(), scene), 0u);
  EXPECT_EQ(Pending(scene), Scene5Or6::kSetup);
  ASSERT_NE(PanelAt(scene, 1), 0u);
  EXPECT_EQ(S(scene).panelCount, 2u);
  EXPECT_EQ(S(scene).joinAllowed, 0);
  EXPECT_EQ(S(scene).connectionCheck, 0);
  EXPECT_EQ(P(scene, 1).cursor, 1);  // item 0 is player 1's
  // The panel already there slides too, from the single place to the left one. Only the panel made
  // by the join carries the mark of a new one.
  for (uint32_t i : {0u, 1u}) {
    const FighterSetupPanel& p = P(scene, i);
    EXPECT_EQ(int16_t(p.state.pending), FighterSetupPanel::kSlide);
    EXPECT_EQ(float(p.target.x), i == 0 ? kLeftX : kRightX);
    EXPECT_EQ(float(p.target.y), kPanelY);
    EXPECT_EQ(p.layout, i == 0 ? 1u : 2u);
    EXPECT_EQ(float(p.portraitFade), 0.0f);
    EXPECT_EQ(p.newPanel, i == 0 ? 0 : 1);
  }
}

TEST_F(Scene5Or6Test, AJoinWithoutPlayerOnesPanelMovesOnlyTheOther) {
  GS().slotEntries[1] = -1;
  GS().slotEntries[2] = 3;
  const GuestAddr scene = InSetup();
  ASSERT_EQ(PanelAt(scene, 0), 0u);
  // Kept for comparison: the join must reuse this panel, not make another in its place.
  const GuestAddr second = PanelAt(scene, 1);
  Enter(S(scene).state, Scene5Or6::kAddSecondPanel);
  Commit(scene);
  Scene5Or6::AddSecondPanel(g(), scene);
  EXPECT_EQ(PanelAt(scene, 0), 0u);
  EXPECT_EQ(PanelAt(scene, 1), second);
  EXPECT_EQ(P(scene, 1).layout, 2u);
  EXPECT_EQ(P(scene, 1).newPanel, 1);
  EXPECT_EQ(S(scene).panelCount, 1u);  // no panel was made
  EXPECT_EQ(Pending(scene), Scene5Or6::kSetup);
}

TEST_F(Scene5Or6Test, ThePartnerDialogAnswersSceneSixOrAPauseBackToTheSetup) {
  const GuestAddr scene = InSetup();
  for (uint32_t answer : {1u, 2u}) {
    Enter(S(scene).state, Scene5Or6::kPartnerDialog);
    // Both answers run on one scene. The exit code left by answer 1 would otherwise fail the check
    // for 0 after answer 2.
    S(scene).base.exitCode = 0;
    Commit(scene);
    // The step works over two calls: the first opens the dialog, plays its sound and returns 1;
    // the second finds the answer in flowResult, which the test writes by hand, and returns 0.
    EXPECT_EQ(Scene5Or6::RunPartnerDialog(g(), scene), 1u);
    EXPECT_EQ(Sounds().back(), 335u);
    EXPECT_EQ(g().ref<DialogRequest>(AddrOf(scene, &Scene5Or6::request)).argG, 0);
    S(scene).flow.flowResult = answer;
    Commit(scene);
    EXPECT_EQ(Scene5Or6::RunPartnerDialog(g(), scene), 0u);
    if (answer == 1) {
      EXPECT_EQ(S(scene).base.exitCode, uint32_t(Scene5Or6::kToScene6));
      EXPECT_EQ(Pending(scene), Scene5Or6::kFadeOut);
    } else {
      EXPECT_EQ(S(scene).base.exitCode, 0u);
      EXPECT_EQ(Pending(scene), Scene5Or6::kResumeAfterDialog);
    }
  }
  // The pause: twelve frames in state 8, then the setup again.
  S(scene).flow.flowResult = 0;
  Enter(S(scene).state, Scene5Or6::kResumeAfterDialog);
  int frames = 0;
  while (S(scene).state.current != Scene5Or6::kSetup && frames < 40) {
    Frame(scene);
    ++frames;
  }
  // Twelve frames count the pause down (the entry frame among them), the thirteenth resumes and
  // the fourteenth enters state 3.
  EXPECT_EQ(frames, 14);
}

TEST_F(Scene5Or6Test, LosingTheConnectionEndsTheSceneOnlyInStatesOneToEight) {
  PlantLayout();
  for (bool layer : {false, true}) {
    g().ref<SessionMemberTable>(kSessionMemberTable).cachedSlot11IsOne = layer ? 1 : 0;
    std::vector<int16_t> checked;
    for (int16_t state = 0; state < Scene5Or6::kStates; ++state) {
      // Each state gets a new scene, since an exit code set in one round would still be there in
      // the next.
      const GuestAddr scene = NewScene(false);
      StateLatchInit(g(), AddrOf(scene, &Scene5Or6::state), state);
      StateLatchCommit(g(), AddrOf(scene, &Scene5Or6::state));
      // The update is held (the check's own reset lets go of it each time).
      g().set_u8(kSyncFailedFlag, 1);
      g().set_u32(kConnectionWarningCountdown, 1);
      Scene5Or6::Update(g(), scene);
      // The cached flag decides the code, 3 when set and 4 when clear. A state that ended the
      // scene with the wrong code would be missing from the list.
      if (S(scene).base.exitCode == (layer ? 3u : 4u)) checked.push_back(state);
    }
    EXPECT_EQ(checked, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8})) << layer;
  }
  // With the check switched off (states 4 and 5 do it) nothing happens.
  const GuestAddr scene = NewScene(false);
  // The setup is one of the checked states, so the exit code of 0 is due to connectionCheck alone.
  StateLatchInit(g(), AddrOf(scene, &Scene5Or6::state), Scene5Or6::kSetup);
  S(scene).connectionCheck = 0;
  g().set_u8(kSyncFailedFlag, 1);
  g().set_u32(kConnectionWarningCountdown, 1);
  Scene5Or6::Update(g(), scene);
  EXPECT_EQ(S(scene).base.exitCode, 0u);
}

TEST_F(Scene5Or6Test, TheLastStateKeepsAnExitCodeAlreadySet) {
  PlantLayout();
  for (uint32_t code : {0u, 2u, 3u, 4u}) {
    const GuestAddr scene = NewScene(false);
    Hold(scene);
    S(scene).base.exitCode = code;
    Enter(S(scene).state, Scene5Or6::kPublish);
    Scene5Or6::RunState(g(), scene);
    // Code 0 means that nothing was chosen and becomes 1, the way to the stage; 2, 3 and 4 pass
    // through unchanged.
    EXPECT_EQ(HolderResult(), code == 0 ? 1u : code);
    // Lets go of this round's scene, so that the next round can hold its own under the same
    // handle.
    HandleRelease(g(), kCurrentSceneHandle, 0);
  }
}

TEST_F(Scene5Or6Test, WaitingForTheSessionClearsPlayerTwosFighterWhenItEnds) {
  const GuestAddr scene = InSetup();
  GS().slotEntries[2] = 4;
  Enter(S(scene).state, Scene5Or6::kWaitSession);
  Commit(scene);
  // While the session is in state 6 the step returns 1 and leaves entry 4 alone. Once it has left
  // that state, the step sets the entry to -1 and asks for the fade.
  Service(6);
  EXPECT_EQ(Scene5Or6::WaitSessionState6End(g(), scene), 1u);
  EXPECT_EQ(GS().slotEntries[2], 4);
  Service(2);
  EXPECT_EQ(Scene5Or6::WaitSessionState6End(g(), scene), 0u);
  EXPECT_EQ(GS().slotEntries[2], -1);
  EXPECT_EQ(Pending(scene), Scene5Or6::kFadeOut);
}

}  // namespace
}  // namespace qf::test
