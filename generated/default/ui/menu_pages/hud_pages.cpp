/*
 * Runs the two pause menu pages that edit a fighter's settings, level and stats. One template
 * serves both, and a constexpr PageShape tells it which fighter slot, choice rows and text maps
 * belong to the page. The list builder appends the rows and stores a value width for each;
 * HandleInput and DrawEntryValue later split the row index in the same way, into choice rows, the
 * level row and stat rows. Choice values live in Settings, level and stats in the fighter itself,
 * so both methods look the fighter up on each call and do nothing without one.
 */
#include "quillfang_pch.h"

#include "ui/menu_pages/hud_pages.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

#include "core/flow/dialog_text.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "ui/menu_pages/hud_lists.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/fighter_editors.h"
#include "ui/option_pages/row_values.h"
#include "ui/widgets/widget_constants.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::MulS;

namespace {

constexpr uint32_t kSideways = 0xCC;  // pad or stick, left or right
// The part of kSideways that means right; the remaining bits, 0x44, mean left.
constexpr uint32_t kRightward = 0x88;
constexpr uint32_t kStart = 0x400000;
constexpr uint8_t kKindWithDefaultStats = 7;
constexpr uint32_t kStats = FighterKindRecord::kStats;
// A computer controller drives the slot-1 fighter at this value of its option; leaving it asks for
// kind 49, the partner's option-driven controller that scene 10 makes (where the scene makes
// none, the current one is just dropped).
constexpr uint8_t kComputerControl = 3;
constexpr uint32_t kPartnerController = 49;
// The first value goes to kinds 0 and 24, the second to the other kinds.
constexpr int16_t kParameterNarrow = 19, kParameterDefault = 16;

// A Settings byte that the pad steps within 0..max, shown as text `max` + 1 of a choice map.
struct ChoiceValue {
  uint32_t offset;  // in Settings
  // Inclusive: a `max` of 2 gives the three choices 0, 1 and 2.
  int32_t max;
  size_t texts;  // row of the text getters' table
};
// A choice row: its value while the rule flag is clear and while it is set. A jump row is set
// to 0 or 1 by the press's direction instead of being stepped; a change of the control row hands
// the page's fighter to the computer or back.
struct ChoiceRow {
  ChoiceValue plain, ruled;
  bool jump = false;
  bool control = false;
};
// Uses the same byte, range and texts whether the rule flag is set or clear. A row that differs
// between the two has to be written out in full, as the reaction row is.
constexpr ChoiceRow Stepped(uint32_t offset, int32_t max, int16_t map, bool control = false) {
  ChoiceValue v{offset, max, dialog::TextGetterRow(0, map)};
  return {v, v, false, control};
}
// The range is fixed at 0..1, the two values that a jump can write.
constexpr ChoiceRow Jump(uint32_t offset, int16_t map) {
  ChoiceValue v{offset, 1, dialog::TextGetterRow(0, map)};
  return {v, v, true, false};
}

// A page: the fighter slot, the rows (choice rows, then the level, then the six stats), the label
// and help maps and the row the spacer comes before.
struct PageShape {
  uint32_t slot;
  uint32_t rows;
  std::span<const ChoiceRow> choices;
  size_t labels, helps;
  uint32_t spacerBefore;
  // The choice rows come first, so their count is the level's index: 1 on the status page, 5 on
  // the option page. The stats start one row later, at 2 and 6.
  constexpr uint32_t LevelRow() const { return uint32_t(choices.size()); }
};

constexpr ChoiceRow kStatusChoices[] = {
    Stepped(offsetof(Settings, costOptionSlot0), 2, 25),
};
constexpr ChoiceRow kOptionChoices[] = {
    Stepped(offsetof(Settings, stanceOption), 3, 20, true),
    {.plain = {offsetof(Settings, reactionOptionA), 1, dialog::TextGetterRow(0, 21)},
     .ruled = {offsetof(Settings, reactionOptionB), 5, dialog::TextGetterRow(0, 22)}},
    Jump(offsetof(Settings, extraOption), 23),
    Jump(offsetof(Settings, recoveryOption), 24),
    Stepped(offsetof(Settings, costOptionOthers), 2, 25),
};
constexpr PageShape kStatusShape = {0,
                                    HudStatusPage::kRows,
                                    kStatusChoices,
                                    dialog::TextGetterRow(0, 18),
                                    dialog::TextGetterRow(1, 16),
                                    1};
constexpr PageShape kOptionShape = {1,
                                    HudOptionPage::kRows,
                                    kOptionChoices,
                                    dialog::TextGetterRow(0, 19),
                                    dialog::TextGetterRow(1, 17),
                                    5};
// Ties the shapes to the pages' row counts, which also bound the index into `valueWidths`: with
// six stats that makes 1 + 1 + 6 = 8 rows and 5 + 1 + 6 = 12.
static_assert(std::size(kStatusChoices) + 1 + kStats == HudStatusPage::kRows);
static_assert(std::size(kOptionChoices) + 1 + kStats == HudOptionPage::kRows);
static_assert(kStatusShape.spacerBefore == kStatusShape.LevelRow());
static_assert(kOptionShape.spacerBefore == kOptionShape.LevelRow());

template <class Page>
constexpr const PageShape& ShapeOf() {
  if constexpr (std::is_same_v<Page, HudStatusPage>) {
    return kStatusShape;
  } else {
    return kOptionShape;
  }
}

// The flag is read on each call, so stepping and drawing follow its current state instead of one
// stored with the page.
const ChoiceValue& ValueOf(Guest g, const ChoiceRow& row) {
  return GameRuleFlagBit(g) ? row.ruled : row.plain;
}
GuestAddr SettingsByte(Guest g, const ChoiceValue& v) {
  return GetSettings(g) + v.offset;
}

GuestAddr StatByte(GuestAddr fighter, uint32_t k) {
  return AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::stats) + k;
}

