/*
 * Builds, drives and tears down the system flow, one large guest object that holds its menus,
 * panels and widgets inline. Each frame UpdateSystemFlow runs the state machine first, then the
 * members' updates, the timers and the frame counters, so the members are updated after the states
 * have acted. Loss of sign-in is written to flowState.pending and taken up by the commit in
 * RunSystemFlowStates, which then calls the handler of the current state. Construct must run
 * before the rest, and Destruct releases the members in the reverse order of their construction.
 */
#include "core/flow/system_flow.h"

#include "core/flow/flow_state_steps.h"

#include "core/composition/composition_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/shared/step_until_done.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/message_panel.h"

namespace qf {
namespace {

constexpr uint32_t kDialogViewLayout = 3;
constexpr uint32_t kFlowInputActions = 255;
constexpr uint16_t kFlowInputDelay = 32;
constexpr uint16_t kFlowInputInterval = 2;
// Text object words the flow sets.
constexpr uint32_t kTextWord4 = 4, kTextWord8 = 8, kTextScaleX = 12, kTextScaleY = 16;
constexpr uint32_t kTextMode160 = 160, kTextMode162 = 162;

// The members CloseDialogs closes, in its order; UpdateSystemFlow updates the same members less
// the dialog widgets first, then the widgets.
constexpr size_t kMenusAndPanels[] = {
    offsetof(SystemFlow, flowMenuB),  offsetof(SystemFlow, flowMenuA),
    offsetof(SystemFlow, flowView),   offsetof(SystemFlow, flowPanelA),
    offsetof(SystemFlow, flowPanelB), offsetof(SystemFlow, flowPanelC),
    offsetof(SystemFlow, flowPanelD), offsetof(SystemFlow, flowPanelE),
    offsetof(SystemFlow, flowPanelF), offsetof(SystemFlow, flowPanelG),
};

// The table store comes second because the base constructor writes its own table, which would
// otherwise stay in place and send virtual updates to the base class.
void ConstructMenu(Guest g, GuestAddr menu, GuestAddr vtable) {
  MenuWidget::Construct(g, menu);
  g.set_u32(menu, vtable);
}

// The cast stores -10 as 0xFFFFFFF6, the two's complement bits of a signed word. Both scales get
// the same value, and Construct later reads the vertical one back to work out the line size for
// the sprites.
void SetUpFlowText(Guest g, GuestAddr text) {
  g.set_u32(text + kTextWord4, 11);
  g.set_u32(text + kTextWord8, uint32_t(-10));
  g.set_f32(text + kTextScaleX, g.f32(addr::kCoordHigh));
  g.set_f32(text + kTextScaleY, g.f32(addr::kCoordHigh));
}

}  // namespace

GuestAddr SystemFlow::Construct(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  f.vtable = SystemFlow::kVTable;
  // Both latches start at 0. For flowState that is the idle state, in which the driver ends the
  // frame without calling a handler.
  StateLatchInit(g, FlowMember(flow, offsetof(SystemFlow, flowState)), 0);
  StateLatchInit(g, FlowMember(flow, offsetof(SystemFlow, flowStep)), 0);
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flowTimerA)));
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flowTimerB)));
  GuestAddr input = FlowMember(flow, offsetof(SystemFlow, flowInput));
  InputListener::Construct(g, input);
  GuestAddr text_a = FlowMember(flow, offsetof(SystemFlow, flowTextA));
  GuestAddr text_b = FlowMember(flow, offsetof(SystemFlow, flowTextB));
  TextObjectConstruct(g, text_a);
  TextObjectConstruct(g, text_b);
  // Each of the four is built as a Widget, given the JoinPanel table, and then gets its own
  // nameText, which Destruct has to release apart from the widget base.
  for (uint32_t k = 0; k < 4; ++k) {
    GuestAddr widget = DialogWidget(flow, k);
    Widget::Construct(g, widget);
    g.set_u32(widget, JoinPanel::kVTable);
    TextObjectConstruct(g, AddrOf(widget, &JoinPanel::nameText));
  }
  GuestAddr menu_a = FlowMember(flow, offsetof(SystemFlow, flowMenuA));
  ConstructMenu(g, menu_a, SessionPromptPanel::kVTable);
  // This menu carries a wide string beyond the plain menu part, so its teardown has to release
  // that string separately.
  stl::WString::Construct(g, AddrOf(menu_a, &SessionPromptPanel::name));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowMenuB)), PlainMenu::kVTable);
  SystemDialogView::Construct(g, FlowMember(flow, offsetof(SystemFlow, flowView)));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelA)), MenuWidget::kVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelB)), MenuWidget::kVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelC)), PlainMenu::kVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelD)), PlainMenu::kVTable);
  MessagePanel::Construct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelE)));
  // FlowPanelF is the session value list, whose class its own module declares.
  static_assert(sizeof(SystemFlow::flowPanelF) == sizeof(SessionValueList));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelF)), SessionValueList::kVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flowPanelG)), FlowPanelG::kVTable);
  GuestAddr sprites = FlowMember(flow, offsetof(SystemFlow, flowSprites));
  UiSpriteTriple::Construct(g, sprites);
  stl::WString::Construct(g, FlowMember(flow, offsetof(SystemFlow, flowText)));
  // A zeroed header stands for a vector without storage.
  f.flowResultIndices = {};
  f.flowListB = {};
  DisplayObject55::Construct(g, FlowMember(flow, offsetof(SystemFlow, flowDisplay)));

  InputListener::SetActive(g, input, 1);
  // The flag is 1 while the pad state is fetched and the actions are bound, and goes back to 0
  // once the member index is set below.
  f.flowInput.frozenWithGame = 1;
  InputListener::FetchPadState(g, input);
  InputListener::BindActions(g, input, kFlowInputActions, kFlowInputDelay, kFlowInputInterval);

  // The run of stores below leaves out flowSelectedMember, as it does the words marked in the
  // header, so its content is not defined until other code writes it.
  f.flowResult = 0;
  f.flowArgA = 0;
  f.flowMode = 0;
  f.flowResultSelected = 0;
  f.flowResultTop = 0;
  f.flowChosenResult = 0;
  f.flowListSelected = 0;
  f.flowListTop = 0;
  f.flowAttempts = 0;
  f.flowRetryDelay = 0;
  f.flowSettleDelay = 0;
  f.flowArgC = 0;
  f.flowArgE = 0;
  f.flowArgD = 0;
  // This and flowArgG start at 1 while the other arguments start at 0, which matches the request
  // defaults of ResetStatusRecord18, where bytes +15 and +16 are set.
  f.flowArgF = 1;
  f.flowPanelShown = 0;
  f.flowArgH = 0;
  f.flowArgI = 0;
  f.flowArgJ = 0;
  f.flowPhase = 0;
  f.flowArgG = 1;
  f.flowFrames = 0;
  f.flowTick10 = 0;
  f.flowTick4 = 0;
  f.flowWaitFlag = 0;
  f.flowHostFailed = 0;
  f.flowInput.memberIndex = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
  f.flowInput.frozenWithGame = 0;
  SetUpFlowText(g, text_a);
  g.set_u8(text_a + kTextMode162, 1);
  SetUpFlowText(g, text_b);
  // The two texts share their set-up except for this byte, which text_a does not get.
  g.set_u8(text_b + kTextMode160, 1);
  g.set_u8(text_b + kTextMode162, 1);

  // Widget k ends up at start + k * step, added up one step at a time in single precision, so
  // widget 3 carries three rounded additions. Multiplying instead could change the last bits.
  float position = g.f32(addr::kDialogWidgetPositionStart);
  float step = g.f32(addr::kDialogWidgetPositionStep);
  for (uint32_t k = 0; k < 4; ++k) {
    GuestAddr widget = DialogWidget(flow, k);
    JoinPanel::SetUp(g, widget);
    // Widget k listens to pad k, while the flow's own listener follows the pad of player setup 0.
    g.ref<Widget>(widget).input.memberIndex = int8_t(k);
    g.ref<Widget>(widget).position.x = position;
    position = rex::ppc::AddS(position, step);
  }

  BuildSessionMenuItemsA(g, FlowMember(flow, offsetof(SystemFlow, flowMenuB)));
  BuildSessionPromptItems(g, menu_a);
  BuildMenuPanelLayout(g, FlowMember(flow, offsetof(SystemFlow, flowView)), kDialogViewLayout);
  PanelBuildItemsFromTableJ(g, FlowMember(flow, offsetof(SystemFlow, flowPanelA)));
  PanelBuildItemsFromTableK(g, FlowMember(flow, offsetof(SystemFlow, flowPanelB)));
  BuildTintedDialogItems(g, FlowMember(flow, offsetof(SystemFlow, flowPanelC)));
  BuildPlainDialogItems(g, FlowMember(flow, offsetof(SystemFlow, flowPanelD)));
  MessagePanel::BuildItems(g, FlowMember(flow, offsetof(SystemFlow, flowPanelE)));
  BuildSessionValueItems(g, FlowMember(flow, offsetof(SystemFlow, flowPanelF)));
  BuildSessionMenuItemsB(g, FlowMember(flow, offsetof(SystemFlow, flowPanelG)));

  // The scale of text_a must already be set here, since it enters the product with the font's line
  // height.
  float line = rex::ppc::MulAddS(FontGetLineHeight(g, text_a), g.f32(text_a + kTextScaleY),
                                 g.f32(comp::kBlurRectNear));
  UiSpriteTriple::SetupVisuals(g, sprites, g.f32(addr::kScreenWidth), line, 1u);
  return flow;
}

