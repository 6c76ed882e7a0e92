/*
 * Handles input, storage and row layout for two controller settings pages that share one set of
 * templates, parameterised by ButtonConfigVariant. UpdateActive runs each frame and has two modes,
 * told apart by the page's assigning flag: Browse moves the cursor and starts a run, and Assign
 * gives one button to each binding row in turn. Changes go to the page's workRecord first, and
 * Commit copies it to the controller's saved record and applies it if that scheme is in play. The
 * vibration flag skips Commit and is written to both records at once.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/button_config_page.h"

#include <cstring>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/input/input_listener.h"
#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "core/text/overlays.h"
#include "rex/ppc/numeric.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

namespace {

// The masks nest: 0x22 is the down half of 0x33 and 0x88 the right half of 0xCC. A press holding
// both directions of an axis therefore counts as down or right.
constexpr uint32_t kVerticalBits = 0x33;
constexpr uint32_t kDownBits = 0x22;
constexpr uint32_t kHorizontalBits = 0xCC;
constexpr uint32_t kRightBits = 0x88;
// Ten bits, 12 to 21. A press without any of them leaves an assignment run waiting on the same
// row.
constexpr uint32_t kAssignableBits = 0x3FF000;
constexpr int32_t kSoundCursor = 0, kSoundChoice = 69, kSoundBack = 333;
constexpr uint32_t kSettingsPads = 4;

// The settings' record of the page's controller, or 0 when the listener's pad is not one of the
// four that have a record (a session member index): such a page edits its working copy only.
GuestAddr SavedRecord(Guest g, GuestAddr page) {
  int8_t pad = g.ref<Widget>(page).input.memberIndex;
  if (pad < 0 || uint32_t(pad) >= kSettingsPads) return 0;
  return AddrOf(GetSettings(g), &Settings::controllers) + sizeof(ControllerConfig) * uint32_t(pad);
}

template <const ButtonConfigVariant& V>
GuestAddr WorkRecord(GuestAddr page) {
  return AddrOf(page, &ButtonConfigPage::View<V>::workRecord);
}

// The choices are one byte per action, starting V.choices bytes into the record. Actions count
// from 0 while their rows count from 1.
template <const ButtonConfigVariant& V>
GuestAddr Binding(GuestAddr page, uint32_t action) {
  return WorkRecord<V>(page) + uint32_t(V.choices) + action;
}

uint32_t Pressed(Guest g, GuestAddr page) {
  return Widget::GetPadPressedBits(g, page);
}

// Called when the cursor moves; GrowCursorBar then raises the bar again on the frames without a
// move.
void FlattenCursorBar(Guest g, Widget& w) {
  w.cursorBar.rectangle.scale.y = g.f32(addr::kCoordLow);
}

// The growth of MenuWidget::HandleCursorInput on a frame without a move.
void GrowCursorBar(Guest g, Widget& w) {
  auto& scale = w.cursorBar.rectangle.scale.y;
  scale = rex::ppc::FmaddS(scale, g.f32(ui::kPanelAlpha), g.f32(addr::kFloat82000D9C));
}

// The working copy over the saved record; the scheme applied when it is the one in play.
template <const ButtonConfigVariant& V>
void Commit(Guest g, GuestAddr page) {
  GuestAddr work = WorkRecord<V>(page);
  // A page whose pad has no record skips the copy, but its scheme can still be applied below.
  if (GuestAddr saved = SavedRecord(g, page)) {
    g.ref<ControllerConfig>(saved) = g.ref<ControllerConfig>(work);
  }
  // Just the page whose activeRule matches the profile's current value applies its record, so
  // editing one scheme does not disturb the other while that is in play.
  if (IsObjectCollidable(g, GameStateProfile()) == V.activeRule) V.apply(g, work);
}

template <const ButtonConfigVariant& V>
bool IsBindingRow(int32_t row) {
  return row >= 1 && row <= int32_t(V.bindings);
}

// One assignment: the pressed button goes to the action of the cursor's row, and the action
// that had it takes that action's old button.
template <const ButtonConfigVariant& V>
void Assign(Guest g, GuestAddr page, uint32_t pressed) {
  auto& p = g.ref<ButtonConfigPage::View<V>>(page);
  Widget& w = p.menu.widget;
  int32_t row = w.selectedIndex - 1;
  if (row < 0 || row >= int32_t(V.bindings)) {
    // Only a run that someone moved off the binding rows gets here: it ends, assigning nothing.
    p.assigning = 0;
    return;
  }
  uint8_t chosen = uint8_t(ButtonBitToChoice(g, pressed));
  // Read before either write, since it is what the other action receives. If action 0 has choice
  // 3, action 2 has choice 5 and 5 is pressed on row 1, action 2 gets 3 and action 0 gets 5.
  // Choices that differed before still differ afterwards.
  uint8_t old = g.u8(Binding<V>(page, uint32_t(row)));
  for (uint32_t j = 0; j < V.bindings; ++j) {
    if (j == uint32_t(row) || g.u8(Binding<V>(page, j)) != chosen) continue;
    g.set_u8(Binding<V>(page, j), old);
    break;
  }
  g.set_u8(Binding<V>(page, uint32_t(row)), chosen);
  RequestSoundById(g, kSoundChoice, 0);
  w.selectedIndex = w.selectedIndex + 1;
  FlattenCursorBar(g, w);
  // The run is committed as a whole after its last row. With 8 bindings, rows 1 to 8 are filled
  // and reaching row 9 saves them; until then the saved record is unchanged.
  if (w.selectedIndex > int32_t(V.bindings)) {
    Commit<V>(g, page);
    p.assigning = 0;
  }
}

template <const ButtonConfigVariant& V>
void Browse(Guest g, GuestAddr page, uint32_t pressed) {
  auto& p = g.ref<ButtonConfigPage::View<V>>(page);
  Widget& w = p.menu.widget;
  if (pressed & kVerticalBits) {
    int32_t step = (pressed & kDownBits) ? 1 : -1, last = int32_t(V.row_count()) - 1;
    // Binding rows are stepped over because they can be entered through a run alone. With 8
    // bindings, down from row 0 passes rows 1 to 8 and stops at 9. The row count bounds the loop.
    for (uint32_t k = 0; k < V.row_count(); ++k) {
      int32_t next = w.selectedIndex + step;
      if (next > last)
        next = 0;
      else if (next < 0)
        next = last;
      w.selectedIndex = next;
      if (!IsBindingRow<V>(next)) break;
    }
    RequestSoundById(g, kSoundCursor, 0);
    FlattenCursorBar(g, w);
  } else {
    GrowCursorBar(g, w);
  }
  if (!(pressed & w.acceptMask)) return;
  // Starting a run only sets its state. Assign is first called on a later update, so the accept
  // press is not itself taken as the first assignment.
  if (w.selectedIndex == 0) {
    FlattenCursorBar(g, w);
    w.selectedIndex = 1;
    p.assigning = 1;
    RequestSoundById(g, kSoundChoice, 0);
  } else if (w.selectedIndex == int32_t(V.defaults_row())) {
    V.setDefaults(g, WorkRecord<V>(page));
    Commit<V>(g, page);
    RequestSoundById(g, kSoundChoice, 0);
  }
}

}  // namespace

// Returns 0 when the page is to be left, by back or by a lost pad, and 1 while it goes on.
template <const ButtonConfigVariant& V>
uint32_t ButtonConfigPage::UpdateActive(Guest g, GuestAddr page) {
  auto& p = g.ref<View<V>>(page);
  if (p.assigning == 0) {
    if (PollBackOrPadLoss(g, page) == 0) {
      RequestSoundById(g, kSoundBack, 0);
      return 0;
    }
    Browse<V>(g, page, Pressed(g, page));
  } else {
    // No back poll while assigning: B can be assigned like any other button.
    uint32_t pressed = Pressed(g, page);
    if (pressed & kAssignableBits) {
      Assign<V>(g, page, pressed);
    } else {
      GrowCursorBar(g, p.menu.widget);
    }
  }
  HandleVibrationRow<V>(g, page);
  return 1;
}

// A disconnected pad is turned into an ordinary back: the same flag and the closing state are set,
// and the same 0 is returned.
uint32_t ButtonConfigPage::PollBackOrPadLoss(Guest g, GuestAddr page) {
  if (Widget::PollBackInput(g, page) == 0) return 0;
  auto& w = g.ref<Widget>(page);
  if (IsPadConnected(g, uint8_t(w.input.memberIndex)) != 0) return 1;
  w.closedByBack = 1;
  w.state.pending = kWidgetClosing;
  return 0;
}

// Right switches the flag on and left switches it off. Pressing towards the state it already has
// plays no sound and writes nothing.
template <const ButtonConfigVariant& V>
void ButtonConfigPage::HandleVibrationRow(Guest g, GuestAddr page) {
  auto& p = g.ref<View<V>>(page);
  uint32_t pressed = Pressed(g, page);
  if (p.menu.widget.selectedIndex != int32_t(V.vibration_row()) || !(pressed & kHorizontalBits)) {
    return;
  }
  GuestAddr input = AddrOf(page, &Widget::input);
  uint8_t old = p.workRecord.outputFlag, now = old;
  if (pressed & kRightBits) {
    if (old == 0) {
      RequestSoundById(g, kSoundCursor, 0);
      float one = g.f32(addr::kCoordHigh);
      FloatPairBlockSet(g, input, one, one, int32_t(ui::kVibrationPulseFrames));
      now = 1;
    }
  } else if (old != 0) {
    RequestSoundById(g, kSoundCursor, 0);
    FloatPairBlockReset(g, input);
    now = 0;
  }
  if (now == old) return;
  ControllerConfig::SetOutputFlag(g, WorkRecord<V>(page), now);
  // Saves the flag by itself, so no other field of the working copy reaches the saved record here.
  if (GuestAddr saved = SavedRecord(g, page)) ControllerConfig::SetOutputFlag(g, saved, now);
}

template <const ButtonConfigVariant& V>
void ButtonConfigPage::Reload(Guest g, GuestAddr page) {
  auto& p = g.ref<View<V>>(page);
  if (GuestAddr saved = SavedRecord(g, page)) p.workRecord = g.ref<ControllerConfig>(saved);
  // A cursor on a binding row means a run was cut short, so the page goes back to row 0 in browse
  // mode. Where a saved record exists, the copy above has already dropped the half-finished
  // changes.
  if (IsBindingRow<V>(p.menu.widget.selectedIndex)) {
    p.menu.widget.selectedIndex = 0;
    p.assigning = 0;
  }
  Widget::ShowCursorBarFull(g, page);
}

void ButtonConfigPage::DrawPadLabel(Guest g, GuestAddr page, GuestAddr position) {
  int32_t pad = g.ref<Widget>(page).input.memberIndex;
  GuestAddr label = dialog::Text<4, 30>(g, pad);
  TextObjectDrawString(g, AddrOf(page, &Widget::primaryText), position, kFullColour, label, 6);
}

// The y array lies at the same place on both pages; callers pass the page's row positions.
float ButtonConfigPage::GetRowY(Guest g, GuestAddr page, int32_t row) {
  float y = g.f32(AddrOf(page, &ButtonConfigPageA::rowY) + 4 * uint32_t(row));
  return rex::ppc::FmaddS(GetScaledTextLineHeight(g, page), ui::kRowTextFactor, y);
}

template <const ButtonConfigVariant& V>
void ButtonConfigPage::AdjustRowColour(Guest g, GuestAddr page, int32_t position,
                                       GuestAddr colour) {
  if (g.ref<View<V>>(page).assigning == 0) return;
  // During a run the rows that cannot be used turn grey: row 0 and those from the vibration row to
  // the defaults row. The binding rows keep their colour.
  bool grey = position == 0 ||
              (position >= int32_t(V.vibration_row()) && uint32_t(position) <= V.defaults_row());
  if (!grey) return;
  float half = g.f32(addr::kHalf);
  Set3Floats(g, colour, half, half, half);
}

template <const ButtonConfigVariant& V>
float ButtonConfigPage::GetRowFloat(Guest g, GuestAddr page, int32_t position) {
  // The vibration row answers with the label width in place of its y, so callers must not read the
  // result as a position for that row.
  if (position == int32_t(V.vibration_row())) return g.ref<View<V>>(page).labelWidth;
  return g.f32(AddrOf(page, &View<V>::rowY) + 4 * uint32_t(position));
}

void ButtonConfigPage::DoNothing(Guest, GuestAddr) {}

// The template bodies are in this source file, so other files can link just the instances named
// here. A new template method used elsewhere needs its line in this macro.
#define QF_BUTTON_CONFIG_PAGE(V)                                                            \
  template uint32_t ButtonConfigPage::UpdateActive<V>(Guest, GuestAddr);                    \
  template void ButtonConfigPage::HandleVibrationRow<V>(Guest, GuestAddr);                  \
  template void ButtonConfigPage::Reload<V>(Guest, GuestAddr);                              \
  template void ButtonConfigPage::AdjustRowColour<V>(Guest, GuestAddr, int32_t, GuestAddr); \
  template float ButtonConfigPage::GetRowFloat<V>(Guest, GuestAddr, int32_t);
QF_BUTTON_CONFIG_PAGE(kButtonConfigPageA)
QF_BUTTON_CONFIG_PAGE(kButtonConfigPageB)
#undef QF_BUTTON_CONFIG_PAGE

}  // namespace qf
