/*
 * Tests the fighter choice scene for one or two players: joining, stepping through the fighters,
 * confirming, backing out, the dialog that may follow, and what teardown commits. The fixture
 * plants round layout numbers, so expected positions can be worked out by hand. Most tests start
 * from the scene in its choosing state, plant a pressed word on a pad or panel, run a frame and
 * read the scene and panel fields. Choices reach the game state when the scene is destroyed, so
 * tests of committed entries destroy it first.
 */
#include "scenes/fighter_select/fighter_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "core/system/leaderboards.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/xam/xuser.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/front_end_fixture.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

constexpr uint32_t kStart = 0x400000, kButtonA = 0x1000, kButtonB = 0x2000, kRight = 0x08,
                   kLeft = 0x04;

// Owns the scenes it creates through scenes_, which the destructor empties. A test that ends a
// scene early must go through Destroy, so that it is not deleted a second time.
class FighterChoice : public FrontEndTest {
 protected:
  FighterChoice() {
    ScreenFadersCreate(g());
    image().String(kChoicePicturesFileName, "choice.bin");
    // sin(k) = 1: a move lands on its target when t reaches 1.
    image().F32(comp::kSecondPassAngle, float(std::numbers::pi / 2));
    image().F32(display_build::kHalfScale, 2.0f);
    // One player stands at x 320. With two, player 1 is at 160 and player 2 at 480. Neighbours and
    // slide starts lie 100 to either side, so 220 and 420 are the values expected around 320.
    image().F32(kChoicePictureX, 320.0f);
    image().F32(kChoicePictureY, 400.0f);
    image().F32(kChoicePlayerOneX, 160.0f);
    image().F32(kChoicePlayerTwoX, 480.0f);
    image().F32(kChoiceSideOffset, 100.0f);
    image().F32(kChoiceSmallScale, 0.5f);
    image().F32(kChoiceDimColour, 0.25f);
    image().F32(kMirrorShrink, 0.75f);
    // Choice k maps to fighter entry 20 + k, so a committed 22 means choice 2. Slots start at
    // kNoEntry, which reads as -1 when nothing was committed.
    for (uint32_t k = 0; k < 5; ++k) image().U32(kChoiceEntryTable + 4 * k, 20 + k);
    for (auto& e : GS().slotEntries) e = int8_t(GameState::kNoEntry);
    InstallVoiceBank();
    // The panels' image table: a word of its own per slot, answered by the class pass.
    for (uint32_t slot : {ChoicePanel::kSlotUpdate, ChoicePanel::kSlotDraw}) {
      image().U32(ChoicePanel::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    // Player 1 gets pad 1 instead of 0, so code that mixes up player and pad numbers fails here.
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 1);
  }
  ~FighterChoice() override {
    for (GuestAddr s : scenes_) Scene4::DeletingDestructor(g(), s, 1);
  }

  // Block n (1 to 5) a picture n texels wide.
  void PlantPictures() {
    // The widths 1 to 5 identify the blocks: a picture bound to the wrong block shows the wrong
    // width. Block 0 is filler that no panel picture should show.
    std::vector<std::vector<uint8_t>> blocks(6, std::vector<uint8_t>(32, 0));
    for (uint32_t n = 1; n < 6; ++n) blocks[n] = PictureFile(n);
    files().AddFile("choice.bin", BlockFile(blocks));
  }
  GuestAddr Picture(GuestAddr panel, uint32_t k) {
    return AddrOf(panel, &ChoicePanel::pictures) + uint32_t(sizeof(GraphicsObjectQuad)) * k;
  }
  GuestAddr NewScene() {
    const GuestAddr scene = Scene4::Create(g());
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  void Destroy(GuestAddr scene) {
    // Taken off the list before deletion, because the fixture's destructor deletes whatever is
    // still listed.
    std::erase(scenes_, scene);
    Scene4::DeletingDestructor(g(), scene, 1);
  }
  Scene4& S(GuestAddr scene) { return g().ref<Scene4>(scene); }
  ChoicePanel& P(GuestAddr scene, uint32_t i) { return g().ref<ChoicePanel>(S(scene).panels[i]); }
  void Frame(GuestAddr scene) {
    ScreenFadersUpdate(g());
    Scene4::Update(g(), scene);
  }
  // The scene in its choosing state, the fade done.
  GuestAddr Choosing() {
    PlantPictures();
    const GuestAddr scene = NewScene();
    // The cap of 40 frames turns a scene that gets stuck into a failed check instead of an endless
    // loop.
    for (int n = 0; n < 40 && S(scene).state.current != Scene4::kJoinAndChoose; ++n) Frame(scene);
    EXPECT_EQ(S(scene).state.current, Scene4::kJoinAndChoose);
    return scene;
  }
  // A panel's newly pressed word for its next update.
  void PanelPress(GuestAddr scene, uint32_t i, uint32_t bits) {
    // Written past the pad, straight into the listener. Tests that run on after the press set it
    // back to 0 themselves so that it is not taken again.
    P(scene, i).listener.pad.pressed = bits;
  }
  void Connect(uint32_t pad) { g().set_u32(kPadStatusWords + 4 * pad, 1); }
  void SetUnlocked(bool on) { GameStateView(g()).flagWords[0] = on ? kFifthChoiceUnlockBit : 0; }

  GameState& GS() { return GameStateView(g()); }
  // The fighter entries the panels committed, slot 1 and slot 2 (-1: none).
  std::vector<int> Committed() { return {GS().slotEntries[1], GS().slotEntries[2]}; }
  std::vector<GuestAddr> scenes_;
};

// Direction 1 steps up and 0 steps down, over four choices, or five when the fifth is unlocked.
// From 0 down gives 3 locked and 4 unlocked. From -1 either direction gives 0. A start past the
// ring goes to 0 upwards and to 3 downwards, even from 5 with the fifth unlocked.
TEST_F(FighterChoice, StepChoiceWalksTheRingWithAndWithoutTheFifth) {
  struct Case {
    bool unlocked;
    int32_t from;
    uint32_t direction;
    int32_t to;
  } cases[] = {
      {false, -1, 1, 0}, {false, -1, 0, 0}, {false, 0, 1, 1}, {false, 0, 0, 3},
      {false, 3, 1, 0},  {false, 3, 0, 2},  {false, 4, 1, 0}, {false, 4, 0, 3},
      {false, 5, 1, 0},  {false, 5, 0, 3},  {true, 3, 1, 4},  {true, 0, 0, 4},
      {true, 4, 1, 0},   {true, 4, 0, 3},   {true, 5, 0, 3},  {true, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SetUnlocked(c.unlocked);
    EXPECT_EQ(StepChoice(g(), 0, c.from, c.direction), c.to)
        << c.unlocked << " " << c.from << " " << c.direction;
  }
}

TEST_F(FighterChoice, NextFreeChoiceSkipsTheOtherActivePanelOnce) {
  const GuestAddr scene = Choosing();
  SetUnlocked(false);
  P(scene, 0).choice = 0;
  P(scene, 1).choice = 3;
  // Player 2 inactive: the plain neighbour.
  EXPECT_EQ(Scene4::NextFreeChoice(g(), scene, 0, 0, 0), 3);
  P(scene, 1).active = 1;
  // One step down from 0 is 3, now held by player 2, so the search moves on to 2. In the other
  // direction, player 2 going up from 3 meets player 1's 0 and gets 1. With just one other panel,
  // one skip is enough.
  EXPECT_EQ(Scene4::NextFreeChoice(g(), scene, 0, 0, 0), 2);
  EXPECT_EQ(Scene4::NextFreeChoice(g(), scene, 1, 3, 1), 1);
}

TEST_F(FighterChoice, EaseLeavesThePointAtZeroAndLandsAtOne) {
  const GuestAddr v = Alloc(8), target = Alloc(8);
  for (float t : {0.0f, 1.0f}) {
    // The point is eased in place, so it is put back at its start for each t.
    g().ref<Vec2>(v) = {10.0f, -4.0f};
    g().ref<Vec2>(target) = {30.0f, 6.0f};
    EaseVec2Toward(g(), v, target, t);
    EXPECT_EQ(float(g().ref<Vec2>(v).x), t == 0 ? 10.0f : 30.0f);
    EXPECT_EQ(float(g().ref<Vec2>(v).y), t == 0 ? -4.0f : 6.0f);
  }
}

TEST_F(FighterChoice, ConstructionOpensForPlayerOneAlone) {
  PlantPictures();
  const GuestAddr scene = NewScene();
  Scene4& s = S(scene);
  EXPECT_EQ(s.players, 1);
  EXPECT_EQ(s.joinOpen, 1);
  EXPECT_NE(s.picturesFile, 0u);
  ASSERT_NE(s.panels[0], 0u);
  ASSERT_NE(s.panels[1], 0u);
  EXPECT_EQ(P(scene, 0).active, 1);
  EXPECT_EQ(P(scene, 1).active, 0);
  // The panel listens to the pad assigned to its player, here pad 1.
  EXPECT_EQ(P(scene, 0).listener.memberIndex, 1);
  EXPECT_EQ(s.background.base.layer, 3u);
  // Each panel binds block k + 1 to picture k.
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(BoundWidth(Picture(s.panels[0], k)), int32_t(k + 1));
}

TEST_F(FighterChoice, NoPictureFileBindsNothingAndDividesByNoWidth) {
  const GuestAddr scene = NewScene();
  EXPECT_EQ(S(scene).picturesFile, 0u);
  for (uint32_t i = 0; i < 2; ++i) {
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(BoundWidth(Picture(S(scene).panels[i], k)), 0);
  }
  // With no file the pictures have width 0. A pivot divided by that width would be NaN or
  // infinite, and these plain values rule that out.
  EXPECT_EQ(float(P(scene, 0).pictures[0].pivot.x), 0.0f);
  EXPECT_EQ(float(P(scene, 0).pictures[0].pivot.y), 1.0f);
}

TEST_F(FighterChoice, AMissingSecondPanelIsSkippedAndTheJoinCloses) {
  const GuestAddr scene = Choosing();
  // As when its allocation failed.
  const GuestAddr second = S(scene).panels[1];
  // Destructed first, then freed, then the scene's pointer cleared, so that the update, draw and
  // teardown below all meet a null second panel.
  ChoicePanel::Destruct(g(), second);
  crt::OperatorDelete(g(), second);
  S(scene).panels[1] = 0;
  Connect(2);
  Press(2, kStart);
  Frame(scene);
  Frame(scene);  // the press is still there: the closed join does not take it again
  EXPECT_EQ(S(scene).state.current, Scene4::kJoinAndChoose);
  EXPECT_EQ(S(scene).players, 1);
  EXPECT_EQ(S(scene).joinOpen, 0);
  // Player 1 has been moved to side 1 as for two players, although the player count stays at 1.
  EXPECT_EQ(P(scene, 0).side, 1);
  Scene4::Draw(g(), scene);
  Destroy(scene);
  // Slot 1 holds entry 20, from choice 0. The null panel writes nothing, so slot 2 keeps -1.
  EXPECT_EQ(Committed(), (std::vector<int>{20, -1}));
}

TEST_F(FighterChoice, OnlyAStartOnAnotherConnectedPadJoinsTheLowestWins) {
  const GuestAddr scene = Choosing();
  // Player 1's own pad (1) never joins, nor a pad that is not connected.
  Connect(1);
  // Neither press qualifies: pad 1 is connected but is player 1's own, and pad 0 is not connected.
  Press(1, kStart);
  Press(0, kStart);
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene4::kJoinAndChoose);
  Connect(3);
  Connect(2);
  // Both pads press in the same frame, the higher one first, so taking pad 2 shows that the pad
  // number decides and not the order of the presses.
  Press(3, kStart);
  Press(2, kStart);
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene4::kTwoPlayerSetup);
  EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 1), 2);
  // The first frame picked the pad and changed state; this one runs the setup that raises the
  // player count and activates the second panel.
  Frame(scene);
  EXPECT_EQ(S(scene).players, 2);
  EXPECT_EQ(S(scene).joinOpen, 0);
  EXPECT_EQ(P(scene, 1).active, 1);
  EXPECT_EQ(P(scene, 1).choice, 1);  // the first choice player 1 (on 0) does not hold
  EXPECT_EQ(P(scene, 0).side, 1);
  EXPECT_EQ(P(scene, 1).side, 2);
  EXPECT_EQ(float(P(scene, 1).target.x), 480.0f);
}

