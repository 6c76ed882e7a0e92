/*
 * Builds the lobby and system-flow lists from constant tables and runs the value columns that left
 * and right change. One builder appends the entries and stores the measured column widths directly
 * behind the MenuWidget, where the width getters and line draws read them back, so a list has to
 * be built before it is measured or drawn. The step functions write the shared settings or, for
 * the session values, two words inside the list, and the draws read those same places on every
 * call. Entries 3 and 4 of the settings list are used according to the kind stored in their items,
 * which has to be refreshed whenever option223 changes.
 */
#include "quillfang_pch.h"

#include "ui/panels/lobby_lists.h"

#include <algorithm>
#include <array>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/progress_data.h"
#include "core/records/settings.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/row_values.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/panel_values.h"

namespace qf {

using panel_values::kHorizontalBits;
using panel_values::kRightBits;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

using dialog::TextGetterRow;

// What an entry's value width is.
struct Width {
  // kNone leaves the start width in place, so a default Width{} marks an entry that has nothing to
  // measure.
  enum Rule : uint8_t { kNone, kLineHeight, kWidest } rule = kNone;
  size_t texts = 0;  // row of the text getters (kWidest): the widest of its ids 0 .. last
  int32_t last = 0;
};
// The last id is included: Widest(0, 59, 1) measures the texts 0 and 1.
constexpr Width Widest(uint8_t bank, int16_t map, int32_t last) {
  return {Width::kWidest, TextGetterRow(bank, map), last};
}
constexpr Width kLine = {Width::kLineHeight, 0, 0};

// One constant describes a whole list. storedWidths has to match the float array that the list
// type keeps behind its MenuWidget, because the builder writes there by offset; 0 makes it write
// nothing.
struct LobbyList {
  size_t text, help;  // rows of the text getters (bank 0 and bank 1)
  uint32_t entries;
  uint32_t spacersBefore;  // bit i: a spacer before entry i
  uint32_t valueEntries;   // bit i: entry i has a value column (alignment 0)
  std::array<Width, 7> widths;
  uint32_t storedWidths;  // the entries whose width the list keeps after the menu
};
// The form for plain menus: no value columns and no stored widths. A spacer mask of 1u << 2 puts
// the gap between the second and third entries.
constexpr LobbyList List(int16_t text, int16_t help, uint32_t entries, uint32_t spacers) {
  return {TextGetterRow(0, text), TextGetterRow(1, help), entries, spacers, 0, {}, 0};
}
constexpr LobbyList kSceneMenuA = List(55, 65, 3, 1u << 2);
constexpr LobbyList kSceneMenuB = List(56, 66, 4, 1u << 3);
constexpr LobbyList kTwoChoiceMenu = List(70, 75, 2, 0);
constexpr LobbyList kLobbyMenu = List(68, 73, 3, 1u << 1);
constexpr LobbyList kOptionMenu = {TextGetterRow(0, 57),
                                   TextGetterRow(1, 67),
                                   2,
                                   1u << 1,
                                   1u << 1,
                                   {Width{}, Widest(0, 59, 1)},
                                   2};
// 0b0111100 has bits 2 to 5 set, so entries 2, 3, 4 and 5 are aligned left for their values while
// 0, 1 and 6 stay centred. The gaps fall before entries 1 and 5.
constexpr LobbyList kSettingsList = {
    TextGetterRow(0, 58),
    TextGetterRow(1, 68),
    SettingsList::kEntries,
    (1u << 1) | (1u << 5),
    0b0111100,
    {Width{}, Width{}, kLine, kLine, Widest(0, 59, 1), Widest(4, 43, 1), Width{}},
    SettingsList::kStoredWidths};
constexpr LobbyList kSessionValues = {
    TextGetterRow(0, 60), TextGetterRow(1, 69), 2, 0, 0b11, {Widest(0, 61, 2), kLine}, 2};

// The loop index serves as text id, help id and width index at once, and spacers do not count in
// it. Both text maps therefore need the ids 0 to entries - 1, and the steps and draws can use the
// same numbers.
void BuildLobbyList(Guest g, GuestAddr menu, const LobbyList& list) {
  WorkItem item(g);
  for (uint32_t i = 0; i < list.entries; ++i) {
    if ((list.spacersBefore >> i) & 1) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
    // One work item is reused for the whole list, so alignment and kind are set again for each
    // entry; otherwise the spacer kind set above would carry over to the entry after it.
    item.Align((list.valueEntries >> i) & 1 ? kTextItemLeft : kTextItemCentre);
    item.SetText(LookupText(g, text_getters::kTextGetters[list.text], int32_t(i)));
    item.SetHelp(LookupText(g, text_getters::kTextGetters[list.help], int32_t(i)));
    item.Kind(kTextItemSelectable);
    item.AppendTo(menu);
    // An entry beyond the stored widths is neither measured nor allowed to raise the column width.
    // In the settings list that is entry 6, as six widths are kept.
    if (i >= list.storedWidths) continue;
    const Width& w = list.widths[i];
    float width = g.f32(addr::kCoordLow);
    if (w.rule == Width::kLineHeight) width = GetScaledTextLineHeight(g, menu);
    // The rule is part of the loop condition, so the loop makes no pass for the other two rules.
    for (int32_t id = 0; w.rule == Width::kWidest && id <= w.last; ++id) {
      GuestAddr text = LookupText(g, text_getters::kTextGetters[w.texts], id);
      width = std::max(width, GetTextWidth(g, AddrOf(menu, &Widget::primaryText), text));
    }
    // The kept widths start right behind the menu, four bytes each: entry 4 of the settings list
    // lands at 1716 + 16 = 1732, inside its valueWidths.
    g.set_f32(menu + sizeof(MenuWidget) + 4 * i, width);
    RaiseValueColumnWidth(g, menu, width);
  }
  ListWidgetRebuildLayout(g, menu);
}

GuestAddr SettingsByte(Guest g, size_t offset) {
  return GetSettings(g) + uint32_t(offset);
}
// Sign-extends the byte, so a stored 0xFF reads as -1 and not 255.
int32_t Signed(Guest g, size_t offset) {
  return int8_t(g.u8(SettingsByte(g, offset)));
}
int32_t Joined(Guest g) {
  return int32_t(CountPlayersWithPad(g));
}
// 1 for right, 0 for left, -1 for no side press.
int32_t Direction(Guest g, GuestAddr list) {
  uint32_t pressed = Widget::GetPadPressedBits(g, list);
  if (!(pressed & kHorizontalBits)) return -1;
  // Right is tested alone, so it wins when bits of both sides are set.
  return (pressed & kRightBits) ? 1 : 0;
}
// One step of a settings byte within [low, high]; sound 0 when it changed. True when it did.
bool StepSettingsByte(Guest g, size_t offset, int32_t low, int32_t high, int32_t up) {
  GuestAddr byte = SettingsByte(g, offset);
  uint8_t before = g.u8(byte);
  StepByteWithinRange(g, byte, low, high, uint8_t(up));
  // Comparing the byte before and after tells a real step from a press against a limit, which
  // stays silent.
  if (g.u8(byte) == before) return false;
  RequestSoundById(g, 0, 0);
  return true;
}
// A position without an item gives -1 in place of a read through a null address; the callers then
// treat it like a greyed entry.
int32_t EntryKind(Guest g, GuestAddr list, int32_t position) {
  GuestAddr item = ListWidgetEntryAt(g, list, position);
  return item ? int32_t(g.ref<TextItem>(item).kind) : -1;
}
// Entry `id` of a text map, or an empty text for an id outside the map.
GuestAddr MapText(Guest g, size_t row, int32_t id, GuestAddr empty) {
  if (!dialog::TextIdInMap(g, row, id)) return empty;
  return LookupText(g, text_getters::kTextGetters[row], id);
}
// There is no bounds check here, so the entry has to be below the list's stored count. The width
// getters test that first, and the draws admit only entries that have a width.
float WidthOf(Guest g, GuestAddr list, int32_t entry) {
  return g.f32(list + sizeof(MenuWidget) + 4 * uint32_t(entry));
}

// The first three are the same maps the tables above measure for the columns. If a draw used
// another map, its text could be wider than the column reserved for it.
constexpr size_t kSwitchTexts = TextGetterRow(0, 59);
constexpr size_t kSharingTexts = TextGetterRow(4, 43);
constexpr size_t kSessionKindTexts = TextGetterRow(0, 61);
constexpr size_t kProgressTexts = TextGetterRow(2, 0);
constexpr size_t kProgressHelp = TextGetterRow(1, 71);
constexpr uint32_t kNumberStyle = 1;
constexpr uint32_t kCentred = 6;

}  // namespace

