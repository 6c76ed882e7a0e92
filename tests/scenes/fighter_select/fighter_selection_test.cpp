/*
 * Tests the fighter selection scene: where a slot's choice is stored, how many panels each game
 * mode opens, what the commit writes, how the arena is settled, and which events move or end the
 * scene. Commit tests attach bare panels to a scene, fill in their fields and destroy the scene,
 * because its destructor is what writes the choice record and the game state. State tests force a
 * state with Enter, run a frame so that its entry step is done, and only then plant a press or a
 * widget result. Session tests build a session and must end it again.
 */
#include "scenes/fighter_select/fighter_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/selection_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

constexpr uint32_t kStart = 0x400000, kBack = 0x800000;

class FighterSelection : public SelectionTest {
 protected:
  FighterSelection() {
    ScreenFadersCreate(g());
    SetPad(0, 0);
  }
  Settings& Set() { return g().ref<Settings>(GetSettings(g())); }
  void Frame(GuestAddr scene) {
    ScreenFadersUpdate(g());
    Scene7::Update(g(), scene);
  }
  // A panel with only its scene and slot, as a commit reads it.
  GuestAddr BarePanel(GuestAddr scene, int32_t slot) {
    // The panel is zeroed and not constructed, so a field that a test leaves alone reads 0.
    const GuestAddr panel = crt::OperatorNew(g(), sizeof(SelectionPanel));
    std::memset(g().host(panel), 0, sizeof(SelectionPanel));
    SelectionPanel& p = g().ref<SelectionPanel>(panel);
    p.scene = scene;
    p.slot = slot;
    // From here the scene reaches the panel through its slot, which is how the destructor finds it
    // to commit.
    S(scene).panels[uint32_t(slot)] = panel;
    return panel;
  }
  // The kind entry of `kind` in the match profile: levels low..high.
  void KindLevels(uint32_t kind, uint8_t low, uint8_t high) {
    const GuestAddr entry =
        ProfileRecord::GetKindEntry(g(), AddrOf(GetGameState(g()), &GameState::profile), kind);
    // Byte 0 of the entry is the lowest level and byte 1 the highest.
    g().set_u8(entry, low);
    g().set_u8(entry + 1, high);
  }
};

// Slot 3 is looked up, 21 bytes past the base, which is 7 bytes a slot. Modes 2 and 3 have their
// own base in the settings, 0 and 1 share the first, and a session overrides the mode and uses the
// player setup.
TEST_F(FighterSelection, TheChoiceRecordFollowsTheSessionAndTheGameMode) {
  struct Case {
    uint8_t mode;
    bool session;
    GuestAddr base;
  } cases[] = {
      {2, false, GetSettings(g()) + 88},   {3, false, GetSettings(g()) + 116},
      {0, false, GetSettings(g())},        {1, false, GetSettings(g())},
      {2, true, GetPlayerSetup(g()) + 45},
  };
  for (const Case& c : cases) {
    GS().gameMode = c.mode;
    if (c.session) SessionState(6);
    EXPECT_EQ(GetSlotChoiceRecord(g(), 0xDEAD, 3), c.base + 21) << int(c.mode) << c.session;
    if (c.session) EndSession();
  }
}

TEST_F(FighterSelection, TheGameModeSetsThePanelCountAndTheRoadAfterTheFadeIn) {
  struct Case {
    uint8_t mode;
    uint32_t panels;
    int16_t after;
  } cases[] = {{2, 2, 5}, {3, 1, 7}, {0, 12, 5}, {1, 12, 5}};
  for (const Case& c : cases) {
    const GuestAddr scene = NewScene(c.mode);
    EXPECT_EQ(S(scene).panelCount, c.panels) << int(c.mode);
    EXPECT_EQ(S(scene).stateAfterFadeIn, c.after) << int(c.mode);
    EXPECT_EQ(S(scene).banner, 0u);
  }
}

