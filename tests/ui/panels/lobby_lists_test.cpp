/*
 * Builds the lobby and dialog lists in a guest image and checks what each build, step, clamp and
 * draw leaves behind: item kinds, positions, stored values, sounds and texts. The settings and
 * option lists edit shared session settings, while the session value list holds its two values
 * itself and loads them from the session service when there is one. A list is built before it is
 * stepped or drawn. Steps and draws take a position, which skips spacers and so can differ from an
 * item's index.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/dialog_pages.h"
#include "core/records/progress_data.h"
#include "core/session/session_service.h"
#include "core/system/session_request.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/support/class_table_words.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using Played = std::vector<uint32_t>;
using Texts = std::vector<std::u16string>;

class LobbyListsTest : public LobbyPanelsTest {
 protected:
  LobbyListsTest() {
    // The last number is how many texts a map gets. Map 43 of table 4 gets 2, one for each value
    // of option223, which is why the value 9 falls outside it later.
    for (int16_t map : {55, 56, 57, 58, 60, 61, 68, 70, 32}) PlantMap(0, map, 3);
    for (int16_t map : {65, 66, 67, 68, 69, 71, 73, 75}) PlantMap(1, map);
    PlantMap(2, 0);
    PlantMap(4, 43, 2);
    PlantMap(0, 59, 2);
    image().WideString(panel_values::kUnavailableValue, u"--");
    image().WideString(kLegendTrailer, u"?");
  }
  GuestAddr New(uint32_t size) {
    GuestAddr m = NewMenu(size);
    W(m).primaryText.shadow = 0;
    W(m).secondaryText.shadow = 0;
    return m;
  }
  // In the expected lists 0 is a line of text, 1 an entry that can be chosen, 2 a greyed entry and
  // 3 a spacer.
  std::vector<int32_t> Kinds(GuestAddr m) {
    std::vector<int32_t> out;
    for (const Item& it : Items(m)) out.push_back(it.kind);
    return out;
  }
  // Calls a list's line function directly, without its class table. What was queued before is
  // dropped first, so the result holds this line's strings alone. The entry is a position, not an
  // item index.
  Texts Draw(void (*draw)(rex::Guest, GuestAddr, GuestAddr, GuestAddr, int32_t, int32_t),
             GuestAddr m, int32_t entry) {
    Drawn(m);
    GuestAddr row = Row();
    draw(g(), m, row, row + 16, 0, entry);
    return Drawn(m);
  }
};

TEST_F(LobbyListsTest, SettingsListBuildsNineItemsOnSevenPositions) {
  S().option223 = 0;
  GuestAddr m = New(sizeof(SettingsList));
  BuildSettingsListItems(g(), m);
  EXPECT_EQ(Kinds(m), (std::vector<int32_t>{1, 3, 1, 1, 1, 1, 3, 1, 1}));
  // Each value is the item index behind a position. The spacers at items 1 and 6 take no position,
  // so position 5 is item 7, whose text has id 5.
  EXPECT_EQ(Ids(m), (std::vector<uint32_t>{0, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(Items(m)[7].text, Named(0, 58, 5));
  EXPECT_EQ(Items(m)[6].text, Named(0, 58, 4)) << "a spacer keeps the previous entry's text";
  auto& l = g().ref<SettingsList>(m);
  // Widths are kept by position: 2 shows a number and gets a line's height, 5 gets the wider of
  // its two texts, and 0 has no value to show and gets 0.
  EXPECT_EQ(float(l.valueWidths[2]), GetScaledTextLineHeight(g(), m));
  EXPECT_EQ(float(l.valueWidths[5]),
            std::max(WidthOf(m, Named(4, 43, 0)), WidthOf(m, Named(4, 43, 1))));
  EXPECT_EQ(float(l.valueWidths[0]), 0.0f);

  GuestAddr v = New(sizeof(SessionValueList));
  BuildSessionValueItems(g(), v);
  auto& s = g().ref<SessionValueList>(v);
  EXPECT_EQ(uint32_t(s.valueA), 0u);
  EXPECT_EQ(uint32_t(s.valueB), 1u);
  EXPECT_EQ(Kinds(v), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Items(v)[0].align, kTextItemLeft);
}

TEST_F(LobbyListsTest, SettingsSteps) {
  SetPad(0, true);
  SetPad(1, true);
  S().option223 = 0;
  GuestAddr m = New(sizeof(SettingsList));
  BuildSettingsListItems(g(), m);
  struct Case {
    int32_t position;
    uint8_t total, second;
    uint32_t pressed;
    uint8_t totalAfter, secondAfter;
    bool sound;
  };
  // With two players joined, the total runs from players + 1, here 3, up to 12, and the second
  // count from 0 to the total less the players. At 5 and 3 the second count is at its top, so
  // lowering the total to 4 takes it down to 2. A step against a limit changes nothing and is
  // silent.
  const Case cases[] = {
      {2, 3, 1, kLeft, 3, 1, false},    {2, 3, 1, kRight, 4, 1, true},
      {2, 12, 1, kRight, 12, 1, false}, {2, 5, 3, kLeft, 4, 2, true},  // 222 follows 221 down
      {3, 5, 3, kRight, 5, 3, false},   {3, 5, 3, kLeft, 5, 2, true},
      {3, 5, 0, kLeft, 5, 0, false},
  };
  for (const Case& c : cases) {
    S().totalSlots = c.total;
    S().secondSlots = c.second;
    EXPECT_EQ(Side(&SettingsListStep, m, c.position, c.pressed), c.sound ? Played{0} : Played{})
        << c.position << " " << +c.total << " " << +c.second;
    EXPECT_EQ(S().totalSlots, c.totalAfter) << c.position << " " << +c.total;
    EXPECT_EQ(S().secondSlots, c.secondAfter) << c.position << " " << +c.total;
  }
  // Markers and the number style: at the floor of 221 only the up marker.
  S().totalSlots = 3;
  EXPECT_EQ(Draw(&SettingsListDrawLine, m, 2), (Texts{u">", u"3"}));
  // A third player joins while 221 = 7 and 222 = 5.
  SetPad(2, true);
  S().totalSlots = 7;
  S().secondSlots = 5;
  // With three players the second count may be 7 - 3 = 4 at most, so 5 is cut while the total
  // stands. Below, a total of 1 rises to 3 + 1 = 4 and the second count falls to 4 - 3 = 1, so its
  // limit has to come from the corrected total.
  SettingsListClamp(g(), m);
  EXPECT_EQ(S().totalSlots, 7);
  EXPECT_EQ(S().secondSlots, 4);
  S().totalSlots = 1;
  SettingsListClamp(g(), m);
  EXPECT_EQ(S().totalSlots, 4);
  EXPECT_EQ(S().secondSlots, 1);

  // 223 = 1 greys 3 and 4: their steps are ignored and they show the unavailable text.
  S().option223 = 0;
  EXPECT_EQ(Side(&SettingsListStep, m, 5, kRight), Played{0});
  EXPECT_EQ(S().option223, 1);
  // The step changes the kinds in the list as it stands, without a new build: items 4 and 5, at
  // positions 3 and 4, go from 1 to 2.
  EXPECT_EQ(Kinds(m), (std::vector<int32_t>{1, 3, 1, 1, 2, 2, 3, 1, 1}));
  S().openJoin = 0;
  EXPECT_EQ(Side(&SettingsListStep, m, 4, kRight), Played{});
  EXPECT_EQ(S().openJoin, 0);
  // The clamp left secondSlots at 1, so a left step would lower it if the entry were not greyed.
  EXPECT_EQ(Side(&SettingsListStep, m, 3, kLeft), Played{});
  EXPECT_EQ(Draw(&SettingsListDrawLine, m, 3), (Texts{u"--"}));
  EXPECT_EQ(Draw(&SettingsListDrawLine, m, 5), (Texts{Named(4, 43, 1), u"<"}));
  S().option223 = 9;  // outside map 43: an empty text
  EXPECT_EQ(Draw(&SettingsListDrawLine, m, 5), (Texts{u"", u"<", u">"}));

  GuestAddr o = New(sizeof(OptionList));
  BuildOptionMenuItems(g(), o);
  S().noConfirmation = 1;
  // noConfirmation already stands at 1, its upper end, so right does nothing. Left at position 0
  // must not touch it either, or the left at position 1 would have nothing to change and would
  // stay silent.
  EXPECT_EQ(Side(&OptionToggleStep, o, 1, kRight), Played{});
  EXPECT_EQ(Side(&OptionToggleStep, o, 0, kLeft), Played{});
  EXPECT_EQ(Side(&OptionToggleStep, o, 1, kLeft), Played{0});
  EXPECT_EQ(S().noConfirmation, 0);
  EXPECT_EQ(Draw(&OptionToggleDrawLine, o, 1), (Texts{Named(0, 59, 0), u">"}));
}

// A greyed entry's value column shows the image's unavailable text, centred, on the row's line and
// at the row's x moved by a share of the frame's width past the widest value, less the image's
// inset and a line's height: the image's words planted with values of their own, so that the
// place shows which word it took.
TEST_F(LobbyListsTest, AGreyedValueStandsWhereTheImagesWordsPutIt) {
  const float share = 0.375f, inset = 3.0f;
  image().F32(0x82000E58, share);
  image().F32(0x820024F4, inset);
  S().option223 = 1;
  GuestAddr m = New(sizeof(SettingsList));
  BuildSettingsListItems(g(), m);
  const float room = M(m).widget.panelQuad.rectangle.size.x - M(m).valueColumnWidth;
  // With no room left beside the widest value, the share would drop out of x and the check could
  // not tell which word was read.
  ASSERT_NE(room, 0.0f);
  const float x = 10.0f + share * room - inset - GetScaledTextLineHeight(g(), m);
  for (int32_t entry : {3, 4}) {
    SCOPED_TRACE(testing::Message() << "entry " << entry);
    GuestAddr row = Row();
    image().Floats(row + 16, {0.25f, 0.5f, 0.75f, 0.625f});
    SettingsListDrawLine(g(), m, row, row + 16, 0, entry);
    const std::vector<Queued> drawn = StringsOn(AddrOf(m, &Widget::primaryText));
    ClearQueue(AddrOf(m, &Widget::primaryText));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"--");
    EXPECT_FLOAT_EQ(drawn[0].x, x);
    EXPECT_FLOAT_EQ(drawn[0].y, 20.0f);
    EXPECT_EQ(drawn[0].flags, 6u);
    const float colour[] = {0.25f, 0.5f, 0.75f, 0.625f};
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(drawn[0].colour[c], colour[c]) << c;
  }
}

// The system flow's session value list reaches its step, its widths and its value column through
// its class's table, as the menu's input and draw do.
TEST_F(LobbyListsTest, TheSessionValueListsTableStepsMeasuresAndDrawsItsValues) {
  std::map<GuestAddr, GuestAddr> words;
  const rex::ClassTable* const classes[] = {&kSessionValueListClass};
  EXPECT_EQ(PlantClassTableWords(image(), classes, words), 4u);
  BindClasses();
  GuestAddr v = New(sizeof(SessionValueList));
  BuildSessionValueItems(g(), v);
  // The virtual calls below go through this table, so it must be set before the first of them.
  W(v).vtable = SessionValueList::kVTable;
  // Only the guest and the list are passed on, so the row and the press have to reach the step
  // through the list's own fields.
  auto step = [](rex::Guest g, GuestAddr m) {
    rex::CallVirtual(g, m, Widget::kSlotHandleOtherInput);
  };
  EXPECT_EQ(Side(step, v, 1, kRight), Played{0});
  EXPECT_EQ(uint32_t(g().ref<SessionValueList>(v).valueB), 2u);
  const auto& widths = g().ref<SessionValueList>(v).valueWidths;
  EXPECT_EQ(rex::CallVirtual<float>(g(), v, Widget::kSlotGetValueWidth, 0), float(widths[0]));
  EXPECT_EQ(rex::CallVirtual<float>(g(), v, Widget::kSlotGetValueWidth, 1), float(widths[1]));
  // Index 2 is past the list's two rows and gives a width of 0.
  EXPECT_EQ(rex::CallVirtual<float>(g(), v, Widget::kSlotGetValueWidth, 2), 0.0f);
  Drawn(v);
  GuestAddr row = Row();
  rex::CallVirtual(g(), v, Widget::kSlotDrawRowValue, row, row + 16, 1);
  EXPECT_EQ(Drawn(v), (Texts{u"2", u"<", u">"}));
}

TEST_F(LobbyListsTest, SessionValues) {
  GuestAddr v = New(sizeof(SessionValueList));
  BuildSessionValueItems(g(), v);
  auto& s = g().ref<SessionValueList>(v);
  // Both values start away from their defaults, so that the load's reset can be seen.
  s.valueA = 2u;
  s.valueB = 7u;
  SessionValueListLoad(g(), v);  // no session service: the defaults
  EXPECT_EQ(uint32_t(s.valueA), 0u);
  EXPECT_EQ(uint32_t(s.valueB), 1u);
  EXPECT_EQ(Side(&SessionValueListStep, v, 1, kLeft), Played{});
  EXPECT_EQ(Side(&SessionValueListStep, v, 1, kRight), Played{0});
  EXPECT_EQ(uint32_t(s.valueB), 2u);
  EXPECT_EQ(Side(&SessionValueListStep, v, 0, kLeft), Played{});
  s.valueA = 2u;
  // A stops at both ends, 0 and 2, and does not wrap. At 2 the draw below shows only the left
  // marker, while B at 2 can go either way and shows both.
  EXPECT_EQ(Side(&SessionValueListStep, v, 0, kRight), Played{});
  EXPECT_EQ(Draw(&SessionValueListDrawLine, v, 0), (Texts{Named(0, 61, 2), u"<"}));
  EXPECT_EQ(Draw(&SessionValueListDrawLine, v, 1), (Texts{u"2", u"<", u">"}));

  // A service whose property 0x1F holds B in byte 1 and A in byte 3 (another console's word:
  // values outside their ranges are taken as none).
  GuestAddr property = Alloc(sizeof(SessionProperty), 8);
  // The service is as small as the load allows: its first word points to a table, and one slot
  // there leads to a fake that returns the property's address in r3, the register in which PowerPC
  // functions return a result.
  GuestAddr service = Alloc(8, 8), table = Alloc(4 * 32, 8);
  g().set_u32(service, table);
  GuestAddr get = NextFakeAddress();
  Fake(get, [property](rex::Guest g) { g.ctx.r3.u64 = property; });
  g().set_u32(table + 4 * xsession::kServiceGetProperty, get);
  g().set_u32(kSessionService, service);
  struct Word {
    uint32_t value, a, b;
  };
  // 0x00070002 gives B = 7 and A = 2. In the second word 0x0C is 12, the highest B taken, while
  // 0x0D in the last falls back to 1. The same list is loaded each time, so a fallback has to
  // overwrite the values of the word before.
  for (const Word& c : {Word{0x00070002u, 2, 7}, Word{0x000C0001u, 1, 12}, Word{0x00000003u, 0, 1},
                        Word{0x000D0000u, 0, 1}}) {
    g().ref<SessionProperty>(property).value = c.value;
    SessionValueListLoad(g(), v);
    EXPECT_EQ(uint32_t(s.valueA), c.a) << std::hex << c.value;
    EXPECT_EQ(uint32_t(s.valueB), c.b) << std::hex << c.value;
  }
  // Back to 0, the state that the first load above took as no service.
  g().set_u32(kSessionService, 0);
}

TEST_F(LobbyListsTest, NoticesAndSimpleLists) {
  // A notice page whose count is 0: only the spacer and the two choices.
  PlantMap(4, 70, 0);
  GuestAddr n = New(sizeof(MenuWidget));
  BuildSessionMenuItemsA(g(), n);
  EXPECT_EQ(Kinds(n), (std::vector<int32_t>{3, 1, 1}));
  PlantMap(4, 88, 2);
  GuestAddr b = New(sizeof(MenuWidget));
  BuildSessionMenuItemsB(g(), b);
  EXPECT_EQ(Kinds(b), (std::vector<int32_t>{0, 0, 3, 1, 1}));
  EXPECT_EQ(Items(b)[1].text, Named(4, 88, 1));
  EXPECT_EQ(Items(b)[3].text, Named(0, 32, 0));
  // The two text lines and the spacer take no position, so the first choice is item 3.
  EXPECT_EQ(Ids(b), (std::vector<uint32_t>{3, 4}));

  // The message panel: an empty sender shows the stand-in and keeps it.
  PlantMap(4, 77, 1);
  GuestAddr p = New(1760);
  stl::WString::Construct(g(), AddrOf(p, &MessagePanel::senderName));
  MessagePanel::BuildItems(g(), p);
  MessagePanel::BuildItems(g(), p);  // it empties the list first
  EXPECT_EQ(Kinds(p), (std::vector<int32_t>{0, 3, 0, 3, 1, 1}));
  EXPECT_EQ(Items(p)[2].text, u"?");
  EXPECT_EQ(stl::WString::Read(g(), AddrOf(p, &MessagePanel::senderName)), u"?");

  // The progress list: player choice 1 unset, choice 2 = 3; twice, no doubles.
  auto& tail = g().ref<ProgressData>(GetProgressData(g())).tail;
  // 0xFF marks a choice as unset and gives no row, so choice 2 moves up to position 0, with its
  // value 3 as the id of its text.
  tail.slotEntries[1] = 0xFF;
  tail.slotEntries[2] = 3;
  GuestAddr l = New(sizeof(MenuWidget));
  BuildProgressListItems(g(), l);
  BuildProgressListItems(g(), l);
  ASSERT_EQ(Items(l).size(), 1u);
  EXPECT_EQ(Items(l)[0].text, Named(2, 0, 3));
  EXPECT_EQ(Items(l)[0].help, Named(1, 71, 0));
  EXPECT_EQ(Ids(l), (std::vector<uint32_t>{0}));

  // The HUD's two-choice menu: only the accept and the alternative back masks change.
  GuestAddr h = New(sizeof(MenuWidget));
  // An odd start value, so that a build that wrote this mask would show.
  W(h).backMask = 0x1234u;
  HudBuildTwoChoiceMenu(g(), h);
  EXPECT_EQ(uint32_t(W(h).acceptMask), 0x1000u);
  EXPECT_EQ(uint32_t(W(h).altBackMask), 0x400000u);
  EXPECT_EQ(uint32_t(W(h).backMask), 0x1234u);
  EXPECT_EQ(Kinds(h), (std::vector<int32_t>{1, 1}));
  // The waiting list: counter / 30 marks after the lead, rebuilt without doubling.
  PlantMap(4, 58, 1);
  image().WideString(kStorageItemName, u"wait");
  image().WideString(addr::kOverlayDots, u".");
  GuestAddr w = New(sizeof(WaitingList));
  struct Marks {
    int32_t counter;
    std::u16string line;
  };
  // The division is in whole numbers: 59 / 30 gives 1 mark, 60 gives 2 and 240 gives 8. Ending on
  // 0 after 240 shows that the line is made afresh from the lead and keeps no old marks.
  for (const Marks& c : {Marks{59, u"wait."}, Marks{60, u"wait.."}, Marks{240, u"wait........"},
                         Marks{0, u"wait"}}) {
    g().ref<WaitingList>(w).counter = c.counter;
    BuildWaitingItems(g(), w);
    auto items = Items(w);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, Named(4, 58, 0));
    EXPECT_EQ(items[1].text, c.line) << c.counter;
    EXPECT_EQ(items[1].kind, kTextItemPlain);
  }

  GuestAddr lobby = New(sizeof(MenuWidget));
  BuildLobbyMenuItems(g(), lobby);
  EXPECT_EQ(Kinds(lobby), (std::vector<int32_t>{1, 3, 1, 1}));
}

}  // namespace
}  // namespace qf::test