// Hands the slot-1 fighter to the computer (its kind's controller, its parameter by kind) or back.
void ApplyControlChange(Guest g, GuestAddr fighter, int32_t old_value, int32_t new_value) {
  const GameObject& object = g.ref<GameObject>(fighter);
  if (new_value == kComputerControl) {
    GuestAddr record = object.actor.descriptor;
    uint32_t word = record ? uint32_t(g.ref<FighterKindRecord>(record).controllerWord) : 0u;
    ControllerFactory(g, fighter, word);
    // Fetched after the factory call and tested for 0, as the parameter can be written only if the
    // fighter now has a controller.
    GuestAddr controller = HandleGet(g, AddrOf(fighter, &GameObject::controlLink));
    if (controller) {
      uint8_t kind = g.ref<GameObject>(fighter).body.kind;
      g.ref<FighterController>(controller).parameter =
          kind == 0 || kind == 24 ? kParameterNarrow : kParameterDefault;
    }
  } else if (old_value == kComputerControl) {
    // Reached only when the option leaves 3: a step from 3 to 2 asks for the partner's controller,
    // while one from 1 to 2 changes no controller.
    ControllerFactory(g, fighter, kPartnerController);
  }
}

// Changes the row's Settings byte on a sideways press, then compares it with the old value to
// decide on the sound and the controller change. `row` must be below LevelRow(), because it
// indexes `choices` unchecked.
template <class Page>
void StepChoice(Guest g, GuestAddr page, GuestAddr fighter, uint32_t row) {
  const PageShape& shape = ShapeOf<Page>();
  uint32_t pressed = Widget::GetPadPressedBits(g, page);
  if (!(pressed & kSideways)) return;
  const ChoiceRow& choice = shape.choices[row];
  const ChoiceValue& v = ValueOf(g, choice);
  GuestAddr byte = SettingsByte(g, v);
  // Read as signed, so a stored 255 counts as -1.
  int32_t old = int8_t(g.u8(byte));
  // Right wins if both directions are pressed at once.
  bool right = (Widget::GetPadPressedBits(g, page) & kRightward) != 0;
  if (choice.jump) {
    g.set_u8(byte, right ? 1 : 0);
  } else {
    StepByteWithinRange(g, byte, 0, v.max, right ? 1 : 0);
  }
  int32_t now = int8_t(g.u8(byte));
  // A press that leaves the byte as it was, such as right on a jump row already at 1, makes no
  // sound and leaves the controller alone.
  if (now == old) return;
  RequestSoundById(g, 0, 0);
  if (choice.control) ApplyControlChange(g, fighter, old, now);
}

