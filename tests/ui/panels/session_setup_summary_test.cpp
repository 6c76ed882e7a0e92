#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/dialog_pages.h"
#include "core/flow/flow_state_steps.h"
#include "core/records/progress_data.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/support/class_table_words.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/menus/menu_family.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/panel_values.h"
#include "ui/panels/session_setup_summary.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using Texts = std::vector<std::u16string>;

class SessionSetupSummaryTest : public LobbyPanelsTest {
 protected:
  SessionSetupSummaryTest() {
    for (int16_t map : {62, 2, 3, 76, 34, 35}) PlantMap(0, map, 3);
    PlantMap(1, 70);
    PlantMap(2, 2, 4);
    PlantMap(4, 67);
    image().WideString(kSessionLegendLead, u"[");
    image().WideString(kSettingsLead, u"(");
    image().WideString(kLegendTrailer, u"?");
    image().WideString(panel_values::kProfileLineLead, u":");
    image().WideString(kSettingsClose, u")");
    image().WideString(kSettingsGap, u" ");
    image().WideString(kSettingsNumberLead, u"#");
    g().set_u8(kStageDifficultyTable + 5, 3);
    menu_ = NewMenu(sizeof(SessionSetupMenuLong));
    W(menu_).primaryText.shadow = 0;
    BuildSessionSetupMenuLongItems(g(), menu_);
  }
  ProgressTail& Tail() { return g().ref<ProgressData>(GetProgressData(g())).tail; }
  void Name(uint32_t record, std::u16string_view name) {
    auto& r = g().ref<ProfileTable>(GetProfileTable(g())).records[record];
    for (uint32_t i = 0; i < 17; ++i) r.name[i] = i < name.size() ? uint16_t(name[i]) : 0;
  }

  static constexpr float kLineX = 500.0f, kBottom = 650.0f, kLift = 0.375f, kFull = 0.875f;
  // One line under a list: its text, place and colour; both lines are centred on their place.
  struct Line {
    std::u16string text;
    float x, y;
    std::array<float, 4> colour;
  };
  // The image's words the two lines read, planted with values of their own, so that each line's
  // place and each component of its colour shows which word it took: the lines' x and the bottom
  // the first line is lifted from (at `x` and `bottom`), the lift per line height (also the
  // profile line's red and green) and the full component.
  void PlantLineWords(GuestAddr x, GuestAddr bottom) {
    const struct {
      GuestAddr at;
      float value;
    } words[] = {{x, kLineX}, {bottom, kBottom}, {0x82000E58, kLift}, {0x82000B44, kFull}};
    for (const auto& w : words) image().F32(w.at, w.value);
  }
  // The two lines that show `help` and the profile `profile`, at the planted words.
  static std::array<Line, 2> Lines(const std::u16string& help, const std::u16string& profile) {
    const float h = TestFont::kLineSpacing, y1 = kBottom - h * kLift;
    return {Line{help, kLineX, y1, {kFull, kFull, kFull, kFull}},
            Line{Named(4, 67, 0) + u":" + profile, kLineX, y1 + h, {kLift, kLift, kFull, kFull}}};
  }
  // Each line queued once, in its place and colour, centred.
  void ExpectLines(const std::vector<Queued>& drawn, const std::array<Line, 2>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "line " << k + 1);
      std::vector<Queued> found;
      for (const Queued& q : drawn) {
        if (q.text == lines[k].text) found.push_back(q);
      }
      ASSERT_EQ(found.size(), 1u) << "drawn once";
      EXPECT_FLOAT_EQ(found[0].x, lines[k].x);
      EXPECT_FLOAT_EQ(found[0].y, lines[k].y);
      EXPECT_EQ(found[0].flags, 6u);
      for (size_t c = 0; c < 4; ++c) EXPECT_EQ(found[0].colour[c], lines[k].colour[c]) << c;
    }
  }

  GuestAddr menu_ = 0;
};

