/*
 * Checks the text that the profile dialog queues for its help line, its page indicator and the
 * rows of its kind value page. Each test writes fields of a view directly, calls one draw routine
 * and reads back what landed in the queue of a primary or secondary text object. The helpers clear
 * a queue before or after reading it, so that one case's text does not show up in the next.
 * Expected strings come from the planted text maps and from the rule sheet's constants, so a new
 * case may need its map planted first.
 */
#include <string>
#include <vector>

#include "core/text/overlays.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/profile_dialog/profile_dialog_fixture.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {
namespace {

namespace rs = rule_sheet;

class HelpLineTest : public ProfileDialogTest {
 protected:
  HelpLineTest() {
    // The fixture's string room holds only so many maps: those the cases read.
    for (int16_t map : {36, 38, 50, 53, 54, 55, 57}) PlantMap(1, map);
    PlantMap(2, 1, kMapRoom);
    // Each of the 47 kind ids gets a code ten above itself, so an id mistaken for a code picks a
    // different text: kind id 3 has code 13, and its name is entry 13 of map 1 in bank 2.
    for (uint32_t id = 0; id < 47; ++id) image().U16(kKindIdTable + 2 * id, uint16_t(id + 10));
    // Nine records fill a table page, so thirty occupy pages 2 to 5 and page 2, which the tests
    // open, is full.
    UseRecords(30);
  }
  GuestAddr Primary(GuestAddr view) { return rex::AddrOf(view, &Widget::primaryText); }
  GuestAddr Secondary(GuestAddr view) { return rex::AddrOf(view, &Widget::secondaryText); }
  // The queued texts with each text's shadow copies (queued just before it) folded into it.
  static std::vector<Queued> Fold(const std::vector<Queued>& queued) {
    std::vector<Queued> out;
    for (const Queued& q : queued) {
      // Only a direct neighbour with the same text is dropped, and the later entry stays: A, A, A,
      // B folds to A, B with the colour and position of the last A. Two real lines of equal text
      // in a row would also become one.
      if (!out.empty() && out.back().text == q.text) out.pop_back();
      out.push_back(q);
    }
    return out;
  }
  std::vector<Queued> Lines(GuestAddr view) {
    auto out = Fold(QueuedOn(Primary(view)));
    ClearQueue(Primary(view));
    return out;
  }
  std::vector<std::u16string> Indicator(GuestAddr view, GuestAddr at) {
    // Clearing first is what keeps successive calls apart, since nothing empties the queue after
    // the reading.
    ClearQueue(Secondary(view));
    ProfileDialog::DrawPageIndicator(g(), view, at);
    std::vector<std::u16string> out;
    for (const Queued& q : Fold(QueuedOn(Secondary(view)))) out.push_back(q.text);
    return out;
  }
};

TEST_F(HelpLineTest, SheetRowsFourToSixHaveARaisedLineAndATintedNote) {
  GuestAddr view = OpenSheet(2, 0);
  Vw(view).menu.helpLineVisible = 1;
  // Three of these rows use map cursor + 33 (3 gives 36, 5 gives 38, 17 gives 50), but row 18 uses
  // 57 and not 51.
  for (int32_t cursor : {3, 5, 17, 18}) {
    Vw(view).sheetCursor = cursor;
    ProfileDialog::DrawHelpLine(g(), view);
    auto lines = Lines(view);
    int16_t map = cursor == 3 ? 36 : cursor == 5 ? 38 : cursor == 17 ? 50 : 57;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, Named(1, map, 0)) << cursor;
    // Of the four rows only row 5 has a second line, which is why its first line sits above the
    // usual height.
    if (cursor == 5) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_LT(lines[0].y, ui::kHelpLineY);
      EXPECT_GT(lines[1].y, lines[0].y);
      EXPECT_EQ(lines[1].text, Named(1, 54, 0));
      // The first line in the image's unit in every component, the note tinted in green and
      // blue only.
      const float unit = g().f32(addr::kCoordHigh), tint = rs::kHelpTint;
      const float colours[2][4] = {{unit, unit, unit, unit}, {unit, tint, tint, unit}};
      for (size_t k = 0; k < 2; ++k) {
        for (size_t c = 0; c < 4; ++c) {
          EXPECT_FLOAT_EQ(lines[k].colour[c], colours[k][c]) << "line " << k + 1 << " " << c;
        }
      }
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_FLOAT_EQ(lines[0].y, ui::kHelpLineY);
    }
  }
}