TEST_F(FighterChoice, PresenceIsOnePlayerAtTheStartAndTwoPlayersOnceTheSecondJoins) {
  for (uint32_t mode = 0; mode < uint32_t(kPresenceModes); ++mode) {
    // Each mode gets a value that names it, so 0x300 in the log can only be mode 3 and 0x400 mode
    // 4.
    image().U32(kPresenceModeTable + 4 * mode, 0x100 * mode);
  }
  g().set_u32(kActivePadWord, 1);     // player 1's pad
  g().set_u32(kSignedInMask, 0b110);  // pads 1 and 2
  // The log may already hold calls from before this scene, so reading starts at the size noted
  // here.
  const size_t before = xam::ContextCalls().size();
  const GuestAddr scene = Choosing();
  auto calls = [&] {
    std::vector<std::pair<uint32_t, uint32_t>> out;  // {user, value} of the presence context
    const auto all = xam::ContextCalls();
    for (size_t i = before; i < all.size(); ++i) {
      if (all[i].context == kPresenceContext) out.emplace_back(all[i].user, all[i].value);
    }
    return out;
  };
  // One player: the active user gets presence 3, the other users none.
  using Calls = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(calls(), (Calls{{0, 0}, {1, 0x300}, {2, 0}, {3, 0}}));
  Connect(2);
  Press(2, kStart);
  Frame(scene);
  Frame(scene);
  ASSERT_EQ(S(scene).players, 2);
  // Two players: presence 4 for the pads of both.
  const Calls after = calls();
  ASSERT_GE(after.size(), 4u);
  // The first four calls were checked above, one for each user. Those after them must go to pads 1
  // and 2 and nobody else.
  EXPECT_EQ(Calls(after.begin() + 4, after.end()), (Calls{{1, 0x400}, {2, 0x400}}));
}

