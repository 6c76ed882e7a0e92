/*
 * Draws and updates the panels, grid cells, ready banner and scene of the fighter selection, and
 * checks which quads were registered and which texts were queued, in what order and colour. A
 * shared fixture plants text maps whose strings spell out their bank, map and entry, so that a
 * queued text tells where it was looked up. Tests set fields directly, empty the draw lists and
 * queues, call one routine and read the result. The derived fixtures add the resolved details, the
 * cells, the banner and the scene's help line on top of the same scene and panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/text/string_routines.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "scenes/hud/label_text.h"
#include "tests/scenes/support/selection_fixture.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/panel_values.h"
#include "ui/panels/ranking_panels.h"

namespace qf::test {
namespace {

using rex::AddrOf;

// All three are exact in binary and differ from 1, so a highlighted colour or a sweep alpha can be
// compared exactly and can't be mistaken for the plain one.
constexpr float kHighlightRed = 0.5f, kHighlightGreen = 0.25f, kSweep = 0.75f;

// Sets up one scene in game mode 1 with one panel in slot 2, driven by pad 2 and standing on
// fighter 5. Tests change only what their case needs, so these starting values are part of what
// they expect.
class SelectionDrawing : public SelectionTest {
 protected:
  SelectionDrawing() {
    // Entry n of a planted map reads like "b2m1#5" for bank 2, map 1, entry 5. With 25 entries a
    // map covers the highest number the tests look up, 24, while 40 lies beyond it.
    for (auto [bank, map] : {std::pair<uint8_t, int16_t>{2, 1},
                             {0, 75},
                             {4, 29},
                             {0, 76},
                             {0, 77},
                             {2, 3},
                             {2, 4},
                             {4, 89},
                             {4, 90},
                             {4, 91},
                             {1, 53},
                             {4, 66},
                             {4, 73},
                             {4, 30}}) {
      PlantMap(bank, map, 25);
    }
    // Fighter id i is kind i in the fighter table; the random and the empty choice are kinds 20
    // and 21.
    for (uint32_t id = 0; id < kFighterIds; ++id) image().U32(kFighterTable + 8 * id, id);
    // Written after the loop so that the special kinds replace whatever the loop put in these two
    // rows.
    image().U32(kFighterTable + 8 * kRandomFighterId, 20);
    image().U32(kFighterTable + 8 * kNoFighterId, 21);
    image().WideString(ui::kLeftMarkerText, u"<");
    image().WideString(ui::kRightMarkerText, u">");
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(0x8208876C, u"R");  // the random choice's text
    image().WideString(0x82054020, u"LV");
    image().WideString(0x8208164C, u"NO");
    image().WideString(0x82088770, u"COL");
    image().WideString(kLabelSeparator, u"/");
    image().WideString(panel_values::kUnavailableValue, u"--");
    image().F32(addr::kDialogHighlightRed, kHighlightRed);
    image().F32(kDialogHighlightGreen, kHighlightGreen);
    // The classes' image tables: a word of its own per slot, answered by the class pass.
    for (GuestAddr table : {SelectionPanel::kVTable, FighterGridCell::kVTable, ReadyBanner::kVTable,
                            CursorMarker::kVTable}) {
      // Each table slot gets its own address, so a call through one class's table can't end up in
      // another's routine.
      for (uint32_t slot : {0u, 1u}) image().U32(table + 4 * slot, NextFakeAddress());
    }
    // Has to come after the table words are planted and before the first object is built.
    BindClasses();
    scene_ = NewScene(1);
    panel_ = AddPanel(scene_, 2);
    SetPad(2, 2);
    Panel().drivingPad = 2;
    Panel().sweep = kSweep;
    Panel().fighterId = 5;
    Available(5);
    // The range 10 to 20 has its middle at 15, from which the level offset counts, so the valid
    // offsets are -5 to 5.
    Levels(5, 10, 20);
  }
  SelectionPanel& Panel() { return P(panel_); }
  GuestAddr Text(SelectionPanel::Text t) {
    return AddrOf(panel_, &SelectionPanel::texts) + uint32_t(sizeof(TextObject)) * t;
  }
  GuestAddr Quad(uint32_t i) {
    return AddrOf(panel_, &SelectionPanel::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * i;
  }
  // Empties the panel's four text queues only. The captions of the banner and the scene have to be
  // cleared by the tests that read them.
  void ClearTexts() {
    for (uint32_t t = 0; t < 4; ++t) ClearQueue(Text(SelectionPanel::Text(t)));
  }
  // The frame's draw lists emptied.
  void NewFrame() {
    InitDrawLayerLists(g());
    ClearTexts();
  }
  void DrawPanel() {
    NewFrame();
    SelectionPanel::Draw(g(), panel_);
  }
  // Puts the panel into its settings state with the given row being edited: 0 is the level, 1 the
  // second choice and 2 the colour.
  void InSettings(int32_t row) {
    InPanelState(panel_, SelectionPanel::kFighterSettings);
    Panel().settingsRow = row;
  }

  GuestAddr scene_ = 0, panel_ = 0;
};

// The ready mark needs both a done slot and a present player, and it takes a different sort key in
// each view. Quad 6 shows in the choosing view while the mark does not, and quad 7 needs a marker
// on top of that.
TEST_F(SelectionDrawing, TheDrivingPadsMarkerAndQuadsSixAndSevenShowOnlyWhileNotReady) {
  struct Case {
    int32_t driving;
    bool done, present, resolved;
    bool marker, quad6, readyMark;
    // Compared only in the cases that show the ready mark; elsewhere the 0 has no meaning.
    int32_t readyKey;
  } cases[] = {
      {2, false, true, false, true, true, false, 0},
      {-1, false, true, false, false, false, false, 0},
      {2, true, true, false, false, false, true, -12},
      {2, true, true, true, false, false, true, -19},
      {2, true, false, false, false, true, false, 0},  // absent: never ready, and no pad
      {2, false, true, true, true, false, false, 0},   // the resolved view keeps its marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.driving << c.done << c.present << c.resolved);
    Panel().drivingPad = c.driving;
    S(scene_).done[2] = c.done;
    SetPad(2, c.present ? 2 : kNoPad);
    Panel().viewWord = c.resolved ? 1 : 0;
    DrawPanel();
    for (uint32_t k = 0; k < SelectionPanel::kMarkers; ++k) {
      // Markers are indexed by pad, so only number 2 may be visible, the pad of the driving slot.
      EXPECT_EQ(Panel().markers[k].visible, c.marker && k == 2 ? 1 : 0) << k;
    }
    EXPECT_EQ(Panel().anyCursor, c.marker ? 1 : 0);
    EXPECT_EQ(Registered(Quad(6)), c.quad6);
    EXPECT_EQ(Registered(Quad(7)), c.quad6 && c.marker);
    const GuestAddr mark = AddrOf(panel_, &SelectionPanel::readyMark);
    EXPECT_EQ(Registered(mark), c.readyMark);
    if (c.readyMark) {
      EXPECT_EQ(Panel().readyMark.base.sortKey, c.readyKey);
    }
    EXPECT_EQ(Registered(Quad(3)), !c.resolved) << "the swatch only in the choosing view";
    for (uint32_t i : {0u, 1u, 2u, 4u, 5u}) EXPECT_TRUE(Registered(Quad(i))) << i;
    EXPECT_EQ(Registered(Quad(17)), c.resolved) << "the details' own quad";
  }
  SetPad(2, 2);
}

// Draw must place the quads again from the panel's x and y, so the test moves the panel after it
// was built. From (100, 200), quad 3 drops by A to 210, and quad 4 sits at 100 - 3 and 210 - 1.
TEST_F(SelectionDrawing, QuadsFollowThePanelAndTheRightCapsTheirPlates) {
  image().F32(0x8208872C, 10.0f);  // A
  image().F32(0x82017470, 3.0f);   // B
  image().F32(addr::kCoordHigh, 1.0f);
  image().F32(0x82012378, 7.0f);   // P
  image().F32(0x82088380, 2.0f);   // Q0
  image().F32(0x820183DC, 4.0f);   // Q1
  image().F32(0x8292148C, 50.0f);  // H
  image().F32(0x82921490, 60.0f);  // J
  Panel().x = 100.0f;
  Panel().y = 200.0f;
  // The right cap stands at the left one plus the plate's width: 93 + 30 = 123.
  Panel().plateWidths[0] = 30.0f;
  for (const bool resolved : {false, true}) {
    Panel().viewWord = resolved ? 1 : 0;
    DrawPanel();
    EXPECT_EQ(Panel().quads[0].position.x, 100.0f);
    EXPECT_EQ(Panel().quads[3].position.y, 210.0f);
    EXPECT_EQ(Panel().quads[4].position.x, 97.0f);
    EXPECT_EQ(Panel().quads[4].position.y, 209.0f);
    EXPECT_EQ(Panel().quads[9].position.x, 93.0f);
    // The name plate changes side with the view: 200 + 2 while choosing and 200 - 4 once resolved.
    EXPECT_EQ(Panel().quads[9].position.y, resolved ? 196.0f : 202.0f);
    EXPECT_EQ(Panel().quads[10].position.x, 123.0f);
    EXPECT_EQ(Panel().quads[19].position.x, 150.0f);
    EXPECT_EQ(Panel().quads[19].position.y, 260.0f);
    EXPECT_EQ(Panel().readyMark.position.y, 200.0f);
    EXPECT_EQ(Panel().markers[1].position.x, resolved ? 100.0f : 90.0f);
  }
}

// Rule 1 tints whatever the colour is, rule 0 only the random choice 12, and rule 2 not even that.
// In the resolved view the plate keeps its own colour under rule 1 as well.
TEST_F(SelectionDrawing, TheTintRuleFollowsTheProfilesColourRuleAndTheRandomChoice) {
  SessionMember(2, 1, 0, 1);  // a session mark shows the second plate
  Panel().tint = {0.125f, 0.25f, 0.375f, 0.5f};
  struct Case {
    uint8_t rule;
    int32_t colour;
    bool resolved, tintedSwatch, tintedPlate;
  } cases[] = {
      {1, 0, false, true, true},   {2, 12, false, false, false}, {0, 12, false, true, true},
      {0, 3, false, false, false}, {1, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.rule) << ' ' << c.colour << c.resolved);
    Profile().groupMode = c.rule;
    Panel().colourChoice = c.colour;
    Panel().viewWord = c.resolved ? 1 : 0;
    // Draw writes the tint into the quad itself, so the red of an earlier case would stay unless
    // it is put back to 1.
    for (uint32_t i : {3u, 11u}) Panel().quads[i].base.colourA[0] = 1.0f;
    DrawPanel();
    // The swatch is not drawn in the resolved view, so its colour says nothing there.
    if (!c.resolved) {
      EXPECT_EQ(Panel().quads[3].base.colourA[0], c.tintedSwatch ? 0.125f : 1.0f);
    }
    EXPECT_TRUE(Registered(Quad(11)));
    EXPECT_EQ(Panel().quads[11].base.colourA[0], c.tintedPlate ? 0.125f : 1.0f);
  }
  EndSession();
}

// A locked fighter has no name, but the random choice does, whatever is unlocked. With the profile
// rule on, the panel's own fighter no longer counts: take-part 0 shows the random choice's name
// and 1 the empty choice's.
TEST_F(SelectionDrawing, TheFighterNameShowsUnlockedFightersAndTheSpecialChoicesAlways) {
  struct Case {
    bool rule;
    uint8_t takePart;
    int32_t id;
    bool unlocked;
    const char16_t* name;
  } cases[] = {
      {false, 0, 5, true, u"b2m1#5"},    {false, 0, 5, false, nullptr},
      {false, 0, 45, false, u"b2m1#20"}, {true, 0, 5, false, u"b2m1#20"},
      {true, 1, 5, false, u"b2m1#21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rule << int(c.takePart) << c.id << c.unlocked);
    Profile().option1 = c.rule ? 1 : 0;
    Panel().takePart = c.takePart;
    Panel().fighterId = c.id;
    Unlock(5, c.unlocked);
    DrawPanel();
    const auto names = TextsOn(Text(SelectionPanel::kFighterNameText));
    if (c.name) {
      ASSERT_FALSE(names.empty());
      EXPECT_EQ(names.back(), c.name);
    } else {
      EXPECT_TRUE(names.empty());
    }
  }
  // The resolved view names the resolved fighter.
  Profile().option1 = 0;
  // The panel's own fighter id is still 5 from the last case, so the name of 7 can only come from
  // the resolved id.
  Panel().viewWord = 1;
  Panel().resolvedFighterId = 7;
  Unlock(7);
  DrawPanel();
  EXPECT_EQ(TextsOn(Text(SelectionPanel::kFighterNameText)).back(), u"b2m1#7");
}

TEST_F(SelectionDrawing, ThePlayerNameIsTheSessionsTheUsersOrThePadsDefault) {
  DrawPanel();
  // The default name is looked up by pad number: bank 4, map 30, entry 2.
  EXPECT_EQ(TextsOn(Text(SelectionPanel::kNameText)).back(), Named(4, 30, 2))
      << "a signed-out pad 2 shows its default";
  SetPad(2, kNoPad);
  DrawPanel();
  EXPECT_TRUE(TextsOn(Text(SelectionPanel::kNameText)).empty()) << "no player, no name";
}

// Colours 0 to 11 read A to L and 12 reads "?". Arrows appear only while the row is edited; none
// points left from 0, and none points right from 11 or 12. Under rule 1 the row shows the random
// text without arrows.
TEST_F(SelectionDrawing, TheColourRowShowsLettersWithArrowsOnlyWhileEdited) {
  struct Case {
    int32_t colour;
    bool editing;
    uint8_t rule;
    std::vector<std::u16string> values;
  } cases[] = {
      {0, true, 0, {u"A", u">"}},
      {11, true, 0, {u"<", u"L"}},
      {5, true, 0, {u"<", u"F", u">"}},
      {12, true, 0, {u"<", u"?"}},
      {5, false, 0, {u"F"}},
      {25, false, 0, {u"B"}},  // round the twelve rows
      {5, true, 1, {u"R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colour << c.editing << int(c.rule));
    Profile().groupMode = c.rule;
    Panel().colourChoice = c.colour;
    if (c.editing) {
      InSettings(2);
    } else {
      InPanelState(panel_, SelectionPanel::kChooseFighter);
    }
    ClearTexts();
    SelectionPanel::DrawColourLabel(g(), panel_);
    EXPECT_EQ(TextsOn(Text(SelectionPanel::kLabelText)), std::vector<std::u16string>{u"COL"});
    EXPECT_EQ(TextsOn(Text(SelectionPanel::kValueText)), c.values);
    const auto caption = StringsOn(Text(SelectionPanel::kLabelText));
    EXPECT_EQ(caption[0].colour[0], c.editing ? kHighlightRed : 1.0f);
    for (const Queued& q : StringsOn(Text(SelectionPanel::kValueText))) {
      // Values pulse with the panel's sweep in their alpha; the highlight is what marks the edited
      // caption.
      EXPECT_EQ(q.colour[3], kSweep);
    }
  }
  // The profile's slot colours: the slot's letter, never arrows.
  Profile().groupMode = 3;
  Profile().groupPositions[2] = 4;
  InSettings(2);
  ClearTexts();
  SelectionPanel::DrawColourLabel(g(), panel_);
  EXPECT_EQ(TextsOn(Text(SelectionPanel::kValueText)), std::vector<std::u16string>{u"E"});
}

// Modes 2 and 3 keep only the second choice's row, and the resolved view hides all three. A locked
// fighter hides them too, unless the profile rule is on: then take-part decides, 0 showing the
// rows and 1 hiding them.
TEST_F(SelectionDrawing, RowsHideInTheirModesViewsAndForLockedFighters) {
  struct Case {
    uint8_t mode;
    bool resolved, locked, rule;
    uint8_t takePart;
    std::vector<std::u16string> captions;
  } cases[] = {
      {1, false, false, false, 0, {u"LV", u"NO", u"COL"}},
      {2, false, false, false, 0, {u"NO"}},
      {3, false, false, false, 0, {u"NO"}},
      {1, true, false, false, 0, {}},
      {1, false, true, false, 0, {}},
      {1, false, true, true, 0, {u"LV", u"NO", u"COL"}},  // taking part, whatever the fighter
      {1, false, false, true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.resolved << c.locked << c.rule);
    GS().gameMode = c.mode;
    Panel().viewWord = c.resolved ? 1 : 0;
    Unlock(5, !c.locked);
    Profile().option1 = c.rule ? 1 : 0;
    Panel().takePart = c.takePart;
    ClearTexts();
    // The expected captions follow the order of these three calls, as all of them queue onto the
    // same label text.
    SelectionPanel::DrawLevelLabel(g(), panel_);
    SelectionPanel::DrawSecondChoiceLabel(g(), panel_);
    SelectionPanel::DrawColourLabel(g(), panel_);
    EXPECT_EQ(TextsOn(Text(SelectionPanel::kLabelText)), c.captions);
  }
}

// Drawing the level also corrects it. An offset of 40 means level 55, which is cut to 20, and the
// panel then holds 20 - 15 = 5. This happens outside editing as well, so a draw can change what
// the panel stores.
TEST_F(SelectionDrawing, TheLevelIsClampedIntoTheFightersRangeAndWrittenBack) {
  struct Case {
    int32_t offset;
    bool editing;
    int32_t stored;
    // An arrow is missing at the end of the range it would leave: no right arrow at 20 and no left
    // one at 10.
    std::vector<std::u16string> values;
  } cases[] = {
      {40, true, 5, {u"<", u"20"}},
      {-40, true, -5, {u"10", u">"}},
      {0, true, 0, {u"<", u"15", u">"}},
      {40, false, 5, {u"20"}},  // pulled back outside editing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Panel().levelOffset = c.offset;
    if (c.editing) {
      InSettings(0);
    } else {
      InPanelState(panel_, SelectionPanel::kChooseFighter);
    }
    ClearTexts();
    SelectionPanel::DrawLevelLabel(g(), panel_);
    EXPECT_EQ(Panel().levelOffset, c.stored);
    EXPECT_EQ(TextsOn(Text(SelectionPanel::kValueText)), c.values);
  }
  // A random level shows its text and no arrows.
  Panel().fighterId = 45;
  InSettings(0);
  ClearTexts();
  SelectionPanel::DrawLevelLabel(g(), panel_);
  EXPECT_EQ(TextsOn(Text(SelectionPanel::kValueText)), std::vector<std::u16string>{u"R"});
}

// The stored value counts from 0 and the text from 1, so 11 reads "12". It still has a right arrow
// because the random choice, 12, comes after it and is the last.
TEST_F(SelectionDrawing, TheSecondChoiceCountsFromOneAndTwelveIsRandom) {
  struct Case {
    int32_t v;
    std::vector<std::u16string> values;
  } cases[] = {{0, {u"1", u">"}}, {11, {u"<", u"12", u">"}}, {12, {u"<", u"R"}}};
  InSettings(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    Panel().secondChoice = c.v;
    ClearTexts();
    SelectionPanel::DrawSecondChoiceLabel(g(), panel_);
    EXPECT_EQ(TextsOn(Text(SelectionPanel::kValueText)), c.values);
    EXPECT_EQ(StringsOn(Text(SelectionPanel::kLabelText))[0].colour[1], kHighlightGreen);
  }
}

// Starts in the resolved view with fighter 5. Each stat row is filled so that a digit tells its
// source: base stats 10 to 15, points by hand 0 to 5, even points 7 and random points 9.
class SelectionDetails : public SelectionDrawing {
 protected:
  SelectionDetails() {
    Panel().viewWord = 1;
    Panel().resolvedFighterId = 5;
    for (uint32_t r = 0; r < 6; ++r) {
      Panel().statRows[SelectionPanel::kBaseStats][r] = uint8_t(10 + r);
      Panel().statRows[SelectionPanel::kHandPoints][r] = uint8_t(r);
      Panel().statRows[SelectionPanel::kEvenPoints][r] = 7;
      Panel().statRows[SelectionPanel::kRandomPoints][r] = 9;
    }
    Panel().pointsPool = 3;
  }
  void Details() {
    NewFrame();
    SelectionPanel::DrawResolvedDetails(g(), panel_);
  }
};

TEST_F(SelectionDetails, NothingOutsideTheResolvedViewOrForNoFighter) {
  // Each pair breaks one condition only: the wrong view with a real fighter, then the right view
  // with the empty choice 46.
  for (auto [view, id] : {std::pair{0, 5}, {1, 46}}) {
    Panel().viewWord = view;
    Panel().resolvedFighterId = id;
    Details();
    for (uint32_t i : {17u, 18u, 19u}) EXPECT_FALSE(Registered(Quad(i)));
    EXPECT_TRUE(StringsOn(Text(SelectionPanel::kLabelText)).empty());
  }
}

// Quad 17 is the plain background of the details and needs neither condition. Quad 18 needs a
// driving pad, and quad 19 also needs the any-cursor flag that the panel's draw leaves behind.
TEST_F(SelectionDetails, TheCursorQuadsNeedADrivingPadAndAShownMarker) {
  struct Case {
    int32_t driving;
    uint8_t any;
    bool q18, q19;
  } cases[] = {{-1, 1, false, false}, {2, 0, true, false}, {2, 1, true, true}};
  for (const Case& c : cases) {
    Panel().drivingPad = c.driving;
    Panel().anyCursor = c.any;
    Details();
    EXPECT_TRUE(Registered(Quad(17)));
    EXPECT_EQ(Registered(Quad(18)), c.q18);
    EXPECT_EQ(Registered(Quad(19)), c.q19);
  }
}

// The modes form a line from even to random to by hand, so the caption has only a right arrow at
// the first, both in the middle and only a left arrow at the last. The bottom value is the pool by
// hand and the unavailable text otherwise.
TEST_F(SelectionDetails, EachModeShowsItsPointsAndOnlyTheHandModeHasArrowsAndAPool) {
  struct Case {
    int32_t mode;
    std::u16string firstPoints, captionArrows, bottom;
  } cases[] = {
      {SelectionPanel::kEvenStats, u"7", u">", u"--"},
      {SelectionPanel::kRandomStats, u"9", u"<>", u"--"},
      {SelectionPanel::kHandStats, u"0", u"<", u"3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Panel().statMode = c.mode;
    Details();
    const auto labels = TextsOn(Text(SelectionPanel::kLabelText));
    ASSERT_EQ(labels.size(), 9u);  // name, caption, six stats, the pool row
    EXPECT_EQ(labels[0], u"b2m1#5");
    EXPECT_EQ(labels[1], Named(0, 75, c.mode));
    EXPECT_EQ(labels[2], Named(4, 29, 0));
    EXPECT_EQ(labels[8], Named(4, 29, 6));
    auto values = TextsOn(Text(SelectionPanel::kValueText));
    std::u16string arrows;
    size_t i = 0;
    // Gathers the arrows queued before the first number. A wrong left arrow on the first stat row
    // would be gathered as well and turn "<" into "<<", so the comparison catches that too.
    for (; i < values.size() && (values[i] == u"<" || values[i] == u">"); ++i) arrows += values[i];
    EXPECT_EQ(arrows, c.captionArrows);
    // The first stat row: base, separator, points (arrows around them by hand).
    std::vector<std::u16string> row(values.begin() + long(i), values.begin() + long(i) + 5);
    if (c.mode == SelectionPanel::kHandStats) {
      EXPECT_EQ(row, (std::vector<std::u16string>{u"10", u"/", u"0", u">", u"<"}))
          << "no left arrow on zero points; the next row's has one";
    } else {
      EXPECT_EQ(row[0], u"10");
      EXPECT_EQ(row[2], c.firstPoints);
    }
    EXPECT_EQ(values.back(), c.bottom);
  }
}

// On a base of 20 the arrow still shows at 11 points and is gone at 12. With the profile flag set
// the limit moves, so it shows at 31 and is gone at 32. An empty pool removes it even at zero
// points.
TEST_F(SelectionDetails, TheRightArrowStopsAtTheCapOrAnEmptyPool) {
  Panel().statMode = SelectionPanel::kHandStats;
  struct Case {
    uint8_t base, points;
    bool alone;
    int32_t pool;
    bool right;
  } cases[] = {
      {20, 11, false, 3, true}, {20, 12, false, 3, false}, {20, 31, true, 3, true},
      {20, 32, true, 3, false}, {0, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.base) << ' ' << int(c.points) << c.alone);
    Panel().statRows[SelectionPanel::kBaseStats][0] = c.base;
    Panel().statRows[SelectionPanel::kHandPoints][0] = c.points;
    Profile().flags = c.alone ? ProfileRecord::kCollidable : 0;
    Panel().pointsPool = c.pool;
    Details();
    const auto values = TextsOn(Text(SelectionPanel::kValueText));
    // After the caption's left arrow: [<] base / points [>] for the first row.
    const auto sep = std::find(values.begin(), values.end(), u"/");
    ASSERT_NE(sep, values.end());
    const bool right = sep + 2 < values.end() && sep[2] == u">";
    EXPECT_EQ(right, c.right);
  }
}

// Adds grid cells on the shared scene. The three planted constants are the tints a picture can
// take: 0 for locked, 0.5 for unlocked but not enabled and 1 for available.
class SelectionCells : public SelectionDrawing {
 protected:
  SelectionCells() {
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kStateC, 0.5f);
    image().F32(addr::kCoordHigh, 1.0f);
  }
  GuestAddr Cell(int32_t id) {
    const GuestAddr cell = crt::OperatorNew(g(), sizeof(FighterGridCell));
    FighterGridCell::Construct(g(), cell, scene_, id);
    cells_.push_back(cell);
    return cell;
  }
  // Runs before the base fixtures are torn down, so the cells are taken apart while the scene they
  // belong to is still there.
  ~SelectionCells() override {
    for (GuestAddr c : cells_) FighterGridCell::Destruct(g(), c);
  }
  FighterGridCell& C(GuestAddr cell) { return g().ref<FighterGridCell>(cell); }
  std::vector<GuestAddr> cells_;
};

// The mask is built from pad numbers, not slots: slot 2 has pad 2 and slot 3 has pad 0, which
// gives bits 2 and 0, or 0b101. Update sets the mask, and Draw turns each bit into a visible
// marker.
TEST_F(SelectionCells, EveryPadOnACellSetsItsBitAndShowsItsMarker) {
  const GuestAddr other = AddPanel(scene_, 3);
  SetPad(3, 0);
  P(other).drivingPad = 3;
  P(other).fighterId = 5;
  const GuestAddr cell = Cell(5);
  FighterGridCell::Update(g(), cell);
  EXPECT_EQ(C(cell).cursorMask, 0b101u);
  NewFrame();
  FighterGridCell::Draw(g(), cell);
  EXPECT_EQ(C(cell).markers[0].visible, 1);
  EXPECT_EQ(C(cell).markers[1].visible, 0);
  EXPECT_EQ(C(cell).markers[2].visible, 1);
  EXPECT_TRUE(Registered(AddrOf(cell, &FighterGridCell::picture)));
  // No driving pad, no pad on the slot, or a pad number of 32 and more: no bit.
  P(other).drivingPad = -1;
  SetPad(2, kNoPad);
  FighterGridCell::Update(g(), cell);
  EXPECT_EQ(C(cell).cursorMask, 0u);
  EXPECT_EQ(GetSlotPadIndex(g(), 0, -3), -1);
  // The mask has 32 bits, so a pad numbered 40 has no place in it and must leave it at zero.
  SetPad(2, 40);
  FighterGridCell::Update(g(), cell);
  EXPECT_EQ(C(cell).cursorMask, 0u);
}

// With the profile rule on, the pad's bit (4, for pad 2) goes to the random cell at take-part 0
// and to the empty cell at 1. The cell of fighter 5 gets nothing, although the panel still stands
// on 5.
TEST_F(SelectionCells, TheRandomFighterRuleMarksTheRandomAndTheEmptyCell) {
  Profile().option1 = 1;
  const GuestAddr random = Cell(45), none = Cell(46), fighter = Cell(5);
  for (const uint8_t take_part : {0, 1}) {
    Panel().takePart = take_part;
    for (GuestAddr c : {random, none, fighter}) FighterGridCell::Update(g(), c);
    EXPECT_EQ(C(random).cursorMask, take_part == 0 ? 4u : 0u);
    EXPECT_EQ(C(none).cursorMask, take_part == 0 ? 0u : 4u);
    EXPECT_EQ(C(fighter).cursorMask, 0u);
  }
}

TEST_F(SelectionCells, ThePictureIsDarkDimOrFullByAvailability) {
  const GuestAddr cell = Cell(9);
  struct Case {
    bool unlocked, enabled;
    float tint;
  } cases[] = {{false, true, 0.0f}, {true, false, 0.5f}, {true, true, 1.0f}};
  for (const Case& c : cases) {
    Unlock(9, c.unlocked);
    Enable(9, c.enabled);
    FighterGridCell::Update(g(), cell);
    EXPECT_EQ(C(cell).picture.base.colourA[1], c.tint);
  }
  // The special cells keep the tint they were built with.
  const GuestAddr random = Cell(45);
  // A value that none of the three tints has, so it survives only if Update leaves the special
  // cell's picture alone.
  C(random).picture.base.colourA[0] = 0.25f;
  FighterGridCell::Update(g(), random);
  EXPECT_EQ(C(random).picture.base.colourA[0], 0.25f);
}

TEST_F(SelectionCells, TheEmptyCellDrawsNothingInModesTwoAndThree) {
  const GuestAddr none = Cell(46);
  // Set by hand, without an Update, so that the cell has a marker to show and hiding it is the
  // drawing's doing.
  C(none).cursorMask = 1;
  for (const uint8_t mode : {1, 2, 3}) {
    GS().gameMode = mode;
    NewFrame();
    // Mode 1 turns the marker on, so it is turned off before each mode; otherwise the later modes
    // would find it still visible.
    C(none).markers[0].visible = 0;
    FighterGridCell::Draw(g(), none);
    EXPECT_EQ(Registered(AddrOf(none, &FighterGridCell::frame)), mode == 1);
    EXPECT_EQ(C(none).markers[0].visible, mode == 1 ? 1 : 0);
  }
}

// Adds a ready banner that is already running and steered by pad 0 in slot 0. The options it
// changes live in the global settings, not in the banner, and are read back from there.
class SelectionBanner : public SelectionDrawing {
 protected:
  SelectionBanner() {
    banner_ = crt::OperatorNew(g(), sizeof(ReadyBanner));
    ReadyBanner::Construct(g(), banner_, scene_);
    S(scene_).banner = banner_;
    SetPad(0, 0);
    // Current and pending agree and nothing is marked as changed, so Update goes straight to
    // handling input without an entry step.
    B().state.current = 1;
    B().state.pending = 1;
    B().state.changed = 0;
    B().state.first = 0;
    // The second option lists 3 and 7.
    image().U32(kMusicTrackCount, 2);
    image().U16(kMusicTrackIds, 3);
    image().U16(kMusicTrackIds + 2, 7);
  }
  ~SelectionBanner() override {
    ReadyBanner::Destruct(g(), banner_);
    crt::OperatorDelete(g(), banner_);
  }
  ReadyBanner& B() { return g().ref<ReadyBanner>(banner_); }
  // The byte is read as signed, which lets the cases start from values below zero.
  int8_t Arena() { return int8_t(SettingsView(g()).arenaOption); }
  int8_t Option() { return int8_t(SettingsView(g()).matchOption); }
  // Gives one frame with the buttons down and releases them afterwards, so one call is one press
  // and the next frame does not see it again.
  void Step(uint32_t pressed) {
    PressSlot(scene_, 0, pressed);
    ReadyBanner::Update(g(), banner_);
    PressSlot(scene_, 0, 0);
  }
  GuestAddr banner_ = 0;
};

// 0x22 and 0x11 move between the rows, and with two rows each wraps. 0x88 steps a value up and
// 0x44 down. When both kinds arrive in one frame only the row moves, so the arena stays at 4.
TEST_F(SelectionBanner, RowBitsBeatValueBitsAndBothRowsStepRound) {
  B().selectedRow = 0;
  SettingsView(g()).arenaOption = 4;
  Step(0x22 | 0x88);
  EXPECT_EQ(B().selectedRow, 1);
  EXPECT_EQ(Arena(), 4);
  Step(0x22);
  EXPECT_EQ(B().selectedRow, 0);
  Step(0x11);
  EXPECT_EQ(B().selectedRow, 1);
  B().selectedRow = 0;
  struct Case {
    int8_t from;
    uint32_t pressed;
    int8_t to;
  } arena[] = {{22, 0x88, 0}, {0, 0x44, 22}, {5, 0x30000, 22}, {60, 0x88, 0}, {-7, 0x44, 22}};
  for (const Case& c : arena) {
    SettingsView(g()).arenaOption = uint8_t(c.from);
    Step(c.pressed);
    EXPECT_EQ(Arena(), c.to) << int(c.from);
  }
  B().selectedRow = 1;
  // The steps pass over values that are not allowed: 3 goes to 7, 7 to 23, and 24 round to 3.
  // Starting from a value that is not allowed, 0 and 60 both step up to 3.
  Case option[] = {{3, 0x88, 7},  {7, 0x88, 23},    {24, 0x88, 3}, {0, 0x88, 3},
                   {3, 0x44, 24}, {9, 0x30000, 23}, {60, 0x88, 3}};
  for (const Case& c : option) {
    SettingsView(g()).matchOption = uint8_t(c.from);
    Step(c.pressed);
    EXPECT_EQ(Option(), c.to) << int(c.from);
  }
  EXPECT_EQ(IsSecondOptionAllowed(g(), 0, 24), 1u);
  // A count of -1 must make the list empty and not very long, so 3 is no longer allowed.
  image().U32(kMusicTrackCount, uint32_t(-1));
  EXPECT_EQ(IsSecondOptionAllowed(g(), 0, 3), 0u);
}

// The banner's highlight is set up a line high and collapsed when the banner comes up; the
// banner's frames grow it back, so it is drawn a line high.
TEST_F(SelectionBanner, TheHighlightsBarGrowsBackToALineHighOnceTheBannerComesUp) {
  image().F32(addr::kCoordLow, 0.0f);
  const GuestAddr caption = AddrOf(banner_, &ReadyBanner::caption);
  // The expected height is the font's line height times the caption's vertical scale, so it holds
  // whatever font the fixture loads.
  const float line = FontGetLineHeight(g(), caption) * g().ref<TextObject>(caption).scaleY;
  ASSERT_GT(line, 0.0f);
  B().shown = 1;
  // With current at 0 and pending at 1 the next Step is the frame in which the banner comes up,
  // and there the bar collapses.
  B().state.current = 0;  // comes up in the next frame
  Step(0);
  ASSERT_EQ(B().state.changed, 1);
  for (int frame = 0; frame < 30; ++frame) Step(0);
  NewFrame();
  ReadyBanner::Display(g(), banner_);
  const QuadSpriteA& bar = B().highlight.cursorBar;
  // Vertices 0 and 2 are the top and the bottom of the bar. A tenth of the line is allowed for
  // growth that has not quite ended after 30 frames.
  EXPECT_GT(float(bar.vertex[2].y) - float(bar.vertex[0].y), 0.9f * line);
}

// A slot without a pad has its presses ignored, but the slide goes on by 0.25 a frame: 0.5, 0.25,
// then 0. Zero is not yet below the floor, so the restart at 1 comes one frame later.
TEST_F(SelectionBanner, WithoutAPadNothingChangesButTheSlideStillFades) {
  image().F32(kSweepStep, 0.25f);
  image().F32(0x82000DC0, 0.0f);
  image().F32(addr::kCoordHigh, 1.0f);
  SetPad(0, kNoPad);
  B().selectedRow = 0;
  B().slide = 0.5f;
  SettingsView(g()).arenaOption = 4;
  Step(0x88);
  EXPECT_EQ(Arena(), 4);
  EXPECT_EQ(B().slide, 0.25f);
  Step(0);
  Step(0);
  EXPECT_EQ(B().slide, 1.0f) << "below the floor the slide starts again at one";
}

TEST_F(SelectionBanner, TheSelectedRowIsTintedAndOutOfRangeValuesHaveNoName) {
  B().shown = 1;
  B().slide = 0.125f;
  SettingsView(g()).arenaOption = 2;
  SettingsView(g()).matchOption = 40;  // beyond the names' map
  const GuestAddr text = AddrOf(banner_, &ReadyBanner::caption);
  // Row 2 is neither of the two rows, so in that pass both captions must stay untinted.
  for (const int32_t row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    B().selectedRow = row;
    ClearQueue(text);
    NewFrame();
    ReadyBanner::Display(g(), banner_);
    const auto q = StringsOn(text);
    // Each row queues four strings: caption, value and two side marks. The second row thus starts
    // at index 4, and its value at 5 is queued even when it is empty.
    ASSERT_EQ(q.size(), 8u);
    EXPECT_EQ(q[0].text, Named(0, 76, 0));
    EXPECT_EQ(q[1].text, Named(2, 3, 2));
    EXPECT_EQ(q[5].text, u"");
    EXPECT_EQ(q[0].colour[0], row == 0 ? kHighlightRed : 1.0f);
    EXPECT_EQ(q[4].colour[0], row == 1 ? kHighlightRed : 1.0f);
    EXPECT_EQ(q[2].colour[3], 0.125f) << "side marks at the slide's alpha";
    EXPECT_EQ(q[1].colour[3], 1.0f);
    EXPECT_EQ(B().markers[0].visible, 1) << "slot 0's pad 0";
  }
  // Clearing the flag makes Display queue nothing at all, whatever the options hold.
  B().shown = 0;
  ClearQueue(text);
  ReadyBanner::Display(g(), banner_);
  EXPECT_TRUE(StringsOn(text).empty());
}

// Plants one-letter texts for the legend's glyphs, so the whole help line can be written out and
// its order checked in one string.
class SelectionSceneDrawing : public SelectionDrawing {
 protected:
  SelectionSceneDrawing() {
    image().WideString(kSessionLegendLead, u"[");
    image().WideString(0x82018D80, u"a");
    image().WideString(kLegendSeparator, u":");
    image().WideString(kLegendTrailer, u"|");
    image().WideString(0x8201738C, u"b");
    image().WideString(0x82017388, u"c");
    image().WideString(ranking::kViewLeftGlyph, u"d");
    image().WideString(0x82088784, u"e");
    image().WideString(ranking::kViewRightGlyph, u"f");
    image().WideString(0x82088750, u"%d:%02d");
    // The sprite pair's slot 13 answers what the test says.
    const GuestAddr pair = AddrOf(scene_, &Scene7::spritePair);
    // The object's first word points to its function table. The test copies the 32 slots, replaces
    // one and points only this object at the copy, so other users of the original table notice
    // nothing.
    const GuestAddr table = Alloc(4 * 32);
    for (uint32_t s = 0; s < 32; ++s) g().set_u32(table + 4 * s, g().u32(g().u32(pair) + 4 * s));
    const GuestAddr answer = NextFakeAddress();
    // Reads the member at the time of the call, so a test can change the answer between two draws.
    Fake(answer, [this](rex::Guest t) { t.ctx.r3.u64 = help_shown_; });
    g().set_u32(table + 4 * UiSpritePair::kSlotIsOffScreen, answer);
    g().set_u32(pair, table);
  }
  // The help body is the first string on this caption; the countdown's label, when there is one,
  // comes after it.
  std::u16string Help() {
    const auto q = StringsOn(AddrOf(scene_, &Scene7::captionA));
    return q.empty() ? u"" : q.front().text;
  }
  // NewFrame clears only the panel's texts, so the scene's two captions are emptied here as well.
  void DrawScene(uint32_t phase) {
    S(scene_).phase = phase;
    NewFrame();
    ClearQueue(AddrOf(scene_, &Scene7::captionA));
    ClearQueue(AddrOf(scene_, &Scene7::captionB));
    Scene7::Draw(g(), scene_);
  }
  // While the replaced slot answers 1 the help line and the countdown are drawn; an answer of 0
  // keeps both away.
  uint32_t help_shown_ = 1;
};

// The help line grows with the phase and the mode: phase 0 has none, phase 3 only the opening
// part, and phases 1 and 2 add entries that depend on the game mode. Mode 1 has one entry in phase
// 1 that mode 0 lacks.
TEST_F(SelectionSceneDrawing, EachPhaseDrawsItsObjectsAndItsHelpBody) {
  const std::u16string open = u"[a:" + Named(4, 89, 0) + u"|";
  const std::u16string second = u"def:" + Named(4, 90, 0) + u"|";
  struct Case {
    uint8_t mode;
    uint32_t phase;
    std::u16string help;
  } cases[] = {
      {1, 1, open + u"b:" + Named(1, 53, 0) + u"|c:" + Named(4, 91, 0) + u"|" + second},
      {0, 1, open + u"b:" + Named(1, 53, 0) + u"|" + second},
      {3, 2, open + u"c:" + Named(4, 66, 0) + u"|"},
      {0, 2, open + second},
      {0, 3, open},
      {0, 0, u""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.phase);
    GS().gameMode = c.mode;
    DrawScene(c.phase);
    EXPECT_EQ(Help(), c.help);
    EXPECT_EQ(Registered(Quad(0)), c.phase == 1 || c.phase == 2) << "panels in phases 1 and 2";
  }
}

// Quads 17 and 34 are the last of the two runs of fixed quads. Their neighbours 16 and 33 have the
// same size and are checked to stay, so hiding a whole run would fail.
TEST_F(SelectionSceneDrawing, QuadsOfTheRandomChoiceHideInModesTwoAndThree) {
  for (const uint8_t mode : {1, 2, 3}) {
    GS().gameMode = mode;
    DrawScene(1);
    for (uint32_t i : {0u, 1u, 16u, 33u}) {
      EXPECT_TRUE(Registered(AddrOf(scene_, &Scene7::quads) + 224 * i)) << i;
    }
    for (uint32_t i : {17u, 34u}) {
      EXPECT_EQ(Registered(AddrOf(scene_, &Scene7::quads) + 224 * i), mode == 1) << i;
    }
  }
}

// Sixty frames make a second, and a part of one counts in full: 61 frames read 0:02, 3599 still
// read 1:00, and only 0 reads 0:00.
TEST_F(SelectionSceneDrawing, TheCountdownRoundsUpToWholeSecondsInASessionOnly) {
  struct Case {
    int32_t frames;
    std::u16string shown;
  } cases[] = {{3600, u"[1:00"}, {1, u"[0:01"}, {0, u"[0:00"}, {3599, u"[1:00"}, {61, u"[0:02"}};
  SessionMember(2, 0, 0, 1);
  for (const Case& c : cases) {
    S(scene_).countdownB.count = c.frames;
    DrawScene(3);
    const auto digits = StringsOn(AddrOf(scene_, &Scene7::captionB));
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].text, c.shown);
    EXPECT_EQ(StringsOn(AddrOf(scene_, &Scene7::captionA)).back().text, u"[" + Named(4, 73, 0));
  }
  // The session is still on, so the missing digits are due to the sprite pair's answer alone. The
  // last part reverses this: the answer is 1 again but the session is gone.
  help_shown_ = 0;
  DrawScene(3);
  EXPECT_TRUE(StringsOn(AddrOf(scene_, &Scene7::captionB)).empty());
  EXPECT_EQ(Help(), u"");
  EndSession();
  help_shown_ = 1;
  DrawScene(3);
  EXPECT_TRUE(StringsOn(AddrOf(scene_, &Scene7::captionB)).empty()) << "offline, no countdown";
}

}  // namespace
}  // namespace qf::test
