// The lists of the extras menu (scene 13): its main list and extras list, and four value panels
// whose one or two rows show a value beside the row text that left and right change: the sound
// test (music track and voice), the fighter picker and the entry picker (only what the saved
// progress made available) and the page counter of a fighter's picture set. The values live in
// the player set-up (the page in the page counter). Main thread, inside the scene's update and
// draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/shared/shared_bodies.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

namespace extras {

inline constexpr int32_t kTracks = 23;
inline constexpr int32_t kFighterKinds = 45;
inline constexpr int32_t kEntries = 30;

// The value line of a counter row, and both texts of a row not yet available.
inline constexpr GuestAddr kCounterValueLine = 0x82018DE4;
inline constexpr GuestAddr kLockedRowText = 0x82018DF0;

// The image's word N: the sound test's number of voices.
inline constexpr GuestAddr kVoiceCount = 0x82006A70;
// The sound test's voice ids (s16, by voice entry), which scene 13 plays.
inline constexpr GuestAddr kVoiceIds = 0x82006880;

}  // namespace extras

// Row 0 the music track, row 1 the voice (1,724 bytes).
struct SoundTestPanel {
  static constexpr GuestAddr kVTable = 0x82089290;
  // Words of each of the four panels' tables, which lie 28 words apart.
  static constexpr uint32_t kTableSlots = 28;
  // The counter draw of the sound test and the page counter, which their value draws call through
  // the table. Chosen (no table gives it): the last slot, the framed menus' item building, which
  // these lists never run; the two pickers have the empty operation there.
  static constexpr uint32_t kSlotDrawCounterValue = Widget::kSlotSetupContents;
  static_assert(kSlotDrawCounterValue < kTableSlots);
  MenuWidget menu;
  be<float> valueWidths[2];  // +1716

  static void HandleRowInput(Guest g, GuestAddr panel);
  static void DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                           int32_t position);
  // Marks a decide press without closing the panel; always 1.
  static uint32_t PollDecide(Guest g, GuestAddr panel);
  // On row 0 the row's description and the chosen track's name; the menu's help line otherwise.
  static void DrawDescription(Guest g, GuestAddr panel);
};
static_assert(offsetof(SoundTestPanel, valueWidths) == 1716);
static_assert(sizeof(SoundTestPanel) == 1724);

// Row 0 an available fighter kind (1,724 bytes).
struct FighterPickerPanel {
  static constexpr GuestAddr kVTable = 0x82089300;
  MenuWidget menu;
  be<float> valueWidth;         // +1716
  be<uint32_t> availableCount;  // +1720

  static void HandleRowInput(Guest g, GuestAddr panel);
  static void DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                           int32_t position);
};
static_assert(offsetof(FighterPickerPanel, availableCount) == 1720);
static_assert(sizeof(FighterPickerPanel) == 1724);

// Row 0 the page of a fighter kind's pictures (1,732 bytes).
struct PageCounterPanel {
  static constexpr GuestAddr kVTable = 0x82089370;
  MenuWidget menu;
  be<float> valueWidth;  // +1716
  be<int32_t> entry;     // +1720: the fighter kind whose pages are shown
  be<int32_t> page;      // +1724: 0-based
  be<int32_t> count;     // +1728

  static void HandleRowInput(Guest g, GuestAddr panel);
  static void DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                           int32_t position);
};
static_assert(offsetof(PageCounterPanel, entry) == 1720);
static_assert(offsetof(PageCounterPanel, page) == 1724);
static_assert(offsetof(PageCounterPanel, count) == 1728);
static_assert(sizeof(PageCounterPanel) == 1732);

// Row 0 one of the available entries (1,724 bytes).
struct EntryPickerPanel {
  static constexpr GuestAddr kVTable = 0x820893E0;
  MenuWidget menu;
  be<float> valueWidth;         // +1716
  be<uint32_t> availableCount;  // +1720

