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
#include "ui/menus/option_values.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

namespace extras {

// Slots of the four panels' tables.
inline constexpr uint32_t kSlotPollDecide = Widget::kSlotPollAccept;
inline constexpr uint32_t kSlotHandleRowInput = Widget::kSlotHandleOtherInput;
inline constexpr uint32_t kSlotDrawRowValue = Widget::kSlotDrawRowValue;
// Chosen (no table gives it): the four tables lie 28 words apart, so the counter draw takes the
// last slot, the framed menus' item building, which these lists never run; the two pickers have
// the empty operation there.
inline constexpr uint32_t kSlotDrawCounterValue = Widget::kSlotSetupContents;
inline constexpr uint32_t kSlotEmpty = Widget::kSlotSetupContents;
inline constexpr uint32_t kTableSlots = 28;
static_assert(kSlotDrawCounterValue < kTableSlots);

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
// current and the total number either side of the column's centre (slot kSlotDrawCounterValue).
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

// The four classes: the image's tables, their slots answered by the panels' operations.
inline constexpr rex::SlotRow kSoundTestPanelSlots[] = {
    QF_SLOT(extras::kSlotPollDecide, SoundTestPanel::PollDecide),
    QF_SLOT(extras::kSlotHandleRowInput, SoundTestPanel::HandleRowInput),
    QF_SLOT(extras::kSlotDrawRowValue, SoundTestPanel::DrawRowValue),
    QF_SLOT(kSlotDrawDescription, SoundTestPanel::DrawDescription),
    QF_SLOT(extras::kSlotDrawCounterValue, DrawCounterValue),
};
inline constexpr rex::SlotRow kFighterPickerPanelSlots[] = {
    QF_SLOT(extras::kSlotHandleRowInput, FighterPickerPanel::HandleRowInput),
    QF_SLOT(extras::kSlotDrawRowValue, FighterPickerPanel::DrawRowValue),
    QF_SLOT(extras::kSlotEmpty, EmptyFunction),
};
// The page counter (scene 13's sound list) records a decide without closing, as the sound test
// does: its owner plays the chosen sound, clears the byte and leaves only on back, which a list
// closed by the decide could no longer give.
inline constexpr rex::SlotRow kPageCounterPanelSlots[] = {
    QF_SLOT(extras::kSlotPollDecide, SoundTestPanel::PollDecide),
    QF_SLOT(extras::kSlotHandleRowInput, PageCounterPanel::HandleRowInput),
    QF_SLOT(extras::kSlotDrawRowValue, PageCounterPanel::DrawRowValue),
    QF_SLOT(extras::kSlotDrawCounterValue, DrawCounterValue),
};
// The entry picker's table is the last of the four: its 28th word is the first of scene 13's own
// table (0x8208944C), so it names no empty operation there.
inline constexpr rex::SlotRow kEntryPickerPanelSlots[] = {
    QF_SLOT(extras::kSlotHandleRowInput, EntryPickerPanel::HandleRowInput),
    QF_SLOT(extras::kSlotDrawRowValue, EntryPickerPanel::DrawRowValue),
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
