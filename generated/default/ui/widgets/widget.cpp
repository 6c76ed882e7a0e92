/*
 * Runs the lifecycle shared by menus, dialogs and panels. Requests and pad input only set a
 * pending state; Update then settles the latch and runs the current state's operation through the
 * virtual table, so a derived class can replace single steps. Work that belongs to entering a
 * state is done when the latch reports a change. The result flags record how the widget closed:
 * requests clear them, while the polls and RunClosed set them. Construct builds the members before
 * SetUp fills them in, and Destruct takes them down in reverse.
 */
#include "quillfang_pch.h"

#include "ui/widgets/widget.h"

#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/image.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget_constants.h"
#include "world/display/display_object.h"

namespace qf {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

using ui::PlaceQuad;
using ui::QuadColour;
using ui::SetPair;

float One(Guest g) {
  return g.f32(addr::kCoordHigh);
}
float Zero(Guest g) {
  return g.f32(addr::kCoordLow);
}

void SetColour(Guest g, GuestAddr colour, float r, float gr, float b, float a) {
  Set4Floats(g, colour, r, gr, b, a);
}

void ClearResultFlags(Widget& w) {
  w.closedByBack = 0;
  w.closedByAltBack = 0;
  w.closedByAccept = 0;
  w.closedFlag = 0;
}

// Every request: the pending state, the result flags cleared and the pulse restarted.
void Request(Guest g, Widget& w, WidgetState state) {
  // Only the pending state is written here, so of several requests made before the next update the
  // last one wins.
  w.state.pending = int16_t(state);
  ClearResultFlags(w);
  w.pulseTimer = One(g);
}

bool JustEntered(const Widget& w) {
  return w.state.changed != 0;
}

uint32_t RunOpening(Guest g, GuestAddr widget, float start_scale) {
  auto& w = g.ref<Widget>(widget);
  // Entry repeats the pulse restart and the clearing that Request does, which also covers a
  // pending state written without it.
  if (JustEntered(w)) {
    w.pulseTimer = One(g);
    ClearResultFlags(w);
  }
  return ui::RunPanelOpening<Widget>(g, widget, start_scale);
}

}  // namespace

// --- construction ----------------------------------------------------------------------------

GuestAddr Widget::Construct(Guest g, GuestAddr widget) {
  // The wipe has to come first, since it would undo the table pointer and every member built
  // below. It also gives fields with no constructor, such as the cursor colours, their zero start.
  GuestMemset(g.base, widget, 0, sizeof(Widget));
  auto& w = g.ref<Widget>(widget);
  w.vtable = Widget::kVTable;
  StateLatchInit(g, AddrOf(widget, &Widget::state), kWidgetIdle);
  TimedCallbackSlot::Init(g, AddrOf(widget, &Widget::transitionFrames));
  InputListener::Construct(g, AddrOf(widget, &Widget::input));
  TextObjectConstruct(g, AddrOf(widget, &Widget::primaryText));
  TextObjectConstruct(g, AddrOf(widget, &Widget::secondaryText));
  float z = Zero(g);
  SetPair(w.position, z, z);
  QuadSpriteA::Construct(g, AddrOf(widget, &Widget::panelQuad));
  QuadSpriteD::Construct(g, AddrOf(widget, &Widget::frameQuad));
  GraphicsObjectQuad::Construct(g, AddrOf(widget, &Widget::panelImage));
  QuadSpriteA::Construct(g, AddrOf(widget, &Widget::cursorBar));
  QuadSpriteC::Construct(g, AddrOf(widget, &Widget::cursorEdgeA));
  QuadSpriteC::Construct(g, AddrOf(widget, &Widget::cursorEdgeB));
  SetUp(g, widget);
  return widget;
}

void Widget::Destruct(Guest g, GuestAddr widget) {
  // A derived class may have left its own table here; from this point virtual calls reach the
  // plain widget's operations.
  g.ref<Widget>(widget).vtable = Widget::kVTable;
  QuadSprite::Destruct(g, AddrOf(widget, &Widget::cursorEdgeB));
  QuadSprite::Destruct(g, AddrOf(widget, &Widget::cursorEdgeA));
  QuadSprite::Destruct(g, AddrOf(widget, &Widget::cursorBar));
  GraphicsObject::Destruct(g, AddrOf(widget, &Widget::panelImage));
  QuadSprite::Destruct(g, AddrOf(widget, &Widget::frameQuad));
  QuadSprite::Destruct(g, AddrOf(widget, &Widget::panelQuad));
  TextObjectDestruct(g, AddrOf(widget, &Widget::secondaryText));
  TextObjectDestruct(g, AddrOf(widget, &Widget::primaryText));
  InputListener::Destruct(g, AddrOf(widget, &Widget::input));
}