TEST_F(FighterChoice, AConfirmClosesTheJoin) {
  const GuestAddr scene = Choosing();
  PanelPress(scene, 0, kButtonA);
  Frame(scene);
  EXPECT_EQ(P(scene, 0).state.current, ChoicePanel::kConfirm);
  // Once player 1 has confirmed, a Start on another connected pad no longer leads to the
  // two-player setup.
  EXPECT_EQ(S(scene).joinOpen, 0);
  Connect(2);
  Press(2, kStart);
  Frame(scene);
  EXPECT_NE(S(scene).state.current, Scene4::kTwoPlayerSetup);
}

TEST_F(FighterChoice, ABackOutInTheFrameOfTheLastConfirmEndsWithTwo) {
  const GuestAddr scene = Choosing();
  P(scene, 1).active = 1;
  // Player 1 is already confirmed while player 2, still choosing, presses B. Backing out takes
  // precedence, so the scene ends with code 2 and not with the 1 of a finished choice.
  P(scene, 0).confirmed = 1;
  PanelPress(scene, 1, kButtonB);
  Frame(scene);
  EXPECT_EQ(S(scene).base.exitCode, 2u);
  EXPECT_EQ(S(scene).state.pending, Scene4::kFadeOut);
}

// Choices 0 to 3 give parameter choice + 2, and the fifth choice, 4, gives 1. The exit code is
// already 1 when the dialog opens.
TEST_F(FighterChoice, TheDialogParameterFollowsPlayerOnesChoiceAndTwoPlayersSkipIt) {
  struct Case {
    int32_t choice;
    uint32_t parameter;
  } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 1}};
  g().ref<Settings>(GetSettings(g())).slotsMode = 1;
  for (const Case& c : cases) {
    const GuestAddr scene = Choosing();
    P(scene, 0).choice = c.choice;
    P(scene, 0).confirmed = 1;
    Frame(scene);
    EXPECT_EQ(S(scene).state.current, Scene4::kDialog) << c.choice;
    EXPECT_EQ(uint32_t(S(scene).flow.flowArgI), c.parameter) << c.choice;
    EXPECT_EQ(S(scene).flow.flowArgH, 1);
    EXPECT_EQ(S(scene).flow.flowArgF, 0);
    EXPECT_EQ(S(scene).base.exitCode, 1u);
    Destroy(scene);
  }
  const GuestAddr scene = Choosing();
  // slotsMode is still 1 from above, so the player count alone is what sends this scene past the
  // dialog to the fade.
  S(scene).players = 2;
  P(scene, 0).confirmed = 1;
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene4::kFadeOut);
}