void DrawChoice(Guest g, GuestAddr page, GuestAddr row, GuestAddr colour, const ChoiceValue& v,
                float span) {
  int32_t value = int8_t(g.u8(SettingsByte(g, v)));
  dialog::LocalWString text(g);
  // A saved value outside the choices (a damaged save) shows an empty text; the next step pulls
  // it back into range.
  if (value >= 0 && value <= v.max && dialog::TextIdInMap(g, v.texts, value)) {
    if (GuestAddr s = LookupText(g, text_getters::kTextGetters[v.texts], value)) {
      stl::WString::AppendText(g, text.addr(), s);
    }
  }
  // The two comparisons tell whether a lower and a higher choice exist: with a `max` of 2, value 0
  // gives false and true, value 1 gives true twice.
  DrawRowValueText(g, page, row, colour, text.data(), 0, value > 0, value < v.max, span, 0);
}

// The widest choice text of `v` measured with the page's text, from the floor kD up.
float WidestChoice(Guest g, GuestAddr page, const ChoiceValue& v) {
  float widest = menu_pages::kValueColumnFloor;
  for (int32_t id = 0; id <= v.max; ++id) {
    GuestAddr s = LookupText(g, text_getters::kTextGetters[v.texts], id);
    if (s) widest = std::max(widest, GetTextWidth(g, AddrOf(page, &Widget::primaryText), s));
  }
  return widest;
}

// Appends the rows and works out each one's value width: measured texts for a choice, a multiple
// of the line height for the level and the stats.
template <class Page>
void BuildFighterPageList(Guest g, GuestAddr page) {
  const PageShape& shape = ShapeOf<Page>();
  WorkItem item(g);
  item.Align(kTextItemLeft);
  float h = GetScaledTextLineHeight(g, page);
  auto& p = g.ref<Page>(page);
  for (uint32_t i = 0; i < shape.rows; ++i) {
    // The spacer does not advance `i`, so labels, helps and `valueWidths` are numbered as if it
    // were not there.
    if (i == shape.spacerBefore) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(page);
    }
    item.Kind(kTextItemSelectable);
    item.SetText(LookupText(g, text_getters::kTextGetters[shape.labels], int32_t(i)));
    item.SetHelp(LookupText(g, text_getters::kTextGetters[shape.helps], int32_t(i)));
    item.AppendTo(page);
    float width = menu_pages::kValueColumnFloor;
    if (i < shape.LevelRow()) {
      width = WidestChoice(g, page, ValueOf(g, shape.choices[i]));
    } else if (i == shape.LevelRow()) {
      width = MulS(h, menu_pages::kLevelColumnFactor);
    } else {
      width = MulS(h, menu_pages::kStatColumnFactor);
    }
    p.valueWidths[i] = width;
    // Every row's width is also passed on for the page's shared value column, besides being kept
    // for the row itself.
    RaiseValueColumnWidth(g, page, width);
  }
  auto& w = g.ref<Widget>(page);
  // A mask of 0 leaves no button to confirm with; the values change through sideways presses
  // instead. `backMask` is not touched here.
  w.acceptMask = 0;
  w.altBackMask = kStart;
  ListWidgetRebuildLayout(g, page);
}

}  // namespace