void Widget::SetUp(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  float one = One(g), z = Zero(g), half = g.f32(addr::kHalf);
  w.pulseTimer = one;
  w.selectedIndex = 0;
  ClearResultFlags(w);
  w.inputEnabled = 1;
  w.acceptMask = kWidgetAcceptBits;
  w.backMask = kWidgetBackBits;
  // With no alternate bits, closedByAltBack stays 0 until an owner sets this mask.
  w.altBackMask = 0u;
  w.claimUiPadOnActivate = 1;

  for (TextObject* t : {&w.primaryText, &w.secondaryText}) {
    t->layer = ui::kUiLayer;
    t->sortKey = ui::kOrderText;
    t->scaleX = one;
    t->scaleY = one;
  }
  w.secondaryText.shadow = 1;  // its first draw-mode byte

  // Bit 0 marks the shared origin as filled. The first widget set up in the process writes it,
  // later ones only read it, and the OR keeps the word's other bits.
  uint32_t guard = g.u32(ui::kPanelOriginGuard);
  if (!(guard & 1u)) {
    g.set_u32(ui::kPanelOriginGuard, guard | 1u);
    SetPair(g.ref<Vec2>(ui::kPanelOrigin), ui::kLayoutX, ui::kLayoutY);
  }
  const Vec2 origin = g.ref<Vec2>(ui::kPanelOrigin);

  GuestAddr panel = AddrOf(widget, &Widget::panelQuad);
  w.panelQuad.header.layer = ui::kUiLayer;
  w.panelQuad.header.sortKey = ui::kOrderPanel;
  SetPair(w.panelQuad.rectangle.pivot, half, half);
  // Zero alpha, zero scale and zero size keep the panel invisible until it is opened. The frame
  // below starts white but likewise with zero alpha and scale.
  SetColour(g, QuadColour(panel), z, z, z, z);
  SetBlendAlphaAt48(g, panel);
  SetPair(w.panelQuad.rectangle.scale, z, z);
  PlaceQuad(w.panelQuad.rectangle, origin, z, z);

  GuestAddr frame = AddrOf(widget, &Widget::frameQuad);
  SetPair(w.frameQuad.rectangle.pivot, half, half);
  w.frameQuad.header.layer = ui::kUiLayer;
  w.frameQuad.header.sortKey = ui::kOrderFrame;
  w.frameQuad.width = one;
  SetColour(g, QuadColour(frame), one, one, one, z);
  SetBlendAdditiveAt48(g, frame);
  SetPair(w.frameQuad.rectangle.scale, z, z);
  PlaceQuad(w.frameQuad.rectangle, origin, z, z);

  GuestAddr image = AddrOf(widget, &Widget::panelImage);
  SetPair(w.panelImage.pivot, half, half);
  w.panelImage.base.layer = ui::kUiLayer;
  w.panelImage.base.sortKey = ui::kOrderPanel;
  w.baseAlpha = g.f32(ui::kPanelAlpha);
  SetColour(g, AddrOf(image, &GraphicsObject::colourA), ui::kImageGrey, ui::kImageGrey,
            ui::kImageGrey, z);
  SetBlendAlphaAt100(g, image);
  SetPair(w.panelImage.scale, one, one);
  w.panelImageEnabled = 0;

  GuestAddr input = AddrOf(widget, &Widget::input);
  InputListener::SetActive(g, input, 1);
  w.input.frozenWithGame = 1;
  InputListener::FetchPadState(g, input);
  InputListener::BindActions(g, input, 0xFF, 32, 2);
  w.input.frozenWithGame = 0;

  // Replaces the zero position from Construct with the layout centre, 640 by 360. The quads above
  // were placed with no size, so they still need a real width and height.
  SetPair(w.position, ui::kLayoutX, ui::kLayoutY);
  w.visible = 1;
  w.width = z;
  w.cursorCycleFrame = 0;
  w.height = z;
  w.cursorCycleIndex = 0;
  w.cursorVisible = 1;
}

