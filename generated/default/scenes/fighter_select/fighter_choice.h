// Scene 4, the fighter choice screen before a stage: one player, or two once a second pad joins,
// each works a ChoicePanel that shows the chosen fighter between the previous and next free ones.
// The stage's files are requested while the players choose; when every active panel has
// confirmed, the scene may pass a system dialog and a confirmation menu, fades out and hands 1 to
// its holder (2 when a player backed out). The panels write the chosen fighters into GameState
// when the scene is destroyed. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The pictures' block file (a C string of the image): blocks 1 to 5 are choices 0 to 4.
inline constexpr GuestAddr kChoicePicturesFileName = 0x82088304;
// Per choice 0..4, the fighter data entry the panel's teardown commits (32-bit words).
inline constexpr GuestAddr kChoiceEntryTable = 0x82089084;

// The choice screen's layout floats (image data).
inline constexpr GuestAddr kChoicePictureX = 0x820882D4;    // the pictures' x with one player
inline constexpr GuestAddr kChoicePictureY = 0x8292144C;    // their y
inline constexpr GuestAddr kChoicePlayerOneX = 0x82921444;  // player 1's x when two play
inline constexpr GuestAddr kChoicePlayerTwoX = 0x82921448;  // player 2's x when two play
inline constexpr GuestAddr kChoiceSideOffset = 0x820882DC;  // the neighbours' and a slide's offset
inline constexpr GuestAddr kChoiceSmallScale = 0x820882E0;  // the neighbours' and a slide's scale
inline constexpr GuestAddr kChoiceDimColour = 0x820882E4;   // the neighbours' colour
// Pivot x in pixels of pictures 0 to 4 (pictures 0 and 3 share one float).
inline constexpr auto kChoicePivotX =
    std::to_array<GuestAddr>({0x820882BC, 0x820882C0, 0x820882C4, 0x820882BC, 0x820882CC});

// The fighter's own effect when its choice is confirmed, by choice 0..4 (on this screen and on the
// fighter setup screen).
inline constexpr auto kConfirmEffects = std::to_array<int32_t>({286, 303, 381, 125, 149});

// GameState's copy of the first progress word: this bit puts choice 4 in the ring.
inline constexpr uint32_t kFifthChoiceUnlockBit = 0x20000000;

struct ChoicePanel {
  static constexpr GuestAddr kVTable = 0x820882F0;
  static constexpr uint32_t kPictures = 5;
  static constexpr int32_t kLastChoice = 4;
  enum State : int16_t { kInput, kSlide, kMove, kConfirm, kConfirmed, kStates };
  // Virtual slots of the panel's table.
  static constexpr uint32_t kSlotUpdate = 0;
  static constexpr uint32_t kSlotDraw = 1;

  be<uint32_t> vtable;
  be<uint32_t> scene;      // +4: the owning Scene4
  InputListener listener;  // +8: pad index +31, newly pressed word +36
  StateLatch state;        // +216
  uint8_t pad226[2];
  TimedCallbackSlot countdown;             // +228
  Vec2 current;                            // +244: the chosen picture's position
  Vec2 target;                             // +252
  be<int32_t> side;                        // +260: 0 alone, 1 player 1 of two, 2 player 2
  Vec2 scale;                              // +264: the chosen picture's
  GraphicsObjectQuad pictures[kPictures];  // +272
  be<int32_t> player;                      // +1392: 0 or 1
  be<int32_t> choice;                      // +1396: 0..4
  be<uint32_t> unused1400;
  uint8_t confirmed;  // +1404
  uint8_t backedOut;  // +1405
  uint8_t active;     // +1406: the player takes part
  uint8_t direction;  // +1407: of the last step, 1 next, 0 previous