TEST_F(SessionSetupSummaryTest, NoSavedSession) {
  for (uint8_t stage : {0, 200, 66}) {  // none, and types outside the image's table
    Tail().stageType = stage;
    for (int32_t cursor : {0, 2}) {
      W(menu_).selectedIndex = cursor;
      SessionSetupMenu::OnOpen(g(), menu_);
      EXPECT_EQ(W(menu_).selectedIndex, cursor == 0 ? 1 : 2) << +stage;
      EXPECT_EQ(Items(menu_)[0].kind, kTextItemGreyed);
      EXPECT_EQ(Items(menu_)[0].help, Named(1, 70, 0)) << "the builder's help line stays";
    }
    EXPECT_EQ(SessionSetupMenuLong::IsSelectable(g(), menu_, 0), 0u);
    EXPECT_EQ(SessionSetupMenuLong::IsSelectable(g(), menu_, 1), 1u);
  }
}

TEST_F(SessionSetupSummaryTest, SummaryInOrder) {
  Tail().stageType = 5;
  Tail().difficulty = 2;
  Tail().collidable = 1;
  Tail().runByte = 7;
  W(menu_).selectedIndex = 0;
  W(menu_).pulseTimer = 0.5f;
  SessionSetupMenu::OnOpen(g(), menu_);
  EXPECT_EQ(Items(menu_)[0].kind, kTextItemSelectable);
  EXPECT_EQ(W(menu_).selectedIndex, 0);
  EXPECT_EQ(float(W(menu_).pulseTimer), g().f32(addr::kCoordHigh));
  EXPECT_EQ(SessionSetupMenuLong::IsSelectable(g(), menu_, 0), 1u);
  std::u16string want = Named(1, 70, 0) + u"[(" + Named(0, 76, 0) + u"?3:" + Named(2, 2, 2) +
                        u") " + Named(0, 2, 2) + u") " + Named(0, 3, 1) + u")#7)";
  EXPECT_EQ(Items(menu_)[0].help, want);
  // Saved values outside their maps show nothing of their own.
  Tail().difficulty = 9;
  Tail().collidable = 4;
  g().set_u8(kStageDifficultyTable + 5, 0);  // n - 1 = -1
  SessionSetupMenu::OnOpen(g(), menu_);
  EXPECT_EQ(Items(menu_)[0].help, Named(1, 70, 0) + u"[(" + Named(0, 76, 0) + u"?0:) ) )#7)");
}

TEST_F(SessionSetupSummaryTest, ProfileLine) {
  Name(0, u"Alpha");
  Name(13, u"ABCDEFGHIJKLMNOPQ");  // the field full: no terminator
  Name(14, u"Nine");
  // What follows record 13's field is not part of its name.
  g().set_u16(GetProfileTable(g()) + 13 * uint32_t(sizeof(ProfileRecord)) +
                  uint32_t(offsetof(ProfileRecord, kinds)),
              u'R');
  struct Case {
    int8_t source;
    uint8_t index;
    std::u16string name;
  };
  const Case cases[] = {
      {2, 0, u"Alpha"},
      {3, 4, u"ABCDEFGHIJKLMNOPQ"},
      {0, 1, Named(0, 34, 1)},
      {1, 2, Named(0, 35, 2)},
      {-3, 0, Named(0, 35, 0)},
      {0, 9, u""},
      {12, 0, u""},  // record 90: past the table
  };
  for (const Case& c : cases) {
    SettingsView(g()).profileSource = c.source;
    SettingsView(g()).profileIndex = c.index;
    W(menu_).selectedIndex = 1;
    SessionSetupMenu::DrawHelpLine(g(), menu_);
    EXPECT_EQ(Drawn(menu_), (Texts{Named(1, 70, 1), Named(4, 67, 0) + u":" + c.name}))
        << +c.source << " " << +c.index;
  }
  // The settings lists' description line: record 14.
  PlantMap(0, 58);
  PlantMap(1, 68);
  GuestAddr list = NewMenu(sizeof(SettingsList));
  W(list).primaryText.shadow = 0;
  BuildSettingsListItems(g(), list);
  SettingsView(g()).profileSource = 3;
  SettingsView(g()).profileIndex = 5;
  W(list).selectedIndex = 0;
  DescriptionLineDraw(g(), list);
  EXPECT_EQ(Drawn(list), (Texts{Named(1, 68, 0), Named(4, 67, 0) + u":Nine"}));
  // A selected entry without a help line draws neither line.
  g().ref<stl::WString>(AddrOf(ListWidgetEntryAt(g(), list, 0), &TextItem::helpText)).length = 0;
  DescriptionLineDraw(g(), list);
  EXPECT_TRUE(Drawn(list).empty());
}

