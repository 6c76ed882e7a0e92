/*
 * Drives the two fighter-choosing states of Scene7 one frame at a time and checks how pads take,
 * leave and swap panels, when a state ends and which state it requests next. Tests of a running
 * state build their scene with Selecting, which also spends the entry frame, then press buttons
 * through Frame or call Run directly, and read back driving pads, done flags, pending states and
 * sounds. The last two tests skip the state machine: they fill panels by hand and call
 * EnsureTwoPlayers and EnsureTwoColours directly. Session and profile settings sit outside the
 * scene, so a test that changes them ends the session or sets the profile field for each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/input/input_globals.h"
#include "tests/scenes/support/selection_fixture.h"

namespace qf::test {
namespace {

// Button masks, which can be combined in one press. Both kBack and kB act as "back" in these
// states.
constexpr uint32_t kStart = 0x400000, kBack = 0x800000, kB = 0x2000;
// kNext and kPrevious are the shoulder buttons that move a pad forward or backward through the
// panel slots.
constexpr uint32_t kNext = 0x80000, kPrevious = 0x40000, kY = 0x8000;

class SelectionStates : public SelectionTest {
 protected:
  // A scene with panels in `slots`, pads on `pads` (pad p on slot p), entered into `state`.
  GuestAddr Selecting(uint8_t mode, std::vector<uint32_t> slots, std::vector<uint32_t> pads,
                      int16_t state = Scene7::kSelectFighters) {
    // A pad may be listed without a matching slot, which gives a pad that has no panel of its own.
    for (uint32_t p : pads) SetPad(p, uint8_t(p));
    const GuestAddr scene = NewScene(mode);
    for (uint32_t s : slots) AddPanel(scene, s);
    Enter(scene, state);
    // This run consumes the state's entry work, so the first Frame of a test already sees normal
    // handling. Sounds are cleared afterwards so that tests compare only what their own presses
    // caused.
    EXPECT_EQ(Run(scene), 1u);
    ClearSounds();
    return scene;
  }
  SelectionPanel& Panel(GuestAddr scene, uint32_t j) { return P(S(scene).panels[j]); }
  // One frame of the state with `bits` pressed on `slot`.
  uint32_t Frame(GuestAddr scene, uint32_t slot, uint32_t bits) {
    PressSlot(scene, slot, bits);
    const uint32_t r = Run(scene);
    // The bits are released after the run, so a later Run or a press on another slot does not see
    // them again.
    PressSlot(scene, slot, 0);
    return r;
  }
};

TEST_F(SelectionStates, TheEntryHandsEachPanelItsOwnPadAndRequestsThePhasesState) {
  for (const int16_t state : {Scene7::kSelectFighters, Scene7::kSecondSelection}) {
    const GuestAddr scene = NewScene(1);
    // Only pad 1 is set, so the entry must leave panel 0 undriven (-1) and give panel 1 to pad 1.
    SetPad(1, 1);
    for (uint32_t j : {0u, 1u}) AddPanel(scene, j);
    // A stale done flag is planted, on a slot without a panel, to show that the entry clears it.
    S(scene).done[3] = 1;
    Enter(scene, state);
    EXPECT_EQ(Run(scene), 1u);
    const bool second = state == Scene7::kSecondSelection;
    EXPECT_EQ(S(scene).phase, second ? 2u : 1u);
    EXPECT_EQ(S(scene).done[3], 0);
    EXPECT_EQ(S(scene).countdownB.count, 3600);
    for (uint32_t j : {0u, 1u}) {
      const SelectionPanel& p = Panel(scene, j);
      // The first selection requests panel state 1 and the second requests 3.
      EXPECT_EQ(p.state.pending, second ? 3 : 1);
      EXPECT_EQ(p.state.first, 1);
      EXPECT_EQ(p.active, 1);
    }
    EXPECT_EQ(Panel(scene, 0).drivingPad, -1);
    EXPECT_EQ(Panel(scene, 1).drivingPad, 1);
  }
}

TEST_F(SelectionStates, StartMarksAPadDoneAndReleasesItsPanelBackUndoesItOffline) {
  // Pad 0 stays undone throughout; if every pad were done, the selection would end instead of
  // returning 1.
  const GuestAddr scene = Selecting(1, {0, 1}, {0, 1});
  EXPECT_EQ(Frame(scene, 1, kStart), 1u);
  EXPECT_EQ(S(scene).done[1], 1);
  EXPECT_EQ(Panel(scene, 1).drivingPad, -1);
  EXPECT_EQ(Panel(scene, 1).state.pending, 1);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{1});
  // A done pad ignores start and the shoulders.
  Frame(scene, 1, kStart | kNext);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{1});
  EXPECT_EQ(Frame(scene, 1, kB), 1u);
  EXPECT_EQ(S(scene).done[1], 0);
  EXPECT_EQ(Panel(scene, 1).drivingPad, 1);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{1, 333}));

  // In a session a done pad stays done, and pad 0's back leaves nothing.
  SessionState(6);
  Frame(scene, 1, kStart);
  Frame(scene, 1, kBack);
  EXPECT_EQ(S(scene).done[1], 1);
  // Offline the same press would leave for the rules page; in a session the pending state must not
  // change.
  EXPECT_EQ(Frame(scene, 0, kBack), 1u);
  EXPECT_EQ(S(scene).state.pending, Scene7::kSelectFighters);
  EndSession();
}

TEST_F(SelectionStates, APadWithoutAPanelIsDoneWithoutReleasingAnything) {
  const GuestAddr scene = Selecting(2, {0, 1}, {0, 1, 2});
  // Start wins over the shoulder pressed with it: pad 2 becomes done and panels 0 and 1 keep their
  // pads.
  Frame(scene, 2, kStart | kNext);
  EXPECT_EQ(S(scene).done[2], 1);
  EXPECT_EQ(Panel(scene, 0).drivingPad, 0);
  EXPECT_EQ(Panel(scene, 1).drivingPad, 1);
  ClearSounds();
  Frame(scene, 2, kBack);
  EXPECT_EQ(S(scene).done[2], 0) << "undone, with no panel of its own to take back";
}

TEST_F(SelectionStates, PadZerosBackLeavesTheSelection) {
  struct Case {
    const char* what;
    uint8_t mode;
    int16_t state, panel0State;
    // What the frame returns. It is 1 for the rules page even though another state is pending, so
    // the return value alone does not tell whether the scene is leaving.
    uint32_t answer;
    int16_t next;
    uint32_t result;
  } cases[] = {
      {"rules page", 1, Scene7::kSelectFighters, 1, 1, Scene7::kRulesPage, 0},
      {"game mode 3", 3, Scene7::kSelectFighters, 1, 0, Scene7::kFadeOut, 2},
      {"second selection", 1, Scene7::kSecondSelection, 3, 0, Scene7::kSelectFighters, 0},
      {"second selection, settings", 1, Scene7::kSecondSelection, 2, 0, Scene7::kSelectFighters, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GuestAddr scene = Selecting(c.mode, {0}, {0}, c.state);
    // Back depends on the panel's state: in panel state 2 it still leaves the second selection,
    // but not the first, as the next test shows.
    InPanelState(S(scene).panels[0], c.panel0State);
    EXPECT_EQ(Frame(scene, 0, kB), c.answer);
    EXPECT_EQ(S(scene).state.pending, c.next);
    EXPECT_EQ(S(scene).base.exitCode, c.result);
    EXPECT_EQ(Panel(scene, 0).state.pending, 5);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  }
}

TEST_F(SelectionStates, PadZerosBackStaysWhileItsPanelIsInTheSettings) {
  // Pad 1 is there only to stay undone. With pad 0 alone, its start would finish the selection and
  // the frame would return 0.
  const GuestAddr scene = Selecting(1, {0}, {0, 1});
  InPanelState(S(scene).panels[0], 2);
  EXPECT_EQ(Frame(scene, 0, kB | kStart), 1u);
  EXPECT_EQ(S(scene).state.pending, Scene7::kSelectFighters);
  EXPECT_EQ(S(scene).done[0], 1) << "the normal handling runs";
}

TEST_F(SelectionStates, TheShouldersMoveAPadToTheNextFreePanelItMayTake) {
  // Slots 0, 2 and 5 have pads; the panels of 1, 3 and 4 have none.
  const GuestAddr scene = Selecting(1, {0, 1, 2, 3, 4, 5}, {0, 2, 5});
  // Pad 2 forward: 3 is free and pad-less.
  Frame(scene, 2, kNext);
  EXPECT_EQ(Panel(scene, 2).drivingPad, -1);
  EXPECT_EQ(Panel(scene, 3).drivingPad, 2);
  EXPECT_EQ(Panel(scene, 3).state.pending, 1);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  // Back to its own panel, free again.
  Frame(scene, 2, kPrevious);
  EXPECT_EQ(Panel(scene, 2).drivingPad, 2);
  // Pad 0 backward wraps to 11, 10, ... and stops at 4, skipping pad 5's own panel.
  Frame(scene, 0, kPrevious);
  EXPECT_EQ(Panel(scene, 4).drivingPad, 0);
  EXPECT_EQ(Panel(scene, 0).drivingPad, -1);
  // Both shoulders go forward.
  Frame(scene, 0, kNext | kPrevious);
  EXPECT_EQ(Panel(scene, 0).drivingPad, 0) << "4 -> 5 taken, 0 its own";
}

TEST_F(SelectionStates, NoEligiblePanelWithinTwelveStepsIsSilent) {
  const GuestAddr scene = Selecting(1, {0, 1}, {0, 1});
  Frame(scene, 0, kNext);
  // Backward from 1 the search meets panel 0, driven by pad 0, then the empty slots 11 down to 2,
  // so nothing moves.
  Frame(scene, 1, kPrevious);
  EXPECT_EQ(Panel(scene, 0).drivingPad, 0);
  EXPECT_EQ(Panel(scene, 1).drivingPad, 1);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SelectionStates, TheSecondSelectionMovesOnlyToResolvedFightersAndKeepsThePanelsStates) {
  const GuestAddr scene = Selecting(1, {0, 1, 2}, {0}, Scene7::kSecondSelection);
  // Panel 1 is free but has no resolved fighter, so the move from 0 must pass it and land on 2.
  Panel(scene, 1).resolvedFighterId = kNoFighterId;
  Panel(scene, 2).resolvedFighterId = 7;
  InPanelState(S(scene).panels[2], 3);
  Frame(scene, 0, kNext);
  EXPECT_EQ(Panel(scene, 1).drivingPad, -1);
  EXPECT_EQ(Panel(scene, 2).drivingPad, 0);
  // The pending state could not show this, because the second selection's own request is also 3.
  // The first flag is set by a request, so 0 proves that none was made.
  EXPECT_EQ(Panel(scene, 2).state.first, 0) << "no new request in state 8";
  EXPECT_EQ(Panel(scene, 0).state.pending, 3);
}

TEST_F(SelectionStates, ASessionPadWhoseUserTheSessionDoesNotKnowIsDone) {
  const GuestAddr scene = Selecting(0, {0, 1}, {0, 1});
  SessionMember(0, 0, 0, 1);  // known
  // Member 1 is not known and its inputs have not reached the frame being played.
  g().set_u32(kPlayFrame, 5);
  EXPECT_EQ(Run(scene), 1u);
  EXPECT_EQ(S(scene).done[0], 0);
  EXPECT_EQ(S(scene).done[1], 1);
  EXPECT_EQ(Panel(scene, 1).drivingPad, -1);
  EndSession();
}

TEST_F(SelectionStates, TheSessionsTimeLimitEndsTheChoosing) {
  const GuestAddr scene = Selecting(0, {0}, {0});
  // The member is made known so that its pad is not marked done as in the test above, which would
  // end the choosing without the countdown.
  SessionMember(0, 0, 0, 1);
  // A count of 1 still lets the frame run; only at 0 does the state move on, although pad 0 never
  // pressed start.
  S(scene).countdownB.count = 1;
  EXPECT_EQ(Run(scene), 1u);
  S(scene).countdownB.count = 0;
  ClearSounds();
  EXPECT_EQ(Run(scene), 0u);
  EXPECT_EQ(S(scene).state.pending, Scene7::kSecondSelection);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{1});
  EndSession();
}

TEST_F(SelectionStates, AllDoneResolvesThePanelsAndMovesOnByGameMode) {
  struct Case {
    uint8_t mode;
    int16_t state, next;
    uint32_t result;
  } cases[] = {
      {3, Scene7::kSelectFighters, Scene7::kFadeOut, 1},
      {2, Scene7::kSelectFighters, Scene7::kAllReady, 0},
      {1, Scene7::kSelectFighters, Scene7::kSecondSelection, 0},
      {0, Scene7::kSelectFighters, Scene7::kSecondSelection, 0},
      {1, Scene7::kSecondSelection, Scene7::kAllReady, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.state);
    const GuestAddr scene = Selecting(c.mode, {0}, {0}, c.state);
    // The chosen id 9 and the resolved id 3 differ on purpose: 9 afterwards means the panel was
    // resolved in this frame, 3 means the earlier result was kept.
    Panel(scene, 0).fighterId = 9;
    Available(9);
    Panel(scene, 0).resolvedFighterId = 3;
    EXPECT_EQ(Frame(scene, 0, kStart), 0u);
    EXPECT_EQ(S(scene).state.pending, c.next);
    EXPECT_EQ(S(scene).base.exitCode, c.result);
    EXPECT_EQ(Panel(scene, 0).state.pending, 5);
    EXPECT_EQ(Panel(scene, 0).resolvedFighterId, c.state == Scene7::kSelectFighters ? 9 : 3)
        << "resolved only when the fighters are chosen";
  }
}

TEST_F(SelectionStates, GameModeThreeOpensTheProfilePagesWithY) {
  const GuestAddr scene = Selecting(3, {0}, {0});
  EXPECT_EQ(Frame(scene, 0, kY), 0u);
  EXPECT_EQ(S(scene).state.pending, Scene7::kOutro);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  const GuestAddr other = Selecting(1, {0}, {0});
  EXPECT_EQ(Frame(other, 0, kY), 1u);
  EXPECT_EQ(S(other).state.pending, Scene7::kSelectFighters);
}

TEST_F(SelectionStates, TwoPlayersTakePartInGameModeOne) {
  struct Case {
    const char* what;
    uint8_t mode, rule;
    std::vector<int32_t> fighters;
    // Here 0 counts as taking part and 1 as staying out, the reverse of what the name suggests.
    // Under the rule, {1, 0, 1} has one participant, so the first 1 becomes 0, giving {0, 0, 1}.
    std::vector<uint8_t> takePart;
    // At most one panel is changed: {46, 46, 46} becomes {45, 46, 46}, even though only one panel
    // then has a fighter.
    std::vector<int32_t> fightersAfter;
    std::vector<uint8_t> takePartAfter;
  } cases[] = {
      {"one fighter: the first none turns random",
       1,
       0,
       {46, 5, 46},
       {1, 1, 1},
       {45, 5, 46},
       {1, 1, 1}},
      {"two fighters stay", 1, 0, {46, 5, 6}, {1, 1, 1}, {46, 5, 6}, {1, 1, 1}},
      {"none at all: one random", 1, 0, {46, 46, 46}, {0, 0, 0}, {45, 46, 46}, {0, 0, 0}},
      {"the rule: the first outsider takes part",
       1,
       1,
       {46, 46, 46},
       {1, 0, 1},
       {46, 46, 46},
       {0, 0, 1}},
      {"the rule, two taking part", 1, 1, {46, 46, 46}, {0, 0, 1}, {46, 46, 46}, {0, 0, 1}},
      {"other modes untouched", 0, 0, {46, 46, 5}, {1, 1, 1}, {46, 46, 5}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GuestAddr scene = NewScene(c.mode);
    Profile().option1 = c.rule;
    for (uint32_t j = 0; j < 3; ++j) {
      // Slots 0, 2 and 4 are filled, so the function has to step over slots without a panel.
      const GuestAddr panel = AddPanel(scene, 2 * j);  // with gaps
      P(panel).fighterId = c.fighters[j];
      P(panel).takePart = c.takePart[j];
    }
    Scene7::EnsureTwoPlayers(g(), scene);
    for (uint32_t j = 0; j < 3; ++j) {
      EXPECT_EQ(P(S(scene).panels[2 * j]).fighterId, c.fightersAfter[j]) << j;
      EXPECT_EQ(P(S(scene).panels[2 * j]).takePart, c.takePartAfter[j]) << j;
    }
    // The rule lives in the shared profile, so it is put back to 0 before the next case.
    Profile().option1 = 0;
  }
}

TEST_F(SelectionStates, TwoColoursDifferWhenEveryoneWearsOne) {
  struct Case {
    const char* what;
    uint8_t colourRule;
    // A choice of 12 marks a random colour. Under colour rule 0 such panels are preferred as
    // candidates: choices {1, 12, 12} leave panels 1 and 2, and pick 1 selects panel 2.
    std::vector<int32_t> fighters, colours, choices;
    uint32_t pick, among;  // the candidate drawn, of how many
    // The drawn panel moves to the next colour, wrapping after 11: 6 becomes 7 and 11 becomes 0.
    std::vector<int32_t> after;
  } cases[] = {
      {"different colours stay", 0, {3, 4}, {2, 5}, {12, 12}, 0, 0, {2, 5}},
      {"random choices first", 0, {3, 4, 5}, {11, 11, 11}, {1, 12, 12}, 1, 2, {11, 11, 0}},
      {"no random choice: all", 0, {3, 4}, {6, 6}, {6, 6}, 0, 2, {7, 6}},
      {"rule 1: all", 1, {3, 4}, {6, 6}, {6, 12}, 0, 2, {7, 6}},
      {"those not taking part do not count", 0, {46, 4}, {1, 6}, {12, 6}, 0, 1, {1, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GuestAddr scene = NewScene(1);
    Profile().groupMode = c.colourRule;
    for (uint32_t j = 0; j < c.fighters.size(); ++j) {
      const GuestAddr panel = AddPanel(scene, j);
      P(panel).resolvedFighterId = c.fighters[j];
      P(panel).colourIndex = c.colours[j];
      P(panel).colourChoice = c.choices[j];
    }
    // Cases with among at 0 expect no draw; the 0 scripted for them must stay unused, which the
    // Drawn count confirms.
    ScriptDraws({c.among ? Draw(int32_t(c.pick), int32_t(c.among)) : 0u});
    Scene7::EnsureTwoColours(g(), scene);
    EXPECT_EQ(Drawn(), c.among ? 1u : 0u);
    for (uint32_t j = 0; j < c.fighters.size(); ++j) {
      EXPECT_EQ(P(S(scene).panels[j]).colourIndex, c.after[j]) << j;
    }
  }
}

}  // namespace
}  // namespace qf::test
