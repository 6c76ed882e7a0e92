/*
 * Turns left and right presses into changes of saved options, for the row that the widget has
 * selected. Both handlers work out the new value within its range and compare it with the old, so
 * a press against the end of a range stays silent. The level menu also has a restore row, which
 * answers to accept instead of left and right.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/option_menus.h"

#include <algorithm>

#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"

namespace qf {

namespace {

constexpr uint32_t kHorizontalBits = 0xCC;
constexpr uint32_t kRightBits = 0x88;
constexpr int32_t kSoundCursor = 0, kSoundChoice = 69;
constexpr int32_t kPictureTop = 4, kScaleTop = 2, kLevelTop = 5;

// A switch byte: right turns it on, left off. True when it changed.
bool Switch(uint8_t& byte, bool right) {
  if (right && byte == 0) {
    byte = 1;
    return true;
  }
  if (!right && byte != 0) {
    byte = 0;
    return true;
  }
  return false;
}

}  // namespace

void GameOptionsMenu::HandleOtherInput(Guest g, GuestAddr menu) {
  int32_t row = g.ref<Widget>(menu).selectedIndex;
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  if (row < 0 || row > 3 || !(pressed & kHorizontalBits)) return;
  bool right = (pressed & kRightBits) != 0;
  GuestAddr settings = GetSettings(g);
  Settings& s = g.ref<Settings>(settings);
  bool changed = false;
  if (row == 0) {
    changed = Switch(s.optionSwitchA, right);
  } else if (row == 1) {
    changed = Switch(s.optionSwitchB, right);
  } else if (row == 2) {
    // The step's effect is found by comparing the byte before and after, read through s, which
    // refers to the same settings record.
    uint8_t before = s.scaleOption;
    StepByteWithinRange(g, AddrOf(settings, &Settings::scaleOption), 0, kScaleTop, right);
    changed = s.scaleOption != before;
  } else {
    // Signed arithmetic lets 0 - 1 become -1, which the clamp returns to 0; an unsigned value
    // would wrap to the top.
    int32_t current = int32_t(Settings::GetByte126(g, settings));
    int32_t next = std::clamp(right ? current + 1 : current - 1, 0, kPictureTop);
    if (next != current) {
      Settings::SetByte126(g, settings, uint8_t(next));
      changed = true;
    }
  }
  if (changed) RequestSoundById(g, kSoundCursor, 0);
}

void LevelSettingsMenu::HandleOtherInput(Guest g, GuestAddr menu) {
  const Widget& w = g.ref<Widget>(menu);
  // A negative selection turns into a huge unsigned row, so the single test against kLevelRows
  // below guards both array accesses.
  uint32_t row = uint32_t(int32_t(w.selectedIndex));
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  GuestAddr settings = GetSettings(g);
  if (row == kRestoreRow) {
    if (pressed & w.acceptMask) {
      RequestSoundById(g, kSoundChoice, 0);
      Settings::ResetSoundLevels(g, settings);
    }
    return;
  }
  if (row >= kLevelRows || !(pressed & kHorizontalBits)) return;
  int32_t level = g.ref<Settings>(settings).soundLevels[row];
  int32_t next = std::clamp((pressed & kRightBits) ? level + 1 : level - 1, 0, kLevelTop);
  // At level 5, right gives 6, clamped back to 5, and the handler ends here.
  if (next == level) return;
  RequestSoundById(g, kSoundCursor, 0);
  // The setter's number is a template argument, so a table picks it at run time: row 0 calls
  // SetSoundLevel<1>. Its order must follow the rows.
  static constexpr void (*kSetters[kLevelRows])(Guest, GuestAddr, int32_t) = {
      &Settings::SetSoundLevel<1>, &Settings::SetSoundLevel<2>, &Settings::SetSoundLevel<3>};
  kSetters[row](g, settings, next);
}

}  // namespace qf
