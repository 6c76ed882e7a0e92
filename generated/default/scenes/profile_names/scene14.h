// Scene 14, the profile name screen: a menu of four actions on the profile table (a new profile
// from a template with a typed name, a rename, a deletion with its confirmation, browsing the
// pages), the profile page set and the on-screen keyboard. Every change is saved when the screen
// returns to its menu; leaving fades out and hands the exit code to the holder (the scene switch
// then goes on to scene 15). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_widget.h"
#include "ui/profile_dialog/profile_dialog.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The deletion confirmation's class (ProfileConfirmPage::kVTable; its operations are the image's).
inline constexpr rex::ClassTable kProfileConfirmPageClass{.name = "ProfileConfirmPage",
                                                          .image = ProfileConfirmPage::kVTable};

struct Scene14 {
  static constexpr GuestAddr kVTable = 0x820894D4;
  static constexpr uint32_t kNameUnits = 17;
  enum State : int16_t {
    kStart,
    kFadeIn,
    kMenu,
    kNewProfilePage,
    kNewNameKeyboard,
    kRenameListPage,
    kRenameKeyboard,
    kDeleteListPage,
    kDeleteConfirm,
    kBrowsePage,
    kStoreName,
    kFadeOut,
    kFinish,
    kStates
  };
  // The page set's purposes on this screen.
  enum PageKind : int32_t { kPageNew = 1, kPageRename = 2, kPageDelete = 3, kPageBrowse = 4 };

  Scene base;
  StateLatch latch;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot callbackSlot;  // +24
  InputListener input;             // +40
  UiSpritePair spritePair;         // +248
  UiTextBoxList textBoxes;         // +616
  MenuWidget menu;                 // +6532: new, rename, delete, browse
  SystemDialogView view;           // +8248: the profile pages
  ProfileConfirmPage confirm;      // +91408: the deletion's yes or no
  be<int16_t> stateAfterFadeIn;    // +93128
  ProfileRecord newRecord;         // +93130: the profile being created
  uint8_t pad93654[2];
  be<int32_t> newIndex;                   // +93656: its table index
  be<int32_t> spare93660;                 // +93660: written 0, read by none
  be<int32_t> renameIndex;                // +93664
  be<int32_t> deleteIndex;                // +93668
  be<uint16_t> keyboardText[kNameUnits];  // +93672
  be<uint16_t> spare93706;                // +93706
  be<int32_t> spare93708;                 // +93708: cleared on entry to states 2 to 9
  uint8_t renameRefused;                  // +93712: this frame's rename was refused
  uint8_t pad93713[3];
  GraphicsObjectQuad background;  // +93716
  QuadSpriteA shade;              // +93940: behind the deletion confirmation
  TextObject text;                // +94088

  // `CreateScene14`: operator new of the scene, then the constructor; 0 without memory.
  QF_STATIC_ROUTINE(0x8250A170, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  static void Update(Guest g, GuestAddr scene);
  static void Draw(Guest g, GuestAddr scene);
  // One pass: 0 after a state requested another (run again at once), 1 when done for the frame.
  static uint32_t RunState(Guest g, GuestAddr scene);

  static uint32_t EnterMenu(Guest g, GuestAddr scene);            // 2
  static uint32_t EnterNewProfilePage(Guest g, GuestAddr scene);  // 3
  static uint32_t RunNewNameKeyboard(Guest g, GuestAddr scene);   // 4
  static uint32_t RunRenameListPage(Guest g, GuestAddr scene);    // 5
  static uint32_t RunRenameKeyboard(Guest g, GuestAddr scene);    // 6
  static uint32_t RunDeleteListPage(Guest g, GuestAddr scene);    // 7
  static uint32_t RunDeleteConfirm(Guest g, GuestAddr scene);     // 8
  static uint32_t RunBrowsePage(Guest g, GuestAddr scene);        // 9
  static uint32_t StoreEnteredName(Guest g, GuestAddr scene);     // 10
};
static_assert(offsetof(Scene14, latch) == 12);
static_assert(offsetof(Scene14, callbackSlot) == 24);
static_assert(offsetof(Scene14, input) == 40);
static_assert(offsetof(Scene14, spritePair) == 248);
static_assert(offsetof(Scene14, textBoxes) == 616);
static_assert(offsetof(Scene14, menu) == 6532);
static_assert(offsetof(Scene14, view) == 8248);
static_assert(offsetof(Scene14, view) + offsetof(SystemDialogView, closedByX) == 50101);
static_assert(offsetof(Scene14, confirm) == 91408);
static_assert(offsetof(Scene14, stateAfterFadeIn) == 93128);
static_assert(offsetof(Scene14, newRecord) == 93130);
static_assert(offsetof(Scene14, newIndex) == 93656);
static_assert(offsetof(Scene14, renameIndex) == 93664);
static_assert(offsetof(Scene14, deleteIndex) == 93668);
static_assert(offsetof(Scene14, keyboardText) == 93672);
static_assert(offsetof(Scene14, spare93706) == 93706);
static_assert(offsetof(Scene14, renameRefused) == 93712);
static_assert(offsetof(Scene14, background) == 93716);
static_assert(offsetof(Scene14, shade) == 93940);
static_assert(offsetof(Scene14, text) == 94088);
static_assert(sizeof(Scene14) == 94276);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(14).creator == Scene14::CreateAddress);

inline constexpr rex::SlotRow kScene14Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene14::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene14::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene14::Update),
};
inline constexpr rex::ClassTable kScene14Class{
    .name = "Scene14", .image = Scene14::kVTable, .rows = kScene14Slots};

}  // namespace qf