TEST_F(FighterSelection, TheCommitWritesTheRecordAndGameStateForTheSlot) {
  // A table entry is 8 bytes, the kind followed by the variant.
  image().U32(kFighterTable + 8 * 7, 5);  // id 7: kind 5, variant 2
  image().U32(kFighterTable + 8 * 7 + 4, 2);
  // Levels 10 to 30 have their middle at 20. An offset of 3 gives 23, 40 would give 60 and stops
  // at 30, and -40 would give -20 and stops at 10.
  KindLevels(5, 10, 30);
  struct Case {
    const char* what;
    uint8_t mode;
    int32_t id, offset, choiceOffset;
    uint8_t variantToggle;
    uint8_t kind, variant, level;  // level 0xEE: left as planted
    int8_t recordOffset;
    // The choice offset is stored in a signed byte and saturates: 200 becomes 127 and -300 becomes
    // -128. Ids 45 and 46 commit kind 255 and leave the level as it was. The variant comes from
    // the table only with the toggle on. Game mode 3 commits level 0 and colour 0 but keeps kind
    // and variant.
    uint8_t colour;
  } cases[] = {
      {"in range", 0, 7, 3, -5, 1, 5, 2, 23, -5, 9},
      {"above the maximum", 0, 7, 40, 200, 0, 5, 0, 30, 127, 9},
      {"below the minimum", 0, 7, -40, -300, 1, 5, 2, 10, -128, 9},
      {"random", 0, 45, 3, 0, 1, 255, 0, 0xEE, 0, 9},
      {"none", 0, 46, 3, 0, 1, 255, 0, 0xEE, 0, 9},
      {"game mode 3", 3, 7, 3, 0, 1, 5, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GuestAddr scene = NewScene(c.mode);
    const GuestAddr panel = BarePanel(scene, 0);
    SelectionPanel& p = g().ref<SelectionPanel>(panel);
    // The chosen values go to the choice record and the resolved ones to the game state. They are
    // planted with different numbers so that a mix-up shows.
    p.fighterId = 12;
    p.levelOffset = c.choiceOffset;
    p.secondChoice = 4;
    p.colourChoice = 6;
    p.takePart = 1;
    p.statMode = 1;
    p.variantToggle = c.variantToggle;
    p.resolvedFighterId = c.id;
    p.resolvedLevelOffset = c.offset;
    p.resolvedSecondChoice = 0x1234;
    p.colourIndex = 9;
    for (uint8_t r = 0; r < 4; ++r) {
      // The value names its place, row times 10 plus byte, so the 30 and 35 read below come from
      // row 3, bytes 0 and 5.
      for (uint8_t b = 0; b < 6; ++b) p.statRows[r][b] = uint8_t(10 * r + b);
    }
    GS().slotRecords[0].level = 0xEE;
    // Taken out of the fixture's list first, as the scene is deleted right here.
    std::erase(scenes_, scene);
    Scene7::DeletingDestructor(g(), scene, 1);
    const SlotEntry& e = g().ref<SlotEntry>(GetSlotChoiceRecord(g(), 0, 0));
    EXPECT_EQ(e.fighterId, 12);
    EXPECT_EQ(e.levelOffset, c.recordOffset);
    EXPECT_EQ(e.furtherChoice, 4);
    EXPECT_EQ(e.colourChoice, 6);
    EXPECT_EQ(e.statMode, 1);
    EXPECT_EQ(e.takePart, 1);
    EXPECT_EQ(e.variantToggle, c.variantToggle);
    EXPECT_EQ(uint8_t(GS().slotEntries[0]), c.kind);
    EXPECT_EQ(GS().slotBytesA[0], c.variant);
    EXPECT_EQ(GS().slotRecords[0].level, c.level);
    EXPECT_EQ(uint16_t(GS().slotHalfwords[0]), 0x1234);
    EXPECT_EQ(GS().slotBytesB[0], c.colour);
    // Stat mode 1 takes the row at +166.
    EXPECT_EQ(GS().statRecords[0][0], 30);
    EXPECT_EQ(GS().statRecords[0][5], 35);
  }
}

TEST_F(FighterSelection, TheStatRowFollowsTheStatMode) {
  for (int32_t mode : {0, 1, 2}) {
    const GuestAddr scene = NewScene();
    const GuestAddr panel = BarePanel(scene, 4);
    SelectionPanel& p = g().ref<SelectionPanel>(panel);
    p.resolvedFighterId = 46;
    p.statMode = mode;
    for (uint8_t r = 0; r < 4; ++r) p.statRows[r][2] = uint8_t(r + 1);
    std::erase(scenes_, scene);
    Scene7::DeletingDestructor(g(), scene, 1);
    // Row r holds r + 1, so the expected values mean row 2 for mode 0, row 3 for mode 1 and row 1
    // for mode 2. The row is written even though no fighter was resolved for the slot.
    EXPECT_EQ(GS().statRecords[4][2], mode == 1 ? 4 : mode == 2 ? 2 : 3) << mode;
  }
}

// Option 22 stands for random and must end below 22. Game mode 3 gives arena 8 even with that
// option. In the other two cases the planted 17 has to survive.
TEST_F(FighterSelection, TheArenaIsResolvedOnlyForRandomAndInGameModeThree) {
  struct Case {
    uint8_t mode, option;
    bool random;
    uint8_t arena;
  } cases[] = {{3, 22, false, 8}, {0, 22, true, 0}, {0, 5, false, 17}, {2, 21, false, 17}};
  for (const Case& c : cases) {
    const GuestAddr scene = NewScene(c.mode);
    Set().arenaOption = c.option;
    GS().arenaNumber = 17;
    Frame(scene);  // the entry asks the loader to settle
    EXPECT_EQ(S(scene).state.current, Scene7::kResolveArena);
    // The state waits until the loader reports that it has stopped; setting the flag lets the next
    // frame settle the arena and move on.
    g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal).stopped = 1;
    Frame(scene);
    EXPECT_NE(S(scene).state.current, Scene7::kResolveArena) << int(c.option);
    if (c.random) {
      EXPECT_LT(GS().arenaNumber, 22);
    } else {
      EXPECT_EQ(GS().arenaNumber, c.arena) << int(c.mode) << " " << int(c.option);
    }
  }
}