void BuildSceneMenuItemsA(Guest g, GuestAddr menu) {
  BuildLobbyList(g, menu, kSceneMenuA);
}
void BuildSceneMenuItemsB(Guest g, GuestAddr menu) {
  BuildLobbyList(g, menu, kSceneMenuB);
}
void BuildOptionMenuItems(Guest g, GuestAddr list) {
  BuildLobbyList(g, list, kOptionMenu);
}
void BuildSettingsListItems(Guest g, GuestAddr list) {
  BuildLobbyList(g, list, kSettingsList);
  // The builder makes every entry selectable, so the greyed state can only be applied once the
  // entries exist.
  SettingsListUpdateKinds(g, list);
}
void BuildSessionValueItems(Guest g, GuestAddr list) {
  auto& l = g.ref<SessionValueList>(list);
  // Both values start at their low ends, which keeps the list within its ranges until
  // SessionValueListLoad replaces them.
  l.valueA = 0u;
  l.valueB = 1u;
  BuildLobbyList(g, list, kSessionValues);
}
void BuildTwoChoiceMenuItems(Guest g, GuestAddr menu) {
  BuildLobbyList(g, menu, kTwoChoiceMenu);
}
void HudBuildTwoChoiceMenu(Guest g, GuestAddr menu) {
  BuildTwoChoiceMenuItems(g, menu);
  auto& w = g.ref<Widget>(menu);
  w.acceptMask = kHudAcceptMask;
  w.altBackMask = kHudAltBackMask;
}
void BuildLobbyMenuItems(Guest g, GuestAddr menu) {
  BuildLobbyList(g, menu, kLobbyMenu);
}

