/*
 * Each test calls a menu's static draw function for one position or entry and compares the exact
 * texts queued. The draws take their input from guest memory: fields of the panel, the shared
 * settings record, or the selected entry and the storage device state. The fixture plants the
 * strings and floats first, then a test sets the input, draws, and reads the queues back. Queues
 * have to be emptied between draws, since the comparisons count every text found.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_constants.h"
#include "core/records/settings.h"
#include "core/system/platform_request.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/menus/option_values.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// Value columns and notes on the menu fixture's self-naming texts; markers "<" and ">", number
// format "%d", the separator ":". What a row queued is read back from both text objects.
class OptionValuesTest : public MenuTest {
 protected:
  OptionValuesTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    image().WideString(ui::kLeftMarkerText, u"<");
    image().WideString(ui::kRightMarkerText, u">");
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(panel_values::kProfileLineLead, u":");
    // The last number is how many texts the group gets: two for the off and on states, and three
    // for the scale option below. A value past that count has no text to show.
    PlantMap(0, 33, 2);
    PlantMap(0, 11, 3);
    row_ = Alloc(sizeof(Vec2));
    colour_ = Alloc(sizeof(Vec4));
    Set4Floats(g(), colour_, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The texts one draw queued on the two text objects.
  std::vector<std::u16string> Texts(GuestAddr menu) {
    // The result is ordered by text object, primary before secondary, and not by the time of
    // drawing. Clearing each queue here lets the next call see one draw alone.
    std::vector<std::u16string> out;
    for (size_t member : {offsetof(Widget, primaryText), offsetof(Widget, secondaryText)}) {
      for (const Queued& q : QueuedOn(menu + uint32_t(member))) out.push_back(q.text);
      ClearQueue(menu + uint32_t(member));
    }
    return out;
  }
  using Texts_ = std::vector<std::u16string>;
  Settings& S() { return SettingsView(g()); }
  // A menu whose texts draw no shadow copies.
  GuestAddr NewPlain(uint32_t size = sizeof(MenuWidget)) {
    GuestAddr menu = NewMenu(size);
    // A shadow copy would be one more queued text and would break the exact list comparisons.
    W(menu).primaryText.shadow = 0;
    W(menu).secondaryText.shadow = 0;
    return menu;
  }

  using Colour = std::array<float, 4>;
  // Copies the four floats into an array so that one EXPECT_EQ compares the whole colour.
  static Colour Tint(const Queued& q) {
    return {q.colour[0], q.colour[1], q.colour[2], q.colour[3]};
  }

  GuestAddr row_ = 0, colour_ = 0;
};

// Position p reads choices[p - 1], so the choice planted at index 2 appears at position 3. The
// on/off row follows the choices, at position 9 in one panel and 11 in the other, and the
// positions tried outside the rows queue nothing.
TEST_F(OptionValuesTest, LongListsShowGlyphsAndOnOffTexts) {
  GuestAddr panel = NewPlain(sizeof(OptionListMap6Panel));
  auto& p = g().ref<OptionListMap6Panel>(panel);
  p.choices[2] = 12;  // position 3
  p.choices[0] = 0;   // position 1
  p.rowsEndFlag = 1;
  auto draw = [&](int32_t position) {
    OptionListMap6Panel::DrawItemValue(g(), panel, row_, colour_, position);
    return Texts(panel);
  };
  // An empty text is still one queued text, unlike the empty list that positions 0 and 10 give.
  EXPECT_EQ(draw(3), Texts_{u""}) << "a choice beyond the ten glyphs: an empty text";
  EXPECT_EQ(draw(1).size(), 1u);
  EXPECT_EQ(draw(9), (Texts_{Named(0, 33, 1), u"<"})) << "on: it can go down";
  p.rowsEndFlag = 0;
  EXPECT_EQ(draw(9), (Texts_{Named(0, 33, 0), u">"}));
  EXPECT_TRUE(draw(0).empty());
  EXPECT_TRUE(draw(10).empty());

  // The flag is on here too, so its row must give the same pair as position 9 of the first panel.
  GuestAddr seven = NewPlain(sizeof(OptionListMap7Panel));
  g().ref<OptionListMap7Panel>(seven).rowsEndFlag = 1;
  OptionListMap7Panel::DrawItemValue(g(), seven, row_, colour_, 11);
  EXPECT_EQ(Texts(seven), (Texts_{Named(0, 33, 1), u"<"}));
  OptionListMap7Panel::DrawItemValue(g(), seven, row_, colour_, 12);
  EXPECT_TRUE(Texts(seven).empty());
}

TEST_F(OptionValuesTest, GameOptionsReadTheSettings) {
  GuestAddr menu = NewPlain(sizeof(GameOptionsMenu));
  auto draw = [&](int32_t position) {
    GameOptionsMenu::DrawItemValue(g(), menu, row_, colour_, position);
    return Texts(menu);
  };
  S().optionSwitchA = 0;
  EXPECT_EQ(draw(0), (Texts_{Named(0, 33, 0), u">"}));
  // The marker and the text are chosen apart: 7 is not zero, so the row can go down, but the group
  // of two texts has no entry for it.
  S().optionSwitchB = 7;  // a damaged save
  EXPECT_EQ(draw(1), (Texts_{u"", u"<"}));
  S().scaleOption = 2;
  EXPECT_EQ(draw(2), (Texts_{Named(0, 11, 2), u"<"})) << "only the left marker";
  S().scaleOption = 5;
  EXPECT_EQ(draw(2), (Texts_{u"", u"<"})) << "outside 0 to 2: no text";
  // The fourth row (0 to 4): the left arrow from 1, the right one up to 3 and none from 4.
  struct Row3 {
    int8_t value;
    Texts_ texts;
  };
  // The number shown is the stored value plus one: 3 is drawn as "4" with both markers, and 4 as
  // "5" with the left one alone.
  for (const Row3& c : {Row3{0, {u"1", u">"}}, Row3{1, {u"2", u"<", u">"}},
                        Row3{3, {u"4", u"<", u">"}}, Row3{4, {u"5", u"<"}}}) {
    S().pictureOption = c.value;
    EXPECT_EQ(draw(3), c.texts) << int(c.value);
  }
  EXPECT_TRUE(draw(4).empty());
}

// Both notes draw the selected entry's help text first and a second line of their own after it.
// Without a help text neither line is drawn.
TEST_F(OptionValuesTest, TheStorageAndHintNotesShowTheirSecondLinesInTheirOwnTints) {
  PlantMap(8, 4, 1);
  PlantMap(8, 5, 1);
  PlantMap(8, 6, 1);
  PlantMap(1, 10, 1);
  GuestAddr menu = NewPlain();
  {
    WorkItem item(g());
    item.Kind(1);
    for (int i = 0; i < 4; ++i) {
      item.SetText(Wide(u"row"));
      // Only the last entry gets a help text, so entry 2 serves as the empty case first and is
      // given one later.
      item.SetHelp(i == 3 ? Wide(u"help") : 0);
      item.AppendTo(menu);
    }
  }
  ListWidgetRebuildLayout(g(), menu);
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  W(menu).selectedIndex = 2;
  StorageNoteMenu::DrawDescription(g(), menu);
  EXPECT_TRUE(QueuedOn(text).empty()) << "an entry without help draws nothing";

  W(menu).selectedIndex = 3;
  HintNoteMenu::DrawDescription(g(), menu);
  auto nodes = QueuedOn(text);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].text, u"help");
  EXPECT_EQ(nodes[1].text, Named(1, 10, 0));
  EXPECT_EQ(Tint(nodes[1]), (Colour{1.0f, 0.5f, 0.5f, 1.0f})) << "the hint's line in red";
  EXPECT_EQ(Tint(nodes[0]), (Colour{1.0f, 1.0f, 1.0f, 1.0f})) << "the help text in white";
  // Without this the hint's two texts would be counted with those of the first storage case.
  ClearQueue(text);

  // Position 2 with a help text: the state of the storage device.
  GuestAddr entry = ListWidgetEntryAt(g(), menu, 2);
  stl::WString::AssignText(g(), entry + uint32_t(offsetof(TextItem, helpText)), Wide(u"save"));
  W(menu).selectedIndex = 2;
  struct Case {
    uint8_t chosen;
    uint32_t device;
    std::u16string status;
  };
  image().WideString(kStorageDeviceName, u"HDD");
  // The chosen flag is judged first: with it at 0 the device id of 1 makes no difference. With the
  // flag set, a forgotten device gives a text of its own, and a present one gives its name, so the
  // last line reads as the label, ":" and "HDD".
  for (const Case& c :
       {Case{0, 1, Named(8, 6, 0)}, Case{1, 0, Named(8, 5, 0)}, Case{1, 1, u"HDD"}}) {
    SetStorageDeviceChosenFlag(g(), c.chosen);
    if (c.device) {
      g().set_u32(kStorageDeviceId, 1);
    } else {
      ForgetStorageDevice(g());
    }
    StorageNoteMenu::DrawDescription(g(), menu);
    nodes = QueuedOn(text);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].text, Named(8, 4, 0) + u":" + c.status);
    EXPECT_EQ(Tint(nodes[1]), (Colour{0.5f, 0.5f, 1.0f, 1.0f})) << "the device's line in blue";
    ClearQueue(text);
  }
}

}  // namespace
}  // namespace qf::test