TEST_F(FighterSelection, ALostSessionEndsWithThreeOnceTheWarningIsShown) {
  const GuestAddr scene = NewScene();
  Hold(scene);
  SessionState(3);  // a session service in state 3 counts as lost
  for (int16_t state : {int16_t(2), int16_t(12)}) {
    // Current and pending are set alike and first is cleared, so the state runs as one already
    // under way, with no entry step and no change of state.
    StateLatch& l = S(scene).state;
    l.current = state;
    l.pending = state;
    l.first = 0;
    Frame(scene);
    EXPECT_NE(S(scene).base.exitCode, 3u) << state;
  }
  // The same lost session ends the scene with code 3 from this state, where states 2 and 12 did
  // not.
  Enter(scene, Scene7::kAllReady);
  Frame(scene);
  EXPECT_EQ(S(scene).base.exitCode, 3u);
  EndSession();
}

TEST_F(FighterSelection, InASessionTheFirstLocalUserInStateOneControlsTheScene) {
  const GuestAddr scene = NewScene();
  EXPECT_EQ(Scene7::GetControllingPlayer(g(), scene), 0);  // no session
  SessionMember(0, 0, 0, 1);
  SessionMember(1, 0, 0, 1, 2);  // a state other than 1 does not count
  SessionMember(2, 0, 0, 1, 1);
  SessionMember(3, 0, 0, 1, 1);
  // Users 2 and 3 are both in state 1, and the lower one controls.
  EXPECT_EQ(Scene7::GetControllingPlayer(g(), scene), 2);
  // Only the users below the member count are asked; with none in state 1, user 0 controls.
  g().ref<SessionMemberTable>(kSessionMemberTable).memberCount = 2;
  EXPECT_EQ(Scene7::GetControllingPlayer(g(), scene), 0);
  EndSession();
}