void UiQuadPairUpdate(Guest g, GuestAddr widget, float width, float height, uint8_t pad_index) {
  auto& w = g.ref<Widget>(widget);
  // One copy of the position serves both quads, so panel and frame share the same centre.
  const Vec2 position = w.position;
  PlaceQuad(w.panelQuad.rectangle, position, width, height);
  PlaceQuad(w.frameQuad.rectangle, position, width, height);
  w.width = width;
  w.height = height;
  // Kept as a signed byte: pad 3 stays 3, but 255 reads back as -1.
  w.input.memberIndex = int8_t(pad_index);
}

void Widget::SetupFrameVisuals(Guest g, GuestAddr widget, float width, float height,
                               uint8_t shown) {
  static constexpr CursorZeroPoints kZeros{ui::kZeroPointGuard, ui::kZeroPointA, ui::kZeroPointB};
  // The helper gets only the bar's address, so the edges, colours and cycle counters behind
  // cursorBar must keep their layout.
  SetupCursorBar(g, AddrOf(widget, &Widget::cursorBar), width, height, shown, kZeros);
}

void Widget::DrawCursorBar(Guest g, GuestAddr widget) {
  static constexpr CursorPaletteCopy kPalette{ui::kCursorPaletteGuard, ui::kCursorPalette};
  GuestAddr cursor = AddrOf(widget, &Widget::cursorBar);
  StepCursorColours(g, cursor, kPalette);
  DrawCursorQuads(g, cursor);
}

void Widget::SetDrawLayer(Guest g, GuestAddr widget, uint32_t layer) {
  auto& w = g.ref<Widget>(widget);
  w.primaryText.layer = layer;
  w.secondaryText.layer = layer;
  w.panelQuad.header.layer = layer;
  w.frameQuad.header.layer = layer;
  w.panelImage.base.layer = layer;
}

// --- requests and queries --------------------------------------------------------------------

void Widget::RequestState1(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  // The test looks at the current state, not the pending one. An Active widget with a close
  // already requested ignores this call and still closes.
  if (w.state.current == kWidgetActive) return;
  Request(g, w, kWidgetOpeningFromZero);
}

void Widget::RequestState2(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  if (w.state.current == kWidgetActive) return;
  Request(g, w, kWidgetOpeningFromPreset);
}

void Widget::RequestState3(Guest g, GuestAddr widget) {
  Request(g, g.ref<Widget>(widget), kWidgetActive);
}

void Widget::RequestState4(Guest g, GuestAddr widget) {
  Request(g, g.ref<Widget>(widget), kWidgetClosing);
}

void Widget::ForceState5(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  Request(g, w, kWidgetClosed);
  // Request has just cleared closedFlag, and RunClosed raises it only on entry. Without forcing
  // the entry, a widget already Closed would be left with the flag at 0.
  w.state.first = 1;
}

uint32_t Widget::IsInStates1To3(Guest g, GuestAddr widget) {
  int16_t s = g.ref<Widget>(widget).state.current;
  // Relies on the order of the enum: 1 and 2 are opening, 3 is Active, and Closing (4) already
  // answers 0. A request not yet committed does not count.
  return s >= kWidgetOpeningFromZero && s <= kWidgetActive ? 1 : 0;
}

void Widget::SetInputEnabled(Guest g, GuestAddr widget, uint32_t enabled) {
  g.ref<Widget>(widget).inputEnabled = uint8_t(enabled);
}

uint32_t Widget::GetPadPressedBits(Guest g, GuestAddr widget) {
  const auto& w = g.ref<Widget>(widget);
  // Disabled input reads as no bits at all, so both polls below answer 1 and leave the state
  // alone.
  return w.inputEnabled ? uint32_t(w.input.pad.pressed) : 0u;
}

uint32_t Widget::PollAcceptInput(Guest g, GuestAddr widget) {
  uint32_t bits = GetPadPressedBits(g, widget);
  auto& w = g.ref<Widget>(widget);
  if (!(bits & w.acceptMask)) return 1;
  w.closedByAccept = 1;
  // Pending is written directly because Request would clear the closedByAccept flag set just
  // above.
  w.state.pending = kWidgetClosing;
  return 0;
}

