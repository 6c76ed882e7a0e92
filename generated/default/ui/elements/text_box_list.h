// A row of up to ten short texts side by side, each on its own small backdrop: the trail of menu
// entries the player has chosen, which the HUD and several menu scenes keep as a member. Each box
// opens and closes with the widget's 12-frame animations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/elements/element_constants.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 588 bytes; its first three fields as a widget's.
struct UiTextBox {
  be<uint32_t> vtable;
  StateLatch state;  // +4: the box's WidgetState
  uint8_t pad14[2];
  TimedCallbackSlot transitionFrames;  // +16
  stl::WString text;                   // +32
  Vec2 position;                       // +60: the box's centre, written by the list's draw
  be<float> advance;                   // +68: the room the box takes in the row
  TextObject label;                    // +72
  QuadSpriteA panelQuad;               // +260: the dark backdrop
  QuadSpriteD frameQuad;               // +408: the light frame over it
  be<float> baseAlpha;                 // +584: the backdrop's alpha once open

  // Slots of the box's table (its table is ours, in the order of its operations).
  static constexpr uint32_t kSlotRequestState1 = 0;
  static constexpr uint32_t kSlotRequestState2 = 1;
  static constexpr uint32_t kSlotRequestState3 = 2;
  static constexpr uint32_t kSlotRequestState4 = 3;
  static constexpr uint32_t kSlotForceState5 = 4;
  static constexpr uint32_t kSlotSetDrawLayer = 5;
  static constexpr uint32_t kSlotUpdate = 6;
  static constexpr uint32_t kSlotUpdateState = 7;
  static constexpr uint32_t kSlotRunOpeningFromZero = 8;  // 8 to 12: one per state 1 to 5
  static constexpr uint32_t kSlotDraw = 13;
  static constexpr uint32_t kTableSlots = 14;

  // The members constructed and the box set up (state 0, invisible).
  static void Construct(Guest g, GuestAddr box);
  static void Destruct(Guest g, GuestAddr box);
  // The construction-time look: empty text, both quads at scale 0.
  static void SetUpVisuals(Guest g, GuestAddr box);
  // Copies and measures the text, sizes the quads, and puts the box back to state 0 (armed).
  static void SetText(Guest g, GuestAddr box, GuestAddr text);
  // Requests: 1 and 2 refused while Active, 4 refused in states 4 and above; 3 and 5 never.
  static void RequestState1(Guest g, GuestAddr box);
  static void RequestState2(Guest g, GuestAddr box);
  static void RequestState3(Guest g, GuestAddr box);
  static void RequestState4(Guest g, GuestAddr box);
  static void ForceState5(Guest g, GuestAddr box);
  // The layer of the label and both quads.
  static void SetDrawLayer(Guest g, GuestAddr box, uint32_t layer);
  // The state machine until it settles, then the transition countdown.
  static void Update(Guest g, GuestAddr box);
  static uint32_t UpdateState(Guest g, GuestAddr box);
  static uint32_t RunOpeningFromZero(Guest g, GuestAddr box);
  static uint32_t RunOpeningFromPreset(Guest g, GuestAddr box);
  static uint32_t RunActive(Guest g, GuestAddr box);
  static uint32_t RunClosing(Guest g, GuestAddr box);
  static uint32_t RunClosed(Guest g, GuestAddr box);
  // Registers the quads at `position` (nothing in state 0) and, while Active, the text.
  static void Draw(Guest g, GuestAddr box);
};
static_assert(offsetof(UiTextBox, state) == 4);
static_assert(offsetof(UiTextBox, transitionFrames) == 16);
static_assert(offsetof(UiTextBox, text) == 32);
static_assert(offsetof(UiTextBox, position) == 60);
static_assert(offsetof(UiTextBox, advance) == 68);
static_assert(offsetof(UiTextBox, label) == 72);
static_assert(offsetof(UiTextBox, panelQuad) == 260);
static_assert(offsetof(UiTextBox, frameQuad) == 408);
static_assert(offsetof(UiTextBox, baseAlpha) == 584);
static_assert(sizeof(UiTextBox) == 588);

// 5,916 bytes, a member of its owner.
struct UiTextBoxList {
  static constexpr GuestAddr kVTable = 0x820186F0;
  static constexpr int32_t kBoxes = 10;

  be<uint32_t> vtable;
  StateLatch state;  // +4: laid out as a widget's; nothing reads it
  uint8_t pad14[2];
  TimedCallbackSlot transitionFrames;  // +16: laid out as a widget's; not used
  UiTextBox boxes[kBoxes];             // +32, left to right
  be<int32_t> count;                   // +5912: boxes[0] to boxes[count - 1] are in use

  // Slots of the image's table. AddShown takes slot 1 (chosen); AddHidden stands further on at a
  // slot no table of the image numbers, so it is bound to none.
  static constexpr uint32_t kSlotAdd = 0;
  static constexpr uint32_t kSlotAddShown = 1;
  static constexpr uint32_t kSlotRemoveLast = 2;
  static constexpr uint32_t kSlotPrepare = 3;
  static constexpr uint32_t kSlotOpenAll = 4;
  static constexpr uint32_t kSlotReopenAll = 5;
  static constexpr uint32_t kSlotCloseAll = 6;
  static constexpr uint32_t kSlotHideAll = 7;
  static constexpr uint32_t kSlotSetDrawLayer = 8;
  static constexpr uint32_t kSlotUpdateAll = 9;
  static constexpr uint32_t kSlotDraw = 10;