  static void HandleRowInput(Guest g, GuestAddr panel);
  static void DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                           int32_t position);
};
static_assert(offsetof(EntryPickerPanel, availableCount) == 1720);
static_assert(sizeof(EntryPickerPanel) == 1724);

// The sound test's and the page counter's value: the value line with both markers, and the
// current and the total number either side of the column's centre (slot
// SoundTestPanel::kSlotDrawCounterValue).
void DrawCounterValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour, int32_t current,
                      int32_t total, float width, float factor);

// The builders, in the order scene 13 runs them; only the page counter's clears its list first
// (scene 13 runs it again for each kind's pictures).
void BuildExtrasMainList(Guest g, GuestAddr menu);
void BuildSoundTestList(Guest g, GuestAddr panel);
void BuildFighterPickerList(Guest g, GuestAddr panel);
void BuildPageCounterList(Guest g, GuestAddr panel, int32_t entry, int32_t count);
void BuildEntryPickerList(Guest g, GuestAddr panel);
void BuildExtrasList(Guest g, GuestAddr menu);

// The four classes: the image's tables, their slots answered by the panels' operations. The
// decide poll is the widget's accept poll, the row input its other input (the cursor handling
// calls it when no up or down is pressed).
inline constexpr rex::SlotRow kSoundTestPanelSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, SoundTestPanel::PollDecide),
    QF_SLOT(Widget::kSlotHandleOtherInput, SoundTestPanel::HandleRowInput),
    QF_SLOT(Widget::kSlotDrawRowValue, SoundTestPanel::DrawRowValue),
    QF_SLOT(MenuWidget::kSlotDrawDescription, SoundTestPanel::DrawDescription),
    QF_SLOT(SoundTestPanel::kSlotDrawCounterValue, DrawCounterValue),
};
inline constexpr rex::SlotRow kFighterPickerPanelSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, FighterPickerPanel::HandleRowInput),
    QF_SLOT(Widget::kSlotDrawRowValue, FighterPickerPanel::DrawRowValue),
    QF_SLOT(Widget::kSlotSetupContents, EmptyFunction),  // where the counter draw would go
};
// The page counter (scene 13's sound list) records a decide without closing, as the sound test
// does: its owner plays the chosen sound, clears the byte and leaves only on back, which a list
// closed by the decide could no longer give.
inline constexpr rex::SlotRow kPageCounterPanelSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, SoundTestPanel::PollDecide),
    QF_SLOT(Widget::kSlotHandleOtherInput, PageCounterPanel::HandleRowInput),
    QF_SLOT(Widget::kSlotDrawRowValue, PageCounterPanel::DrawRowValue),
    QF_SLOT(SoundTestPanel::kSlotDrawCounterValue, DrawCounterValue),
};
// The entry picker's table is the last of the four: its 28th word is the first of scene 13's own
// table (0x8208944C), so it names no empty operation there.
inline constexpr rex::SlotRow kEntryPickerPanelSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, EntryPickerPanel::HandleRowInput),
    QF_SLOT(Widget::kSlotDrawRowValue, EntryPickerPanel::DrawRowValue),
};
inline constexpr rex::ClassTable kSoundTestPanelClass{
    .name = "SoundTestPanel", .image = SoundTestPanel::kVTable, .rows = kSoundTestPanelSlots};
inline constexpr rex::ClassTable kFighterPickerPanelClass{.name = "FighterPickerPanel",
                                                          .image = FighterPickerPanel::kVTable,
                                                          .rows = kFighterPickerPanelSlots};
inline constexpr rex::ClassTable kPageCounterPanelClass{
    .name = "PageCounterPanel", .image = PageCounterPanel::kVTable, .rows = kPageCounterPanelSlots};
inline constexpr rex::ClassTable kEntryPickerPanelClass{
    .name = "EntryPickerPanel", .image = EntryPickerPanel::kVTable, .rows = kEntryPickerPanelSlots};

}  // namespace qf
