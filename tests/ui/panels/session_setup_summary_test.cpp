#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/dialog_pages.h"
#include "core/flow/flow_state_steps.h"
#include "core/records/progress_data.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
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
  Name(13, u"ABCDEFGHIJKLMNOPQ");  // 17 characters in the field: 16 are the name
  Name(14, u"Nine");
  struct Case {
    int8_t source;
    uint8_t index;
    std::u16string name;
  };
  const Case cases[] = {
      {2, 0, u"Alpha"},
      {3, 4, u"ABCDEFGHIJKLMNOP"},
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

// The two lines under the list: where the image's layout words put them and in which colours. The
// words are planted with values of their own, so that each line's place and each component of its
// colour shows which word it took.
TEST_F(SessionSetupSummaryTest, HelpAndProfileLinesTakeTheirPlacesAndColoursFromTheImage) {
  // The image's words the lines read, by their addresses: the lines' x, the bottom the first line
  // is lifted from, the lift per line height (also the profile line's red and green) and the full
  // component.
  const float x = 500.0f, bottom = 650.0f, lift = 0.375f, full = 0.875f;
  const struct {
    rex::GuestAddr at;
    float value;
  } words[] = {{0x82018E44, x}, {0x8200404C, bottom}, {0x82000E58, lift}, {0x82000B44, full}};
  for (const auto& w : words) image().F32(w.at, w.value);
  const float h = TestFont::kLineSpacing, y1 = bottom - h * lift;
  struct Line {
    std::u16string text;
    float x, y;
    std::array<float, 4> colour;
  };
  const Line lines[] = {
      {Named(1, 70, 1), x, y1, {full, full, full, full}},
      {Named(4, 67, 0) + u":" + Named(0, 34, 1), x, y1 + h, {lift, lift, full, full}}};
  SettingsView(g()).profileSource = 0;
  SettingsView(g()).profileIndex = 1;
  W(menu_).selectedIndex = 1;
  SessionSetupMenu::DrawHelpLine(g(), menu_);
  const std::vector<Queued> drawn = StringsOn(rex::AddrOf(menu_, &Widget::primaryText));
  ASSERT_EQ(drawn.size(), std::size(lines));
  for (size_t k = 0; k < drawn.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "line " << k + 1);
    EXPECT_EQ(drawn[k].text, lines[k].text);
    EXPECT_FLOAT_EQ(drawn[k].x, lines[k].x);
    EXPECT_FLOAT_EQ(drawn[k].y, lines[k].y);
    EXPECT_EQ(drawn[k].flags, 6u);
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(drawn[k].colour[c], lines[k].colour[c]) << c;
  }
}

}  // namespace
}  // namespace qf::test
