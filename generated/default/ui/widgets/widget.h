// The widget base class of every menu, dialog and panel: its six-state lifecycle, its pad gate and
// its drawables; and the display elements of the user interface that other modules call, declared
// here until they are built (each such call takes the table path).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/cursor_bar.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The value of a widget's state latch.
enum WidgetState : int16_t {
  kWidgetIdle = 0,
  kWidgetOpeningFromZero = 1,
  kWidgetOpeningFromPreset = 2,
  kWidgetActive = 3,
  kWidgetClosing = 4,
  kWidgetClosed = 5,
};

// Pad bits of the widgets' defaults.
inline constexpr uint32_t kWidgetAcceptBits = 0x401000;  // A, START
inline constexpr uint32_t kWidgetBackBits = 0x802000;    // B, BACK

// 1,664 bytes, embedded in its owner (a scene, the system flow, the HUD, a panel or a menu).
struct Widget {
  static constexpr GuestAddr kVTable = 0x820185E0;
  be<uint32_t> vtable;
  StateLatch state;  // +4
  uint8_t pad14[2];
  TimedCallbackSlot transitionFrames;  // +16: the opening and closing countdown
  InputListener input;                 // +32: its member index picks the controlling pad
  TextObject primaryText;              // +240: its line height sizes menu lines
  TextObject secondaryText;            // +428
  Vec2 position;                       // +616
  QuadSpriteA panelQuad;               // +624
  QuadSpriteD frameQuad;               // +772
  be<float> baseAlpha;                 // +948: panelQuad's alpha once open
  GraphicsObjectQuad panelImage;       // +952: drawn instead of panelQuad when enabled
  uint8_t panelImageEnabled;           // +1176
  uint8_t pad1177[3];
  be<int32_t> selectedIndex;  // +1180
  uint8_t closedByBack;       // +1184
  uint8_t closedByAltBack;    // +1185
  uint8_t closedByAccept;     // +1186
  uint8_t closedFlag;         // +1187: set on entering Closed
  uint8_t inputEnabled;       // +1188: 0 = the widget sees no pad bits
  uint8_t pad1189[3];
  be<uint32_t> acceptMask;       // +1192
  be<uint32_t> backMask;         // +1196
  be<uint32_t> altBackMask;      // +1200
  uint8_t claimUiPadOnActivate;  // +1204
  uint8_t pad1205[3];
  be<float> pulseTimer;  // +1208: 1.0 downwards, wrapping; row markers' alpha
  be<float> width;       // +1212
  be<float> height;      // +1216
  uint8_t visible;       // +1220
  uint8_t pad1221[3];
  QuadSpriteA cursorBar;         // +1224
  QuadSpriteC cursorEdgeA;       // +1372
  QuadSpriteC cursorEdgeB;       // +1496
  Vec4 cursorColourA;            // +1620
  Vec4 cursorColourB;            // +1636
  be<int32_t> cursorCycleFrame;  // +1652
  be<int32_t> cursorCycleIndex;  // +1656
  uint8_t cursorVisible;         // +1660
  uint8_t pad1661[3];

  // Virtual slots. The image's table opens with the deleting destructor, which the widget family
  // itself never calls.
  static constexpr uint32_t kSlotDeletingDestructor = 0;
  static constexpr uint32_t kSlotUpdate = 1;
  static constexpr uint32_t kSlotUpdateState = 2;
  static constexpr uint32_t kSlotRunOpeningFromZero = 3;  // 3 to 7: one per state 1 to 5
  static constexpr uint32_t kSlotPollAccept = 8;
  static constexpr uint32_t kSlotPollBack = 9;
  static constexpr uint32_t kSlotOnActivated = 10;
  static constexpr uint32_t kSlotUpdateActive = 11;
  static constexpr uint32_t kSlotDraw = 12;
  static constexpr uint32_t kSlotDrawActiveHook3 = 13;
  static constexpr uint32_t kSlotSetDrawLayer = 14;
  static constexpr uint32_t kSlotGetFixedWidth = 15;
  static constexpr uint32_t kSlotOpen = 16;
  static constexpr uint32_t kSlotHandleOtherInput = 17;
  static constexpr uint32_t kSlotCursorWraps = 18;
  static constexpr uint32_t kSlotCanSelect = 19;
  static constexpr uint32_t kSlotAdjustRowColour = 20;
  static constexpr uint32_t kSlotDrawActiveHook1 = 21;
  static constexpr uint32_t kSlotDrawActiveHook2 = 22;
  static constexpr uint32_t kSlotDrawActiveHook4 = 23;
  static constexpr uint32_t kSlotGetValueWidth = 24;
  static constexpr uint32_t kSlotDrawRowValue = 25;
  static constexpr uint32_t kSlotDrawHeaderAt = 26;
  static constexpr uint32_t kSlotSetupContents = 27;
  // Chosen (no table gives them): the shoulder operations of the paged menus follow slot 27.
  static constexpr uint32_t kSlotGetShoulderStepCount = 28;
  static constexpr uint32_t kSlotOnShoulderStep = 29;
  static constexpr uint32_t kSlotAfterShoulderInput = 30;

