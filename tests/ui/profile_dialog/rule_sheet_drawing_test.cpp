/*
 * Checks what one draw step of the rule sheet leaves behind in guest memory: queued texts,
 * highlight rectangle, grid cells, bars and overlay alpha. A test plants state in table record 0,
 * the game state or the view, calls Draw, and reads the outcome back through the queue, layer and
 * field helpers. Draw clears both text queues first, so texts found afterwards belong to the
 * latest step. The view and its records persist between the draws of a test, and several tests
 * depend on that: they plant a value, draw again, and see whether it was replaced or kept.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/ui/profile_dialog/profile_dialog_fixture.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"

namespace qf::test {
namespace {

namespace rs = rule_sheet;

// Cursor numbers and grid cell numbers differ by 44: cursor 44 + i stands on cell i, so cursor 49
// is cell 5.
class RuleSheetDrawTest : public ProfileDialogTest {
 protected:
  RuleSheetDrawTest() {
    for (int16_t map : {3, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48}) PlantMap(0, map);
    UseRecords(3);
    // An identity table makes grid cell i show kind id i, which lets the tests use one number for
    // the cell, the kind entry and the lock bit.
    for (uint32_t id = 0; id < 47; ++id) image().U16(kKindIdTable + 2 * id, uint16_t(id));
  }
  // A view on table record 0, its sheet open (purpose 2, confirmed) with the sheet cursor at
  // `cursor`.
  GuestAddr Sheet(int32_t cursor = 0) {
    GuestAddr view = OpenSheet(2, 0);
    Vw(view).sheetCursor = cursor;
    return view;
  }
  GuestAddr SheetText(GuestAddr view) { return rex::AddrOf(view, &View::sheetText); }
  // The cells lie back to back in the view, kElementSize bytes apart, so the index has to be
  // scaled by hand on the guest address.
  GuestAddr Cell(GuestAddr view, uint32_t i) {
    return rex::AddrOf(view, &View::gridCells) + i * View::kElementSize;
  }
  // Texts come back in queue order, with a text that was queued several times, such as for its
  // outline, appearing several times.
  std::vector<std::u16string> Drawn(GuestAddr view) {
    std::vector<std::u16string> out;
    for (const Queued& q : QueuedOn(SheetText(view))) out.push_back(q.text);
    return out;
  }
  // A substring match, so a label is found even when a mark or a separator was put in front of it.
  bool HasText(GuestAddr view, std::u16string_view s) {
    for (const auto& t : Drawn(view)) {
      if (t.find(s) != std::u16string::npos) return true;
    }
    return false;
  }
  Vec2 HighlightAt(GuestAddr view) { return Vw(view).sheetHighlight.rectangle.position; }
  void Draw(GuestAddr view) {
    ClearQueue(SheetText(view));
    ClearQueue(rex::AddrOf(view, &View::gridText));
    ProfileDialog::DrawSheetStep(g(), view);
  }
  static std::u16string Mark(bool on) { return on ? rs::kOnMark : rs::kOffMark; }
};

// --- sheet texts -------------------------------------------------------------------------------

TEST_F(RuleSheetDrawTest, RowsShowByGameModeAndVariantAndHiddenOnesNeverTakeTheHighlight) {
  struct Case {
    uint8_t gameMode;
    bool variant;
    // Worked example: mode 0 with the variant clear hides 13 and 14, with it set hides 12 instead.
    // Mode 3 adds 2, 16, 17 and 19 to either set.
    std::set<int32_t> hidden;  // cursors whose element is not drawn
  };
  const Case cases[] = {
      {0, false, {13, 14}},
      {0, true, {12}},
      {3, false, {2, 16, 17, 19, 13, 14}},
      {3, true, {2, 16, 17, 19, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.gameMode) << " variant " << c.variant);
    GameStateView(g()).gameMode = c.gameMode;
    // The byte is assigned whole rather than OR-ed, so the variant bit of the preceding case
    // cannot leak into this one.
    R(0).flags = uint8_t(ProfileRecord::kInUse | (c.variant ? ProfileRecord::kCollidable : 0));
    GuestAddr view = Sheet();
    for (const SheetElement& e : kSheetElements) {
      std::u16string label = Named(0, text_getters::kTextGetters[e.label].map, e.labelId);
      bool hidden = c.hidden.count(e.cursor) > 0;
      Draw(view);
      EXPECT_EQ(HasText(view, label), !hidden) << "cursor " << e.cursor;
      // A sentinel position: a hidden element leaves it where it was.
      Set2Floats(g(),
                 rex::AddrOf(rex::AddrOf(view, &View::sheetHighlight), &QuadSpriteA::rectangle),
                 -7.0f, -7.0f);
      // The label was checked with the cursor elsewhere or on a preceding element; this second
      // draw puts the cursor on the element itself to see whether the highlight moves there.
      Vw(view).sheetCursor = e.cursor;
      Draw(view);
      // Exact comparison is sound here because -7.0 is representable in a float and is read back
      // untouched if nothing wrote it. The highlight must stay there exactly when the element is
      // hidden.
      EXPECT_EQ(HighlightAt(view).x == -7.0f, hidden) << "cursor " << e.cursor;
      ClearQueue(SheetText(view));
    }
  }
}

TEST_F(RuleSheetDrawTest, PlacesFollowTheGroupsAndHiddenElementsTakeNoSpace) {
  GuestAddr view = Sheet();
  // An element's place is read off the highlight: the cursor is put on it, the sheet is drawn, and
  // the highlight's position is returned.
  auto at = [&](int32_t cursor) {
    Vw(view).sheetCursor = cursor;
    Draw(view);
    return HighlightAt(view);
  };
  // Header columns step by DX; the toggle columns start at X0, XB and XB + DX, one line apart.
  EXPECT_FLOAT_EQ(at(1).x - at(0).x, rs::kColumnStep);
  EXPECT_FLOAT_EQ(at(3).x, rs::kColumnX);
  EXPECT_FLOAT_EQ(at(8).x, rs::kToggleColumnB);
  // The row pitch is measured from two neighbouring toggles and then serves as the unit for the
  // vertical checks below, so no pixel value is fixed here.
  float line = at(4).y - at(3).y;
  EXPECT_GT(line, 0.0f);
  EXPECT_FLOAT_EQ(at(12).y - at(8).y, 4 * line);
  // Cursor 12 is shown only with the variant flag clear and 13 only with it set, so the flag has
  // to change between measuring the two. 13 then stands one column right of 8 and on its line.
  R(0).flags = ProfileRecord::kInUse | ProfileRecord::kCollidable;
  EXPECT_FLOAT_EQ(at(13).x, rs::kToggleColumnB + rs::kColumnStep);
  EXPECT_FLOAT_EQ(at(13).y, at(8).y);
  // The option lines: a column step apart, and the second one line and a gap below the first.
  EXPECT_FLOAT_EQ(at(16).x - at(15).x, rs::kColumnStep);
  EXPECT_FLOAT_EQ(at(18).x, at(15).x);
  EXPECT_FLOAT_EQ(at(18).y - at(15).y, line * (1 + rs::kGapFactor));
  // Every grid cell parks the highlight at the one fixed place.
  for (int32_t c : {44, 60, 88}) {
    EXPECT_FLOAT_EQ(at(c).x, rs::kGridHighlightX);
    EXPECT_FLOAT_EQ(at(c).y, rs::kGridHighlightY);
  }
}

TEST_F(RuleSheetDrawTest, TogglesShowTheirBitAndValuesTheirSavedByte) {
  R(0).flags = ProfileRecord::kInUse | 0x04;  // flags bit 2: the first toggle
  R(0).flagWord = 0x0010;                     // bit 4: cursor 4; bit 7 (cursor 5) clear
  R(0).option1 = 1;
  R(0).option3 = 0;
  R(0).groupMode = 5;
  R(0).option6 = 9;  // outside its map of 8: an empty value
  GuestAddr view = Sheet();
  Draw(view);
  auto drawn = Drawn(view);
  // Compares whole texts, unlike HasText. The out-of-range option is expected as the bare
  // separator, which a substring search would also find in front of any other value.
  auto has = [&](const std::u16string& s) {
    return std::find(drawn.begin(), drawn.end(), s) != drawn.end();
  };
  EXPECT_TRUE(has(Mark(true) + Named(0, 39, 0)));
  EXPECT_TRUE(has(Mark(true) + Named(0, 39, 1)));
  EXPECT_TRUE(has(Mark(false) + Named(0, 39, 2)));
  std::u16string sep = rs::kSeparator;
  EXPECT_TRUE(has(sep + Named(0, 3, 0)));   // the variant flag clear
  EXPECT_TRUE(has(sep + Named(0, 45, 1)));  // option byte 1
  EXPECT_TRUE(has(sep + Named(0, 46, 5)));  // option byte 2
  EXPECT_TRUE(has(sep + Named(0, 47, 0)));  // option byte 0 outside game mode 1: text 0
  EXPECT_TRUE(has(sep));                    // option byte 6 outside its map
  EXPECT_FALSE(has(sep + Named(0, 48, 9)));

  // With option byte 1 at 1 the label of option byte 3 is dim while the sheet is operated (the
  // outline copies of each text are drawn in black first).
  auto main_colour = [&](const std::u16string& text) {
    float c = -1.0f;
    for (const Queued& q : QueuedOn(SheetText(view))) {
      if (q.text == text && q.colour[3] > 0.0f) c = q.colour[0];
    }
    return c;
  };
  EXPECT_FLOAT_EQ(main_colour(Named(0, 42, 2)), rs::kDimLevel);
  // The neighbouring label keeps full brightness, which shows that the dimming is tied to one
  // element and not to the whole sheet.
  EXPECT_FLOAT_EQ(main_colour(Named(0, 42, 1)), 1.0f);
}

TEST_F(RuleSheetDrawTest, TheRateWordIsFormattedAndAByteOutsideTheTableReadsWordZero) {
  // Words hold hundredths and are 4 bytes apart. Rate 3 reads 75 and prints x0.75; rate 200 lies
  // outside the table, falls back to word 0, reads 150 and prints x1.50.
  image().U32(kWordTableB, 150);
  image().U32(kWordTableB + 4 * 3, 75);
  GuestAddr view = Sheet();
  std::u16string sep = rs::kSeparator;
  for (auto [rate, text] : {std::pair<uint8_t, std::u16string>{3, u"x0.75"}, {200, u"x1.50"}}) {
    R(0).rate = rate;
    Draw(view);
    EXPECT_TRUE(HasText(view, sep + text)) << int(rate);
  }
}

// --- kind grid ---------------------------------------------------------------------------------

TEST_F(RuleSheetDrawTest, GridCellsShowLockedDisabledAndEnabledKinds) {
  // One bit per kind id, set when the kind is available: clearing bit 0 locks kind 0 and leaves
  // kinds 1 to 31 open.
  GameStateView(g()).flagWords[0] = 0xFFFFFFFFu & ~1u;  // kind id 0 locked
  GuestAddr entry1 = ProfileRecord::GetKindEntryById(g(), Record(0), 1);
  GuestAddr entry2 = ProfileRecord::GetKindEntryById(g(), Record(0), 2);
  GuestAddr entry3 = ProfileRecord::GetKindEntryById(g(), Record(0), 3);
  auto& e1 = g().ref<KindEntry>(entry1);
  auto& e2 = g().ref<KindEntry>(entry2);
  auto& e3 = g().ref<KindEntry>(entry3);
  e1.flags = 0;  // disabled
  e2.flags = KindEntry::kEnabled;
  e2.valueA = 12;
  e2.valueB = 150;
  e2.state = 2;
  e2.halfwordA = KindEntry::kNone;  // unchanged: no marker
  e3.flags = KindEntry::kEnabled;
  e3.state = 4;  // a changed rate: marker
  GuestAddr view = Sheet();
  // 7 is none of the values a draw is expected to write, so it tells a written field from an
  // untouched one. Cell 0 must lose it in both fields, cell 1 only in the marker byte.
  for (uint32_t i : {0u, 1u}) {
    g().set_u8(Cell(view, i) + DisplayObject50::kVariant, 7);
    g().set_u32(Cell(view, i) + DisplayObject50::kVariantB, 7);
  }
  Draw(view);
  auto colour = [&](uint32_t i) { return g().ref<GraphicsObject>(Cell(view, i)).colourA[0]; };
  // The marker is a single byte and the variant a 32-bit word, so the two need accessors of
  // different width.
  auto marker = [&](uint32_t i) { return g().u8(Cell(view, i) + DisplayObject50::kVariant); };
  auto variant = [&](uint32_t i) { return g().u32(Cell(view, i) + DisplayObject50::kVariantB); };
  // Brightness separates the three states: black for a locked kind, the dim level for a disabled
  // one, full for an enabled one.
  EXPECT_FLOAT_EQ(colour(0), 0.0f);
  EXPECT_EQ(marker(0), 1);
  EXPECT_EQ(variant(0), 1u);
  EXPECT_FLOAT_EQ(colour(1), rs::kDimLevel);
  EXPECT_EQ(marker(1), 0);
  EXPECT_EQ(variant(1), 7u);  // a disabled kind leaves the variant word
  EXPECT_FLOAT_EQ(colour(2), 1.0f);
  EXPECT_EQ(marker(2), 0);
  EXPECT_EQ(variant(2), 0u);
  EXPECT_EQ(marker(3), 1);

  // The level pair of every enabled kind on the grid's text object, at its cell.
  int pairs = 0;
  for (const Queued& q : QueuedOn(rex::AddrOf(view, &View::gridText))) {
    EXPECT_EQ(q.flags, 2u);
    // The text is valueA and valueB of entry 2 joined by a hyphen. Copies may repeat, so the count
    // need only be above zero, but each copy has to start at the x of cell 2.
    if (q.text == u"12-150") {
      ++pairs;
      EXPECT_FLOAT_EQ(q.x, g().ref<DisplayObject>(Cell(view, 2)).position.x);
    }
  }
  EXPECT_GT(pairs, 0);

  // The variant flag makes the marker test the second mask.
  R(0).flags = ProfileRecord::kInUse | ProfileRecord::kCollidable;
  // halfwordA still holds kNone and the state is still 2, so a marker appearing on cell 2 can only
  // come from this second mask.
  e2.halfwordB = 0x00FF;
  Draw(view);
  EXPECT_EQ(marker(2), 1);
}

TEST_F(RuleSheetDrawTest, TheCellHighlightByteLightsOnlyWhileTheSheetHasTheFocus) {
  GuestAddr view = Sheet(44 + 5);
  auto lit = [&](uint32_t i) { return g().u8(Cell(view, i) + DisplayObject50::kAdditivePass); };
  // Lights a cell the cursor is not on, to prove that the draw also clears stale highlight bytes
  // instead of just setting the current one.
  g().set_u8(Cell(view, 4) + DisplayObject50::kAdditivePass, 1);
  Draw(view);
  EXPECT_EQ(lit(5), 1);
  EXPECT_EQ(lit(4), 0);
  Vw(view).sheetFocus = 0;
  Draw(view);
  EXPECT_EQ(lit(5), 0);
  // Focus is given back before the purpose changes, so the purpose alone must account for the dark
  // cell in the last check.
  Vw(view).sheetFocus = 1;
  Vw(view).purpose = kProfilePick;
  Draw(view);
  EXPECT_EQ(lit(5), 0);
}

// --- highlight, bars and overlay ---------------------------------------------------------------

TEST_F(RuleSheetDrawTest, TheHighlightTakesTheSizeOfItsRangeAndKeepsItPastTheGrid) {
  GuestAddr view = Sheet(3);
  // The reference points into guest memory, so it shows the new values after each later draw
  // without being fetched again.
  const QuadRectangle& r = Vw(view).sheetHighlight.rectangle;
  Draw(view);
  EXPECT_FLOAT_EQ(r.size.x, rs::kRowExtentA);
  EXPECT_FLOAT_EQ(r.size.y, rs::kRowExtentB);
  EXPECT_FLOAT_EQ(r.pivot.x, rs::kRowOffset);
  Vw(view).sheetCursor = 70;
  Draw(view);
  EXPECT_FLOAT_EQ(r.size.x, rs::kCellExtentA);
  EXPECT_FLOAT_EQ(r.size.y, rs::kCellExtentB);
  // Cursor 89 has no size of its own. The check depends on the preceding draw at 70, whose cell
  // size must still be in the rectangle.
  Vw(view).sheetCursor = 89;
  Draw(view);
  EXPECT_FLOAT_EQ(r.size.x, rs::kCellExtentA);
  EXPECT_FLOAT_EQ(r.size.y, rs::kCellExtentB);
}

TEST_F(RuleSheetDrawTest, TheBarsFollowTheHighlightWithMirroredColoursWrappedToEightBits) {
  GuestAddr view = Sheet(3);
  Set4Floats(g(), rex::AddrOf(view, &Widget::cursorColourA), 1.0f, 0.5f, 0.0f, 1.0f);
  // 2.0 saturates to 510, whose low byte is kept; a negative component wraps as well.
  Set4Floats(g(), rex::AddrOf(view, &Widget::cursorColourB), 2.0f, 0.0f, -1.0f, 0.25f);
  Draw(view);
  const QuadSpriteA& h = Vw(view).sheetHighlight;
  const QuadSpriteC* bars = Vw(view).sheetFrames;
  // Colours pack as alpha, red, green, blue from the top byte, each component times 255 and
  // truncated. Colour A gives 0xFFFF7F00, since 0.5 becomes 127. Colour B gives 0x3FFE0001: 0.25
  // becomes 63, 510 keeps 254 and -255 keeps 1.
  uint32_t a = 0xFF000000u | 0xFF0000u | (127u << 8) | 0u;
  uint32_t b = (63u << 24) | (510u & 0xFF) << 16 | 0u << 8 | (uint32_t(-255) & 0xFF);
  EXPECT_EQ(bars[0].vertex[0].colour, a);
  EXPECT_EQ(bars[0].vertex[1].colour, b);
  // The second bar swaps the two end colours, so its gradient runs opposite to the first.
  EXPECT_EQ(bars[1].vertex[0].colour, b);
  EXPECT_EQ(bars[1].vertex[1].colour, a);
  EXPECT_FLOAT_EQ(bars[0].first.x, h.vertex[0].x);
  EXPECT_FLOAT_EQ(bars[0].second.x, h.vertex[1].x);
  EXPECT_FLOAT_EQ(bars[0].first.y, h.vertex[0].y);
  // The second bar is placed its own width before the y of vertex 2, so changing the bar width
  // must move its start as well.
  EXPECT_FLOAT_EQ(bars[1].first.y, h.vertex[2].y - bars[1].width);
  EXPECT_FLOAT_EQ(bars[1].second.y, bars[1].first.y);
  auto layer = Layer11();
  for (GuestAddr d : {view + uint32_t(offsetof(View, sheetHighlight)),
                      view + uint32_t(offsetof(View, sheetFrames)),
                      view + uint32_t(offsetof(View, sheetFrames) + sizeof(QuadSpriteC))}) {
    // A count of exactly one catches both a drawable that was left out and one that was queued
    // twice.
    EXPECT_EQ(std::count(layer.begin(), layer.end(), d), 1);
  }
}

TEST_F(RuleSheetDrawTest, NoHighlightOrBarsOutsideTheOperatedSheetButTextsAndOverlayStay) {
  GuestAddr view = NewView();  // purpose 0, nothing confirmed
  UseRecords(3);
  Draw(view);
  auto layer = Layer11();
  EXPECT_EQ(std::count(layer.begin(), layer.end(), view + uint32_t(offsetof(View, sheetHighlight))),
            0);
  EXPECT_FALSE(Drawn(view).empty());
  // Grid cells are still queued, so leaving the operated state removes the highlight without
  // stopping the rest of the sheet.
  EXPECT_EQ(std::count(layer.begin(), layer.end(), Cell(view, 0)), 1);
}

TEST_F(RuleSheetDrawTest, TheOverlayFadesByItsFormulaWithoutJumps) {
  GuestAddr view = Sheet();
  be<float>& alpha = Vw(view).dimOverlay.header.colour[3];
  alpha = 0.5f;
  Vw(view).sheetSubState = 3;
  Draw(view);
  // Alpha is multiplied by the decay and, while a sub-page is open, a fixed share of the open
  // level is added. The single-precision steps are repeated in the same order because the result
  // is compared exactly.
  float open = rex::ppc::AddS(rex::ppc::MulS(0.5f, rs::kFadeDecay),
                              rex::ppc::MulS(rs::kFadeOpen, rs::kFadeGain));
  EXPECT_EQ(float(alpha), open);
  Vw(view).sheetSubState = 0;
  Draw(view);
  // With the sub-state back at 0 the added share drops out, and the decay continues from the alpha
  // the preceding draw stored, so the overlay fades without a jump.
  EXPECT_EQ(float(alpha), rex::ppc::MulS(open, rs::kFadeDecay));
}

}  // namespace
}  // namespace qf::test
