#include "core/flow/system_flow.h"

#include "core/flow/flow_state_steps.h"

#include "core/composition/composition_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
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

// Image floats: the dialog widgets' first position and the step between them.
constexpr GuestAddr kDialogWidgetPositionStart = 0x8201765C;
constexpr GuestAddr kDialogWidgetPositionStep = 0x82017658;

constexpr uint32_t kDialogViewLayout = 3;
constexpr uint32_t kFlowInputActions = 255;
constexpr uint16_t kFlowInputDelay = 32;
constexpr uint16_t kFlowInputInterval = 2;
// Text object words the flow sets.
constexpr uint32_t kTextWord4 = 4, kTextWord8 = 8, kTextScaleX = 12, kTextScaleY = 16;
constexpr uint32_t kTextMode160 = 160, kTextMode162 = 162;
constexpr uint32_t kFlowUpdatePassLimit = 10000;

// The members CloseDialogs closes, in its order; UpdateSystemFlow updates the same members less
// the dialog widgets first, then the widgets.
constexpr size_t kMenusAndPanels[] = {
    offsetof(SystemFlow, flow_menu_b),  offsetof(SystemFlow, flow_menu_a),
    offsetof(SystemFlow, flow_view),    offsetof(SystemFlow, flow_panel_a),
    offsetof(SystemFlow, flow_panel_b), offsetof(SystemFlow, flow_panel_c),
    offsetof(SystemFlow, flow_panel_d), offsetof(SystemFlow, flow_panel_e),
    offsetof(SystemFlow, flow_panel_f), offsetof(SystemFlow, flow_panel_g),
};

void ConstructMenu(Guest g, GuestAddr menu, GuestAddr vtable) {
  MenuWidget::Construct(g, menu);
  g.set_u32(menu, vtable);
}

void SetUpFlowText(Guest g, GuestAddr text) {
  g.set_u32(text + kTextWord4, 11);
  g.set_u32(text + kTextWord8, uint32_t(-10));
  g.set_f32(text + kTextScaleX, g.f32(addr::kCoordHigh));
  g.set_f32(text + kTextScaleY, g.f32(addr::kCoordHigh));
}

}  // namespace