  // Builds the widget in its owner's memory (state Idle, every drawable invisible); answers it.
  QF_STATIC_ROUTINE(0x824AA6F8, GuestAddr, Construct, GuestAddr widget);
  // Destroys the members in reverse order; frees nothing (the widget is always a member).
  QF_STATIC_ROUTINE(0x824A4740, void, Destruct, GuestAddr widget);
  // The deleting destructor of a widget class that adds nothing to release: Destruct, then the
  // object freed when bit 0 of `flags` is set. Answers the widget.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Unless the widget is Active, requests state 1 (open from nothing).
  QF_STATIC_ROUTINE(0x824A5290, void, RequestState1, GuestAddr widget);
  // Unless the widget is Active, requests state 2 (open from the preset scale).
  static void RequestState2(Guest g, GuestAddr widget);
  // Requests Active at once (no opening animation).
  QF_STATIC_ROUTINE(0x824A5300, void, RequestState3, GuestAddr widget);
  // Requests state 4: closes the widget.
  QF_STATIC_ROUTINE(0x824A5330, void, RequestState4, GuestAddr widget);
  // Requests state 5 and forces its entry, even from state 5.
  QF_STATIC_ROUTINE(0x824A5360, void, ForceState5, GuestAddr widget);
  QF_STATIC_ROUTINE(0x824A4838, void, SetInputEnabled, GuestAddr widget, uint32_t enabled);
  // Low byte 1 when the widget is in state 1, 2 or 3.
  QF_STATIC_ROUTINE(0x824A5B10, uint32_t, IsInStates1To3, GuestAddr widget);
  // The pad bits newly pressed this frame, or 0 while input is disabled.
  static uint32_t GetPadPressedBits(Guest g, GuestAddr widget);
  // Slot 8 and slot 9: 0 when the pad closed the widget (state 4 pending), else 1.
  static uint32_t PollAcceptInput(Guest g, GuestAddr widget);
  static uint32_t PollBackInput(Guest g, GuestAddr widget);
  // Grows the cursor bar to its full height.
  static void ShowCursorBarFull(Guest g, GuestAddr widget);

  // Slot 1: the state machine until it settles, then the transition countdown and the pulse.
  static void Update(Guest g, GuestAddr widget);
  // Slot 2: commits the latch and runs the current state's operation; 1 when the frame is done.
  static uint32_t UpdateState(Guest g, GuestAddr widget);
  // Slots 3 to 7.
  static uint32_t RunOpeningFromZero(Guest g, GuestAddr widget);
  static uint32_t RunOpeningFromPreset(Guest g, GuestAddr widget);
  static uint32_t RunActive(Guest g, GuestAddr widget);
  static uint32_t RunClosing(Guest g, GuestAddr widget);
  static uint32_t RunClosed(Guest g, GuestAddr widget);

