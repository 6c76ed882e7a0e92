// The system-service flow: the component that the stage and six scene classes embed to run the
// game's console-service conversations (sessions, lobbies, player lists, controller assignment,
// loss of connection). An owner posts a DialogRequest, updates the flow once per frame and waits
// for FlowResult to become 1 or 2. Main thread only.
#pragma once

#include <cstdint>

#include "core/containers/guest_containers.h"
#include "core/input/input_listener.h"
#include "core/records/save_blocks.h"
#include "core/shared/deleting_destructor.h"
#include "core/shared/table_only_class.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_triple.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/session_prompt_panel.h"
#include "ui/profile_dialog/profile_pages.h"

namespace qf {
using rex::AddrOf;

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Sizes of members whose classes belong to the widget, panel and display-object modules.
inline constexpr uint32_t kSystemFlowDialogWidgetSize = sizeof(JoinPanel);
inline constexpr uint32_t kMenuWidgetSize = sizeof(MenuWidget);
inline constexpr uint32_t kFlowMenuWidgetSize = sizeof(SessionPromptPanel);
inline constexpr uint32_t kSystemDialogViewSize = 83160;
inline constexpr uint32_t kDisplayObject55Size = 392;

struct SystemFlow {
  static constexpr GuestAddr kVTable = 0x8201764C;
  be<uint32_t> vtable;
  be<uint32_t> word4;    // not written by the constructor
  StateLatch flowState;  // FlowState, 0..11 (ten bytes of view: see StateLatch)
  StateLatch flowStep;   // FlowStep, sub-state of the state handlers
  TimedCallbackSlot flowTimerA;
  TimedCallbackSlot flowTimerB;
  InputListener flowInput;
  TextObject flowTextA;
  TextObject flowTextB;
  uint8_t flowDialogs[4][kSystemFlowDialogWidgetSize];  // SystemFlowDialogWidget k
  uint8_t flowMenuA[kFlowMenuWidgetSize];               // FlowMenuWidget
  uint8_t flowMenuB[kMenuWidgetSize];
  uint8_t flowView[kSystemDialogViewSize];  // SystemDialogView
  uint8_t flowPanelA[kMenuWidgetSize];
  uint8_t flowPanelB[kMenuWidgetSize];
  uint8_t flowPanelC[kMenuWidgetSize];
  uint8_t flowPanelD[kMenuWidgetSize];
  uint8_t flowPanelE[1760];  // panel of the online panels, a wide string at its +1728
  uint8_t flowPanelF[1732];
  uint8_t flowPanelG[kMenuWidgetSize];
  UiSpriteTriple flowSprites;  // the dialog pages' selection cursor
  stl::WString flowText;
  be<uint32_t> flowResult;  // 1 or 2 once a conversation has ended
  be<uint32_t> flowArgA;
  be<uint32_t> flowMode;  // 1: the flow keeps running when the active pad signs out
  be<uint32_t> flowResultSelected;
  be<uint32_t> flowResultTop;
  be<uint32_t> flowChosenResult;
  GuestVector flowResultIndices;
  be<uint32_t> word107284;  // not written by the constructor
  be<int32_t> flowSelectedMember;
  be<uint32_t> flowListSelected;
  be<uint32_t> flowListTop;
  GuestVector flowListB;
  be<uint32_t> word107312;  // not written by the constructor
  be<int32_t> flowAttempts;
  be<int32_t> flowRetryDelay;
  be<int32_t> flowSettleDelay;
  uint8_t flowArgC;
  uint8_t flowArgE;  // non-zero: start in state 6 whatever the kind
  uint8_t flowArgD;
  uint8_t flowArgF;  // non-zero: the user may cancel
  uint8_t flowPanelShown;
  uint8_t flowArgH;
  uint8_t pad107334[2];
  be<uint32_t> flowArgI;
  uint8_t flowArgJ;
  uint8_t pad107341[3];
  be<uint32_t> flowPhase;  // dialog page shown + 1; 0 none
  uint8_t flowArgG;
  uint8_t pad107349[3];
  be<uint32_t> flowFrames;
  be<uint32_t> flowTick10;
  be<uint32_t> flowTick4;
  uint8_t flowLost;  // not written by the constructor
  uint8_t pad107365[3];
  uint8_t flowDisplay[kDisplayObject55Size];  // DisplayObject55; its byte +388 gates drawing
  uint8_t flowWaitFlag;
  uint8_t flowHostFailed;
  uint8_t pad107762[6];