TEST_F(HelpLineTest, TheKindLineHasThreeForms) {
  GuestAddr view = OpenSheet(2, 0);
  Vw(view).menu.helpLineVisible = 1;
  GameStateView(g()).flagWords[0] = ~(1u << 2);  // kind id 2 locked
  std::u16string name = Named(2, 1, 13);         // kind id 3: code 13
  struct Case {
    int32_t sourceMode, kind;
    bool enabled;
    std::u16string text;
  };
  const std::u16string lead = rs::kHelpLead, trail = rs::kHelpTrail, sep = rs::kHelpSeparator,
                       space = rs::kHelpSpace;
  // The locked name wins in both source modes, even for an enabled kind. For an unlocked, enabled
  // kind mode 1 joins two phrases with the separator while mode 3 shows only the first; a disabled
  // one in mode 3 keeps just its name and the space.
  const Case cases[] = {
      {1, 2, true, rs::kLockedName},
      {3, 2, true, rs::kLockedName},
      {1, 3, true, name + space + lead + Named(1, 53, 0) + sep + Named(1, 55, 0) + trail},
      {3, 3, true, name + space + lead + Named(1, 53, 0) + trail},
      {3, 3, false, name + space},
  };
  for (const Case& c : cases) {
    Vw(view).sourceMode = c.sourceMode;
    // Sheet cursors from 44 on stand for kinds: kind 2 is cursor 46, kind 3 is cursor 47.
    Vw(view).sheetCursor = 44 + c.kind;
    // Fetched after the source mode is set, because mode 3 takes the record from the running game
    // instead of the table, and the flag has to go into the record the help line reads.
    GuestAddr record = GetProfileRecordForPage(g(), view);
    g().ref<KindEntry>(ProfileRecord::GetKindEntryById(g(), record, uint32_t(c.kind))).flags =
        c.enabled ? 1 : 0;
    ProfileDialog::DrawHelpLine(g(), view);
    auto lines = Lines(view);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.text) << c.sourceMode << " " << c.kind;
  }
}

TEST_F(HelpLineTest, PurposeZeroShowsDescriptionsOnlyOnThePresetPages) {
  GuestAddr view = NewView();
  Vw(view).menu.helpLineVisible = 1;
  Vw(view).page = 0;
  // The rows and their help texts are built here, so a refresh has to follow each change of page.
  ProfileDialog::RefreshProfileList(g(), view);
  SetCursor(view, 1);
  ProfileDialog::DrawHelpLine(g(), view);
  auto lines = Lines(view);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, Named(1, 23, 1));

  // Cursor 0 and page 2 leave it to the list's own help line (one line, no hint).
  SetCursor(view, 0);
  ProfileDialog::DrawHelpLine(g(), view);
  EXPECT_EQ(Lines(view).size(), 1u);
  Vw(view).page = 2;
  ProfileDialog::RefreshProfileList(g(), view);
  SetCursor(view, 1);
  ProfileDialog::DrawHelpLine(g(), view);
  EXPECT_TRUE(Lines(view).empty()) << "table rows have no help text";
}

