/*
 * Drives the selection panel's per-frame logic with pressed-button words and checks the panel
 * fields, sounds and drawn parts that result. A base fixture builds a scene and one panel driven
 * by pad 0; two derived fixtures put that panel in state 1, where a fighter is chosen, or state 2,
 * where its settings are edited. A test plants table values or rules, sets the fields it starts
 * from, presses buttons and reads the outcome. Panels and tables live in guest memory, so they are
 * reached through addresses and the accessors of the fixtures. Many tests are tables of cases
 * sharing one panel, so each case sets again the fields it depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/image_constants.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "tests/core/support/text_draw_fixture.h"
#include "tests/scenes/support/selection_fixture.h"
#include "ui/widgets/widget.h"

namespace qf::test {
namespace {

using rex::AddrOf;

// Each button is its own bit, so a test can OR several together to see which one the panel obeys.
constexpr uint32_t kLeft = 0x04, kRight = 0x08, kUp = 0x01, kDown = 0x02;
// The stick has separate bits from the directions above; the cases mix both to show that they act
// alike.
constexpr uint32_t kStickLeft = 0x40, kStickRight = 0x80;
constexpr uint32_t kA = 0x1000, kB = 0x2000, kX = 0x4000, kY = 0x8000;
constexpr uint32_t kLeftShoulder = 0x10000, kRightShoulder = 0x20000, kBack = 0x800000;

class SelectionPanelInput : public SelectionTest {
 protected:
  SelectionPanelInput() {
    SetPad(0, 0);
    scene_ = NewScene(1);
    panel_ = AddPanel(scene_, 0);
    Panel().drivingPad = 0;
  }
  SelectionPanel& Panel() { return P(panel_); }
  // A new panel of slot `slot` (without a pad of its own unless it is 0), driven by pad 0.
  void UsePanel(uint32_t slot) {
    // From here panel_, and with it Panel(), Press and Update, refers to the new panel; the test
    // does not return to the former one.
    panel_ = AddPanel(scene_, slot);
    Panel().drivingPad = 0;
  }
  // The answer is 0 when the press asks for another state or toggles the variant, and 1 for cursor
  // moves and refusals. The sound list starts afresh with each press, so a test that reads it sees
  // the last press only.
  uint32_t Press(uint32_t bits) { return PressAndRun(scene_, panel_, bits); }
  void Update() { SelectionPanel::Update(g(), panel_); }
  void Neighbours(uint32_t id, int16_t left, int16_t right, int16_t up, int16_t down) {
    // An entry is four 16-bit fighter ids, 8 bytes in all, in the order left, right, up, down.
    // Fighter 10's entry thus begins 80 bytes into the table.
    const GuestAddr e = kFighterNavigationTable + 8 * id;
    image().U16(e, uint16_t(left));
    image().U16(e + 2, uint16_t(right));
    image().U16(e + 4, uint16_t(up));
    image().U16(e + 6, uint16_t(down));
  }
  // The expected value of channel c in colour row `row`, different for each pair: row 2, channel 1
  // gives 2.25. Quarters are exact in a float, so the tests can compare with equality.
  float Colour(int32_t row, uint32_t c) { return float(row) + 0.25f * float(c); }

  GuestAddr scene_ = 0, panel_ = 0;
};

TEST_F(SelectionPanelInput, TheTintStartsEachPhaseOnItsColourAndSlidesToTheNext) {
  Update();  // the countdown is 0 from the start: phase 1 on its own colour
  EXPECT_EQ(Panel().colourPhase, 1);
  EXPECT_EQ(Panel().countdown.count, 30);
  EXPECT_EQ(Panel().tint.r, Colour(1, 0));
  EXPECT_EQ(Panel().tint.g, Colour(1, 1));
  EXPECT_EQ(Panel().tint.b, Colour(1, 2));
  EXPECT_EQ(Panel().tint.a, 1.0f);
  // After 15 of the 30 ticks red lies midway between rows 1 and 2, at 1.0 and 2.0, hence 1.5.
  for (int n = 0; n < 15; ++n) Update();
  EXPECT_EQ(Panel().countdown.count, 15);
  EXPECT_EQ(Panel().tint.r, 1.5f) << "half way from colour 1 to colour 2";
  for (int n = 0; n < 15; ++n) Update();
  EXPECT_EQ(Panel().colourPhase, 2) << "30 ticks a phase";
  EXPECT_EQ(Panel().tint.g, Colour(2, 1));
  // 11 is the last phase, and a count of 1 makes the next tick end it, so the phase wraps to 0.
  Panel().colourPhase = 11;
  Panel().countdown.count = 1;
  Update();
  EXPECT_EQ(Panel().colourPhase, 0);
  EXPECT_EQ(Panel().tint.b, Colour(0, 2));
  // A reload of 0 takes the next colour whole.
  Panel().countdown.count = 5;
  // The phase is 0 here, so the next colour is row 1. Red reaches 1.0 at once although 5 ticks
  // were left, since a total of 0 gives no fraction to slide by.
  Panel().countdown.total = 0;
  Update();
  EXPECT_EQ(Panel().tint.r, Colour(1, 0));
}

TEST_F(SelectionPanelInput, TheSweepRunsDownAndRestartsAtOne) {
  // Each update subtracts the step, and a result under the second value restarts the sweep. 0.5
  // becomes 0.25 and stays; 0.0 would become -0.25, which is below -0.1, so it turns into 1.
  image().F32(kSweepStep, 0.25f);
  image().F32(addr::kLevelWeight, -0.1f);
  Panel().sweep = 0.5f;
  Update();
  EXPECT_EQ(Panel().sweep, 0.25f);
  Panel().sweep = 0.0f;
  Update();
  EXPECT_EQ(Panel().sweep, 1.0f) << "-0.25 is below the bound";
}

TEST_F(SelectionPanelInput, TheStateMachineEndsTheFrameOutsideTheChoosingStates) {
  // None of these states takes input: X is held down, yet the state stays as it was. State 5 alone
  // also clears `active`.
  for (int16_t state : {0, 4, 5, 7, -1}) {
    InPanelState(panel_, state);
    Panel().active = 1;
    PressSlot(scene_, 0, kX);
    EXPECT_EQ(RunPanel(panel_), 1u) << state;
    EXPECT_EQ(Panel().state.current, state);
    EXPECT_EQ(Panel().active, state == 5 ? 0 : 1) << state;
  }
}

TEST_F(SelectionPanelInput, ThePressedWordIsTheDrivingPadsOrZero) {
  PressSlot(scene_, 0, kA);
  EXPECT_EQ(SelectionPanel::GetPressedButtons(g(), panel_), kA);
  Panel().drivingPad = -1;
  EXPECT_EQ(SelectionPanel::GetPressedButtons(g(), panel_), 0u);
  Panel().drivingPad = 0;
  SetPad(0, kNoPad);
  EXPECT_EQ(SelectionPanel::GetPressedButtons(g(), panel_), 0u) << "the slot lost its pad";
}

// An answer of 0 means the press was used up by the toggle; 1 lets the caller go on to other
// buttons.
TEST_F(SelectionPanelInput, YTogglesTheVariantOnlyInGameModeOneOfflineForAPresentPlayer) {
  struct Case {
    uint8_t mode;
    bool session, ownPad;
    uint32_t answer;
  } cases[] = {{1, false, true, 0}, {0, false, true, 1}, {1, true, true, 1}, {1, false, false, 1}};
  for (const Case& c : cases) {
    // The padless case has to stay last, because the panel of slot 4 remains in use for whatever
    // case follows it.
    if (!c.ownPad) UsePanel(4);
    GS().gameMode = c.mode;
    if (c.session) SessionMember(0, 0, 0, 1);
    Panel().variantToggle = 0;
    PressSlot(scene_, 0, kY);
    ClearSounds();
    EXPECT_EQ(SelectionPanel::HandleVariantToggle(g(), panel_), c.answer);
    EXPECT_EQ(Panel().variantToggle, c.answer == 0 ? 1 : 0);
    EXPECT_EQ(Sounds().size(), c.answer == 0 ? 1u : 0u);
    if (c.answer == 0) {
      EXPECT_EQ(Sounds()[0], 338u);
      // The Y press is still in the pressed word, so a second call toggles again without a new
      // press.
      EXPECT_EQ(SelectionPanel::HandleVariantToggle(g(), panel_), 0u);
      EXPECT_EQ(Panel().variantToggle, 0) << "and back";
    }
    // Ends the session a case may have started, so that the next case runs offline again.
    EndSession();
  }
}

class PanelFighterChoice : public SelectionPanelInput {
 protected:
  PanelFighterChoice() {
    InPanelState(panel_, 1);
    Panel().fighterId = 10;
    Available(10);
    Available(11);
    // Fighter 10 has four different neighbours, so the resulting id tells which direction was
    // followed. Fighter 11 has 46 on its right, and 46 leads on to 44, which exercises the extra
    // step taken when 46 is not allowed.
    Neighbours(10, 9, 11, 4, 16);
    Neighbours(11, 10, 46, 5, 11);
    Neighbours(46, 40, 44, 41, 42);
  }
};

// 45 is accepted without being made available, while 46, an unlocked but not enabled fighter and
// an unknown one are refused. A refusal plays 339 and leaves state 1 pending.
TEST_F(PanelFighterChoice, XOpensTheSettingsOfAFighterThatMayBeChosenInTheSameFrame) {
  Unlock(12);  // not enabled
  struct Case {
    int32_t fighter;
    uint32_t answer, sound;
    int16_t pending;
  } cases[] = {{10, 0, 69, 2}, {45, 0, 69, 2}, {12, 1, 339, 1}, {13, 1, 339, 1}, {46, 1, 339, 1}};
  for (const Case& c : cases) {
    InPanelState(panel_, 1);
    Panel().fighterId = c.fighter;
    // Right is held along with X to show that the cursor stays put even when X is refused.
    EXPECT_EQ(Press(kX | kRight), c.answer) << c.fighter;
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{c.sound}) << c.fighter;
    EXPECT_EQ(Panel().state.pending, c.pending);
    EXPECT_EQ(Panel().fighterId, c.fighter) << "X before the directions";
  }
  InPanelState(panel_, 1);
  Panel().fighterId = 10;
  PressSlot(scene_, 0, kX);
  Update();
  EXPECT_EQ(Panel().state.current, 2) << "state 2 entered in the same frame";
}

// Left and right come before up and down, up before down, any direction before the shoulders, and
// the left shoulder before the right. Left shoulder goes to 45; right shoulder goes to 46, or to
// 45 where 46 is not allowed, as for this panel with its own pad.
TEST_F(PanelFighterChoice, DirectionsStepTheGridShouldersJumpToRandomOrNone) {
  struct Case {
    const char* what;
    int32_t from;
    uint32_t pressed;
    int32_t to;
  } cases[] = {
      {"left", 10, kLeft, 9},
      {"stick right", 10, kStickRight, 11},
      {"up", 10, kUp, 4},
      {"down", 10, kDown, 16},
      {"diagonal: left first", 10, kLeft | kUp, 9},
      {"diagonal: right first", 10, kRight | kDown, 11},
      {"up before down", 10, kUp | kDown, 4},
      {"directions over shoulders", 10, kLeft | kLeftShoulder, 9},
      {"left shoulder over right", 10, kLeftShoulder | kRightShoulder, 45},
      {"right shoulder: 46 not allowed", 10, kRightShoulder, 45},
      {"46 not allowed: one more step", 11, kRight, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel().fighterId = c.from;
    EXPECT_EQ(Press(c.pressed), 1u);
    EXPECT_EQ(Panel().fighterId, c.to);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  }
}

// Id 46 stands for no fighter. Where it is allowed, a step right from 11 stops on it; otherwise
// the step goes on through 46's own right neighbour to 44, and the right shoulder falls back to
// 45.
TEST_F(PanelFighterChoice, NoFighterOnlyForAPadlessSlotOutsideGameModesTwoAndThree) {
  struct Case {
    uint8_t mode;
    bool ownPad;
    int32_t rightStep, rightShoulder;
  } cases[] = {{1, true, 44, 45},
               {1, false, 46, 46},
               {0, false, 46, 46},
               {2, false, 44, 45},
               {3, false, 44, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.ownPad);
    UsePanel(c.ownPad ? 0 : 5);
    InPanelState(panel_, 1);
    GS().gameMode = c.mode;
    Panel().fighterId = 11;
    Press(kRight);
    EXPECT_EQ(Panel().fighterId, c.rightStep);
    Panel().fighterId = 11;
    Press(kRightShoulder);
    EXPECT_EQ(Panel().fighterId, c.rightShoulder);
  }
}

TEST_F(PanelFighterChoice, OnlyAChangePlaysAndRedrawsThePortrait) {
  // Fighter 10 is its own neighbour on all sides, so a direction press finds a target but changes
  // nothing.
  Neighbours(10, 10, 10, 10, 10);
  PlantFighterPictures(scene_);
  ClearPortrait(panel_);
  Press(kLeft);
  Press(0);
  // The left shoulder jumps to 45, where the cursor already is, so this too counts as no change.
  Panel().fighterId = 45;
  Press(kLeftShoulder);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(PortraitFighter(panel_), -1);
  Panel().fighterId = 10;
  Press(kRightShoulder);
  EXPECT_EQ(PortraitFighter(panel_), Panel().fighterId);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
}

TEST_F(PanelFighterChoice, AGridEntryOffTheGridKeepsTheCursor) {
  // 47 is one past the last id, 46, and -1 lies below the first; both leave the cursor on 10
  // without a sound.
  Neighbours(10, 47, -1, 4, 16);
  for (uint32_t pressed : {kLeft, kRight}) {
    Panel().fighterId = 10;
    Press(pressed);
    EXPECT_EQ(Panel().fighterId, 10);
    EXPECT_TRUE(Sounds().empty());
  }
}

// With option1 set, buttons change takePart and leave the fighter alone. On a padless slot left or
// right flips it, the left shoulder makes it 0 and the right shoulder 1. On a slot with its own
// pad it ends at 0 in each case. A sound plays only if the value changed.
TEST_F(PanelFighterChoice, UnderTheRandomFighterRuleThePanelChoosesWhetherItTakesPart) {
  Profile().option1 = 1;
  struct Case {
    bool ownPad;
    uint8_t from;
    uint32_t pressed;
    uint8_t to;
  } cases[] = {
      {false, 0, kLeft, 1},         {false, 1, kStickRight, 0},    {true, 0, kLeft, 0},
      {true, 1, kRightShoulder, 0}, {false, 0, kRightShoulder, 1}, {false, 1, kLeftShoulder, 0},
      {false, 0, kLeftShoulder, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ownPad << int(c.from) << c.pressed);
    UsePanel(c.ownPad ? 0 : 6);
    InPanelState(panel_, 1);
    Panel().takePart = c.from;
    Panel().fighterId = 10;
    Press(c.pressed);
    EXPECT_EQ(Panel().takePart, c.to);
    EXPECT_EQ(Panel().fighterId, 10);
    EXPECT_EQ(Sounds().size(), c.to != c.from ? 1u : 0u);
  }
}

class FighterSettings : public SelectionPanelInput {
 protected:
  FighterSettings() {
    Available(10);
    Levels(10, 0, 200);
    Panel().fighterId = 10;
    InPanelState(panel_, 2);
  }
};

// In mode 1 row 2 is kept, so the bar lies 30 below the panel's y; modes 2 and 3 force row 1,
// which puts it 20 below.
TEST_F(FighterSettings, TheEntryPutsTheHighlightOnTheRowModesTwoAndThreeOnRowOne) {
  for (uint32_t row = 0; row < 3; ++row) {
    image().F32(kSettingsRowOffsets[row], 10.0f * float(row + 1));
  }
  image().F32(addr::kCoordLow, 0.0f);
  for (uint8_t mode : {1, 2, 3}) {
    GS().gameMode = mode;
    Panel().settingsRow = 2;
    // The sweep, the view word and the bar's scale start off nonzero, so the zeros checked below
    // must come from the entry itself.
    Panel().sweep = 0.7f;
    Panel().viewWord = 1;
    EnterPanel(panel_, 2);
    Panel().highlight.cursorBar.rectangle.scale.y = 0.5f;
    EXPECT_EQ(RunPanel(panel_), 1u);
    EXPECT_EQ(Panel().viewWord, 0);
    EXPECT_EQ(Panel().sweep, 0.0f);
    const int32_t row = mode == 1 ? 2 : 1;
    EXPECT_EQ(Panel().settingsRow, row);
    EXPECT_EQ(Panel().highlight.cursorBar.rectangle.scale.y, 0.0f)
        << "the bar collapsed to the image's zero";
    const Vec2& at = Panel().highlight.cursorBar.rectangle.position;
    EXPECT_EQ(at.x, Panel().x);
    EXPECT_EQ(at.y, float(Panel().y) + 10.0f * float(row + 1));
    EXPECT_EQ(Panel().highlight.cursorBar.header.layer, 5u);
  }
}

// The highlight's bar is set up a line high and collapsed onto its row; the panel's frames grow it
// back, so it is drawn a line high until a row move collapses it again.
TEST_F(FighterSettings, TheHighlightsBarGrowsBackToALineHighAfterItsSetUpAndEachMove) {
  InstallTestFont(g(), image(), [this](uint32_t n) { return Alloc(n); });
  image().F32(addr::kCoordLow, 0.0f);
  Panel().texts[SelectionPanel::kLabelText].scaleY = 1.0f;
  const GuestAddr highlight = AddrOf(panel_, &SelectionPanel::highlight);
  const auto drawnHeight = [&] {
    // The height is read from the quad's vertices, so the highlight is drawn first to bring them
    // up to date with the bar's current scale.
    rex::CallVirtual<void>(g(), highlight, UiSpriteTriple::kSlotDraw);
    const QuadSpriteA& bar = Panel().highlight.cursorBar;
    return float(bar.vertex[2].y) - float(bar.vertex[0].y);
  };
  const float line =
      FontGetLineHeight(g(), AddrOf(panel_, &SelectionPanel::texts) +
                                 uint32_t(sizeof(TextObject)) * SelectionPanel::kLabelText);
  ASSERT_GT(line, 0.0f);
  EnterPanel(panel_, 2);
  Update();
  for (int frame = 0; frame < 30; ++frame) Update();
  EXPECT_GT(drawnHeight(), 0.9f * line) << "grown back after the set-up";
  // The press alone leaves the bar collapsed at 0; it is the Update calls after it that let it
  // grow.
  Press(kDown);
  EXPECT_EQ(drawnHeight(), 0.0f) << "collapsed by the move";
  for (int frame = 0; frame < 30; ++frame) Update();
  EXPECT_GT(drawnHeight(), 0.9f * line) << "grown back after the move";
}

TEST_F(FighterSettings, ABXOrBackGoBackToTheFighterChoice) {
  for (uint32_t pressed : {kA, kB, kX, kBack}) {
    InPanelState(panel_, 2);
    // Right is held too: leaving takes precedence, and the answer 0 goes with a request for state
    // 1.
    EXPECT_EQ(Press(pressed | kRight), 0u);
    EXPECT_EQ(Panel().state.pending, 1);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  }
}

// Three rows wrap at both ends: up from 0 gives 2, down from 2 gives 0. With both held down wins,
// unlike on the fighter grid. Modes 2 and 3 stay on row 1 silently.
TEST_F(FighterSettings, UpAndDownWrapTheRowsOutsideGameModesTwoAndThree) {
  struct Case {
    uint8_t mode;
    int32_t from;
    uint32_t pressed;
    int32_t to;
    size_t sounds;
  } cases[] = {{1, 0, kUp, 2, 1},
               {1, 2, kDown, 0, 1},
               {1, 1, kUp | kDown, 2, 1},
               {2, 1, kUp, 1, 0},
               {3, 1, kDown, 1, 0}};
  for (const Case& c : cases) {
    GS().gameMode = c.mode;
    Panel().settingsRow = c.from;
    Panel().secondChoice = 4;
    Press(c.pressed);
    EXPECT_EQ(Panel().settingsRow, c.to) << int(c.mode) << c.from;
    EXPECT_EQ(Sounds().size(), c.sounds);
    EXPECT_EQ(Panel().secondChoice, 4);
  }
}

// Left and right step by one; the shoulders jump to the next stop among -100, 0 and 100, so 5 goes
// down to 0 and -5 to -100. Here a shoulder prevails over a direction. A start of 150 comes back
// to 100 with one step left, not to 149. The sound depends on the final value differing from the
// first: 100 with left and right shoulder ends at 100 and is silent.
TEST_F(FighterSettings, TheLevelOffsetStaysInTheFightersRange) {
  Panel().settingsRow = 0;
  struct Case {
    int32_t from;
    uint32_t pressed;
    int32_t to;
  } cases[] = {
      {0, kRight, 1},
      {100, kRight, 100},
      {-100, kStickLeft, -100},
      {-5, kLeftShoulder, -100},
      {0, kLeftShoulder, -100},
      {5, kLeftShoulder, 0},
      {-5, kRightShoulder, 0},
      {0, kRightShoulder, 100},
      {50, kLeft | kRightShoulder, 100},
      {100, kLeft | kRightShoulder, 100},
      {150, kLeft, 100},
  };
  for (const Case& c : cases) {
    Panel().levelOffset = c.from;
    Press(c.pressed);
    EXPECT_EQ(Panel().levelOffset, c.to) << c.from << " " << c.pressed;
    EXPECT_EQ(Sounds().size(), c.to != c.from ? 1u : 0u) << c.from << " " << c.pressed;
  }
}

TEST_F(FighterSettings, TheChoiceRowsClampAtZeroAndTwelve) {
  for (int32_t row : {1, 2}) {
    Panel().settingsRow = row;
    // A reference into the panel's big-endian field, so the same cases can set and read either
    // choice, according to the row.
    be<int32_t>& v = row == 1 ? Panel().secondChoice : Panel().colourChoice;
    struct Case {
      int32_t from;
      uint32_t pressed;
      int32_t to;
    } cases[] = {{12, kRight, 12},        {0, kLeft, 0},  {5, kLeftShoulder, 0},
                 {5, kRightShoulder, 12}, {5, kRight, 6}, {11, kRight | kLeftShoulder, 0}};
    for (const Case& c : cases) {
      v = c.from;
      Press(c.pressed);
      EXPECT_EQ(v, c.to) << row << " " << c.from;
      EXPECT_EQ(Sounds().size(), c.to != c.from ? 1u : 0u);
    }
  }
  // A new colour choice redraws the swatch in its colour.
  Panel().colourChoice = 3;
  // The loop ended on row 2, so this press moves the colour choice from 3 to 4, and the swatch's
  // first channel becomes row 4's 4.0.
  Press(kRight);
  EXPECT_EQ(Panel().quads[SelectionPanel::kSwatchQuad].base.colourA[0], 4.0f);
}

// Option3 at 1 locks the level row, and groupMode at 1 or 3 locks the colour row. The values start
// at 5, away from the ends, so any step or jump that got through would show.
TEST_F(FighterSettings, ARowThatCannotBeChosenRefusesItsValueButtons) {
  struct Case {
    const char* what;
    int32_t row;
    uint8_t levelsRule, colourRule;
  } cases[] = {
      {"random levels", 0, 1, 0}, {"random colours", 2, 0, 1}, {"profile colours", 2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().option3 = c.levelsRule;
    Profile().groupMode = c.colourRule;
    Panel().settingsRow = c.row;
    Panel().levelOffset = 5;
    Panel().colourChoice = 5;
    for (uint32_t pressed : {kLeft, kRight, kLeftShoulder, kRightShoulder}) {
      Press(pressed);
      EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});
    }
    EXPECT_EQ(Panel().levelOffset, 5);
    EXPECT_EQ(Panel().colourChoice, 5);
  }
}

TEST_F(FighterSettings, YTogglesTheVariantAndEndsTheInput) {
  Panel().settingsRow = 1;
  Panel().secondChoice = 4;
  // Right would raise the second choice to 5 on this row; it stays 4 because a toggle by Y stops
  // the handling of the remaining buttons.
  Press(kY | kRight);
  EXPECT_EQ(Panel().variantToggle, 1);
  EXPECT_EQ(Panel().secondChoice, 4);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{338});
}

}  // namespace
}  // namespace qf::test