GuestAddr SystemFlow::Construct(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  f.vtable = kSystemFlowVTable;
  StateLatchInit(g, FlowMember(flow, offsetof(SystemFlow, flow_state)), 0);
  StateLatchInit(g, FlowMember(flow, offsetof(SystemFlow, flow_step)), 0);
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flow_timer_a)));
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flow_timer_b)));
  GuestAddr input = FlowMember(flow, offsetof(SystemFlow, flow_input));
  InputListener::Construct(g, input);
  GuestAddr text_a = FlowMember(flow, offsetof(SystemFlow, flow_text_a));
  GuestAddr text_b = FlowMember(flow, offsetof(SystemFlow, flow_text_b));
  TextObjectConstruct(g, text_a);
  TextObjectConstruct(g, text_b);
  for (uint32_t k = 0; k < 4; ++k) {
    GuestAddr widget = DialogWidget(flow, k);
    Widget::Construct(g, widget);
    g.set_u32(widget, kJoinPanelVTable);
    TextObjectConstruct(g, widget + offsetof(JoinPanel, nameText));
  }
  GuestAddr menu_a = FlowMember(flow, offsetof(SystemFlow, flow_menu_a));
  ConstructMenu(g, menu_a, kSessionPromptPanelVTable);
  stl::WString::Construct(g, menu_a + offsetof(SessionPromptPanel, name));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_menu_b)), kPlainMenuVTable);
  SystemDialogView::Construct(g, FlowMember(flow, offsetof(SystemFlow, flow_view)));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_a)), kMenuWidgetVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_b)), kMenuWidgetVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_c)), kPlainMenuVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_d)), kPlainMenuVTable);
  MessagePanel::Construct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_e)));
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_f)), kFlowPanelFVTable);
  ConstructMenu(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_g)), kFlowPanelGVTable);
  GuestAddr sprites = FlowMember(flow, offsetof(SystemFlow, flow_sprites));
  UiSpriteTriple::Construct(g, sprites);
  stl::WString::Construct(g, FlowMember(flow, offsetof(SystemFlow, flow_text)));
  f.flow_result_indices = {};
  f.flow_list_b = {};
  DisplayObject55::Construct(g,
                            FlowMember(flow, offsetof(SystemFlow, flow_display)));

  InputListener::SetActive(g, input, 1);
  f.flow_input.frozen_with_game = 1;
  InputListener::FetchPadState(g, input);
  InputListener::BindActions(g, input, kFlowInputActions, kFlowInputDelay, kFlowInputInterval);

  f.flow_result = 0;
  f.flow_arg_a = 0;
  f.flow_mode = 0;
  f.flow_result_selected = 0;
  f.flow_result_top = 0;
  f.flow_chosen_result = 0;
  f.flow_list_selected = 0;
  f.flow_list_top = 0;
  f.flow_attempts = 0;
  f.flow_retry_delay = 0;
  f.flow_settle_delay = 0;
  f.flow_arg_c = 0;
  f.flow_arg_e = 0;
  f.flow_arg_d = 0;
  f.flow_arg_f = 1;
  f.flow_panel_shown = 0;
  f.flow_arg_h = 0;
  f.flow_arg_i = 0;
  f.flow_arg_j = 0;
  f.flow_phase = 0;
  f.flow_arg_g = 1;
  f.flow_frames = 0;
  f.flow_tick10 = 0;
  f.flow_tick4 = 0;
  f.flow_wait_flag = 0;
  f.flow_host_failed = 0;
  f.flow_input.member_index = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
  f.flow_input.frozen_with_game = 0;
  SetUpFlowText(g, text_a);
  g.set_u8(text_a + kTextMode162, 1);
  SetUpFlowText(g, text_b);
  g.set_u8(text_b + kTextMode160, 1);
  g.set_u8(text_b + kTextMode162, 1);

  float position = g.f32(kDialogWidgetPositionStart);
  float step = g.f32(kDialogWidgetPositionStep);
  for (uint32_t k = 0; k < 4; ++k) {
    GuestAddr widget = DialogWidget(flow, k);
    JoinPanel::SetUp(g, widget);
    g.ref<Widget>(widget).input.member_index = int8_t(k);
    g.ref<Widget>(widget).position.x = position;
    position = rex::ppc::AddS(position, step);
  }

  BuildSessionMenuItemsA(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_menu_b)));
  BuildSessionPromptItems(g, menu_a);
  BuildMenuPanelLayout(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_view)), kDialogViewLayout);
  PanelBuildItemsFromTableJ(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_panel_a)));
  PanelBuildItemsFromTableK(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_panel_b)));
  BuildFlowPanelC(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_c)));
  BuildFlowPanelD(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_d)));
  BuildFlowPanelE(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_e)));
  BuildFlowPanelF(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_f)));
  BuildSessionMenuItemsB(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_panel_g)));

  float line = rex::ppc::MulAddS(FontGetLineHeight(g, text_a), g.f32(text_a + kTextScaleY),
                                 g.f32(comp::kBlurRectNear));
  UiSpriteTriple::SetupVisuals(g, sprites, g.f32(addr::kScreenWidth), line,
                       1u);
  return flow;
}

void SystemFlow::Destruct(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  f.vtable = kSystemFlowVTable;
  GuestAddr display = FlowMember(flow, offsetof(SystemFlow, flow_display));
  QuadSprite::Destruct(g, display + offsetof(DisplayObject55, backdrop));
  GraphicsObject::Destruct(g, display);
  VectorFreeStorage(g, FlowMember(flow, offsetof(SystemFlow, flow_list_b)));
  VectorFreeStorage(g, FlowMember(flow, offsetof(SystemFlow, flow_result_indices)));
  stl::WString::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flow_text)));
  UiSpriteTriple::Destruct(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_sprites)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_g)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_f)));
  GuestAddr panel_e = FlowMember(flow, offsetof(SystemFlow, flow_panel_e));
  stl::WString::Destruct(g, panel_e + offsetof(MessagePanel, senderName));
  MenuWidgetDestruct(g, panel_e);
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_d)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_c)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_b)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_panel_a)));
  SystemDialogView::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flow_view)));
  MenuWidgetDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_menu_b)));
  GuestAddr menu_a = FlowMember(flow, offsetof(SystemFlow, flow_menu_a));
  stl::WString::Destruct(g, menu_a + offsetof(SessionPromptPanel, name));
  MenuWidgetDestruct(g, menu_a);
  for (uint32_t k = 4; k-- > 0;) {
    GuestAddr widget = DialogWidget(flow, k);
    TextObjectDestruct(g, widget + offsetof(JoinPanel, nameText));
    Widget::Destruct(g, widget);
  }
  TextObjectDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_text_b)));
  TextObjectDestruct(g, FlowMember(flow, offsetof(SystemFlow, flow_text_a)));
  InputListener::Destruct(g, FlowMember(flow, offsetof(SystemFlow, flow_input)));
}

