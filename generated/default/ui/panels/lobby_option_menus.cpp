/*
 * Runs five option menus from constant tables that tie list positions to bytes of the settings.
 * Shared local functions build a menu, step the selected row and draw its value from such a table,
 * and the class methods mainly pick the table that belongs to them. Building measures the values
 * and stores the widths behind the MenuWidget, so it has to come before any draw. Input writes the
 * settings byte directly and drawing reads it back, with no copy of the value in the menu. A row
 * may depend on another settings byte, and its greyed state is refreshed after the build and after
 * each changed value.
 */
#include "quillfang_pch.h"

#include "ui/panels/lobby_option_menus.h"

#include <algorithm>
#include <span>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/row_values.h"
#include "ui/panels/panel_values.h"

namespace qf {

using panel_values::kHorizontalBits;
using panel_values::kRightBits;

namespace {

using dialog::TextGetterRow;

constexpr uint32_t kPlayerSlotsWithPads = 4;

// How a value row steps and shows its markers.
enum class Rule : uint8_t {
  kClamp,   // one step within [low, high]; markers while it can go down and up
  kSwitch,  // right writes 1, left 0; the left marker while not 0, the right one while 0
  kCount,   // the player count: within [players + 1, 12]
};
// Where a row's value text comes from.
enum class Source : uint8_t {
  kTexts,        // entry v of a text map of bank 0
  kWordNumbers,  // the image's word table B entry v, scaled, as a decimal
  kNumber,       // v as an integer
};

// Ties one list position, spacers not counted, to one settings byte. Rows without such an entry
// are plain choices.
struct ValueRow {
  int32_t position;  // list position
  uint32_t byte;     // offset in the settings
  int32_t low, high;
  Rule rule;
  Source source;
  size_t texts = 0;  // row of the text getters (kTexts)
  // Decides whether a byte of 0xFF reads as -1 or as 255; for a switch row both count as not 0.
  bool readSigned;
  // Since 0 stands for no gate, the settings byte at offset 0 cannot serve as one.
  uint32_t gate = 0;  // 0, or the settings byte that must be 1 for the row to be used
};
constexpr ValueRow Clamp(int32_t position, uint32_t byte, int32_t high, int16_t map,
                         uint32_t gate = 0) {
  return {position, byte, 0, high, Rule::kClamp, Source::kTexts, TextGetterRow(0, map), true, gate};
}
// The step ignores the limits 0 and 1 of a switch, but WidestValue uses them to measure both
// texts.
constexpr ValueRow Switch(int32_t position, uint32_t byte, int16_t map) {
  return {position, byte, 0, 1, Rule::kSwitch, Source::kTexts, TextGetterRow(0, map), false, 0};
}

constexpr uint32_t kByte(size_t offset) {
  return uint32_t(offset);
}
constexpr uint32_t kByte102 = kByte(offsetof(Settings, playerListOptions));
// These four offsets are counted on from playerListOptions, so the bytes have to stay next to each
// other in Settings.
constexpr uint32_t kByte103 = kByte102 + 1, kByte104 = kByte102 + 2, kByte105 = kByte102 + 3,
                   kByte106 = kByte102 + 4;
constexpr uint32_t kByte211 = kByte(offsetof(Settings, runDifficulty));
constexpr uint32_t kByte212 = kByte(offsetof(Settings, runCollidable));
constexpr uint32_t kByte213 = kByte(offsetof(Settings, slotsMode));
constexpr uint32_t kByte214 = kByte(offsetof(Settings, slotsModeB));
constexpr uint32_t kByte215 = kByte(offsetof(Settings, matchFilterA));
constexpr uint32_t kByte216 = kByte(offsetof(Settings, matchFilterB));
constexpr uint32_t kByte217 = kByte(offsetof(Settings, anyRegion));
constexpr uint32_t kByte221 = kByte(offsetof(Settings, totalSlots));

// clang-format off
constexpr ValueRow kPlayerListRows[] = {
    Switch(0, kByte102, 3),
    {.position = 1, .byte = kByte103, .low = 0, .high = 6, .rule = Rule::kClamp, .source = Source::kWordNumbers, .readSigned = true},
    Switch(2, kByte104, 33),
    Switch(3, kByte105, 33),
    Switch(4, kByte106, 33),
};
// clang-format on
constexpr ValueRow kSessionSetupRows[] = {Clamp(2, kByte211, 2, 2), Switch(3, kByte212, 3)};
// Row 5 depends on byte 213, the value that row 4 steps through 0 to 2. Moving row 4 from 0 to 1
// makes row 5 selectable, and moving on to 2 greys it again.
constexpr ValueRow kSessionSetupLongRows[] = {Clamp(2, kByte211, 2, 2), Switch(3, kByte212, 3),
                                              Clamp(4, kByte213, 2, 63),
                                              Clamp(5, kByte214, 1, 67, kByte213)};
// clang-format off
constexpr ValueRow kPlayerCountRows[] = {
    {.position = 2, .byte = kByte221, .low = 0, .high = PlayerCountMenu::kMostPlayers, .rule = Rule::kCount, .source = Source::kNumber, .readSigned = true},
};
// clang-format on
constexpr ValueRow kGameOptionsRows[] = {Clamp(1, kByte215, 3, 65), Clamp(2, kByte216, 2, 66),
                                         Clamp(3, kByte217, 1, 67)};

// Describes a whole menu. rows counts the entries without spacers, and storedWidths limits how
// many floats the builder writes behind the menu.
struct OptionMenu {
  size_t label, help;  // rows of the text getters of bank 0 and bank 1
  uint32_t rows;
  uint32_t spacersBefore;  // bit i: a spacer before row i
  std::span<const ValueRow> values;
  bool everyRowValued;  // every row has a value column (scene 7's menu)
  uint32_t storedWidths;
  uint8_t useSecondary;  // the value text on the secondary text object
};
// Position 5 has no value row; everyRowValued still aligns it left with the other five.
constexpr OptionMenu kPlayerListMenu = {TextGetterRow(0, 74),
                                        TextGetterRow(1, 76),
                                        6,
                                        0,
                                        kPlayerListRows,
                                        true,
                                        PlayerListOptionsMenu::kValueRows,
                                        0};
constexpr OptionMenu kSessionSetupMenu = {
    TextGetterRow(0, 62), TextGetterRow(1, 70), 4, 1u << 1, kSessionSetupRows, false, 4, 0};
constexpr OptionMenu kSessionSetupLongMenu = {TextGetterRow(0, 62),
                                              TextGetterRow(1, 70),
                                              8,
                                              (1u << 1) | (1u << 4) | (1u << 6),
                                              kSessionSetupLongRows,
                                              false,
                                              8,
                                              0};
// The closing 1 sends the count to the secondary text object; the other four menus pass 0.
constexpr OptionMenu kPlayerCountMenu = {
    TextGetterRow(0, 69), TextGetterRow(1, 74), 3, 1u << 1, kPlayerCountRows, false, 3, 1};
constexpr OptionMenu kGameOptionsMenu = {
    TextGetterRow(0, 64), TextGetterRow(1, 72), 4, 1u << 1, kGameOptionsRows, false, 4, 0};
// The builder writes the widths by raw offset, so a table that stored more of them than its class
// has room for would overwrite whatever follows. These checks tie the two counts together.
static_assert(kSessionSetupMenu.storedWidths == SessionSetupMenu::kRows);
static_assert(kSessionSetupLongMenu.storedWidths == SessionSetupMenuLong::kRows);
static_assert(kPlayerCountMenu.storedWidths == PlayerCountMenu::kRows);
static_assert(kGameOptionsMenu.storedWidths == LobbyGameOptionsMenu::kRows);
// The long form shares the short form's first four rows and their options.
static_assert(kSessionSetupLongRows[0].byte == kSessionSetupRows[0].byte &&
              kSessionSetupLongRows[1].byte == kSessionSetupRows[1].byte);

// Null means a row without a value, and each caller branches on that. The pointer leads into a
// constant table, so nobody owns or frees it.
const ValueRow* RowAt(const OptionMenu& m, int32_t position) {
  for (const ValueRow& r : m.values) {
    if (r.position == position) return &r;
  }
  return nullptr;
}

GuestAddr Widths(GuestAddr menu) {
  return menu + sizeof(MenuWidget);
}

int32_t ReadByte(Guest g, const ValueRow& r) {
  uint8_t b = g.u8(GetSettings(g) + r.byte);
  return r.readSigned ? int32_t(int8_t(b)) : int32_t(b);
}
bool GateOpen(Guest g, const ValueRow& r) {
  // Only the exact value 1 opens a gate; 0 and 2 both close it.
  return r.gate == 0 || g.u8(GetSettings(g) + r.gate) == 1;
}
int32_t LowOf(Guest g, const ValueRow& r) {
  // For the player count the low limit in the table is not used. It is worked out from the pads on
  // each call, so with 2 players it is 3, and 4 as soon as a third one joins.
  return r.rule == Rule::kCount ? int32_t(CountPlayersWithPad(g)) + 1 : r.low;
}

// The value text of v (an empty text for a v outside its texts or its table).
void ValueText(Guest g, const ValueRow& r, int32_t v, GuestAddr out) {
  switch (r.source) {
    case Source::kTexts:
      if (dialog::TextIdInMap(g, r.texts, v)) {
        // The text is appended to what the string already holds, so callers have to pass an empty
        // one.
        stl::WString::AppendText(g, out, LookupText(g, text_getters::kTextGetters[r.texts], v));
      }
      return;
    case Source::kWordNumbers:
      // Keeps the table index within the row's own limits, so a byte outside them gives an empty
      // text and no lookup.
      if (v >= r.low && v <= r.high) {
        float w = rex::ppc::MulS(float(int32_t(LookupWordTableB(g, uint32_t(v)))),
                                 g.f32(addr::kPortionScale));
        FormatWideString(g, out, panel_values::kRoundsFormat, w);
      }
      return;
    case Source::kNumber:
      FormatWideString(g, out, kGroupedNumberFormat, v);
      return;
  }
}

float WidestValue(Guest g, GuestAddr menu, const ValueRow& r) {
  float widest = g.f32(addr::kCoordLow);
  // The count is not measured number by number: one line height stands in for its width. Its table
  // limits would also start the loop at 0, below what the row can show.
  if (r.rule == Rule::kCount) return GetScaledTextLineHeight(g, menu);
  for (int32_t v = r.low; v <= r.high; ++v) {
    // A new string for each value is needed because ValueText may append; a shared one would
    // measure all the texts run together.
    dialog::LocalWString text(g);
    ValueText(g, r, v, text.addr());
    widest = std::max(widest, GetTextWidth(g, AddrOf(menu, &Widget::primaryText), text.data()));
  }
  return widest;
}

void SetGatedKinds(Guest g, GuestAddr menu, const OptionMenu& m) {
  for (const ValueRow& r : m.values) {
    // Rows without a gate keep the kind the builder gave them.
    if (r.gate == 0) continue;
    if (GuestAddr item = ListWidgetEntryAt(g, menu, r.position)) {
      g.ref<TextItem>(item).kind = GateOpen(g, r) ? kTextItemSelectable : kTextItemGreyed;
    }
  }
}

// Appends each row with its spacer, then measures the row's value and raises the shared column
// width. The order matters at the end: the gated kinds are set last because they need the entries
// in the list.
void BuildOptionMenu(Guest g, GuestAddr menu, const OptionMenu& m) {
  WorkItem item(g);
  item.Align(kTextItemCentre);
  for (uint32_t i = 0; i < m.rows; ++i) {
    if ((m.spacersBefore >> i) & 1) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
    const ValueRow* r = RowAt(m, int32_t(i));
    item.Kind(kTextItemSelectable);
    item.SetText(LookupText(g, text_getters::kTextGetters[m.label], int32_t(i)));
    item.SetHelp(LookupText(g, text_getters::kTextGetters[m.help], int32_t(i)));
    // The condition reads as (r || everyRowValued), so this replaces the centred alignment set
    // before the loop for each row in turn.
    item.Align(r || m.everyRowValued ? kTextItemLeft : kTextItemCentre);
    item.AppendTo(menu);
    float width = r ? WidestValue(g, menu, *r) : g.f32(addr::kCoordLow);
    // The bound protects only the stored widths. The column width below is raised for every row,
    // stored or not.
    if (i < m.storedWidths) g.set_f32(Widths(menu) + 4 * i, width);
    RaiseValueColumnWidth(g, menu, width);
  }
  ListWidgetRebuildLayout(g, menu);
  SetGatedKinds(g, menu, m);
}

uint32_t PollConfirmOf(Guest g, GuestAddr menu, const OptionMenu& m) {
  // On a value row the accept input is not polled at all; the result is simply 1. Other rows hand
  // the poll on to the widget.
  if (RowAt(m, g.ref<Widget>(menu).selectedIndex)) return 1;
  return Widget::PollAcceptInput(g, menu);
}

// Finds the selected value row, works out the direction, writes the new byte and then reacts only
// if the byte has changed. Rows without a value and rows with a closed gate leave the settings
// alone.
void HandleSideInputOf(Guest g, GuestAddr menu, const OptionMenu& m) {
  const ValueRow* r = RowAt(m, g.ref<Widget>(menu).selectedIndex);
  if (!r) return;
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  if (!(pressed & kHorizontalBits) || !GateOpen(g, *r)) return;
  // Right wins when bits of both sides are set.
  uint8_t up = (pressed & kRightBits) ? 1 : 0;
  GuestAddr byte = GetSettings(g) + r->byte;
  uint8_t before = g.u8(byte);
  switch (r->rule) {
    case Rule::kSwitch:
      // The direction itself is the new value: right on a switch that is already 1 writes 1 again
      // and counts as no change.
      g.set_u8(byte, up);
      break;
    case Rule::kClamp:
      StepByteWithinRange(g, byte, r->low, r->high, up);
      break;
    case Rule::kCount: {
      int32_t v = int32_t(int8_t(before)) + (up ? 1 : -1);
      // Limits both ends after the step. With 2 players and a count of 3, left gives 2, which is
      // raised back to 3, so the press has no effect.
      v = v > r->high ? r->high : std::max(v, LowOf(g, *r));
      g.set_u8(byte, uint8_t(v));
      break;
    }
  }
  // A press at a limit stops here, without a sound or a refresh.
  if (g.u8(byte) == before) return;
  RequestSoundById(g, 0, 0);
  // The byte just changed may be the gate of another row, as byte 213 is in the long set-up menu.
  SetGatedKinds(g, menu, m);
}

void DrawItemValueOf(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour, int32_t position,
                     const OptionMenu& m) {
  const ValueRow* r = RowAt(m, position);
  if (!r) return;
  float width = g.f32(Widths(menu) + 4 * uint32_t(position));
  // A closed gate shows the unavailable text with both markers off, whatever the row's own byte
  // holds.
  if (!GateOpen(g, *r)) {
    DrawRowValueText(g, menu, row, colour, panel_values::kUnavailableValue, 0, 0, 0, width,
                     m.useSecondary);
    return;
  }
  int32_t v = ReadByte(g, *r);
  bool left, right;
  // A switch shows exactly one marker, pointing to its other state. The count compares with its
  // exact limits, so it needs a byte already raised to the player minimum, while the remaining
  // rows compare by order.
  if (r->rule == Rule::kSwitch) {
    left = v != 0;
    right = v == 0;
  } else if (r->rule == Rule::kCount) {
    left = v != LowOf(g, *r);
    right = v != r->high;
  } else {
    left = v > r->low;
    right = v < r->high;
  }
  dialog::LocalWString text(g);
  ValueText(g, *r, v, text.addr());
  DrawRowValueText(g, menu, row, colour, text.data(), 0, left, right, width, m.useSecondary);
}

}  // namespace

// Gives 0 to 4. One more than this is the least total of player slots, both here and in the
// lobby's settings list, so a change in what counts as a player moves those limits too.
uint32_t CountPlayersWithPad(Guest g) {
  uint32_t n = 0;
  for (uint32_t slot = 0; slot < kPlayerSlotsWithPads; ++slot) {
    if (PlayerSetup::HasPad(g, GetPlayerSetup(g), int32_t(slot)) != 0) ++n;
  }
  return n;
}

// --- scene 7's options ---------------------------------------------------------------------------

float PlayerListOptionsMenu::GetItemValueWidth(Guest g, GuestAddr menu, int32_t position) {
  // The unsigned cast makes a negative position fail the test, so it gets the start width and does
  // not index before the array.
  float width = uint32_t(position) < kValueRows
                    ? float(g.ref<PlayerListOptionsMenu>(menu).valueWidths[position])
                    : g.f32(addr::kCoordLow);
  // The result is the line height times kKernelFactor plus the kept width, so the column is asked
  // for with room beyond the widest text.
  return rex::ppc::MulAddS(GetScaledTextLineHeight(g, menu), g.f32(addr::kKernelFactor), width);
}
void PlayerListOptionsMenu::HandleSideInput(Guest g, GuestAddr menu) {
  HandleSideInputOf(g, menu, kPlayerListMenu);
}
void PlayerListOptionsMenu::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                          int32_t position) {
  DrawItemValueOf(g, menu, row, colour, position, kPlayerListMenu);
}
void BuildPlayerListOptionsMenuItems(Guest g, GuestAddr menu) {
  // This table has no spacers, so its six entries follow one another directly.
  BuildOptionMenu(g, menu, kPlayerListMenu);
}