TEST_F(FighterChoice, TheConfirmMenuPostsTheDialogAgainUnlessItsFirstItemIsTaken) {
  const GuestAddr scene = Choosing();
  g().ref<Settings>(GetSettings(g())).slotsMode = 1;
  P(scene, 0).confirmed = 1;
  Frame(scene);
  ASSERT_EQ(S(scene).state.current, Scene4::kDialog);
  // A result of 2 with the host-failed flag set leads to the confirm menu. That takes two frames,
  // one to read the answer and one to enter the menu.
  S(scene).flow.flowResult = 2;
  S(scene).flow.flowHostFailed = 1;
  Frame(scene);
  Frame(scene);
  ASSERT_EQ(S(scene).state.current, Scene4::kConfirmMenu);
  Widget& menu = g().ref<Widget>(AddrOf(scene, &Scene4::confirmMenu));
  // Item 1 is not the first item, so accepting it sends the scene back to the dialog.
  menu.selectedIndex = 1;
  menu.closedByAccept = 1;
  // The 7 acts as a marker: reading 0 two frames later proves that the flow was posted afresh and
  // the old answer wiped.
  S(scene).flow.flowResult = 7;  // the flow answers once more only after the new post
  Frame(scene);
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene4::kDialog);
  EXPECT_EQ(uint32_t(S(scene).flow.flowResult), 0u);  // posted again
  S(scene).flow.flowResult = 1;
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene4::kFadeOut);
}