TEST_F(HelpLineTest, ThePageIndicatorCountsTablePagesAndHidesTheArrowsWhileEditing) {
  GuestAddr view = NewView();
  GuestAddr at = Alloc(8);
  std::u16string lead = std::u16string(rs::kPageLead) + rs::kHelpSeparator;
  std::u16string trail = std::u16string(rs::kHelpSeparator) + rs::kPageTrail;
  struct Case {
    int32_t purpose, page, count;
    std::u16string shown;  // empty: nothing drawn
  };
  // Purposes 2 to 4 do not count the two preset pages: page 3 of 6 reads (3 - 1)/(6 - 2) = 2/4,
  // while purpose 0 shows page 2 of 6 as 3/6. A total of one page draws nothing, as with 3 - 2 =
  // 1.
  const Case cases[] = {
      {0, 0, 1, u""},    {0, 2, 6, u"3/6"}, {2, 3, 3, u""},
      {2, 3, 6, u"2/4"}, {3, 2, 4, u"1/2"}, {4, 5, 6, u"4/4"},
  };
  for (const Case& c : cases) {
    Vw(view).purpose = c.purpose;
    Vw(view).page = c.page;
    Vw(view).pageCount = c.count;
    auto texts = Indicator(view, at);
    if (c.shown.empty()) {
      EXPECT_TRUE(texts.empty()) << c.purpose << " " << c.count;
      continue;
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], lead + c.shown + trail);
    EXPECT_EQ(texts[1], rs::kPageArrows);
  }
  // The rule sheet being edited: no arrows; source mode 3: nothing.
  Vw(view).purpose = kProfileRuleSheet;
  // Here the flag marks the sheet as open. Page 5 of 6 is left from the last case, so the count is
  // still drawn and only the arrows go.
  W(view).closedByAccept = 1;
  EXPECT_EQ(Indicator(view, at).size(), 1u);
  Vw(view).sourceMode = kSourceCurrentRecord;
  EXPECT_TRUE(Indicator(view, at).empty());
}

// --- the kind value page's values --------------------------------------------------------------

TEST_F(HelpLineTest, TheValuePageDrawsArrowsOnlyWhereAValueCanMove) {
  GuestAddr view = OpenSheet(2, 0);
  GuestAddr page = rex::AddrOf(view, &View::kindValuePage);
  // The sheet was opened on page 2, cursor 0, so the page shows kind 1 of record 0, the entry that
  // e refers to.
  g().ref<KindValuePage>(page).kindId = 1;
  auto& e = g().ref<KindEntry>(ProfileRecord::GetKindEntryById(g(), Record(0), 1));
  // The two markers differ from each other, so Fold cannot merge them and each arrow counts as one
  // text.
  image().WideString(ui::kLeftMarkerText, u"<");
  image().WideString(ui::kRightMarkerText, u">");
  GuestAddr row = Alloc(16), colour = Alloc(16);
  Set4Floats(g(), colour, 1, 1, 1, 1);
  auto values = [&](int32_t r) {
    ClearQueue(Primary(page));
    ClearQueue(Secondary(page));
    KindValuePage::LayoutValue(g(), page, row, colour, r);
    std::vector<std::u16string> out;
    for (GuestAddr t : {Primary(page), Secondary(page)}) {
      for (const Queued& q : Fold(QueuedOn(t))) out.push_back(q.text);
    }
    return out;
  };
  // Value 0 is at its lower end and rate 5 at its upper end, so each row lacks one arrow; 100 and
  // 3 lie in between and show both.
  e.valueA = 0;
  e.state = 5;
  size_t low = values(0).size(), rate_top = values(2).size();
  e.valueA = 100;
  e.state = 3;
  size_t mid = values(0).size(), rate_mid = values(2).size();
  EXPECT_EQ(mid, low + 1) << "a value at 0 has no decrease arrow";
  EXPECT_EQ(rate_mid, rate_top + 1) << "rate 5 has no increase arrow";
  Vw(view).sourceMode = kSourceCurrentRecord;
  // At value 0 only the increase arrow was drawn, so hiding the arrows removes exactly one text.
  EXPECT_EQ(values(0).size(), low - 1) << "no arrows on the rules of a game in progress";
  // The rows are 0 to 2; a row past them queues nothing.
  EXPECT_TRUE(values(3).empty());
}

}  // namespace
}  // namespace qf::test