// --- the session set-up menus --------------------------------------------------------------------

uint32_t SessionSetupMenu::PollConfirm(Guest g, GuestAddr menu) {
  // Positions 0 and 1 have no value and poll the accept input; 2 and 3 are value rows and do not.
  return PollConfirmOf(g, menu, kSessionSetupMenu);
}
void SessionSetupMenu::HandleSideInput(Guest g, GuestAddr menu) {
  HandleSideInputOf(g, menu, kSessionSetupMenu);
}
void SessionSetupMenu::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                     int32_t position) {
  DrawItemValueOf(g, menu, row, colour, position, kSessionSetupMenu);
}
void BuildSessionSetupMenuItems(Guest g, GuestAddr menu) {
  BuildOptionMenu(g, menu, kSessionSetupMenu);
}

// The long menu repeats the short one's methods only to pass its own table. Using the short table
// here would make positions 4 and 5 behave as plain rows without values.
uint32_t SessionSetupMenuLong::PollConfirm(Guest g, GuestAddr menu) {
  return PollConfirmOf(g, menu, kSessionSetupLongMenu);
}
void SessionSetupMenuLong::HandleSideInput(Guest g, GuestAddr menu) {
  HandleSideInputOf(g, menu, kSessionSetupLongMenu);
}
void SessionSetupMenuLong::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                         int32_t position) {
  DrawItemValueOf(g, menu, row, colour, position, kSessionSetupLongMenu);
}
void BuildSessionSetupMenuLongItems(Guest g, GuestAddr menu) {
  BuildOptionMenu(g, menu, kSessionSetupLongMenu);
}