  // The list and its ten boxes, none in use.
  static GuestAddr Construct(Guest g, GuestAddr list);
  // The ten boxes, the last first (`DestroyTextItemArray10`); frees nothing.
  static void Destruct(Guest g, GuestAddr list);
  // HideAll through the table, then no box in use.
  static void Clear(Guest g, GuestAddr list);
  // The text (zero-terminated, 16-bit characters; copied) into the next free box, which then opens
  // from nothing (Add), appears at the next update (AddShown) or stays hidden (AddHidden). A full
  // row drops the text.
  static void Add(Guest g, GuestAddr list, GuestAddr text);
  static void AddShown(Guest g, GuestAddr list, GuestAddr text);
  static void AddHidden(Guest g, GuestAddr list, GuestAddr text);
  // The last box leaves the row and closes.
  static void RemoveLast(Guest g, GuestAddr list);
  // Nothing (owners call it beside a menu's RequestState2).
  static void Prepare(Guest g, GuestAddr list);
  // Requests 1, 2, 4 or forces 5 on every box in use.
  static void OpenAll(Guest g, GuestAddr list);
  static void ReopenAll(Guest g, GuestAddr list);
  static void CloseAll(Guest g, GuestAddr list);
  static void HideAll(Guest g, GuestAddr list);
  // On all ten boxes, so that a box out of the row still finishes closing.
  static void SetDrawLayer(Guest g, GuestAddr list, uint32_t layer);
  static void UpdateAll(Guest g, GuestAddr list);
  // Lays the row out from its start and draws all ten boxes.
  static void Draw(Guest g, GuestAddr list);
};
static_assert(offsetof(UiTextBoxList, state) == 4);
static_assert(offsetof(UiTextBoxList, transitionFrames) == 16);
static_assert(offsetof(UiTextBoxList, boxes) == 32);
static_assert(offsetof(UiTextBoxList, count) == 5912);
static_assert(sizeof(UiTextBoxList) == 5916);

// The box's class: a table no known word of the image holds, laid out at run time.
inline constexpr rex::SlotRow kUiTextBoxSlots[] = {
    QF_SLOT(UiTextBox::kSlotRequestState1, UiTextBox::RequestState1),
    QF_SLOT(UiTextBox::kSlotRequestState2, UiTextBox::RequestState2),
    QF_SLOT(UiTextBox::kSlotRequestState3, UiTextBox::RequestState3),
    QF_SLOT(UiTextBox::kSlotRequestState4, UiTextBox::RequestState4),
    QF_SLOT(UiTextBox::kSlotForceState5, UiTextBox::ForceState5),
    QF_SLOT(UiTextBox::kSlotSetDrawLayer, UiTextBox::SetDrawLayer),
    QF_SLOT(UiTextBox::kSlotUpdate, UiTextBox::Update),
    QF_SLOT(UiTextBox::kSlotUpdateState, UiTextBox::UpdateState),
    QF_SLOT(UiTextBox::kSlotRunOpeningFromZero, UiTextBox::RunOpeningFromZero),
    QF_SLOT(UiTextBox::kSlotRunOpeningFromZero + 1, UiTextBox::RunOpeningFromPreset),
    QF_SLOT(UiTextBox::kSlotRunOpeningFromZero + 2, UiTextBox::RunActive),
    QF_SLOT(UiTextBox::kSlotRunOpeningFromZero + 3, UiTextBox::RunClosing),
    QF_SLOT(UiTextBox::kSlotRunOpeningFromZero + 4, UiTextBox::RunClosed),
    QF_SLOT(UiTextBox::kSlotDraw, UiTextBox::Draw),
};
inline constexpr rex::ClassTable kUiTextBoxClass{
    .name = "UiTextBox", .slots = UiTextBox::kTableSlots, .rows = kUiTextBoxSlots};

// The list's class: the image's table, its words answered by the list's operations.
inline constexpr rex::SlotRow kUiTextBoxListSlots[] = {
    QF_SLOT(UiTextBoxList::kSlotAdd, UiTextBoxList::Add),
    QF_SLOT(UiTextBoxList::kSlotAddShown, UiTextBoxList::AddShown),
    QF_SLOT(UiTextBoxList::kSlotRemoveLast, UiTextBoxList::RemoveLast),
    QF_SLOT(UiTextBoxList::kSlotPrepare, UiTextBoxList::Prepare),
    QF_SLOT(UiTextBoxList::kSlotOpenAll, UiTextBoxList::OpenAll),
    QF_SLOT(UiTextBoxList::kSlotReopenAll, UiTextBoxList::ReopenAll),
    QF_SLOT(UiTextBoxList::kSlotCloseAll, UiTextBoxList::CloseAll),
    QF_SLOT(UiTextBoxList::kSlotHideAll, UiTextBoxList::HideAll),
    QF_SLOT(UiTextBoxList::kSlotSetDrawLayer, UiTextBoxList::SetDrawLayer),
    QF_SLOT(UiTextBoxList::kSlotUpdateAll, UiTextBoxList::UpdateAll),
    QF_SLOT(UiTextBoxList::kSlotDraw, UiTextBoxList::Draw),
};
inline constexpr rex::ClassTable kUiTextBoxListClass{
    .name = "UiTextBoxList", .image = UiTextBoxList::kVTable, .rows = kUiTextBoxListSlots};

}  // namespace qf