  // Virtual slots.
  static constexpr uint32_t kSlotDestroy = 0;
  static constexpr uint32_t kSlotUpdate = 1;
  static constexpr uint32_t kSlotDialogBuilder = 2;

  // The states of FlowState: 0 idle, 1..11 the working states (their handlers below).
  static constexpr uint32_t kStates = 12;
  static constexpr int16_t kStateIdle = 0, kStateFind = 1, kStateCreateJoin = 2, kStateHost = 3,
                           kStateStart = 4, kStateAcceptance = 5, kStateLobby = 6,
                           kStatePlayerList = 7, kStateAssignPads = 8, kStateChoiceB = 9,
                           kStateChoiceG = 10, kStateConnectionLost = 11;

  QF_STATIC_ROUTINE(0x824958B0, GuestAddr, Construct, GuestAddr flow);
  QF_STATIC_ROUTINE(0x824956F8, void, Destruct, GuestAddr flow);
  static constexpr auto& Destroy = DeleteThrough<&Destruct>;
  // Closes every open widget, menu and panel of the flow.
  QF_STATIC_ROUTINE(0x8248B760, void, CloseDialogs, GuestAddr flow);
  // Restarts the flow in the start state of `request` (a DialogRequest).
  QF_STATIC_ROUTINE(0x8248F1B0, void, PostDialogRequest, GuestAddr flow, GuestAddr request);

  // The handlers of the working states (see RunSystemFlowStates): 1 when the frame's work is
  // done, 0 to run the driver again at once.
  static uint32_t RunState1(Guest g, GuestAddr flow);   // find and join a session
  static uint32_t RunState2(Guest g, GuestAddr flow);   // create or join, then hand over
  static uint32_t RunState3(Guest g, GuestAddr flow);   // host a session
  static uint32_t RunState4(Guest g, GuestAddr flow);   // start the session layer
  static uint32_t RunState5(Guest g, GuestAddr flow);   // accept the challenger, start the match
  static uint32_t RunState6(Guest g, GuestAddr flow);   // the online lobby
  static uint32_t RunState7(Guest g, GuestAddr flow);   // the player list
  static uint32_t RunState8(Guest g, GuestAddr flow);   // controller assignment
  static uint32_t RunState9(Guest g, GuestAddr flow);   // one-choice menu FlowMenuB
  static uint32_t RunState10(Guest g, GuestAddr flow);  // one-choice menu FlowPanelG
  static uint32_t RunState11(Guest g, GuestAddr flow);  // connection lost