// Storing kVTable again makes virtual calls during the teardown resolve to this class. The latches
// and timers get no teardown call.
void SystemFlow::Destruct(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  f.vtable = SystemFlow::kVTable;
  GuestAddr display = FlowMember(flow, offsetof(SystemFlow, flowDisplay));
  // The display object is taken apart by hand: its backdrop quad first, then the graphics object
  // at its start.
  QuadSprite::Destruct(g, AddrOf(display, &DisplayObject55::backdrop));
  GraphicsObject::Destruct(g, display);
  VectorFreeStorage(g, FlowMember(flow, offsetof(SystemFlow, flowListB)));
  VectorFreeStorage(g, FlowMember(flow, offsetof(SystemFlow, flowResultIndices)));
  stl::WString::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flowText)));
  UiSpriteTriple::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flowSprites)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelG)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelF)));
  GuestAddr panel_e = FlowMember(flow, offsetof(SystemFlow, flowPanelE));
  // MenuWidgetDestruct does not reach senderName, so the string needs its own release while the
  // panel is still whole.
  stl::WString::Destruct(g, AddrOf(panel_e, &MessagePanel::senderName));
  MenuWidgetDestruct(g, panel_e);
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelD)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelC)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelB)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowPanelA)));
  SystemDialogView::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flowView)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowMenuB)));
  GuestAddr menu_a = FlowMember(flow, offsetof(SystemFlow, flowMenuA));
  stl::WString::Destruct(g, AddrOf(menu_a, &SessionPromptPanel::name));
  MenuWidgetDestruct(g, menu_a);
  // The test before the decrement makes k run 3, 2, 1, 0.
  for (uint32_t k = 4; k-- > 0;) {
    GuestAddr widget = DialogWidget(flow, k);
    TextObjectDestruct(g, AddrOf(widget, &JoinPanel::nameText));
    Widget::Destruct(g, widget);
  }
  TextObjectDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowTextB)));
  TextObjectDestruct(g, FlowMember(flow, offsetof(SystemFlow, flowTextA)));
  InputListener::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flowInput)));
}