TEST_F(FighterChoice, TheEndHandsTheCodeOverAndTeardownCommitsActivePanels) {
  const GuestAddr scene = Choosing();
  Hold(scene);
  P(scene, 0).choice = 2;
  P(scene, 0).confirmed = 1;
  int frames = 0;
  // The holder's result stays 0 until the scene hands over its exit code, which makes it the
  // loop's end signal; the cap stops a scene that never does.
  while (HolderResult() == 0 && frames < 40) {
    Frame(scene);
    ++frames;
  }
  EXPECT_EQ(HolderResult(), 1u);
  Destroy(scene);
  // Player 2's panel never became active.
  EXPECT_EQ(Committed(), (std::vector<int>{22, -1}));
  EXPECT_EQ(GS().slotRecords[1].level, 1);
}

// The frame that takes the press already draws the slide at t = 0, and ten more bring t to 1,
// hence the count of 11. Input must be current again at the end of that last frame, with the
// picture at its full scale on its place.
TEST_F(FighterChoice, ASlideRunsTenFramesAndReturnsToInputInItsLastFrame) {
  const GuestAddr scene = Choosing();
  ClearSounds();
  PanelPress(scene, 0, kRight);
  Frame(scene);
  PanelPress(scene, 0, 0);
  ChoicePanel& p = P(scene, 0);
  EXPECT_EQ(p.choice, 1);
  EXPECT_EQ(p.direction, 1);
  EXPECT_EQ(p.state.current, ChoicePanel::kSlide);
  // The entry frame: t = 0, the picture at its start beside the place and fully transparent.
  EXPECT_EQ(float(p.current.x), 420.0f);
  EXPECT_EQ(float(p.pictures[0].base.colourA[3]), 0.0f);
  EXPECT_EQ(float(p.scale.x), 0.5f);
  int frames = 1;
  while (P(scene, 0).state.current == ChoicePanel::kSlide && frames < 30) {
    Frame(scene);
    ++frames;
  }
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(P(scene, 0).state.current, ChoicePanel::kInput);
  EXPECT_EQ(float(P(scene, 0).current.x), 320.0f);
  EXPECT_EQ(float(P(scene, 0).scale.x), 1.0f);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  // A step back: the slide starts on the other side.
  PanelPress(scene, 0, kLeft | kButtonA);
  Frame(scene);
  EXPECT_EQ(P(scene, 0).choice, 0);
  EXPECT_EQ(float(P(scene, 0).current.x), 220.0f);
}