  static GuestAddr DialogWidget(GuestAddr flow, uint32_t k) {
    return AddrOf(flow, &SystemFlow::flowDialogs) + k * kSystemFlowDialogWidgetSize;
  }
};
// The flow at `flow` through its view.
inline SystemFlow& SystemFlowView(Guest g, GuestAddr flow) {
  return g.ref<SystemFlow>(flow);
}
// The handlers of the working states, by state; the driver jumps through this table.
inline constexpr GuestAddr kFlowStateHandlers[SystemFlow::kStates] = {
    0,          0x82494188, 0x8248C740, 0x8248FAE0, 0x8248F318, 0x8248D0F8,
    0x8248DBC0, 0x8248F638, 0x8248EF00, 0x8248BC70, 0x8248BD48, 0x8248BE20,
};
static_assert(offsetof(SystemFlow, flowState) == 8);
static_assert(offsetof(SystemFlow, flowStep) == 18);
static_assert(offsetof(SystemFlow, flowTimerA) == 28);
static_assert(offsetof(SystemFlow, flowTimerB) == 44);
static_assert(offsetof(SystemFlow, flowInput) == 60);
static_assert(offsetof(SystemFlow, flowTextA) == 268);
static_assert(offsetof(SystemFlow, flowTextB) == 456);
static_assert(offsetof(SystemFlow, flowDialogs) == 644);
static_assert(offsetof(SystemFlow, flowMenuA) == 8068);
static_assert(offsetof(SystemFlow, flowMenuB) == 9828);
static_assert(offsetof(SystemFlow, flowView) == 11544);
static_assert(offsetof(SystemFlow, flowPanelA) == 94704);
static_assert(offsetof(SystemFlow, flowPanelB) == 96420);
static_assert(offsetof(SystemFlow, flowPanelC) == 98136);
static_assert(offsetof(SystemFlow, flowPanelD) == 99852);
static_assert(offsetof(SystemFlow, flowPanelE) == 101568);
static_assert(offsetof(SystemFlow, flowPanelF) == 103328);
static_assert(offsetof(SystemFlow, flowPanelG) == 105060);
static_assert(offsetof(SystemFlow, flowSprites) == 106776);
static_assert(offsetof(SystemFlow, flowText) == 107220);
static_assert(offsetof(SystemFlow, flowResult) == 107248);
static_assert(offsetof(SystemFlow, flowArgA) == 107252);
static_assert(offsetof(SystemFlow, flowMode) == 107256);
static_assert(offsetof(SystemFlow, flowResultSelected) == 107260);
static_assert(offsetof(SystemFlow, flowChosenResult) == 107268);
static_assert(offsetof(SystemFlow, flowResultIndices) == 107272);
static_assert(offsetof(SystemFlow, flowSelectedMember) == 107288);
static_assert(offsetof(SystemFlow, flowListSelected) == 107292);
static_assert(offsetof(SystemFlow, flowListTop) == 107296);
static_assert(offsetof(SystemFlow, flowListB) == 107300);
static_assert(offsetof(SystemFlow, flowAttempts) == 107316);
static_assert(offsetof(SystemFlow, flowSettleDelay) == 107324);
static_assert(offsetof(SystemFlow, flowArgC) == 107328);
static_assert(offsetof(SystemFlow, flowArgE) == 107329);
static_assert(offsetof(SystemFlow, flowArgD) == 107330);
static_assert(offsetof(SystemFlow, flowArgF) == 107331);
static_assert(offsetof(SystemFlow, flowPanelShown) == 107332);
static_assert(offsetof(SystemFlow, flowArgH) == 107333);
static_assert(offsetof(SystemFlow, flowArgI) == 107336);
static_assert(offsetof(SystemFlow, flowArgJ) == 107340);
static_assert(offsetof(SystemFlow, flowPhase) == 107344);
static_assert(offsetof(SystemFlow, flowArgG) == 107348);
static_assert(offsetof(SystemFlow, flowFrames) == 107352);
static_assert(offsetof(SystemFlow, flowTick10) == 107356);
static_assert(offsetof(SystemFlow, flowTick4) == 107360);
static_assert(offsetof(SystemFlow, flowLost) == 107364);
static_assert(offsetof(SystemFlow, flowDisplay) == 107368);
static_assert(offsetof(SystemFlow, flowWaitFlag) == 107760);
static_assert(offsetof(SystemFlow, flowHostFailed) == 107761);
static_assert(sizeof(SystemFlow) == 107768);

// The classes whose tables the flow's constructor stores over the MenuWidget base's of its menus
// (a MenuWidget's view; no host rows).
struct PlainMenu : TableOnlyClass<0x82017570> {};
struct FlowPanelG : TableOnlyClass<0x82089898> {};
inline constexpr rex::ClassTable kPlainMenuClass{.name = "PlainMenu", .image = PlainMenu::kVTable};
inline constexpr rex::ClassTable kFlowPanelGClass{.name = "FlowPanelG",
                                                  .image = FlowPanelG::kVTable};
// The profile record that session event 4 delivers (524 bytes).
inline constexpr GuestAddr kSystemFlowShared = 0x829B21A8;

// The flow's per-frame update: the state driver until it is done for the frame, then the members'
// updates, the display object, the two timers and the frame counters.
QF_ROUTINE(0x82495130, void, UpdateSystemFlow, GuestAddr flow);
// The flow's state machine; 1 when the frame's work is done, 0 to run again at once.
QF_ROUTINE(0x82494F00, uint32_t, RunSystemFlowStates, GuestAddr flow);
// The flow's draw slot: the page of FlowPhase - 1, the members' draw steps, the overlay and the
// two text objects' quads.
QF_ROUTINE(0x82494C28, void, DialogBuilder, GuestAddr flow);

inline constexpr rex::SlotRow kSystemFlowSlots[] = {
    QF_SLOT(SystemFlow::kSlotUpdate, UpdateSystemFlow),
    QF_SLOT(SystemFlow::kSlotDialogBuilder, DialogBuilder),
};
inline constexpr rex::ClassTable kSystemFlowClass{
    .name = "SystemFlow", .image = SystemFlow::kVTable, .rows = kSystemFlowSlots};
QF_ROUTINE(0x8248ABB0, GuestAddr, GetSystemFlowShared);
QF_ROUTINE(0x8248B110, GuestAddr, SystemFlowDialogWidgetDestroy, GuestAddr widget, uint32_t flags);
QF_ROUTINE(0x82495420, float, GetFloatConstantA);
QF_ROUTINE(0x82495430, float, GetFloatConstantB);

// ---- Dialog requests ---------------------------------------------------------------------------

struct DialogRequest {
  be<uint32_t> kind;  // index into the state-kind table
  be<uint32_t> argA;
  be<uint32_t> mode;
  uint8_t argC;
  uint8_t argD;
  uint8_t argE;  // non-zero: start in state 6
  uint8_t argF;
  uint8_t argG;
  uint8_t argH;
  uint8_t unwritten18[2];
  be<uint32_t> argI;
  uint8_t argJ;
  uint8_t unwritten25[3];
};
static_assert(offsetof(DialogRequest, argC) == 12);
static_assert(offsetof(DialogRequest, argH) == 17);
static_assert(offsetof(DialogRequest, argI) == 20);
static_assert(offsetof(DialogRequest, argJ) == 24);
static_assert(sizeof(DialogRequest) == 28);

// s16 per request kind: the flow state a request of that kind starts in (image data).
inline constexpr GuestAddr kStateKindTable = 0x82017340;

QF_ROUTINE(0x8248C630, void, InitDialogRequest, GuestAddr request);
// +0..+14 cleared, +15 and +16 set, +17 cleared; +20 on are left alone.
void ResetStatusRecord18(Guest g, GuestAddr request);
QF_ROUTINE(0x8248B908, void, InitDialogRequestKind0, GuestAddr request);
QF_ROUTINE(0x8248B940, void, InitDialogRequestKind0Arg1, GuestAddr request);
QF_ROUTINE(0x8248B978, void, InitDialogRequestKind2, GuestAddr request);
QF_ROUTINE(0x8248B9B8, void, InitDialogRequestKind3, GuestAddr request);
QF_ROUTINE(0x8248B9F8, void, InitDialogRequestKind4, GuestAddr request);
QF_ROUTINE(0x8248BA38, void, InitDialogRequestKind5, GuestAddr request);

// ---- The dialog page set -----------------------------------------------------------------------

// The profile dialog view: a menu that lists rule profiles page by page (pages 0 and 1 the two
// preset pages, 2 and up the profile table's pages of nine), lets the player pick one for the
// purpose its owner sets, and holds the rule sheet of the chosen record with its member pages.
struct SystemDialogView {
  static constexpr GuestAddr kVTable = 0x82017500;
  static constexpr uint32_t kElementSize = 684;  // DisplayObject50: graphics objects at +0, +436
  static constexpr uint32_t kElementSecondObject = 436;
  static constexpr uint32_t kGridCells = 45;

