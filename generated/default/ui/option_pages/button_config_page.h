// The button configuration pages of the settings screen: for one controller (the pad of the
// page's listener), page A edits the eight assignments of scheme A, page B the ten of scheme B;
// both switch the controller's vibration and restore the defaults. Edits go to a working copy of
// the controller's configuration, written back into the settings when an assignment run ends or
// the defaults are restored, and handed to the binding table only for the scheme that the rule
// option selects. The scene builds the rows and texts. Main thread, inside Widget::Update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"

namespace qf {

// What the two pages differ in.
struct ButtonConfigVariant {
  uint32_t bindings;  // N: binding rows 1 to N, the vibration row N + 1, the defaults row N + 2
  size_t choices;     // offset of the scheme's assignments in ControllerConfig
  void (*setDefaults)(Guest, GuestAddr);
  void (*apply)(Guest, GuestAddr);
  uint32_t activeRule;  // the rule option's answer under which this scheme is the one in play

  constexpr uint32_t vibration_row() const { return bindings + 1; }
  constexpr uint32_t defaults_row() const { return bindings + 2; }
  constexpr uint32_t row_count() const { return bindings + 3; }
};
inline constexpr ButtonConfigVariant kButtonConfigPageA = {
    8, offsetof(ControllerConfig, choicesA), &SetDefaultChoicesA, &ApplyButtonConfigGroupA, 0};
inline constexpr ButtonConfigVariant kButtonConfigPageB = {
    10, offsetof(ControllerConfig, choicesB), &SetDefaultChoicesB, &ApplyButtonConfig, 1};

// A page: the menu, then the y of each row from the start row to the last binding row, the width
// of the widest label, the run flag and the working copy.
template <uint32_t N>
struct ButtonConfigPageView {
  MenuWidget menu;
  be<float> rowY[N + 1];  // +1716
  be<float> labelWidth;   // places the vibration row's value column
  uint8_t assigning;      // 1 while an assignment run is in progress
  ControllerConfig workRecord;
};
using ButtonConfigPageA = ButtonConfigPageView<8>;
using ButtonConfigPageB = ButtonConfigPageView<10>;
static_assert(offsetof(ButtonConfigPageA, rowY) == 1716);
static_assert(offsetof(ButtonConfigPageA, labelWidth) == 1752);
static_assert(offsetof(ButtonConfigPageA, assigning) == 1756);
static_assert(offsetof(ButtonConfigPageA, workRecord) == 1757);
static_assert(sizeof(ButtonConfigPageA) == 1780);
static_assert(offsetof(ButtonConfigPageB, labelWidth) == 1760);
static_assert(offsetof(ButtonConfigPageB, workRecord) == 1765);
static_assert(sizeof(ButtonConfigPageB) == 1788);

struct ButtonConfigPage {
  template <const ButtonConfigVariant& V>
  using View = ButtonConfigPageView<V.bindings>;

  // UpdateActive (slot 11): 0 when the page has started to close, else 1.
  template <const ButtonConfigVariant& V>
  static uint32_t UpdateActive(Guest g, GuestAddr page);
  // PollBack (slot 9), both pages: back closes the page, and so does the loss of its controller
  // (as back does). 0 when the page is closing, else 1.
  static uint32_t PollBackOrPadLoss(Guest g, GuestAddr page);
  // HandleOtherInput (slot 17): left and right on the vibration row.
  template <const ButtonConfigVariant& V>
  static void HandleVibrationRow(Guest g, GuestAddr page);
  // OnActivated (slot 10, chosen): the saved configuration again, no unfinished run, a full
  // cursor bar.
  template <const ButtonConfigVariant& V>
  static void Reload(Guest g, GuestAddr page);
  // Both pages: the controller's label at `position` (a Vec2).
  static void DrawPadLabel(Guest g, GuestAddr page, GuestAddr position);
  // Both pages: the y of a row's text.
  static float GetRowY(Guest g, GuestAddr page, int32_t row);
  // AdjustRowColour (slot 20): the start, vibration and defaults rows grey while assigning.
  template <const ButtonConfigVariant& V>
  static void AdjustRowColour(Guest g, GuestAddr page, int32_t position, GuestAddr colour);
  // The label width on the vibration row, else the row's y (its slot is not known).
  template <const ButtonConfigVariant& V>
  static float GetRowFloat(Guest g, GuestAddr page, int32_t position);
  // An operation of each page's table that does nothing (its slot is not known).
  static void DoNothing(Guest g, GuestAddr page);

  template <const ButtonConfigVariant& V>
  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotPollBack, &rex::GuestEntry<&PollBackOrPadLoss>},
      {Widget::kSlotOnActivated, &rex::GuestEntry<&Reload<V>>},
      {Widget::kSlotUpdateActive, &rex::GuestEntry<&UpdateActive<V>>},
      {Widget::kSlotHandleOtherInput, &rex::GuestEntry<&HandleVibrationRow<V>>},
      {Widget::kSlotAdjustRowColour, &rex::GuestEntry<&AdjustRowColour<V>>},
  };
};

}  // namespace qf
