/*
 * Checks the lobby's option menus: stepping values left and right, drawing each value with its
 * markers, building the rows, and confirming. The constructor plants name maps, number formats and
 * class tables in the guest image, and NewPanel then builds a menu from junk memory. Tests call a
 * menu's methods directly or through its table, with Side running one input frame and Draw
 * returning the queued texts. The settings record from S() is the shared state: a step writes it,
 * a draw reads it, and the asserts check both.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image_constants.h"
#include "core/records/profile_records.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using Played = std::vector<uint32_t>;
using Texts = std::vector<std::u16string>;

class LobbyOptionMenusTest : public LobbyPanelsTest {
 protected:
  LobbyOptionMenusTest() {
    // Maps 3 and 67 get two entries and the others three. The counts matter, because a stored
    // value with no entry in its map is expected to draw as an empty text.
    for (int16_t map : {2, 3, 33, 63, 65, 66, 67}) PlantMap(0, map, map == 3 || map == 67 ? 2 : 3);
    PlantMap(0, 74);
    PlantMap(1, 76);
    PlantMap(0, 62);
    PlantMap(1, 70);
    PlantMap(0, 69);
    PlantMap(1, 74);
    PlantMap(0, 64);
    PlantMap(1, 72);
    image().WideString(panel_values::kRoundsFormat, u"%.1f");
    image().WideString(panel_values::kUnavailableValue, u"--");
    image().F32(addr::kPortionScale, 0.5f);
    // Word v is 10 * v and the portion scale is 0.5, so option value 6 gives 60 * 0.5 and prints
    // as "30.0" through the "%.1f" format. Values from 7 up have no word.
    for (uint32_t v = 0; v < 7; ++v) image().U32(kWordTableB + 4 * v, 10 * v);
    // The classes' tables: the plain menu's words, with fresh words in the slots they answer.
    for (GuestAddr table :
         {PlayerListOptionsMenu::kVTable, SessionSetupMenu::kVTable, PlayerCountMenu::kVTable}) {
      for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
        image().U32(table + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
      }
      // These five slots differ from the plain menu's, so each needs an address of its own. With
      // the copied words left in place, a virtual call could not be told apart from one on the
      // plain menu.
      for (uint32_t slot :
           {Widget::kSlotPollAccept, Widget::kSlotOnActivated, Widget::kSlotHandleOtherInput,
            Widget::kSlotGetValueWidth, Widget::kSlotDrawRowValue}) {
        image().U32(table + 4 * slot, NextFakeAddress());
      }
    }
    // Runs once the tables are filled. The virtual calls in the tests reach the classes' methods
    // through the fresh words planted above.
    BindClasses();
  }
  GuestAddr NewPanel(uint32_t size, GuestAddr table, void (*build)(rex::Guest, GuestAddr)) {
    GuestAddr m = NewMenu(size + 8);  // junk past the class too
    // Passing 0 keeps the table that NewMenu gave; those tests call the class's functions
    // directly.
    if (table) W(m).vtable = table;
    // Without shadow copies each text is queued once, so the expected lists hold one entry per
    // drawn text.
    W(m).primaryText.shadow = 0;
    W(m).secondaryText.shadow = 0;
    build(g(), m);
    return m;
  }
  Texts Draw(void (*draw)(rex::Guest, GuestAddr, GuestAddr, GuestAddr, int32_t), GuestAddr m,
             int32_t position) {
    // Empties both text objects first, so the result holds the texts of this one draw.
    Drawn(m);
    GuestAddr row = Row();
    // Row() lays out eight floats: the position in the first four and the colour in the next four,
    // 16 bytes on.
    draw(g(), m, row, row + 16, position);
    return Drawn(m);
  }
  uint8_t* Byte(uint32_t offset) { return reinterpret_cast<uint8_t*>(&S()) + offset; }
};

// press x start value -> stored value and sound, on every row of scene 7's options.
TEST_F(LobbyOptionMenusTest, PlayerListSteps) {
  GuestAddr m = NewPanel(sizeof(PlayerListOptionsMenu), PlayerListOptionsMenu::kVTable,
                         &BuildPlayerListOptionsMenuItems);
  struct Case {
    int32_t row;
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
    bool sound;
  };
  // Row 1 runs from 0 to 6 and rows 0, 2 and 3 from 0 to 1. A step at an end changes nothing and
  // is silent, while a value above the range lands on the upper end in either direction: 40
  // becomes 6, and 7 becomes 1 on row 3.
  const Case cases[] = {
      {1, 6, kRight, 6, false},
      {1, 6, kLeft, 5, true},
      {1, 0, kLeft, 0, false},
      {1, 0, kStickRight, 1, true},
      {1, 40, kRight, 6, true},  // a foreign save's value is
                                 // pulled in by the first step
      {1, 40, kLeft, 6, true},
      {2, 1, kRight, 1, false},
      {2, 1, kLeft, 0, true},
      {2, 0, kLeft | kRight, 1, true},  // both count as right
      {0, 0, kRight, 1, true},
      {3, 7, kRight, 1, true},
      {4, 1, kA, 1, false},
      {5, 1, kRight, 1, false},
      {1, 3, 0x01, 3, false},
  };
  for (const Case& c : cases) {
    // Row 5 has no option byte, so its case watches byte 0 instead and expects it to stay as it
    // was.
    uint8_t& byte = S().playerListOptions[c.row < 5 ? c.row : 0];
    byte = c.before;
    // Played{0} is a list holding sound 0, while Played{} is an empty list, meaning silence.
    EXPECT_EQ(Side(&PlayerListOptionsMenu::HandleSideInput, m, c.row, c.pressed),
              c.sound ? Played{0} : Played{})
        << c.row << " " << +c.before;
    EXPECT_EQ(byte, c.after) << c.row << " " << +c.before;
  }
  // Through the table too: slot 17 answers the menu's side input.
  S().playerListOptions[1] = 2;
  W(m).selectedIndex = 1;
  Press(m, kRight);
  rex::CallVirtual<void>(g(), m, Widget::kSlotHandleOtherInput);
  EXPECT_EQ(S().playerListOptions[1], 3);
}

TEST_F(LobbyOptionMenusTest, PlayerListBuildAndDraw) {
  GuestAddr m = NewPanel(sizeof(PlayerListOptionsMenu), PlayerListOptionsMenu::kVTable,
                         &BuildPlayerListOptionsMenuItems);
  auto items = Items(m);
  ASSERT_EQ(items.size(), 6u);
  for (int32_t r = 0; r < 6; ++r) {
    EXPECT_EQ(items[size_t(r)].text, Named(0, 74, r));
    EXPECT_EQ(items[size_t(r)].help, Named(1, 76, r));
    EXPECT_EQ(items[size_t(r)].align, kTextItemLeft);
  }
  auto& p = g().ref<PlayerListOptionsMenu>(m);
  // A value column is as wide as the widest text the row can show, here the longer of the two
  // names in map 3.
  EXPECT_EQ(float(p.valueWidths[0]),
            std::max(WidthOf(m, Named(0, 3, 0)), WidthOf(m, Named(0, 3, 1))));
  EXPECT_EQ(float(p.valueWidths[1]), WidthOf(m, u"30.0"));  // the widest of 0.0 .. 30.0
  // Row 5: the start width and the line-height share only (the sixth width is not kept).
  float share =
      rex::ppc::MulAddS(GetScaledTextLineHeight(g(), m), g().f32(addr::kKernelFactor), 0.0f);
  EXPECT_EQ(rex::CallVirtual<float>(g(), m, Widget::kSlotGetValueWidth, 5), share);
  // 0xA5 is the junk the memory started with. Finding it in the first byte after the class shows
  // that building six rows did not store a sixth width.
  EXPECT_EQ(g().u8(m + sizeof(PlayerListOptionsMenu)), 0xA5) << "nothing past the five widths";

  auto draw = &PlayerListOptionsMenu::DrawItemValue;
  S().playerListOptions[1] = 6;
  // At the upper end only the left marker is drawn, and at 0 only the right one, so a marker
  // appears just where a step is possible.
  EXPECT_EQ(Draw(draw, m, 1), (Texts{u"30.0", u"<"}));
  S().playerListOptions[1] = 0;
  EXPECT_EQ(Draw(draw, m, 1), (Texts{u"0.0", u">"}));
  S().playerListOptions[1] = 40;  // outside the word table: an empty text, only the left marker
  EXPECT_EQ(Draw(draw, m, 1), (Texts{u"", u"<"}));
  S().playerListOptions[2] = 0;
  EXPECT_EQ(Draw(draw, m, 2), (Texts{Named(0, 33, 0), u">"}));
  S().playerListOptions[0] = 9;  // outside map 3
  EXPECT_EQ(Draw(draw, m, 0), (Texts{u"", u"<"}));
  EXPECT_TRUE(Draw(draw, m, 5).empty());
}

TEST_F(LobbyOptionMenusTest, SessionSetupBuildsAndSteps) {
  // Set before the build, because the build reads it to decide whether position 5 is greyed.
  S().slotsMode = 0;
  GuestAddr m = NewPanel(sizeof(SessionSetupMenuLong), 0, &BuildSessionSetupMenuLongItems);
  auto items = Items(m);
  // Eight rows and spacers before 1, 4 and 6; the value rows 2 to 5 have a value column.
  std::vector<int32_t> kinds, aligns;
  for (const Item& it : items) {
    kinds.push_back(it.kind);
    aligns.push_back(it.align);
  }
  // Kind 1 is selectable, 2 greyed and 3 a spacer. Spacers take an item but no position, so
  // position 5 is item 7: five rows and two spacers come before it.
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 3, 1, 1, 1, 3, 1, 2, 3, 1, 1}));
  EXPECT_EQ(aligns, (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}));
  // Eleven items less three spacers leave eight ids; the greyed row still has one.
  EXPECT_EQ(Ids(m).size(), 8u);

  auto side = &SessionSetupMenuLong::HandleSideInput;
  auto& long_form = g().ref<SessionSetupMenuLong>(m);
  EXPECT_EQ(float(long_form.valueWidths[4]),
            std::max({WidthOf(m, Named(0, 63, 0)), WidthOf(m, Named(0, 63, 1)),
                      WidthOf(m, Named(0, 63, 2))}));
  // Position 5 unavailable: left and right do nothing; its value is the fixed text.
  S().slotsModeB = 0;
  EXPECT_EQ(Side(side, m, 5, kRight), Played{});
  EXPECT_EQ(S().slotsModeB, 0);
  EXPECT_EQ(Draw(&SessionSetupMenuLong::DrawItemValue, m, 5), (Texts{u"--"}));
  // Byte 213 to 1 opens it.
  EXPECT_EQ(Side(side, m, 4, kRight), Played{0});
  EXPECT_EQ(S().slotsMode, 1);
  EXPECT_EQ(Items(m)[7].kind, kTextItemSelectable);
  EXPECT_EQ(Side(side, m, 5, kRight), Played{0});
  EXPECT_EQ(S().slotsModeB, 1);
  EXPECT_EQ(Draw(&SessionSetupMenuLong::DrawItemValue, m, 5), (Texts{Named(0, 67, 1), u"<"}));
  // 2 closes it again.
  EXPECT_EQ(Side(side, m, 4, kRight), Played{0});
  // Only the middle value, 1, opens position 5. Stepping on to 2 greys it again without a rebuild
  // by the test, so the step itself must refresh item 7.
  EXPECT_EQ(Items(m)[7].kind, kTextItemGreyed);
  EXPECT_EQ(Side(side, m, 4, kRight), Played{});
  // The collidable switch.
  S().runCollidable = 1;
  EXPECT_EQ(Side(side, m, 3, kRight), Played{});
  EXPECT_EQ(Side(side, m, 3, kLeft), Played{0});
  EXPECT_EQ(S().runCollidable, 0);
  EXPECT_EQ(Draw(&SessionSetupMenuLong::DrawItemValue, m, 3), (Texts{Named(0, 3, 0), u">"}));
}

TEST_F(LobbyOptionMenusTest, ConfirmOnAValueRowDoesNothing) {
  GuestAddr m =
      NewPanel(sizeof(SessionSetupMenu), SessionSetupMenu::kVTable, &BuildSessionSetupMenuItems);
  struct Case {
    int32_t position;
    uint32_t answer;
  };
  // An answer of 1 means the menu stays open, and 0 that the confirm was taken and closedByAccept
  // set. Value rows 2 and 3 swallow the button, while row 1 closes the menu.
  for (const Case& c : {Case{2, 1}, Case{3, 1}, Case{1, 0}}) {
    W(m).selectedIndex = c.position;
    // The cases share one menu, so the flag is cleared before each of them.
    W(m).closedByAccept = 0;
    Press(m, kA);
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), m, Widget::kSlotPollAccept), c.answer) << c.position;
    EXPECT_EQ(W(m).closedByAccept, c.answer ? 0 : 1) << c.position;
  }
  GuestAddr o = NewPanel(sizeof(LobbyGameOptionsMenu), 0, &BuildGameOptionsMenuItems);
  W(o).selectedIndex = 3;
  Press(o, kA);
  EXPECT_EQ(LobbyGameOptionsMenu::PollConfirm(g(), o), 1u);
  S().anyRegion = 0;
  EXPECT_EQ(Side(&LobbyGameOptionsMenu::HandleSideInput, o, 3, kRight), Played{0});
  EXPECT_EQ(S().anyRegion, 1);
  S().matchFilterA = 9;  // a foreign value: its text is empty and the step pulls it in
  EXPECT_EQ(Draw(&LobbyGameOptionsMenu::DrawItemValue, o, 1), (Texts{u"", u"<"}));
  EXPECT_EQ(Side(&LobbyGameOptionsMenu::HandleSideInput, o, 1, kLeft), Played{0});
  EXPECT_EQ(S().matchFilterA, 3);
}

TEST_F(LobbyOptionMenusTest, PlayerCount) {
  // The fixture has cleared twelve pads, so these three are the only ones held.
  SetPad(0, true);
  SetPad(2, true);
  SetPad(5, true);  // slots past 3 do not count
  EXPECT_EQ(CountPlayersWithPad(g()), 2u);
  GuestAddr m =
      NewPanel(sizeof(PlayerCountMenu), PlayerCountMenu::kVTable, &BuildPlayerCountMenuItems);
  EXPECT_EQ(float(g().ref<PlayerCountMenu>(m).valueWidths[2]), GetScaledTextLineHeight(g(), m));
  auto side = &PlayerCountMenu::HandleSideInput;
  struct Case {
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
    bool sound;
  };
  // With two players the count runs from 3 to 12. Values outside are pulled to the nearer end and
  // count as a change: 1 becomes 3 and 40 becomes 12, each with the sound.
  for (const Case& c :
       {Case{3, kLeft, 3, false}, Case{3, kRight, 4, true}, Case{12, kRight, 12, false},
        Case{12, kLeft, 11, true}, Case{1, kRight, 3, true}, Case{40, kLeft, 12, true}}) {
    S().totalSlots = c.before;
    EXPECT_EQ(Side(side, m, 2, c.pressed), c.sound ? Played{0} : Played{}) << +c.before;
    EXPECT_EQ(S().totalSlots, c.after) << +c.before;
  }
  // Markers: at 3 only the right one, at 12 only the left one (the value on the second text).
  S().totalSlots = 3;
  EXPECT_EQ(Draw(&PlayerCountMenu::DrawItemValue, m, 2), (Texts{u">", u"3"}));
  S().totalSlots = 12;
  EXPECT_EQ(Draw(&PlayerCountMenu::DrawItemValue, m, 2), (Texts{u"<", u"12"}));
  // A third player joined: the count is raised silently, before the draw and on opening.
  SetPad(3, true);
  // Pads 0, 2 and 3 now make three players, for whom 3 is too low; the draw stores 4 before it
  // prints. Opening the menu later raises 2 to 4 in the same way.
  S().totalSlots = 3;
  ClearSounds();
  EXPECT_EQ(Draw(&PlayerCountMenu::DrawItemValue, m, 2), (Texts{u">", u"4"}));
  S().totalSlots = 2;
  // A cursor and a timer away from their starting values, so that the activation's reset of both
  // can be seen.
  W(m).selectedIndex = 2;
  W(m).pulseTimer = 0.25f;
  rex::CallVirtual<void>(g(), m, Widget::kSlotOnActivated);
  EXPECT_EQ(S().totalSlots, 4);
  EXPECT_EQ(W(m).selectedIndex, 0);
  EXPECT_EQ(float(W(m).pulseTimer), g().f32(addr::kCoordHigh));
  // The raise sets a lower limit and never reduces the count, so 9 stays.
  S().totalSlots = 9;
  PlayerCountMenu::RaiseCountToPlayers(g());
  EXPECT_EQ(S().totalSlots, 9);
  // Sounds were last cleared before the first raise, so this covers the draw, the opening and the
  // direct call together.
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
}  // namespace qf::test