  MenuWidget menu;
  be<int32_t> page;        // +1716: the list page shown
  be<int32_t> pageCount;   // +1720
  be<int32_t> purpose;     // +1724: 0 pick, 2 rule sheet, 3 pick and stay, 4 exchange
  be<int32_t> sourceMode;  // +1728: 0 text entry, 1 player list, 2 online lobbies, 3 current record
  uint8_t unusedCells[12][kElementSize];        // +1732: DisplayObject50, constructed only
  uint8_t gridCells[kGridCells][kElementSize];  // +9940: DisplayObject50, cell i picture i
  TextObject sheetText;                         // +40720
  TextObject sheetText2;                        // +40908: registered with the sheet texts
  TextObject gridText;                          // +41096: numbers on the grid cells
  QuadSpriteA sheetHighlight;                   // +41284
  QuadSpriteC sheetFrames[2];                   // +41432
  QuadSpriteA dimOverlay;                       // +41680
  be<float> dimOverlayFloats[2];                // +41828
  uint8_t pad41836[4];
  uint8_t sheetFocus;  // +41840: the sheet (not a sub-page) has the input focus
  uint8_t pad41841[3];
  be<int32_t> firstPickPage;    // +41844: purpose 4
  be<int32_t> firstPickCursor;  // +41848
  uint8_t firstPickPending;     // +41852
  uint8_t closedByX;            // +41853
  uint8_t forcedClose;          // +41854: purpose 2: the next confirm step acts without a press
  uint8_t pad41855;
  be<int32_t> sheetCursor;      // +41856: 0 to 88
  be<int32_t> sheetSubState;    // +41860: 0 the sheet, 1 to 5 a sub-page
  ValueListPage valueListPage;  // +41864
  KindGridPage kindGridPage;    // +43584
  KindValuePage kindValuePage;  // +77452
  KindMovePage kindMovePage;    // +79192
  ValueListPage noticePage;     // +80916
  ProfileRecord workRecord;     // +82636: preset pages resolve into it

