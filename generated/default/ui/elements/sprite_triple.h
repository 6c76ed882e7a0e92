// The stand-alone selection cursor of the system dialogs and two menu scenes: the three quads of a
// widget's cursor bar with their colour cycle, placed and collapsed by its owner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/cursor_bar.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 444 bytes, a member of its owner. The cursor fields are laid out as a widget's.
struct UiSpriteTriple {
  be<uint32_t> vtable;
  QuadSpriteA cursorBar;         // +4
  QuadSpriteC cursorEdgeA;       // +152
  QuadSpriteC cursorEdgeB;       // +276
  Vec4 cursorColourA;            // +400
  Vec4 cursorColourB;            // +416
  be<int32_t> cursorCycleFrame;  // +432
  be<int32_t> cursorCycleIndex;  // +436
  uint8_t cursorVisible;         // +440
  uint8_t pad441[3];

  // Slots of the triple's table (its table is ours: chosen where no table of the image numbers
  // them).
  static constexpr uint32_t kSlotDestroy = 0;
  static constexpr uint32_t kSlotStepAnimation = 1;  // the dialog flow calls it every frame
  static constexpr uint32_t kSlotDraw = 2;
  static constexpr uint32_t kSlotGetCursorVisible = 3;
  static constexpr uint32_t kSlotSetCursorVisible = 4;
  static constexpr uint32_t kSlotSetDrawLayer = 5;
  static constexpr uint32_t kSlotSetOrderKey = 6;
  static constexpr uint32_t kTableSlots = 7;

  // The table, the three quads; colours unset, the cycle at 0, the cursor visible.
  QF_STATIC_ROUTINE(0x824A6880, GuestAddr, Construct, GuestAddr triple);
  // The table, then the quads, the second edge first.
  QF_STATIC_ROUTINE(0x824A4B00, void, Destruct, GuestAddr triple);
  // Slot 0: as Destruct, then the memory freed when bit 0 of `flags` is set; answers the triple.
  static GuestAddr Destroy(Guest g, GuestAddr triple, uint32_t flags);
  // Builds the bar (width, height; vertical scale 0) or hides it (`shown` 0); colours white.
  QF_STATIC_ROUTINE(0x824A6968, void, SetupVisuals, GuestAddr triple, float width, float height,
                    uint8_t shown);
  // The bar's position pair.
  QF_STATIC_ROUTINE(0x824A6B88, void, SetBarPosition, GuestAddr triple, float x, float y);
  // The bar's vertical scale (0.0 collapses it; StepAnimation grows it back).
  static void SetBarScaleY(Guest g, GuestAddr triple, float scale);
  // Slot 1: the bar grows towards its height and the colours take one step, shown or not.
  static void StepAnimation(Guest g, GuestAddr triple);
  // Slot 2: while visible, the bar and its edge lines registered.
  static void Draw(Guest g, GuestAddr triple);
  static uint8_t GetCursorVisible(Guest g, GuestAddr triple);
  static void SetCursorVisible(Guest g, GuestAddr triple, uint8_t visible);
  // The layer or order key of the bar and both edges.
  static void SetDrawLayer(Guest g, GuestAddr triple, uint32_t layer);
  static void SetOrderKey(Guest g, GuestAddr triple, int32_t key);
};
static_assert(offsetof(UiSpriteTriple, cursorBar) == 4);
static_assert(offsetof(UiSpriteTriple, cursorBar) + offsetof(QuadSpriteA, rectangle) == 120);
static_assert(offsetof(UiSpriteTriple, cursorEdgeA) == 152);
static_assert(offsetof(UiSpriteTriple, cursorEdgeB) == 276);
static_assert(offsetof(UiSpriteTriple, cursorColourA) == 400);
static_assert(offsetof(UiSpriteTriple, cursorCycleFrame) == 432);
static_assert(offsetof(UiSpriteTriple, cursorVisible) == 440);
static_assert(sizeof(UiSpriteTriple) == 444);
static_assert(kHoldsCursorBlock<UiSpriteTriple>);

// The class's table, which no known word of the image holds: laid out at run time, the slots
// without a row answering as routines not built.
inline constexpr rex::SlotRow kUiSpriteTripleSlots[] = {
    QF_SLOT(UiSpriteTriple::kSlotDestroy, UiSpriteTriple::Destroy),
    QF_SLOT(UiSpriteTriple::kSlotStepAnimation, UiSpriteTriple::StepAnimation),
    QF_SLOT(UiSpriteTriple::kSlotDraw, UiSpriteTriple::Draw),
    QF_SLOT(UiSpriteTriple::kSlotGetCursorVisible, UiSpriteTriple::GetCursorVisible),
    QF_SLOT(UiSpriteTriple::kSlotSetCursorVisible, UiSpriteTriple::SetCursorVisible),
    QF_SLOT(UiSpriteTriple::kSlotSetDrawLayer, UiSpriteTriple::SetDrawLayer),
    QF_SLOT(UiSpriteTriple::kSlotSetOrderKey, UiSpriteTriple::SetOrderKey),
};
inline constexpr rex::ClassTable kUiSpriteTripleClass{
    .name = "UiSpriteTriple", .slots = UiSpriteTriple::kTableSlots, .rows = kUiSpriteTripleSlots};

}  // namespace qf