TEST_F(FighterChoice, AConfirmPlaysTheFightersEffectAndLastsFortyFrames) {
  // A choice outside the five has no effect of its own; its confirm runs all the same.
  for (int32_t choice : {0, 4, 7}) {
    const GuestAddr scene = Choosing();
    ClearSounds();
    P(scene, 0).choice = choice;
    PanelPress(scene, 0, kButtonA | kButtonB);  // decide wins over back
    Frame(scene);
    PanelPress(scene, 0, 0);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{1}) << choice;
    EXPECT_EQ(P(scene, 0).backedOut, 0);
    int frames = 1;
    while (!P(scene, 0).confirmed && frames < 60) {
      Frame(scene);
      ++frames;
    }
    // The press frame counts as one and forty more follow before confirmed is set. The count is
    // the same for choice 7, which has no fighter effect to play.
    EXPECT_EQ(frames, 41) << choice;
    // By the end of the confirm the neighbouring picture has faded out completely.
    EXPECT_EQ(float(P(scene, 0).pictures[1].base.colourA[3]), 0.0f);
    Destroy(scene);
  }
}

TEST_F(FighterChoice, EachFightersConfirmPlaysItsOwnEffectAfterTheConfirmSound) {
  // Makes these effect numbers audible in the sound log as kHeardEffect plus the number. The
  // confirm sound 1 has to come first in each list, and choice 7 yields nothing after it.
  HearSoundEffectsAtVoiceBank({286, 303, 381, 125, 149});
  struct Case {
    int32_t choice;
    std::vector<uint32_t> sounds;
  };
  const Case cases[] = {{0, {1, kHeardEffect + 286}}, {1, {1, kHeardEffect + 303}},
                        {2, {1, kHeardEffect + 381}}, {3, {1, kHeardEffect + 125}},
                        {4, {1, kHeardEffect + 149}}, {7, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const GuestAddr scene = Choosing();
    ClearSounds();
    P(scene, 0).choice = c.choice;
    PanelPress(scene, 0, kButtonA);
    Frame(scene);
    EXPECT_EQ(Sounds(), c.sounds);
    Destroy(scene);
  }
}

// With the fifth locked, the neighbours of 0 are 3 on the left and 1 on the right. They are drawn
// at half scale in the dim colour, with higher sort keys than the choice itself. Pictures 2 and 4
// must not be registered for drawing at all.
TEST_F(FighterChoice, TheDrawShowsTheChoiceBetweenItsFreeNeighbours) {
  const GuestAddr scene = Choosing();
  SetUnlocked(false);
  P(scene, 0).choice = 0;
  Scene4::Draw(g(), scene);
  const GuestAddr panel = S(scene).panels[0];
  const ChoicePanel& p = P(scene, 0);
  EXPECT_EQ(p.pictures[0].base.sortKey, 0);
  EXPECT_EQ(p.pictures[3].base.sortKey, 1);  // previous
  EXPECT_EQ(p.pictures[1].base.sortKey, 2);  // next
  EXPECT_EQ(float(p.pictures[3].position.x), 220.0f);
  EXPECT_EQ(float(p.pictures[1].position.x), 420.0f);
  EXPECT_EQ(float(p.pictures[1].base.colourA[0]), 0.25f);
  EXPECT_EQ(float(p.pictures[1].scale.y), 0.5f);
  EXPECT_TRUE(Registered(Picture(panel, 0)));
  EXPECT_TRUE(Registered(Picture(panel, 1)));
  EXPECT_TRUE(Registered(Picture(panel, 3)));
  EXPECT_FALSE(Registered(Picture(panel, 2)));
  EXPECT_FALSE(Registered(Picture(panel, 4)));
  // The inactive panel draws nothing.
  EXPECT_FALSE(Registered(AddrOf(S(scene).panels[1], &ChoicePanel::pictures)));
}

}  // namespace
}  // namespace qf::test