void BuildProgressListItems(Guest g, GuestAddr menu) {
  WorkItem item(g);
  item.Align(kTextItemCentre);
  // Unlike the other builders this one empties the menu first, so calling it again does not double
  // the entries.
  MenuWidget::ClearItems(g, menu);
  item.Kind(kTextItemSelectable);
  float full = g.f32(addr::kCoordHigh);
  item.Rgb(full, full, full);
  const auto& tail = g.ref<ProgressData>(GetProgressData(g)).tail;
  for (uint32_t j = 0; j < 2; ++j) {
    // Read as signed, so a negative byte means no entry. List positions therefore need not match
    // the slots: with -1 in slotEntries[1] and 4 in slotEntries[2], the single entry at position 0
    // stands for slotEntries[2].
    int32_t v = int8_t(tail.slotEntries[1 + j]);
    if (v < 0) continue;
    // A choice outside the map (a damaged save) lists an empty entry.
    dialog::LocalWString empty(g);
    item.SetText(MapText(g, kProgressTexts, v, empty.data()));
    item.SetHelp(LookupText(g, text_getters::kTextGetters[kProgressHelp], 0));
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
}

void SettingsListUpdateKinds(Guest g, GuestAddr list) {
  bool greyed = g.u8(SettingsByte(g, offsetof(Settings, option223))) == 1;
  for (int32_t position : {3, 4}) {
    // The null test lets this run on a list that does not have these entries yet.
    if (GuestAddr item = ListWidgetEntryAt(g, list, position)) {
      g.ref<TextItem>(item).kind = greyed ? kTextItemGreyed : kTextItemSelectable;
    }
  }
}

void OptionToggleStep(Guest g, GuestAddr list) {
  int32_t up = Direction(g, list);
  // Entry 1 is the only one with a value; a side press on entry 0 does nothing.
  if (up < 0 || g.ref<Widget>(list).selectedIndex != 1) return;
  StepSettingsByte(g, offsetof(Settings, noConfirmation), 0, 1, up);
}

void SettingsListStep(Guest g, GuestAddr list) {
  int32_t up = Direction(g, list);
  if (up < 0) return;
  int32_t position = g.ref<Widget>(list).selectedIndex;
  int32_t joined = Joined(g);
  switch (position) {
    case 2: {
      // The total has to stay at least one above the joined players: with 2 joined the lowest
      // choice is 3.
      StepSettingsByte(g, offsetof(Settings, totalSlots), joined + 1, PlayerCountMenu::kMostPlayers,
                       up);
      // Lowering the total also lowers the room for secondSlots. With 2 joined, a step from 6 to 5
      // leaves room for 3, so a secondSlots of 4 becomes 3.
      int32_t top = Signed(g, offsetof(Settings, totalSlots)) - joined;
      auto& second = SettingsView(g).secondSlots;
      second = uint8_t(std::min(int32_t(int8_t(second)), top));
      break;
    }
    case 3:
      // The test goes by the item's kind and not by option223 itself, so it is only as current as
      // the last SettingsListUpdateKinds.
      if (EntryKind(g, list, 3) != kTextItemSelectable) return;
      StepSettingsByte(g, offsetof(Settings, secondSlots), 0,
                       Signed(g, offsetof(Settings, totalSlots)) - joined, up);
      break;
    case 4:
      if (EntryKind(g, list, 4) != kTextItemSelectable) return;
      StepSettingsByte(g, offsetof(Settings, openJoin), 0, 1, up);
      break;
    case 5:
      StepSettingsByte(g, offsetof(Settings, option223), 0, 1, up);
      // Has to follow the step, since the new option223 decides whether entries 3 and 4 can be
      // used.
      SettingsListUpdateKinds(g, list);
      break;
    default:
      break;
  }
}

void SettingsListClamp(Guest g, GuestAddr) {
  Settings& s = SettingsView(g);
  int32_t joined = Joined(g);
  // The total is corrected first because the limit of secondSlots comes from it. With 3 joined, a
  // total of 2 and a secondSlots of 5 become 4 and min(5, 4 - 3) = 1.
  int32_t total = std::max(int32_t(int8_t(s.totalSlots)), joined + 1);
  s.totalSlots = uint8_t(total);
  s.secondSlots = uint8_t(std::min(int32_t(int8_t(s.secondSlots)), total - joined));
}

void SessionValueListLoad(Guest g, GuestAddr list) {
  auto& l = g.ref<SessionValueList>(list);
  rex::GuestStackFrame buffer(g, 4);
  uint32_t a = 0, b = SessionValueList::kLowB;
  // A result of 0 leaves the defaults 0 and 1 in place.
  if (SessionServiceGetProperty1FThunk(g, buffer.addr()) != 0) {
    // Another console's word: a value outside its range is taken as none.
    a = g.u8(buffer.addr() + 3);
    // Guest words are big-endian, so byte 3 is the lowest byte and byte 1 holds bits 16 to 23:
    // 0x00050002 gives a = 2 and b = 5. Each is checked alone, so 0x000D0001 keeps a = 1 while b,
    // being 13, falls back to 1.
    b = g.u8(buffer.addr() + 1);
    if (a > SessionValueList::kTopA) a = 0;
    if (b < SessionValueList::kLowB || b > SessionValueList::kTopB) b = SessionValueList::kLowB;
  }
  l.valueA = a;
  l.valueB = b;
}

void SessionValueListStep(Guest g, GuestAddr list) {
  int32_t up = Direction(g, list);
  if (up < 0) return;
  auto& l = g.ref<SessionValueList>(list);
  int32_t position = l.menu.widget.selectedIndex;
  if (position != 0 && position != 1) return;
  be<uint32_t>& value = position == 0 ? l.valueA : l.valueB;
  int32_t low = position == 0 ? 0 : int32_t(SessionValueList::kLowB);
  int32_t high = int32_t(position == 0 ? SessionValueList::kTopA : SessionValueList::kTopB);
  // Stepping in signed numbers matters at the low end: 0 - 1 is -1, which clamps to 0, where an
  // unsigned value would wrap round and clamp to the top.
  int32_t before = int32_t(uint32_t(value));
  int32_t after = std::clamp(before + (up ? 1 : -1), low, high);
  value = uint32_t(after);
  if (after != before) RequestSoundById(g, 0, 0);
}

void OptionToggleDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour, int32_t word,
                          int32_t entry) {
  if (entry != 1) return;
  int32_t v = Signed(g, offsetof(Settings, noConfirmation));
  // Has to outlive the draw, since MapText may hand back this string's own buffer.
  dialog::LocalWString empty(g);
  DrawRowValueText(g, list, row, colour, MapText(g, kSwitchTexts, v, empty.data()), word, v > 0,
                   v < 1, WidthOf(g, list, entry), 0);
}

void SettingsListDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour, int32_t word,
                          int32_t entry) {
  if (entry < 2 || entry > 5) return;
  float width = WidthOf(g, list, entry);
  if ((entry == 3 || entry == 4) && EntryKind(g, list, entry) != kTextItemSelectable) {
    // Greyed: the image's unavailable text at the value column's place.
    const auto& m = g.ref<MenuWidget>(list);
    const Vec2& at = g.ref<Vec2>(row);
    float span = SubS(m.widget.panelQuad.rectangle.size.x, m.valueColumnWidth);
    // The value's x is the row's x plus kHalf times the panel width left beside the value column,
    // less a fixed inset and one line height. Regrouping these single-precision steps could change
    // the last bit of the result.
    float x = SubS(
        SubS(AddS(at.x, MulS(g.f32(addr::kHalf), span)), g.f32(addr::kOverlayPanelExtraHeight)),
        GetScaledTextLineHeight(g, list));
    dialog::Vec2Record place(g);
    TextObjectDrawString(g, AddrOf(list, &Widget::primaryText), place.Set(x, at.y), colour,
                         panel_values::kUnavailableValue, kCentred);
    return;
  }
  int32_t joined = Joined(g);
  int32_t total = Signed(g, offsetof(Settings, totalSlots));
  dialog::LocalWString text(g);
  if (entry == 2 || entry == 3) {
    int32_t v = entry == 2 ? total : Signed(g, offsetof(Settings, secondSlots));
    FormatWideString(g, text.addr(), kGroupedNumberFormat, v);
    // The markers compare with the exact limit, so they rely on the bytes being in range, which
    // SettingsListClamp restores after a join. With 2 joined and a total of 6, entry 2 loses its
    // down marker at 3 and entry 3 its up marker at 4.
    bool down = entry == 2 ? v != joined + 1 : v != 0;
    bool up = entry == 2 ? v != PlayerCountMenu::kMostPlayers : v != total - joined;
    DrawRowValueText(g, list, row, colour, text.data(), word, down, up, width, kNumberStyle);
    return;
  }
  size_t texts = entry == 4 ? kSwitchTexts : kSharingTexts;
  int32_t v = Signed(g, entry == 4 ? offsetof(Settings, openJoin) : offsetof(Settings, option223));
  // A byte other than 0 or 1 shows one marker on entry 4 but both on entry 5, as the first
  // compares by order and the second by equality.
  bool down = entry == 4 ? v > 0 : v != 0;
  bool up = entry == 4 ? v < 1 : v != 1;
  DrawRowValueText(g, list, row, colour, MapText(g, texts, v, text.data()), word, down, up, width,
                   0);
}