// --- the player count menu -----------------------------------------------------------------------

uint32_t PlayerCountMenu::PollConfirm(Guest g, GuestAddr menu) {
  return PollConfirmOf(g, menu, kPlayerCountMenu);
}
void PlayerCountMenu::HandleSideInput(Guest g, GuestAddr menu) {
  HandleSideInputOf(g, menu, kPlayerCountMenu);
}
void PlayerCountMenu::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                    int32_t position) {
  // Players may have joined since the count was set.
  RaiseCountToPlayers(g);
  // The raise before this call matters for the left marker: with 3 players and a stored 2, the
  // byte becomes 4, equals the low limit and the marker is hidden.
  DrawItemValueOf(g, menu, row, colour, position, kPlayerCountMenu);
}
// Opens on position 0, a row without a value, so side presses do nothing until the selection
// reaches position 2.
void PlayerCountMenu::OnOpen(Guest g, GuestAddr menu) {
  g.ref<Widget>(menu).selectedIndex = 0;
  g.ref<Widget>(menu).pulseTimer = g.f32(addr::kCoordHigh);
  RaiseCountToPlayers(g);
}
// Only raises the count and never lowers it: with 4 pads a stored 3 becomes 5, while a 9 stays. It
// leaves secondSlots alone, whereas SettingsListClamp adjusts both bytes.
void PlayerCountMenu::RaiseCountToPlayers(Guest g) {
  auto& count = SettingsView(g).totalSlots;
  int32_t least = int32_t(CountPlayersWithPad(g)) + 1;
  if (int32_t(int8_t(count)) < least) count = uint8_t(least);
}
void BuildPlayerCountMenuItems(Guest g, GuestAddr menu) {
  BuildOptionMenu(g, menu, kPlayerCountMenu);
}

// --- the lobby's game options --------------------------------------------------------------------

uint32_t LobbyGameOptionsMenu::PollConfirm(Guest g, GuestAddr menu) {
  // Position 0 is the one row here without a value, so it is the only place where the accept input
  // is polled.
  return PollConfirmOf(g, menu, kGameOptionsMenu);
}
void LobbyGameOptionsMenu::HandleSideInput(Guest g, GuestAddr menu) {
  HandleSideInputOf(g, menu, kGameOptionsMenu);
}
void LobbyGameOptionsMenu::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                         int32_t position) {
  DrawItemValueOf(g, menu, row, colour, position, kGameOptionsMenu);
}
void BuildGameOptionsMenuItems(Guest g, GuestAddr menu) {
  // Four labels and a gap after the first; the widths kept for the three value rows come from the
  // texts of maps 65, 66 and 67.
  BuildOptionMenu(g, menu, kGameOptionsMenu);
}

}  // namespace qf
