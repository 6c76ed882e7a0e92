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
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "ui/elements/sprite_triple.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/session_prompt_panel.h"
#include "ui/profile_dialog/profile_pages.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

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
  be<uint32_t> vtable;
  be<uint32_t> word_4;    // not written by the constructor
  StateLatch flow_state;  // FlowState, 0..11 (ten bytes of view: see StateLatch)
  StateLatch flow_step;   // FlowStep, sub-state of the state handlers
  TimedCallbackSlot flow_timer_a;
  TimedCallbackSlot flow_timer_b;
  InputListener flow_input;
  TextObject flow_text_a;
  TextObject flow_text_b;
  uint8_t flow_dialogs[4][kSystemFlowDialogWidgetSize];  // SystemFlowDialogWidget k
  uint8_t flow_menu_a[kFlowMenuWidgetSize];              // FlowMenuWidget
  uint8_t flow_menu_b[kMenuWidgetSize];
  uint8_t flow_view[kSystemDialogViewSize];  // SystemDialogView
  uint8_t flow_panel_a[kMenuWidgetSize];
  uint8_t flow_panel_b[kMenuWidgetSize];
  uint8_t flow_panel_c[kMenuWidgetSize];
  uint8_t flow_panel_d[kMenuWidgetSize];
  uint8_t flow_panel_e[1760];  // panel of the online panels, a wide string at its +1728
  uint8_t flow_panel_f[1732];
  uint8_t flow_panel_g[kMenuWidgetSize];
  UiSpriteTriple flow_sprites;  // the dialog pages' selection cursor
  stl::WString flow_text;
  be<uint32_t> flow_result;  // 1 or 2 once a conversation has ended
  be<uint32_t> flow_arg_a;
  be<uint32_t> flow_mode;  // 1: the flow keeps running when the active pad signs out
  be<uint32_t> flow_result_selected;
  be<uint32_t> flow_result_top;
  be<uint32_t> flow_chosen_result;
  GuestVector flow_result_indices;
  be<uint32_t> word_107284;  // not written by the constructor
  be<int32_t> flow_selected_member;
  be<uint32_t> flow_list_selected;
  be<uint32_t> flow_list_top;
  GuestVector flow_list_b;
  be<uint32_t> word_107312;  // not written by the constructor
  be<int32_t> flow_attempts;
  be<int32_t> flow_retry_delay;
  be<int32_t> flow_settle_delay;
  uint8_t flow_arg_c;
  uint8_t flow_arg_e;  // non-zero: start in state 6 whatever the kind
  uint8_t flow_arg_d;
  uint8_t flow_arg_f;  // non-zero: the user may cancel
  uint8_t flow_panel_shown;
  uint8_t flow_arg_h;
  uint8_t pad_107334[2];
  be<uint32_t> flow_arg_i;
  uint8_t flow_arg_j;
  uint8_t pad_107341[3];
  be<uint32_t> flow_phase;  // dialog page shown + 1; 0 none
  uint8_t flow_arg_g;
  uint8_t pad_107349[3];
  be<uint32_t> flow_frames;
  be<uint32_t> flow_tick10;
  be<uint32_t> flow_tick4;
  uint8_t flow_lost;  // not written by the constructor
  uint8_t pad_107365[3];
  uint8_t flow_display[kDisplayObject55Size];  // DisplayObject55; its byte +388 gates drawing
  uint8_t flow_wait_flag;
  uint8_t flow_host_failed;
  uint8_t pad_107762[6];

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
    return flow + offsetof(SystemFlow, flow_dialogs) + k * kSystemFlowDialogWidgetSize;
  }
};
// The handlers of the working states, by state; the driver jumps through this table.
inline constexpr GuestAddr kFlowStateHandlers[SystemFlow::kStates] = {
    0,          0x82494188, 0x8248C740, 0x8248FAE0, 0x8248F318, 0x8248D0F8,
    0x8248DBC0, 0x8248F638, 0x8248EF00, 0x8248BC70, 0x8248BD48, 0x8248BE20,
};
static_assert(offsetof(SystemFlow, flow_state) == 8);
static_assert(offsetof(SystemFlow, flow_step) == 18);
static_assert(offsetof(SystemFlow, flow_timer_a) == 28);
static_assert(offsetof(SystemFlow, flow_timer_b) == 44);
static_assert(offsetof(SystemFlow, flow_input) == 60);
static_assert(offsetof(SystemFlow, flow_text_a) == 268);
static_assert(offsetof(SystemFlow, flow_text_b) == 456);
static_assert(offsetof(SystemFlow, flow_dialogs) == 644);
static_assert(offsetof(SystemFlow, flow_menu_a) == 8068);
static_assert(offsetof(SystemFlow, flow_menu_b) == 9828);
static_assert(offsetof(SystemFlow, flow_view) == 11544);
static_assert(offsetof(SystemFlow, flow_panel_a) == 94704);
static_assert(offsetof(SystemFlow, flow_panel_b) == 96420);
static_assert(offsetof(SystemFlow, flow_panel_c) == 98136);
static_assert(offsetof(SystemFlow, flow_panel_d) == 99852);
static_assert(offsetof(SystemFlow, flow_panel_e) == 101568);
static_assert(offsetof(SystemFlow, flow_panel_f) == 103328);
static_assert(offsetof(SystemFlow, flow_panel_g) == 105060);
static_assert(offsetof(SystemFlow, flow_sprites) == 106776);
static_assert(offsetof(SystemFlow, flow_text) == 107220);
static_assert(offsetof(SystemFlow, flow_result) == 107248);
static_assert(offsetof(SystemFlow, flow_arg_a) == 107252);
static_assert(offsetof(SystemFlow, flow_mode) == 107256);
static_assert(offsetof(SystemFlow, flow_result_selected) == 107260);
static_assert(offsetof(SystemFlow, flow_chosen_result) == 107268);
static_assert(offsetof(SystemFlow, flow_result_indices) == 107272);
static_assert(offsetof(SystemFlow, flow_selected_member) == 107288);
static_assert(offsetof(SystemFlow, flow_list_selected) == 107292);
static_assert(offsetof(SystemFlow, flow_list_top) == 107296);
static_assert(offsetof(SystemFlow, flow_list_b) == 107300);
static_assert(offsetof(SystemFlow, flow_attempts) == 107316);
static_assert(offsetof(SystemFlow, flow_settle_delay) == 107324);
static_assert(offsetof(SystemFlow, flow_arg_c) == 107328);
static_assert(offsetof(SystemFlow, flow_arg_e) == 107329);
static_assert(offsetof(SystemFlow, flow_arg_d) == 107330);
static_assert(offsetof(SystemFlow, flow_arg_f) == 107331);
static_assert(offsetof(SystemFlow, flow_panel_shown) == 107332);
static_assert(offsetof(SystemFlow, flow_arg_h) == 107333);
static_assert(offsetof(SystemFlow, flow_arg_i) == 107336);
static_assert(offsetof(SystemFlow, flow_arg_j) == 107340);
static_assert(offsetof(SystemFlow, flow_phase) == 107344);
static_assert(offsetof(SystemFlow, flow_arg_g) == 107348);
static_assert(offsetof(SystemFlow, flow_frames) == 107352);
static_assert(offsetof(SystemFlow, flow_tick10) == 107356);
static_assert(offsetof(SystemFlow, flow_tick4) == 107360);
static_assert(offsetof(SystemFlow, flow_lost) == 107364);
static_assert(offsetof(SystemFlow, flow_display) == 107368);
static_assert(offsetof(SystemFlow, flow_wait_flag) == 107760);
static_assert(offsetof(SystemFlow, flow_host_failed) == 107761);
static_assert(sizeof(SystemFlow) == 107768);

