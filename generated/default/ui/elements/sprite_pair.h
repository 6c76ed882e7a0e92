// A backdrop without text: the dark panel and light frame of a widget at one fixed point of the
// screen, animated only in height (it opens from a line through its centre to full or to a reduced
// height, and closes back into the line). The HUD and seven menu scenes embed one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/elements/element_constants.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 368 bytes, a member of its owner; its first three fields as a widget's.
struct UiSpritePair {
  static constexpr GuestAddr kVTable = 0x8201861C;
  be<uint32_t> vtable;
  StateLatch state;  // +4: values as WidgetState
  uint8_t pad14[2];
  TimedCallbackSlot transitionFrames;  // +16
  QuadSpriteA panelQuad;               // +32
  QuadSpriteD frameQuad;               // +180: drawn additively over the panel
  be<float> baseAlpha;                 // +356: the panel alpha; nothing of the pair reads it
  be<float> targetHeight;              // +360: what the last opening aims at (1.0 or reduced)
  be<float> startHeight;               // +364: the panel's height at that opening's entry

  // Slots of the image's table. Slot 6 is chosen for Destroy (no table of the image numbers it);
  // slot 13 is an operation of the pair's table that nothing here builds.
  static constexpr uint32_t kSlotRequestState1 = 0;
  static constexpr uint32_t kSlotRequestState2 = 1;
  static constexpr uint32_t kSlotRequestState3 = 2;
  static constexpr uint32_t kSlotRequestState4 = 3;
  static constexpr uint32_t kSlotForceState5 = 4;
  static constexpr uint32_t kSlotSetDrawLayer = 5;
  static constexpr uint32_t kSlotDestroy = 6;
  static constexpr uint32_t kSlotUpdate = 7;
  static constexpr uint32_t kSlotUpdateState = 8;
  static constexpr uint32_t kSlotRunOpening = 9;  // states 1 and 2
  static constexpr uint32_t kSlotRunActive = 10;
  static constexpr uint32_t kSlotRunClosing = 11;
  static constexpr uint32_t kSlotRunClosed = 12;
  // The main menu's title outro asks it whether the pair is away: 0 while it is on screen. Named
  // from that caller's use alone; no routine of the pair's own is bound to it.
  static constexpr uint32_t kSlotIsOffScreen = 13;
  static constexpr uint32_t kSlotDraw = 14;

  // The pair in state 0: a flat line of full width at the shared origin.
  static GuestAddr Construct(Guest g, GuestAddr pair);
  // The table, then the frame and the panel; frees nothing.
  static void Destruct(Guest g, GuestAddr pair);
  // As Destruct, then the memory freed when bit 0 of `flags` is set; answers the pair.
  static GuestAddr Destroy(Guest g, GuestAddr pair, uint32_t flags);
  static void SetUpVisuals(Guest g, GuestAddr pair);
  static void SetDrawLayer(Guest g, GuestAddr pair, uint32_t layer);
  // Requests: 1 (full height) refused while Active at full height, 2 (reduced) while Active at the
  // reduced height, 4 in states 4 and above; 3 and 5 never.
  static void RequestState1(Guest g, GuestAddr pair);
  static void RequestState2(Guest g, GuestAddr pair);
  static void RequestState3(Guest g, GuestAddr pair);
  static void RequestState4(Guest g, GuestAddr pair);
  static void ForceState5(Guest g, GuestAddr pair);
  static void Update(Guest g, GuestAddr pair);
  static uint32_t UpdateState(Guest g, GuestAddr pair);
  static uint32_t RunOpening(Guest g, GuestAddr pair);
  static uint32_t RunActive(Guest g, GuestAddr pair);
  static uint32_t RunClosing(Guest g, GuestAddr pair);
  static uint32_t RunClosed(Guest g, GuestAddr pair);
  // Registers both quads, except in states 0 and 5.
  static void Draw(Guest g, GuestAddr pair);
};
static_assert(offsetof(UiSpritePair, state) == 4);
static_assert(offsetof(UiSpritePair, transitionFrames) == 16);
static_assert(offsetof(UiSpritePair, panelQuad) == 32);
static_assert(offsetof(UiSpritePair, frameQuad) == 180);
static_assert(offsetof(UiSpritePair, baseAlpha) == 356);
static_assert(offsetof(UiSpritePair, targetHeight) == 360);
static_assert(offsetof(UiSpritePair, startHeight) == 364);
static_assert(sizeof(UiSpritePair) == 368);

// The pair's class: the image's table, its words answered by the pair's operations.
inline constexpr rex::SlotRow kUiSpritePairSlots[] = {
    QF_SLOT(UiSpritePair::kSlotRequestState1, UiSpritePair::RequestState1),
    QF_SLOT(UiSpritePair::kSlotRequestState2, UiSpritePair::RequestState2),
    QF_SLOT(UiSpritePair::kSlotRequestState3, UiSpritePair::RequestState3),
    QF_SLOT(UiSpritePair::kSlotRequestState4, UiSpritePair::RequestState4),
    QF_SLOT(UiSpritePair::kSlotForceState5, UiSpritePair::ForceState5),
    QF_SLOT(UiSpritePair::kSlotSetDrawLayer, UiSpritePair::SetDrawLayer),
    QF_SLOT(UiSpritePair::kSlotDestroy, UiSpritePair::Destroy),
    QF_SLOT(UiSpritePair::kSlotUpdate, UiSpritePair::Update),
    QF_SLOT(UiSpritePair::kSlotUpdateState, UiSpritePair::UpdateState),
    QF_SLOT(UiSpritePair::kSlotRunOpening, UiSpritePair::RunOpening),
    QF_SLOT(UiSpritePair::kSlotRunActive, UiSpritePair::RunActive),
    QF_SLOT(UiSpritePair::kSlotRunClosing, UiSpritePair::RunClosing),
    QF_SLOT(UiSpritePair::kSlotRunClosed, UiSpritePair::RunClosed),
    QF_SLOT(UiSpritePair::kSlotDraw, UiSpritePair::Draw),
};
inline constexpr rex::ClassTable kUiSpritePairClass{
    .name = "UiSpritePair", .image = UiSpritePair::kVTable, .rows = kUiSpritePairSlots};

}  // namespace qf
