// The save-data panel of the main menu and the achievements panel of the main menu and the HUD:
// menus that run a machine of their own over the console's requests (sign-in, device selector,
// storage, message boxes, the achievements view) and, while the active controller's user is not
// signed in, show the sign-in notice in their list until it is dismissed. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/save_image_format.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/option_pages/paged_menus.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 53,408 bytes, a member of the main menu scene. Its owner clears the four flags at construction
// (SubStateMenuPanel::ClearFourFlags) and sets the two modes before each opening: check-and-write
// (load mode 0, force selection 1) or load (1, 0). `keepSubState` is its "notice shown".
struct SaveDataPanel {
  static constexpr GuestAddr kVTable = 0x82088240;
  enum State : int16_t {
    kStart = 0,
    kDevice = 1,
    kRead = 2,
    kOverwriteQuestion = 3,
    kWrite = 4,
    kRecheck = 5,
    kNotice = 6,
    kNoDeviceQuestion = 7,
    kDamagedQuestion = 8,
    kFinish = 9,
  };

  SubStateMenuPanel panel;
  uint8_t probe[SaveImage::kSize];  // +1732: the read's target in both modes

  // Slot 11: steps until a step ends the frame; 1 when the widget was not asked to change state.
  static uint32_t Update(Guest g, GuestAddr panel);
  // One step of the machine: 0 to run the next step at once, 1 when the frame is done.
  static uint32_t Step(Guest g, GuestAddr panel);
};
static_assert(offsetof(SaveDataPanel, probe) == 1732);
static_assert(sizeof(SaveDataPanel) == 53408);

// 1,728 bytes: a SubStateMenuPanel without the save panel's three further flags (the panel uses
// `subState` and `keepSubState`, its "notice shown", alone). The HUD's is set up with
// SubStateMenuPanel::ClearFirstFlagAcceptAOnly.
struct AchievementsPanel {
  static constexpr GuestAddr kVTable = 0x8201D8E8;
  enum State : int16_t { kStart = 0, kSystemView = 1, kNotice = 2, kFinish = 3 };
  static constexpr uint32_t kSize = 1728;

  // Slot 11: as SaveDataPanel::Update.
  static uint32_t Update(Guest g, GuestAddr panel);
};
static_assert(offsetof(SubStateMenuPanel, keepSubState) < AchievementsPanel::kSize);

// The sign-in notice both panels show: line 0 of LookupTextBank4Map4, a spacer, lines 1 and 2,
// none selectable, centred, in (full, dim, dim); laid out.
void BuildSignInNotice(Guest g, GuestAddr menu);

// The two classes: the image's tables, slots 10 and 11 answered here.
inline constexpr rex::SlotRow kSaveDataPanelSlots[] = {
    QF_SLOT(Widget::kSlotOnActivated, SubStateMenuPanel::ResetSubState),
    QF_SLOT(Widget::kSlotUpdateActive, SaveDataPanel::Update),
};
inline constexpr rex::SlotRow kAchievementsPanelSlots[] = {
    QF_SLOT(Widget::kSlotOnActivated, SubStateMenuPanel::ResetSubState),
    QF_SLOT(Widget::kSlotUpdateActive, AchievementsPanel::Update),
};
inline constexpr rex::ClassTable kSaveDataPanelClass{
    .name = "SaveDataPanel", .image = SaveDataPanel::kVTable, .rows = kSaveDataPanelSlots};
inline constexpr rex::ClassTable kAchievementsPanelClass{.name = "AchievementsPanel",
                                                         .image = AchievementsPanel::kVTable,
                                                         .rows = kAchievementsPanelSlots};

}  // namespace qf