// The base that a stat is edited and drawn against: the kind record's value, or 0 without a
// record. Kind 7 adds the default bytes on top. The sum is cut to 8 bits, so 250 + 10 would give
// 4. `k` is not checked and must be below kStats.
uint8_t FighterStatBase(Guest g, GuestAddr fighter, uint32_t k) {
  const GameObject& object = g.ref<GameObject>(fighter);
  GuestAddr record = object.actor.descriptor;
  uint8_t base = record ? uint8_t(g.ref<FighterKindRecord>(record).baseStats[k]) : uint8_t(0);
  if (object.body.kind == kKindWithDefaultStats) {
    rex::GuestStackFrame defaults(g, 8);
    SetDefaultStatBytes(g, defaults.addr());
    base = uint8_t(base + g.u8(defaults.addr() + k));
  }
  return base;
}

template <class Page>
GuestAddr HudFighterPage<Page>::Construct(Guest g, GuestAddr page) {
  MenuWidget::Construct(g, page);
  // Clears only the bytes that Page adds after MenuWidget, so what the base constructor has just
  // set up survives.
  GuestMemset(g.base, page + sizeof(MenuWidget), 0, sizeof(Page) - sizeof(MenuWidget));
  static_assert(kHudFighterPageClass<Page> != nullptr);
  // The page's own table replaces the base's only if it has an address; otherwise the one from
  // MenuWidget::Construct stays.
  if (GuestAddr table = rex::ClassTableAddress(g, *kHudFighterPageClass<Page>))
    g.ref<Widget>(page).vtable = table;
  return page;
}

// Sends the input to the editor for the selected row. The result is 1 on every path, even without
// a fighter or with an index outside the rows.
template <class Page>
uint32_t HudFighterPage<Page>::HandleInput(Guest g, GuestAddr page) {
  const PageShape& shape = ShapeOf<Page>();
  GuestAddr fighter = SlotFighter(g, shape.slot);
  if (!fighter) return 1;
  // As an unsigned number a negative selection becomes huge, so the single comparison below
  // rejects it too.
  uint32_t row = uint32_t(int32_t(g.ref<Widget>(page).selectedIndex));
  if (row >= shape.rows) return 1;
  if (row < shape.LevelRow()) {
    StepChoice<Page>(g, page, fighter, row);
  } else if (row == shape.LevelRow()) {
    EditFighterLevel(g, page, fighter);
  } else {
    // On the option page row 6 gives 6 - 5 - 1 = 0, the first stat.
    uint32_t k = row - shape.LevelRow() - 1;
    EditFighterStatByte(g, page, StatByte(fighter, k), FighterStatBase(g, fighter, k), fighter);
  }
  return 1;
}

// Draws the value beside one row, with the same split of the index as HandleInput, so that a row
// shows the value its input edits. `position` indexes `valueWidths` directly and so must not count
// the spacer.
template <class Page>
void HudFighterPage<Page>::DrawEntryValue(Guest g, GuestAddr page, GuestAddr row, GuestAddr colour,
                                          int32_t position) {
  const PageShape& shape = ShapeOf<Page>();
  if (uint32_t(position) >= shape.rows) return;
  GuestAddr fighter = SlotFighter(g, shape.slot);
  if (!fighter) return;
  uint32_t r = uint32_t(position);
  float span = g.ref<Page>(page).valueWidths[r];
  if (r < shape.LevelRow()) {
    DrawChoice(g, page, row, colour, ValueOf(g, shape.choices[r]), span);
  } else if (r == shape.LevelRow()) {
    DrawRowValueNumber(g, page, row, colour, 0, g.ref<GameObject>(fighter).actor.level, 1, span);
  } else {
    uint32_t k = r - shape.LevelRow() - 1;
    DrawRowValuePair(g, page, row, colour, 0, g.u8(StatByte(fighter, k)),
                     FighterStatBase(g, fighter, k), span);
  }
}

// The template's member definitions are in this source file, so both pages are instantiated here
// for other sources to link against.
template struct HudFighterPage<HudStatusPage>;
template struct HudFighterPage<HudOptionPage>;

void BuildHudStatusPageList(Guest g, GuestAddr page) {
  BuildFighterPageList<HudStatusPage>(g, page);
}
void BuildHudOptionPageList(Guest g, GuestAddr page) {
  BuildFighterPageList<HudOptionPage>(g, page);
}

}  // namespace qf