  static constexpr uint32_t kSize = kSystemDialogViewSize;

  QF_STATIC_ROUTINE(0x82495448, GuestAddr, Construct, GuestAddr view);
  QF_STATIC_ROUTINE(0x82495540, void, Destruct, GuestAddr view);
  static constexpr auto& Destroy = DeleteThrough<&Destruct>;
};
static_assert(offsetof(SystemDialogView, page) == 1716);
static_assert(offsetof(SystemDialogView, sourceMode) == 1728);
static_assert(offsetof(SystemDialogView, unusedCells) == 1732);
static_assert(offsetof(SystemDialogView, gridCells) == 9940);
static_assert(offsetof(SystemDialogView, sheetText) == 40720);
static_assert(offsetof(SystemDialogView, gridText) == 41096);
static_assert(offsetof(SystemDialogView, sheetHighlight) == 41284);
static_assert(offsetof(SystemDialogView, sheetFrames) == 41432);
static_assert(offsetof(SystemDialogView, dimOverlay) == 41680);
static_assert(offsetof(SystemDialogView, sheetFocus) == 41840);
static_assert(offsetof(SystemDialogView, firstPickPage) == 41844);
static_assert(offsetof(SystemDialogView, firstPickPending) == 41852);
static_assert(offsetof(SystemDialogView, closedByX) == 41853);
static_assert(offsetof(SystemDialogView, forcedClose) == 41854);
static_assert(offsetof(SystemDialogView, sheetCursor) == 41856);
static_assert(offsetof(SystemDialogView, sheetSubState) == 41860);
static_assert(offsetof(SystemDialogView, valueListPage) == 41864);
static_assert(offsetof(SystemDialogView, kindGridPage) == 43584);
static_assert(offsetof(SystemDialogView, kindValuePage) == 77452);
static_assert(offsetof(SystemDialogView, kindMovePage) == 79192);
static_assert(offsetof(SystemDialogView, noticePage) == 80916);
static_assert(offsetof(SystemDialogView, workRecord) == 82636);
static_assert(sizeof(SystemDialogView) == kSystemDialogViewSize);
// The dialog view at `view` through its view.
inline SystemDialogView& DialogView(Guest g, GuestAddr view) {
  return g.ref<SystemDialogView>(view);
}
inline constexpr rex::ClassTable kSystemDialogViewClass{.name = "SystemDialogView",
                                                        .image = SystemDialogView::kVTable};

// The 33,868-byte page-set panel: a MenuWidget and 47 elements of 684 bytes from +1720.
QF_ROUTINE(0x824953D8, void, DialogPageSetPanelDestruct, GuestAddr panel);
QF_ROUTINE(0x82495640, GuestAddr, FlowMenuWidgetDestroy, GuestAddr menu, uint32_t flags);
// Releases the item records and ids of a menu, then the Widget base.
QF_ROUTINE(0x82495360, void, MenuWidgetDestruct, GuestAddr menu);
// Empties both strings of each 80-byte text item in [first, end); the items' memory stays.
QF_ROUTINE(0x82494108, void, DestroyWideStringRange, GuestAddr first, GuestAddr end);
QF_ROUTINE(0x8248F100, void, DestroyTextItemStrings, GuestAddr item);

}  // namespace qf