inline constexpr GuestAddr kSystemFlowVTable = 0x8201764C;
inline constexpr rex::ClassTable kSystemFlowClass{.name = "SystemFlow", .image = kSystemFlowVTable};
// Virtual tables the flow's constructor stores over the MenuWidget base's of its menus, and their
// classes (no host rows).
inline constexpr GuestAddr kPlainMenuVTable = 0x82017570;
inline constexpr GuestAddr kFlowPanelFVTable = 0x820175E0;
inline constexpr GuestAddr kFlowPanelGVTable = 0x82089898;
inline constexpr rex::ClassTable kPlainMenuClass{.name = "PlainMenu", .image = kPlainMenuVTable};
inline constexpr rex::ClassTable kFlowPanelFClass{.name = "FlowPanelF", .image = kFlowPanelFVTable};
inline constexpr rex::ClassTable kFlowPanelGClass{.name = "FlowPanelG", .image = kFlowPanelGVTable};
// The profile record that session event 4 delivers (524 bytes).
inline constexpr GuestAddr kSystemFlowShared = 0x829B21A8;

// The flow's per-frame update: the state driver until it is done for the frame, then the members'
// updates, the display object, the two timers and the frame counters.
QF_ROUTINE(0x82495130, void, UpdateSystemFlow, GuestAddr flow);
// The flow's state machine; 1 when the frame's work is done, 0 to run again at once.
QF_ROUTINE(0x82494F00, uint32_t, RunSystemFlowStates, GuestAddr flow);
QF_ROUTINE(0x8248ABB0, GuestAddr, GetSystemFlowShared);
QF_ROUTINE(0x8248B110, GuestAddr, SystemFlowDialogWidgetDestroy, GuestAddr widget, uint32_t flags);
QF_ROUTINE(0x82495420, float, GetFloatConstantA);
QF_ROUTINE(0x82495430, float, GetFloatConstantB);

