/*
 * Tests how a fighter-select panel turns open choices into resolved ones, and what it shows for
 * them: lock state, portrait, fighter, level, colour and the small plate texts. The tests write
 * unlock bits, profile options and panel fields through the fixture, script the random draws, call
 * SelectionPanel functions and read back the panel or the text queue. Fighter id 45 stands for
 * random and 46 for none; a second or colour choice of 12 also means random. Case tables reuse one
 * panel, so a loop has to reset the fields its call depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/text/overlays.h"
#include "tests/scenes/support/selection_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;

// Three different values that a float holds exactly, so EXPECT_EQ can compare them and a tint read
// from the wrong constant shows up.
constexpr float kNormalTint = 1.0f, kDisabledTint = 0.75f, kLockedTint = 0.25f;

// The panel sits in slot 2, which is why the pad, session and group-position entries in these
// tests use index 2. The tints and pictures are planted before a test body runs, so a portrait can
// be traced back to a fighter id.
class SelectionResolution : public SelectionTest {
 protected:
  SelectionResolution() {
    scene_ = NewScene(1);
    panel_ = AddPanel(scene_, 2);
    image().F32(addr::kCoordLow, kLockedTint);  // the shared zero, here a value of its own
    image().F32(addr::kStateC, kDisabledTint);
    PlantFighterPictures(scene_);
  }
  SelectionPanel& Panel() { return P(panel_); }
  const GraphicsObjectQuad& Portrait() { return Panel().quads[SelectionPanel::kPortraitQuad]; }
  void Resolve() { SelectionPanel::ResolveRandomChoices(g(), panel_); }

  GuestAddr scene_ = 0, panel_ = 0;
};

// Without the unlocked bit the tint is the locked one whatever the enable bit says; unlocked but
// not enabled gives the disabled tint, yet both count as locked. The random pick checks the same
// rule a second way: 40 is the only possible candidate, so the result is 40 or, with an empty
// list, 46.
TEST_F(SelectionResolution, AvailabilityNeedsTheUnlockedBitAndTheProfilesEnableBit) {
  struct Case {
    bool unlocked, enabled;
    uint8_t locked;
    float tint;
    int32_t picked;  // a random pick over this fighter alone
  } cases[] = {
      {true, true, 0, kNormalTint, 40},
      {true, false, 1, kDisabledTint, 46},
      {false, true, 1, kLockedTint, 46},
      {false, false, 1, kLockedTint, 46},
  };
  SetPad(2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unlocked << c.enabled);
    Unlock(40, c.unlocked);  // word 1, bit 8
    Enable(40, c.enabled);
    Panel().fighterId = 40;
    EXPECT_EQ(SelectionPanel::IsFighterLocked(g(), panel_), c.locked);
    SelectionPanel::ApplyFighterPortrait(g(), panel_);
    EXPECT_EQ(Portrait().base.colourA[0], c.tint);
    EXPECT_EQ(Portrait().base.colourA[2], c.tint);
    EXPECT_EQ(PortraitFighter(panel_), 40);
    // Has to follow the portrait checks, which need 40 under the cursor.
    Panel().fighterId = 45;
    Resolve();
    EXPECT_EQ(Panel().resolvedFighterId, c.picked);
    if (c.unlocked) {
      EXPECT_EQ(GS().flagWords[1], 0x100u) << "id 40 is bit 8 of the second word";
    }
  }
}

// As ordinary ids, 45 and 46 would be bits 13 and 14 of the second word. Both words are cleared
// here, so neither id can owe its result to a set bit.
TEST_F(SelectionResolution, RandomAndNoneAreNeverLockedAndTintNormal) {
  GS().flagWords[0] = 0;
  GS().flagWords[1] = 0;
  for (int32_t id : {45, 46}) {
    Panel().fighterId = id;
    EXPECT_EQ(SelectionPanel::IsFighterLocked(g(), panel_), 0) << id;
    SelectionPanel::ApplyFighterPortrait(g(), panel_);
    EXPECT_EQ(Portrait().base.colourA[1], kNormalTint) << id;
  }
}

// View 0 shows the cursor's fighter (7), or the picture of 46 while option1 is set. View 1 shows
// the resolved fighter (9) whatever the option says. The two ids differ so that the source of the
// picture is visible.
TEST_F(SelectionResolution, ThePortraitFollowsTheViewAndTheRandomFighterRule) {
  image().F32(addr::kHalf, 0.5f);
  Panel().x = 30.0f;
  Panel().y = 70.0f;
  Panel().fighterId = 7;
  Panel().resolvedFighterId = 9;
  Panel().takePart = 1;
  struct Case {
    uint32_t view;
    uint8_t rule;
    int32_t fighter;
  } cases[] = {{0, 0, 7}, {0, 1, 46}, {1, 1, 9}, {1, 0, 9}};
  for (const Case& c : cases) {
    Panel().viewWord = c.view;
    Profile().option1 = c.rule;
    SelectionPanel::ApplyFighterPortrait(g(), panel_);
    EXPECT_EQ(PortraitFighter(panel_), c.fighter) << c.view << int(c.rule);
  }
  EXPECT_EQ(Portrait().base.layer, 5u);
  EXPECT_EQ(Portrait().base.sortKey, -9);
  EXPECT_EQ(Portrait().pivot.x, 0.5f);
  EXPECT_EQ(Portrait().pivot.y, 0.5f);
  EXPECT_EQ(Portrait().position.x, 30.0f);
  EXPECT_EQ(Portrait().position.y, 70.0f);
}

// States 1 and 3 set the latch and active and show the portrait, 0 and 5 clear active, and 2 and 4
// leave it alone. Seeding active with 7 tells "left alone" apart from a write of 0 or 1.
TEST_F(SelectionResolution, AStateRequestSetsTheLatchAndFlagsAndShowsThePortraitForOneAndThree) {
  struct Case {
    int16_t state;
    uint8_t first, active;
    bool portrait;
  } cases[] = {{1, 1, 1, true},  {3, 1, 1, true},  {0, 0, 0, false},
               {5, 0, 0, false}, {2, 0, 7, false}, {4, 0, 7, false}};
  for (const Case& c : cases) {
    Panel().state.first = 0;
    Panel().active = 7;
    Panel().byte88 = 9;
    // Without this, the portrait shown for state 1 or 3 would still be there when the next case is
    // checked.
    ClearPortrait(panel_);
    SelectionPanel::RequestState(g(), panel_, c.state);
    EXPECT_EQ(Panel().state.pending, c.state);
    EXPECT_EQ(Panel().state.first, c.first) << c.state;
    EXPECT_EQ(Panel().active, c.active) << c.state;
    EXPECT_EQ(Panel().byte88, 0);
    EXPECT_EQ(PortraitFighter(panel_) >= 0, c.portrait) << c.state;
  }
}

// With option1 off, none becomes random if there is a pad or the mode is 2, and a locked fighter
// becomes random too; fighterId then keeps 45 while the resolved id gets the drawn fighter. With
// option1 on, the cursor stays on 4 and nothing is drawn for it: a pad turns takePart from 1 to 0
// and resolves to 45, no pad leaves it at 1 and resolves to 46.
TEST_F(SelectionResolution, APresentPlayerTakesPartAndALockedCursorTurnsRandom) {
  for (uint32_t id : {3u, 4u}) Available(id);
  Unlock(5);  // not enabled: locked
  struct Case {
    const char* what;
    uint8_t mode, rule;
    bool pad;
    int32_t fighter;
    uint8_t takePart;
    int32_t resolved, fighterAfter;
    uint8_t takePartAfter;
  } cases[] = {
      {"pad, none turns random", 1, 0, true, 46, 1, 3, 45, 1},
      {"no pad keeps none", 1, 0, false, 46, 1, 46, 46, 1},
      {"mode 2 without a pad", 2, 0, false, 46, 1, 3, 45, 1},
      {"locked turns random", 0, 0, false, 5, 1, 3, 45, 1},
      {"available stays", 0, 0, false, 4, 1, 4, 4, 1},
      {"the rule: a pad takes part", 1, 1, true, 4, 1, 45, 4, 0},
      {"the rule: no pad stays out", 1, 1, false, 4, 1, 46, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GS().gameMode = c.mode;
    Profile().option1 = c.rule;
    SetPad(2, c.pad ? 2 : kNoPad);
    Panel().fighterId = c.fighter;
    Panel().takePart = c.takePart;
    // A draw of 0 takes the first available fighter, 3 out of {3, 4}. The script is loaded again
    // for each case because draws are used up.
    ScriptDraws({0});
    Resolve();
    EXPECT_EQ(Panel().resolvedFighterId, c.resolved);
    EXPECT_EQ(Panel().fighterId, c.fighterAfter);
    EXPECT_EQ(Panel().takePart, c.takePartAfter);
    EXPECT_EQ(Panel().resolvedTakePart, c.takePartAfter);
  }
}

// Candidates are listed by rising id across both flag words: 2, 17, 33, 44. Index 2 of 4 is
// therefore 33.
TEST_F(SelectionResolution, TheRandomPickDrawsAmongTheAvailableInOrder) {
  for (uint32_t id : {2u, 17u, 33u, 44u}) Available(id);
  Unlock(45);  // the random and none ids are never in the list
  Unlock(46);
  Panel().fighterId = 45;
  ScriptDraws({Draw(2, 4)});
  Resolve();
  EXPECT_EQ(Panel().resolvedFighterId, 33);
  EXPECT_EQ(Drawn(), 2u) << "the pick, then the level of a random fighter";
}

// The draw order is fixed: level, second choice, colour. Levels 10 to 31 are 22 values, and the
// offset counts from the middle, (10 + 31) / 2 = 20. Draw 0 gives level 10, offset -10; draw 21
// gives level 31, offset 11.
TEST_F(SelectionResolution, ChoicesAreCopiedThenTheOpenOnesDrawn) {
  Available(6);
  Levels(6, 10, 31);  // mid 20
  Panel().fighterId = 6;
  Panel().levelOffset = -3;
  // 12 is one past the last real choice, so an open choice is drawn from 0 to 11.
  Panel().secondChoice = 12;
  Panel().colourChoice = 12;
  struct Case {
    const char* what;
    uint8_t ruleLevels;
    std::vector<uint32_t> draws;
    int32_t offset, second, colour;
  } cases[] = {
      {"chosen level", 0, {Draw(4, 12), Draw(7, 12)}, -3, 4, 7},
      {"random levels", 1, {Draw(0, 22), Draw(4, 12), Draw(7, 12)}, -10, 4, 7},
      {"random levels, highest", 1, {Draw(21, 22), Draw(0, 12), Draw(0, 12)}, 11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().option3 = c.ruleLevels;
    ScriptDraws(c.draws);
    Resolve();
    EXPECT_EQ(Panel().resolvedFighterId, 6);
    EXPECT_EQ(Panel().resolvedLevelOffset, c.offset);
    EXPECT_EQ(Panel().resolvedSecondChoice, c.second);
    EXPECT_EQ(Panel().colourIndex, c.colour);
    EXPECT_EQ(Drawn(), c.draws.size());
    // Turns the offset back into a level to check the range with both ends included: -3 is level
    // 17, -10 is 10 and 11 is 31.
    const int32_t level = c.offset + 20;
    EXPECT_GE(level, 10);
    EXPECT_LE(level, 31);
  }
}

// With the lowest level at 30 and the highest at 10 there is no span to draw from, so the level
// becomes 30, which is 30 - 20 = 10 above the middle. The other two choices are fixed, so the draw
// count speaks for the level alone.
TEST_F(SelectionResolution, ALevelRangeUpsideDownDrawsNothing) {
  Available(6);
  Levels(6, 30, 10);  // mid 20: the lowest level, +10
  Profile().option3 = 1;
  Panel().fighterId = 6;
  Panel().secondChoice = 1;
  Panel().colourChoice = 2;
  ScriptDraws({});
  Resolve();
  EXPECT_EQ(Panel().resolvedLevelOffset, 10);
  EXPECT_EQ(Drawn(), 0u);
}

// A random fighter brings a random level in mode 1 but not in mode 2. There, option3 or option1 is
// enough by itself.
TEST_F(SelectionResolution, RandomLevelsByRuleAndByTheRandomFighter) {
  struct Case {
    uint8_t mode, levels, rule;
    int32_t fighter;
    uint32_t random;
  } cases[] = {
      {1, 0, 0, 45, 1}, {2, 0, 0, 45, 0}, {2, 1, 0, 45, 1}, {2, 0, 1, 7, 1}, {1, 0, 0, 7, 0},
  };
  for (const Case& c : cases) {
    GS().gameMode = c.mode;
    Profile().option3 = c.levels;
    Profile().option1 = c.rule;
    Panel().fighterId = c.fighter;
    EXPECT_EQ(SelectionPanel::UsesRandomLevel(g(), panel_), c.random)
        << int(c.mode) << int(c.levels) << int(c.rule) << c.fighter;
  }
}

// The colour is settled in steps: the choice or a draw first, then the slot's byte over it in
// group modes 2 to 5. The byte is read as signed and wrapped over 12 rows, so 0xFF is -1 and gives
// 11, and 14 gives 2. An overridden random choice still uses its draw.
TEST_F(SelectionResolution, TheProfilesSlotColoursOverrideEveryOtherColour) {
  Available(6);
  Panel().fighterId = 6;
  // A fixed second choice uses no draw, which leaves the scripted one to the colour.
  Panel().secondChoice = 1;
  struct Case {
    uint8_t rule;
    int32_t choice;
    uint8_t slotByte;
    int32_t colour;
    size_t draws;
  } cases[] = {
      {1, 3, 0, 5, 1},      // random colours
      {0, 12, 0, 5, 1},     // a random choice
      {0, 3, 0, 3, 0},      // the choice
      {2, 3, 9, 9, 0},      // the slot's byte over the choice
      {5, 12, 9, 9, 1},     // and over the random choice, drawn first
      {3, 3, 0xFF, 11, 0},  // -1 is the last row
      {4, 3, 14, 2, 0},     // past the table wraps
  };
  for (const Case& c : cases) {
    Profile().groupMode = c.rule;
    Profile().groupPositions[2] = c.slotByte;
    Panel().colourChoice = c.choice;
    ScriptDraws({Draw(5, 12)});
    Resolve();
    EXPECT_EQ(Panel().colourIndex, c.colour) << int(c.rule) << " " << c.choice;
    EXPECT_EQ(Drawn(), c.draws) << int(c.rule) << " " << c.choice;
  }
}

// The choices are copied before the fighter is picked, so after this early stop the resolved
// fields still hold 12, the mark for random. Code that reads them must expect that value.
TEST_F(SelectionResolution, NoFighterStopsBeforeTheOtherChoices) {
  Panel().fighterId = 45;  // none available
  Panel().secondChoice = 12;
  Panel().colourChoice = 12;
  Resolve();
  EXPECT_EQ(Panel().resolvedFighterId, 46);
  EXPECT_EQ(Panel().resolvedSecondChoice, 12);
  EXPECT_EQ(Panel().colourIndex, 12);
}

// Every plate offset planted here differs, so a text's position tells which plate, view and axis
// it came from. The y offset lies 4 bytes after the x offset. The label goes through a word that
// refers to its string, while the marker strings are written in place.
class SelectionMarks : public SelectionResolution {
 protected:
  SelectionMarks() {
    image().F32(kSecondPlateOffsets[0], 3.0f);
    image().F32(kSecondPlateOffsets[0] + 4, 4.0f);
    image().F32(kSecondPlateOffsets[1], 30.0f);
    image().F32(kSecondPlateOffsets[1] + 4, 40.0f);
    image().F32(kLabelPlateOffsets[0], 5.0f);
    image().F32(kLabelPlateOffsets[0] + 4, 6.0f);
    image().U32(kLabelTextWord, Wide(u"L"));
    image().WideString(kMarkerTextA, u"A");
    image().WideString(kMarkerTextB, u"B");
    Panel().x = 100.0f;
    Panel().y = 200.0f;
    Panel().variantToggle = 1;
    SetPad(2, 2);
  }
  GuestAddr Text() { return AddrOf(panel_, &SelectionPanel::texts); }
};

// In these cases the label shows only in mode 1 without a session. The mark needs a known member,
// and flag A decides its text: "A" wins even when flag B is set too.
TEST_F(SelectionMarks, TheSessionMarkNeedsASessionAndTheLabelAnyOtherState) {
  struct Case {
    uint8_t mode;
    bool session;
    uint32_t flagA, flagB, known;
    uint8_t mark, label;
    const char16_t* text;
  } cases[] = {
      {1, false, 0, 0, 0, 0, 1, u"L"},   {2, false, 0, 0, 0, 0, 0, nullptr},
      {3, true, 1, 1, 1, 0, 0, nullptr}, {1, true, 1, 1, 1, 1, 0, u"A"},
      {1, true, 0, 1, 1, 1, 0, u"B"},    {0, true, 0, 0, 1, 0, 0, nullptr},
      {1, true, 1, 0, 0, 0, 0, nullptr},  // not present
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.session << c.flagA << c.flagB);
    GS().gameMode = c.mode;
    // The helper takes flag B before flag A, the reverse of the table's columns.
    if (c.session) SessionMember(2, c.flagB, c.flagA, c.known);
    EXPECT_EQ(SelectionPanel::HasSessionMark(g(), panel_), c.mark);
    EXPECT_EQ(SelectionPanel::GetLabelFlag(g(), panel_), c.label);
    ClearQueue(Text());
    SelectionPanel::DrawSessionMark(g(), panel_);
    SelectionPanel::DrawLabelText(g(), panel_);
    // One text at most (queued with its outline), in the standard colour.
    const auto queued = QueuedOn(Text());
    ASSERT_EQ(queued.empty(), c.text == nullptr);
    for (const Queued& q : queued) EXPECT_EQ(q.text, c.text);
    if (c.text) {
      EXPECT_EQ(queued.back().flags, 4u);
      EXPECT_EQ(queued.back().colour[0], g().f32(kFullColour));
    }
    // Ends the session in every pass, so a case without one may stand anywhere in the table.
    EndSession();
  }
}

// The label is drawn before the session starts, since a session would suppress it. In view 0 it
// lands at 100 + 5, 200 + 6; the mark in view 1 uses the second pair of offsets, 100 + 30, 200 +
// 40.
TEST_F(SelectionMarks, TheTextsSitAtTheirPlatesInTheCurrentView) {
  ClearQueue(Text());
  SelectionPanel::DrawLabelText(g(), panel_);
  SessionMember(2, 1, 0, 1);
  Panel().viewWord = 1;
  SelectionPanel::DrawSessionMark(g(), panel_);
  const auto queued = QueuedOn(Text());
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued.front().text, u"L");
  EXPECT_EQ(queued.front().x, 105.0f);
  EXPECT_EQ(queued.front().y, 206.0f);
  EXPECT_EQ(queued.back().text, u"B");
  EXPECT_EQ(queued.back().x, 130.0f);
  EXPECT_EQ(queued.back().y, 240.0f);
  EndSession();
}

}  // namespace
}  // namespace qf::test