// The two lines under the set-up menu: where the image's layout words put them and in which
// colours.
TEST_F(SessionSetupSummaryTest, HelpAndProfileLinesTakeTheirPlacesAndColoursFromTheImage) {
  PlantLineWords(0x82018E44, 0x8200404C);
  const auto lines = Lines(Named(1, 70, 1), Named(0, 34, 1));
  SettingsView(g()).profileSource = 0;
  SettingsView(g()).profileIndex = 1;
  W(menu_).selectedIndex = 1;
  SessionSetupMenu::DrawHelpLine(g(), menu_);
  const std::vector<Queued> drawn = StringsOn(rex::AddrOf(menu_, &Widget::primaryText));
  EXPECT_EQ(drawn.size(), lines.size());
  ExpectLines(drawn, lines);
}

// The lobby's option and settings lists and the system flow's session value list, whose entries
// carry help lines: each drawn whole through its own table while Active draws its entries, then
// the selected entry's help line and the line naming the profile that settings bytes 219 and 220
// select, each once, where the image's list words put them (not the plain menu's help line).
TEST_F(SessionSetupSummaryTest, TheValueListsDrawTheirHelpAndProfileLinesThroughTheirTables) {
  PlantMap(0, 57);
  PlantMap(0, 58);
  PlantMap(0, 59, 2);
  PlantMap(0, 60);
  PlantMap(0, 61, 3);
  PlantMap(4, 43, 2);
  for (int16_t map : {67, 68, 69}) PlantMap(1, map);
  image().WideString(kGroupedNumberFormat, u"%d");
  Name(14, u"Nine");
  // The image's tables: the menu's, and the session value list's, which holds the menu's word in
  // every slot it does not answer itself; the lobby's two lists are laid out from the menu's.
  std::map<GuestAddr, GuestAddr> words;
  const rex::ClassTable* const images[] = {&kMenuWidgetClass, &kSessionValueListClass};
  PlantClassTableWords(image(), images, words);
  constexpr uint32_t kMenuWords = 28;
  for (uint32_t slot = 1; slot < kMenuWords; ++slot) {
    if (!words.contains(SessionValueList::kVTable + 4 * slot)) {
      image().U32(SessionValueList::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
  }
  BindClasses();
  struct List {
    const rex::ClassTable* cls;
    uint32_t size;
    void (*build)(rex::Guest, GuestAddr);
    int16_t labels;    // the map of the entries' labels (bank 0)
    int32_t selected;  // a position after a spacer where the list has one (entry i is position i)
    std::u16string help;
    int8_t source;
    uint8_t index;
    std::u16string profile;
  };
  const List lists[] = {
      {&kOptionListClass, sizeof(OptionList), BuildOptionMenuItems, 57, 1, Named(1, 67, 1), 0, 2,
       Named(0, 34, 2)},
      {&kSettingsListClass, sizeof(SettingsList), BuildSettingsListItems, 58, 5, Named(1, 68, 5), 1,
       1, Named(0, 35, 1)},
      {&kSessionValueListClass, sizeof(SessionValueList), BuildSessionValueItems, 60, 1,
       Named(1, 69, 1), 3, 5, u"Nine"},  // record 14
  };
  PlantLineWords(0x82018E68, 0x82914084);
  for (const List& l : lists) {
    SCOPED_TRACE(l.cls->name);
    GuestAddr list = NewMenu(l.size);
    W(list).vtable = rex::ClassTableAddress(g(), *l.cls);
    ASSERT_NE(W(list).vtable, 0u);
    l.build(g(), list);
    SettingsView(g()).profileSource = l.source;
    SettingsView(g()).profileIndex = l.index;
    W(list).state.current = kWidgetActive;
    W(list).selectedIndex = l.selected;
    rex::CallVirtual(g(), list, Widget::kSlotDraw);
    const std::vector<Queued> drawn = StringsOn(rex::AddrOf(list, &Widget::primaryText));
    size_t labels = 0;
    for (const Queued& q : drawn) labels += q.text == Named(0, l.labels, l.selected);
    EXPECT_EQ(labels, 1u) << "the selected entry's row";
    ExpectLines(drawn, Lines(l.help, l.profile));
  }
}

}  // namespace
}  // namespace qf::test