float OptionListValueWidth(Guest g, GuestAddr list, int32_t entry) {
  // The unsigned cast turns a negative entry into a huge number, so one comparison rejects both
  // ends.
  return uint32_t(entry) < kOptionMenu.storedWidths ? WidthOf(g, list, entry)
                                                    : g.f32(addr::kCoordLow);
}
float SettingsListValueWidth(Guest g, GuestAddr list, int32_t entry) {
  // Entry 6 takes the second branch: it is in the list but has no kept width.
  return uint32_t(entry) < SettingsList::kStoredWidths ? WidthOf(g, list, entry)
                                                       : g.f32(addr::kCoordLow);
}
float SessionValueListValueWidth(Guest g, GuestAddr list, int32_t entry) {
  return uint32_t(entry) < kSessionValues.storedWidths ? WidthOf(g, list, entry)
                                                       : g.f32(addr::kCoordLow);
}
void OptionListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                            int32_t entry) {
  // The menu's value-column call carries no word, so 0 is filled in for it.
  OptionToggleDrawLine(g, list, row, colour, 0, entry);
}
void SettingsListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                              int32_t entry) {
  SettingsListDrawLine(g, list, row, colour, 0, entry);
}
void SessionValueListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                                  int32_t entry) {
  SessionValueListDrawLine(g, list, row, colour, 0, entry);
}

void SessionValueListDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                              int32_t word, int32_t entry) {
  const auto& l = g.ref<SessionValueList>(list);
  dialog::LocalWString text(g);
  if (entry == 0) {
    // The words are converted to signed before the range tests so that they compare as signed with
    // the limits.
    int32_t a = int32_t(uint32_t(l.valueA));
    DrawRowValueText(g, list, row, colour, MapText(g, kSessionKindTexts, a, text.data()), word,
                     a > 0, a < int32_t(SessionValueList::kTopA), WidthOf(g, list, 0), 0);
  } else if (entry == 1) {
    int32_t b = int32_t(uint32_t(l.valueB));
    FormatWideString(g, text.addr(), kGroupedNumberFormat, b);
    DrawRowValueText(g, list, row, colour, text.data(), word, b > int32_t(SessionValueList::kLowB),
                     b < int32_t(SessionValueList::kTopB), WidthOf(g, list, 1), 0);
  }
}

}  // namespace qf