  // The defaults of every field, the drawables on the UI layer, the listener bound; construction's
  // last step.
  static void SetUp(Guest g, GuestAddr widget);
  // Builds the cursor bar for rows of the given size, or hides it when `shown` is 0.
  static void SetupFrameVisuals(Guest g, GuestAddr widget, float width, float height,
                                uint8_t shown);
  // Registers the background (panel or panel image) and the frame at the widget's position,
  // unless the widget is Idle or not visible.
  static void DrawLayers(Guest g, GuestAddr widget);
  // Slot 13 of the plain widget: the cursor's colour cycle, then (while the cursor is visible) the
  // bar and its edge lines registered.
  static void DrawCursorBar(Guest g, GuestAddr widget);
  // Slot 14: the layer of the texts, the panel, the frame and the panel image (not the bar).
  static void SetDrawLayer(Guest g, GuestAddr widget, uint32_t layer);
  // Places the panel and the frame at the widget's position with this size, and keeps the size.
  static void SetPanelSize(Guest g, GuestAddr widget, float width, float height);
};
static_assert(offsetof(Widget, state) == 4);
static_assert(offsetof(Widget, transitionFrames) == 16);
static_assert(offsetof(Widget, input) == 32);
static_assert(offsetof(Widget, input) + offsetof(InputListener, memberIndex) == 55);
static_assert(offsetof(Widget, primaryText) == 240);
static_assert(offsetof(Widget, secondaryText) == 428);
static_assert(offsetof(Widget, position) == 616);
static_assert(offsetof(Widget, panelQuad) == 624);
static_assert(offsetof(Widget, frameQuad) == 772);
static_assert(offsetof(Widget, baseAlpha) == 948);
static_assert(offsetof(Widget, panelImage) == 952);
static_assert(offsetof(Widget, panelImageEnabled) == 1176);
static_assert(offsetof(Widget, selectedIndex) == 1180);
static_assert(offsetof(Widget, closedByBack) == 1184);
static_assert(offsetof(Widget, closedByAltBack) == 1185);
static_assert(offsetof(Widget, closedByAccept) == 1186);
static_assert(offsetof(Widget, closedFlag) == 1187);
static_assert(offsetof(Widget, inputEnabled) == 1188);
static_assert(offsetof(Widget, acceptMask) == 1192);
static_assert(offsetof(Widget, backMask) == 1196);
static_assert(offsetof(Widget, altBackMask) == 1200);
static_assert(offsetof(Widget, claimUiPadOnActivate) == 1204);
static_assert(offsetof(Widget, pulseTimer) == 1208);
static_assert(offsetof(Widget, width) == 1212);
static_assert(offsetof(Widget, height) == 1216);
static_assert(offsetof(Widget, visible) == 1220);
static_assert(offsetof(Widget, cursorBar) == 1224);
static_assert(offsetof(Widget, cursorEdgeA) == 1372);
static_assert(offsetof(Widget, cursorEdgeB) == 1496);
static_assert(offsetof(Widget, cursorColourA) == 1620);
static_assert(offsetof(Widget, cursorColourB) == 1636);
static_assert(offsetof(Widget, cursorCycleFrame) == 1652);
static_assert(offsetof(Widget, cursorCycleIndex) == 1656);
static_assert(offsetof(Widget, cursorVisible) == 1660);
static_assert(sizeof(Widget) == 1664);
static_assert(kHoldsCursorBlock<Widget>);

// The UI pad word: its low byte is the pad that drives the menus.
inline constexpr GuestAddr kUiPadWord = 0x829CC9A0;
uint32_t GetUiPad(Guest g);
void SetUiPad(Guest g, uint32_t pad);

// Places and sizes the panel and the frame at the widget's position and sets the controlling pad.
void UiQuadPairUpdate(Guest g, GuestAddr widget, float width, float height, uint8_t pad_index);
// The primary text's line height times its horizontal scale.
float GetScaledTextLineHeight(Guest g, GuestAddr widget);

// The widget's class: the image's table, its words answered by the widget's operations.
inline constexpr rex::SlotRow kWidgetSlots[] = {
    QF_SLOT(Widget::kSlotUpdate, Widget::Update),
    QF_SLOT(Widget::kSlotUpdateState, Widget::UpdateState),
    QF_SLOT(Widget::kSlotRunOpeningFromZero, Widget::RunOpeningFromZero),
    QF_SLOT(Widget::kSlotRunOpeningFromZero + 1, Widget::RunOpeningFromPreset),
    QF_SLOT(Widget::kSlotRunOpeningFromZero + 2, Widget::RunActive),
    QF_SLOT(Widget::kSlotRunOpeningFromZero + 3, Widget::RunClosing),
    QF_SLOT(Widget::kSlotRunOpeningFromZero + 4, Widget::RunClosed),
    QF_SLOT(Widget::kSlotPollAccept, Widget::PollAcceptInput),
    QF_SLOT(Widget::kSlotPollBack, Widget::PollBackInput),
    QF_SLOT(Widget::kSlotDrawActiveHook3, Widget::DrawCursorBar),
    QF_SLOT(Widget::kSlotSetDrawLayer, Widget::SetDrawLayer),
};
inline constexpr rex::ClassTable kWidgetClass{
    .name = "Widget", .image = Widget::kVTable, .rows = kWidgetSlots};

// The first component of a display element's primary vector: its position's x.
QF_ROUTINE(0x824A6B98, void, SetPrimaryVec2X, GuestAddr element, float x);

}  // namespace qf