GuestAddr SystemFlowDialogWidgetDestroy(Guest g, GuestAddr widget, uint32_t flags) {
  TextObjectDestruct(g, widget + offsetof(JoinPanel, nameText));
  Widget::Destruct(g, widget);
  if (flags & 1) crt::OperatorDelete(g, widget);
  return widget;
}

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
  int16_t state = f.flow_state.current;
  if (f.flow_mode != 1 && (IsActivePadSignedIn(g) & 0xFF) == 0 &&
      state != 0 && state != SystemFlow::kStateConnectionLost) {
    SystemFlow::CloseDialogs(g, flow);
    f.flow_state.pending = SystemFlow::kStateConnectionLost;
    f.flow_lost = 1;
  }
  StateLatchCommit(g, FlowMember(flow, offsetof(SystemFlow, flow_state)));
  uint32_t current = uint32_t(int32_t(f.flow_state.current));
  if (current >= SystemFlow::kStates) return 1;
  if (current == 0) {
    f.flow_phase = 0;
    return 1;
  }
  return rex::CallGuest<uint32_t>(g, kFlowStateHandlers[current], flow);
}

void UpdateSystemFlow(Guest g, GuestAddr flow) {
  uint32_t passes = 0;
  while ((RunSystemFlowStates(g, flow) & 0xFF) == 0) {
    if (++passes >= kFlowUpdatePassLimit) {
      REX_LOG_ONCE(rex::FlowLog(), warn, "flow state {} did not finish its frame in {} passes",
                   int16_t(g.ref<SystemFlow>(flow).flow_state.current), kFlowUpdatePassLimit);
      break;
    }
  }
  for (size_t offset : kMenusAndPanels) {
    rex::CallVirtual<void>(g, FlowMember(flow, offset), Widget::kSlotUpdate);
  }
  for (uint32_t k = 0; k < 4; ++k) {
    rex::CallVirtual<void>(g, SystemFlow::DialogWidget(flow, k), Widget::kSlotUpdate);
  }
  rex::CallVirtual<void>(g, FlowMember(flow, offsetof(SystemFlow, flow_sprites)),
                         UiSpriteTriple::kSlotStepAnimation);
  DisplayObject55::Update(g,
                       FlowMember(flow, offsetof(SystemFlow, flow_display)));
  TimedCallbackSlot::Invoke(g, FlowMember(flow, offsetof(SystemFlow, flow_timer_a)));
  TimedCallbackSlot::Invoke(g, FlowMember(flow, offsetof(SystemFlow, flow_timer_b)));

  auto& f = g.ref<SystemFlow>(flow);
  f.flow_frames = f.flow_frames + 1;
  f.flow_tick10 = f.flow_tick10 + 1;
  if (f.flow_tick10 == 10) {
    f.flow_tick10 = 0;
    f.flow_tick4 = f.flow_tick4 + 1;
    if (f.flow_tick4 == 4) f.flow_tick4 = 0;
  }
}

GuestAddr GetSystemFlowShared(Guest g) {
  return kSystemFlowShared;
}

float GetFloatConstantA(Guest g) {
  return g.f32(addr::kMinusOne);
}

float GetFloatConstantB(Guest g) {
  return g.f32(addr::kCoordLow);
}

}  // namespace qf