  static void Construct(Guest g, GuestAddr panel, GuestAddr scene, int32_t player);
  // Commits an active panel's fighter into its player's GameState record.
  static void Destruct(Guest g, GuestAddr panel);
  // The second player's panel joins: the first choice the other panel does not hold.
  static void Activate(Guest g, GuestAddr panel);
  // The state machine of an active panel that has neither confirmed nor backed out.
  static void Update(Guest g, GuestAddr panel);
  // 0 after requesting another state (run again at once), 1 when the frame's work is done.
  static uint32_t RunState(Guest g, GuestAddr panel);
  // The chosen picture, its previous and next free neighbours dimmed beside it.
  static void Draw(Guest g, GuestAddr panel);
};
static_assert(offsetof(ChoicePanel, scene) == 4);
static_assert(offsetof(ChoicePanel, listener) == 8);
static_assert(offsetof(ChoicePanel, state) == 216);
static_assert(offsetof(ChoicePanel, countdown) == 228);
static_assert(offsetof(ChoicePanel, current) == 244);
static_assert(offsetof(ChoicePanel, target) == 252);
static_assert(offsetof(ChoicePanel, side) == 260);
static_assert(offsetof(ChoicePanel, scale) == 264);
static_assert(offsetof(ChoicePanel, pictures) == 272);
static_assert(offsetof(ChoicePanel, player) == 1392);
static_assert(offsetof(ChoicePanel, choice) == 1396);
static_assert(offsetof(ChoicePanel, confirmed) == 1404);
static_assert(offsetof(ChoicePanel, direction) == 1407);
static_assert(sizeof(ChoicePanel) == 1408);

inline constexpr rex::SlotRow kChoicePanelSlots[] = {
    QF_SLOT(ChoicePanel::kSlotUpdate, ChoicePanel::Update),
    QF_SLOT(ChoicePanel::kSlotDraw, ChoicePanel::Draw),
};
inline constexpr rex::ClassTable kChoicePanelClass{
    .name = "ChoicePanel", .image = ChoicePanel::kVTable, .rows = kChoicePanelSlots};

struct Scene4 {
  static constexpr GuestAddr kVTable = 0x820882F8;
  static constexpr uint32_t kPanels = 2;
  enum State : int16_t {
    kStart,
    kFadeIn,
    kJoinAndChoose,
    kTwoPlayerSetup,
    kDialog,
    kConfirmMenu,
    kFadeOut,
    kFinished,
    kStates
  };

  Scene base;
  StateLatch state;  // +12: 0 to 7
  uint8_t pad22[26];
  InputListener listener;        // +48: player 1's
  SystemFlow flow;               // +256: state 4's dialog
  DialogRequest request;         // +108024
  MenuWidget confirmMenu;        // +108052: state 5, the notice-choice page's table
  be<uint32_t> panels[kPanels];  // +109768: player 1's, player 2's; 0 when not allocated
  be<int32_t> players;           // +109776: 1, or 2 once a second player joined
  uint8_t joinOpen;              // +109780
  uint8_t pad109781[7];
  be<uint32_t> picturesFile;      // +109788: GPU memory, read by the panels
  GraphicsObjectQuad background;  // +109792: block 99 of the main pack

  // `CreateScene4`: operator new of the scene, then the constructor; 0 without memory.
  // The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x824F4B90, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The state machine until it is done, then the menu's and the flow's per-frame operations.
  static void Update(Guest g, GuestAddr scene);
  // The pulse, the menu, the background, the panels and the flow.
  static void Draw(Guest g, GuestAddr scene);
  static uint32_t RunState(Guest g, GuestAddr scene);
  // StepChoice from `choice`, once more when the other active panel stands on the result.
  static int32_t NextFreeChoice(Guest g, GuestAddr scene, int32_t player, int32_t choice,
                                uint32_t direction);
};
static_assert(offsetof(Scene4, state) == 12);
static_assert(offsetof(Scene4, listener) == 48);
static_assert(offsetof(Scene4, flow) == 256);
static_assert(offsetof(Scene4, request) == 108024);
static_assert(offsetof(Scene4, confirmMenu) == 108052);
static_assert(offsetof(Scene4, panels) == 109768);
static_assert(offsetof(Scene4, players) == 109776);
static_assert(offsetof(Scene4, joinOpen) == 109780);
static_assert(offsetof(Scene4, picturesFile) == 109788);
static_assert(offsetof(Scene4, background) == 109792);
static_assert(sizeof(Scene4) == 110016);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(4).creator == Scene4::CreateAddress);

inline constexpr rex::SlotRow kScene4Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene4::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene4::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene4::Update),
};
inline constexpr rex::ClassTable kScene4Class{
    .name = "Scene4", .image = Scene4::kVTable, .rows = kScene4Slots};

// One step round the ring of choices 0..3, with 4 once it is unlocked; a negative choice gives 0,
// one above 4 counts as 4. The first argument is not read.
int32_t StepChoice(Guest g, GuestAddr unused, int32_t choice, uint32_t direction);
// v moves toward target by sin(k t) of the distance left, k the image's easing angle factor.
void EaseVec2Toward(Guest g, GuestAddr v, GuestAddr target, float t);

}  // namespace qf