uint32_t Widget::PollBackInput(Guest g, GuestAddr widget) {
  uint32_t bits = GetPadPressedBits(g, widget);
  auto& w = g.ref<Widget>(widget);
  uint32_t alt = w.altBackMask;
  if (!(bits & (w.backMask | alt))) return 1;
  // closedByBack covers both masks and closedByAltBack narrows it down. With backMask 0x802000 and
  // altBackMask 0x4000, pressing 0x4000 sets both flags, while 0x2000 sets only closedByBack.
  w.closedByBack = 1;
  if (bits & alt) w.closedByAltBack = 1;
  w.state.pending = kWidgetClosing;
  return 0;
}

float GetScaledTextLineHeight(Guest g, GuestAddr widget) {
  GuestAddr text = AddrOf(widget, &Widget::primaryText);
  return MulS(FontGetLineHeight(g, text), g.ref<Widget>(widget).primaryText.scaleX);
}

void Widget::ShowCursorBarFull(Guest g, GuestAddr widget) {
  g.ref<Widget>(widget).cursorBar.rectangle.scale.y = One(g);
}

uint32_t GetUiPad(Guest g) {
  return g.u32(kUiPadWord);
}
void SetUiPad(Guest g, uint32_t pad) {
  g.set_u32(kUiPadWord, pad);
}

// --- per frame -------------------------------------------------------------------------------

void Widget::Update(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  // The slot number is passed rather than the function, so a derived class's own UpdateState is
  // the one that runs.
  ui::SettleStates(g, widget, kSlotUpdateState, w.state);
  TimedCallbackSlot::Invoke(g, AddrOf(widget, &Widget::transitionFrames));
  // From 1.0 in steps of 1/32, the 32nd update gives exactly 0.0, which is kept because it is not
  // below the floor. The 33rd would give -1/32 and goes back to 1.0.
  float p = SubS(w.pulseTimer, ui::kPulseStep);
  w.pulseTimer = p < ui::kPulseFloor ? One(g) : p;
}

uint32_t Widget::UpdateState(Guest g, GuestAddr widget) {
  // Entry i serves state i + 1: Active (3) takes index 2, which is slot 5. Idle has no entry, so a
  // new state needs both an entry and a slot in this order.
  static constexpr uint32_t kStateSlots[5] = {
      kSlotRunOpeningFromZero, kSlotRunOpeningFromZero + 1, kSlotRunOpeningFromZero + 2,
      kSlotRunOpeningFromZero + 3, kSlotRunOpeningFromZero + 4};
  return ui::DispatchState(g, widget, AddrOf(widget, &Widget::state), kStateSlots);
}

uint32_t Widget::RunOpeningFromZero(Guest g, GuestAddr widget) {
  return RunOpening(g, widget, Zero(g));
}

uint32_t Widget::RunOpeningFromPreset(Guest g, GuestAddr widget) {
  return RunOpening(g, widget, ui::kPresetStartScale);
}

uint32_t Widget::RunActive(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  if (JustEntered(w)) {
    // RequestState3 can arrive here without an opening, so the panel is put in its open form on
    // entry rather than relying on the animation.
    ui::ShowPanelOpen(g, w);
    w.pulseTimer = One(g);
    ClearResultFlags(w);
    // The hook runs after the flags are cleared, so what it sets in them survives. It runs before
    // the pad is claimed, so a change it makes to the UI pad or to claimUiPadOnActivate takes
    // effect at once, but its own memberIndex is overwritten when claiming.
    rex::CallVirtual<void>(g, widget, kSlotOnActivated);
    if (w.claimUiPadOnActivate) w.input.memberIndex = int8_t(uint8_t(GetUiPad(g)));
  }
  // Runs on the entry frame too. Only the low byte of the answer counts, so 0x100 becomes 0.
  return uint8_t(rex::CallVirtual<uint32_t>(g, widget, kSlotUpdateActive));
}

uint32_t Widget::RunClosing(Guest g, GuestAddr widget) {
  return ui::RunPanelClosing<Widget>(g, widget);
}

uint32_t Widget::RunClosed(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  if (JustEntered(w)) {
    // The closedBy flags are not touched here, so an owner that sees closedFlag can still read the
    // cause beside it.
    w.closedFlag = 1;
    ui::ShowPanelClosed(g, w);
  }
  return 1;
}

void SetPrimaryVec2X(Guest g, GuestAddr element, float x) {
  // Only x is written; the element keeps its y.
  g.ref<DisplayObject>(element).position.x = x;
}

}  // namespace qf