// Works like FlowMenuWidgetDestroy: bit 0 of flags also frees the widget's memory, which must then
// be a heap block of its own and not one of the widgets embedded in the flow.
GuestAddr SystemFlowDialogWidgetDestroy(Guest g, GuestAddr widget, uint32_t flags) {
  TextObjectDestruct(g, AddrOf(widget, &JoinPanel::nameText));
  Widget::Destruct(g, widget);
  if (flags & 1) crt::OperatorDelete(g, widget);
  return widget;
}

// Members outside states 1 to 3 are skipped, so one that has already reached state 4 gets no
// second request. The call asks for the change and does not wait for it.
void SystemFlow::CloseDialogs(Guest g, GuestAddr flow) {
  auto close = [g](GuestAddr widget) {
    if (Widget::IsInStates1To3(g, widget) & 0xFF) {
      Widget::RequestState4(g, widget);
    }
  };
  for (uint32_t k = 0; k < 4; ++k) close(DialogWidget(flow, k));
  for (size_t offset : kMenusAndPanels) close(FlowMember(flow, offset));
}

uint32_t RunSystemFlowStates(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  int16_t state = f.flowState.current;
  // Signing out breaks off a running conversation unless flowMode is 1. Idle has nothing to break
  // off, and excluding the connection-lost state keeps its handler from being restarted on each
  // pass. In state 6, for example, the dialogs are asked to close and pending becomes 11,
  // replacing any other state waiting there.
  if (f.flowMode != 1 && (IsActivePadSignedIn(g) & 0xFF) == 0 && state != 0 &&
      state != SystemFlow::kStateConnectionLost) {
    SystemFlow::CloseDialogs(g, flow);
    f.flowState.pending = SystemFlow::kStateConnectionLost;
    f.flowLost = 1;
  }
  // The commit has to come before current is read again, so that a state made pending above is
  // handled in this same call.
  StateLatchCommit(g, FlowMember(flow, offsetof(SystemFlow, flowState)));
  // Widening through int32_t keeps the sign, so a state of -1 becomes 0xFFFFFFFF and this one
  // comparison rejects negative values as well as 12 and up.
  uint32_t current = uint32_t(int32_t(f.flowState.current));
  if (current >= SystemFlow::kStates) return 1;
  // Idle must return here because entry 0 of the handler table is 0 and cannot be called. Clearing
  // flowPhase means no dialog page is shown.
  if (current == 0) {
    f.flowPhase = 0;
    return 1;
  }
  return rex::CallGuest<uint32_t>(g, kFlowStateHandlers[current], flow);
}