TEST_F(FighterSelection, AllReadyStartsWithStartAndGoesBackOffline) {
  const GuestAddr scene = NewScene();
  Enter(scene, Scene7::kAllReady);
  Frame(scene);
  EXPECT_EQ(S(scene).phase, 3u);
  // The countdown is set to 1800 on entry and the same frame already takes one off.
  EXPECT_EQ(S(scene).countdownB.count, 1800 - 1);
  ClearSounds();
  S(scene).listeners[0].pad.pressed = kBack;
  Frame(scene);
  EXPECT_EQ(S(scene).state.pending, Scene7::kSelectFighters);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  // Entering afresh puts the state back to its start, so the Start press is tested without the
  // back press before it.
  Enter(scene, Scene7::kAllReady);
  Frame(scene);
  S(scene).listeners[0].pad.pressed = kStart;
  Frame(scene);
  EXPECT_EQ(S(scene).base.exitCode, 1u);
  EXPECT_EQ(S(scene).state.current, Scene7::kFadeOut);
}

TEST_F(FighterSelection, TheRulesPageOfGameModeTwoStartsFromPresetSevenThenFoldsTheSettings) {
  const GuestAddr scene = NewScene(2);
  Enter(scene, Scene7::kRulesPage);
  Frame(scene);
  const GuestAddr profile = AddrOf(GetGameState(g()), &GameState::profile);
  Set().playerListOptions[0] = 0;
  Set().playerListOptions[1] = 6;
  Set().playerListOptions[2] = 1;
  Set().playerListOptions[3] = 1;
  Set().playerListOptions[4] = 0;
  Widget& page = g().ref<Widget>(AddrOf(scene, &Scene7::optionsMenu));
  page.closedByAccept = 1;
  page.closedByBack = 1;  // deciding wins
  // The bits are planted as ones, so those the fold clears are visible: the masked 0x06 becomes
  // 0x04 and the masked 0x03 becomes 0x01.
  g().set_u8(profile + 31, 0xFF);
  g().set_u16(profile + 32, 0xFFFF);
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene7::kIntro);
  EXPECT_EQ(g().u8(profile + 4), 6);
  EXPECT_EQ(g().u8(profile + 31) & 0x06, 0x04);
  EXPECT_EQ(g().u16(profile + 32) & 0x03, 0x01);
  // Exit code 0 shows that the back result, set along with the accept, was not acted on.
  EXPECT_EQ(S(scene).base.exitCode, 0u);
}

TEST_F(FighterSelection, BackingOutOfTheRulesPageEndsWithTwo) {
  const GuestAddr scene = NewScene(0);
  Hold(scene);
  Enter(scene, Scene7::kRulesPage);
  Frame(scene);
  // Outside game mode 2 the rules are shown in the profile pages, so it is that widget which gets
  // closed here.
  g().ref<Widget>(AddrOf(scene, &Scene7::profilePages)).closedByBack = 1;
  for (int n = 0; n < 20 && HolderResult() == 0; ++n) Frame(scene);
  EXPECT_EQ(HolderResult(), 2u);
}

TEST_F(FighterSelection, OutroLeadsToTheProfilePageAndBackToTheIntro) {
  const GuestAddr scene = NewScene(0);
  Enter(scene, Scene7::kOutro);
  int frames = 0;
  while (S(scene).state.current != Scene7::kProfilePage && frames < 40) {
    Frame(scene);
    ++frames;
  }
  // The outro runs its course before the profile page becomes current, 13 frames from the forced
  // entry.
  EXPECT_EQ(frames, 13);
  // The same widget closed by back ended the scene on the rules page; from the profile page it
  // returns to the intro.
  g().ref<Widget>(AddrOf(scene, &Scene7::profilePages)).closedByBack = 1;
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene7::kIntro);
}

}  // namespace
}  // namespace qf::test