// ---- Dialog requests ---------------------------------------------------------------------------

struct DialogRequest {
  be<uint32_t> kind;  // index into the state-kind table
  be<uint32_t> arg_a;
  be<uint32_t> mode;
  uint8_t arg_c;
  uint8_t arg_d;
  uint8_t arg_e;  // non-zero: start in state 6
  uint8_t arg_f;
  uint8_t arg_g;
  uint8_t arg_h;
  uint8_t unwritten_18[2];
  be<uint32_t> arg_i;
  uint8_t arg_j;
  uint8_t unwritten_25[3];
};
static_assert(offsetof(DialogRequest, arg_c) == 12);
static_assert(offsetof(DialogRequest, arg_h) == 17);
static_assert(offsetof(DialogRequest, arg_i) == 20);
static_assert(offsetof(DialogRequest, arg_j) == 24);
static_assert(sizeof(DialogRequest) == 28);

// s16 per request kind: the flow state a request of that kind starts in (image data).
inline constexpr GuestAddr kStateKindTable = 0x82017340;

QF_ROUTINE(0x8248C630, void, InitDialogRequest, GuestAddr request);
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
  static constexpr uint32_t kElementSize = 684;  // DisplayObject50: graphics objects at +0, +436
  static constexpr uint32_t kElementSecondObject = 436;
  static constexpr uint32_t kGridCells = 45;

  MenuWidget menu;
  be<int32_t> page;        // +1716: the list page shown
  be<int32_t> pageCount;   // +1720
  be<int32_t> purpose;     // +1724: 0 pick, 2 rule sheet, 3 pick and stay, 4 exchange
  be<int32_t> sourceMode;  // +1728: 0 text entry, 1 player list, 2 online lobbies, 3 current record
  uint8_t unusedCells[12][kElementSize];         // +1732: DisplayObject50, constructed only
  uint8_t gridCells[kGridCells][kElementSize];   // +9940: DisplayObject50, cell i picture i
  TextObject sheetText;                          // +40720
  TextObject sheetText2;                         // +40908: registered with the sheet texts
  TextObject gridText;                           // +41096: numbers on the grid cells
  QuadSpriteA sheetHighlight;                    // +41284
  QuadSpriteC sheetFrames[2];                    // +41432
  QuadSpriteA dimOverlay;                        // +41680
  be<float> dimOverlayFloats[2];                 // +41828
  uint8_t pad41836[4];
  uint8_t sheetFocus;        // +41840: the sheet (not a sub-page) has the input focus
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
inline constexpr GuestAddr kSystemDialogViewVTable = 0x82017500;
inline constexpr rex::ClassTable kSystemDialogViewClass{
    .name = "SystemDialogView", .image = kSystemDialogViewVTable};

// The 33,868-byte page-set panel: a MenuWidget and 47 elements of 684 bytes from +1720.
QF_ROUTINE(0x824953D8, void, DialogPageSetPanelDestruct, GuestAddr panel);
QF_ROUTINE(0x82495640, GuestAddr, FlowMenuWidgetDestroy, GuestAddr menu, uint32_t flags);
// Releases the item records and ids of a menu, then the Widget base.
QF_ROUTINE(0x82495360, void, MenuWidgetDestruct, GuestAddr menu);
// Empties both strings of each 80-byte text item in [first, end); the items' memory stays.
QF_ROUTINE(0x82494108, void, DestroyWideStringRange, GuestAddr first, GuestAddr end);
QF_ROUTINE(0x8248F100, void, DestroyTextItemStrings, GuestAddr item);
// The one empty body the whole game shares.
QF_ROUTINE(0x82495440, void, EmptyFunction);

}  // namespace qf