void UpdateSystemFlow(Guest g, GuestAddr flow) {
  // A handler that returns 0 gets the driver run again within the same frame, so several states
  // can pass before the members update. Only the low byte of the result counts.
  StepUntilDone(rex::FlowLog(), "the system flow's states",
                [&] { return (RunSystemFlowStates(g, flow) & 0xFF) != 0; });
  for (size_t offset : kMenusAndPanels) {
    // The call goes through each member's own table, since Construct gave these menus and panels
    // different classes.
    rex::CallVirtual<void>(g, FlowMember(flow, offset), Widget::kSlotUpdate);
  }
  for (uint32_t k = 0; k < 4; ++k) {
    rex::CallVirtual<void>(g, SystemFlow::DialogWidget(flow, k), Widget::kSlotUpdate);
  }
  rex::CallVirtual<void>(g, FlowMember(flow, offsetof(SystemFlow, flowSprites)),
                         UiSpriteTriple::kSlotStepAnimation);
  DisplayObject55::Update(g, FlowMember(flow, offsetof(SystemFlow, flowDisplay)));
  TimedCallbackSlot::Invoke(g, FlowMember(flow, offsetof(SystemFlow, flowTimerA)));
  TimedCallbackSlot::Invoke(g, FlowMember(flow, offsetof(SystemFlow, flowTimerB)));

  auto& f = g.ref<SystemFlow>(flow);
  // Counts frames without a limit and wraps to 0 after 2^32 updates.
  f.flowFrames = f.flowFrames + 1;
  f.flowTick10 = f.flowTick10 + 1;
  // flowTick10 runs 0 to 9 and flowTick4 moves on once per ten frames, running 0 to 3. From 0, the
  // 10th update gives 0 and 1, and the 40th brings both back to 0. The equality tests rely on both
  // counters starting below their limits.
  if (f.flowTick10 == 10) {
    f.flowTick10 = 0;
    f.flowTick4 = f.flowTick4 + 1;
    if (f.flowTick4 == 4) f.flowTick4 = 0;
  }
}

GuestAddr GetSystemFlowShared(Guest g) {
  return kSystemFlowShared;
}

// Reads the value from guest memory on each call instead of using a host constant.
float GetFloatConstantA(Guest g) {
  return g.f32(addr::kMinusOne);
}

float GetFloatConstantB(Guest g) {
  return g.f32(addr::kCoordLow);
}

}  // namespace qf
