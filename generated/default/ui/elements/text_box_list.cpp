/*
 * Shows a row of text boxes, each a panel, a frame and a centred label with its own state latch.
 * The list holds a fixed number of boxes in place and a count of those in use. Adding a text
 * measures it, sizes the box and sends one request; the box's Update then carries that request
 * through its run routines. The row is laid out anew in each Draw from the widths stored by
 * SetText. Updating and drawing walk the whole row rather than the count, so a removed box can
 * finish closing.
 */
#include "quillfang_pch.h"

#include "ui/elements/text_box_list.h"

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using ui::SetPair;

namespace {

// Does no range check: callers keep `i` between 0 and kBoxes - 1.
GuestAddr Box(GuestAddr list, int32_t i) {
  return AddrOf(list, &UiTextBoxList::boxes) + uint32_t(i) * sizeof(UiTextBox);
}

// The text into the next free box and the box's request `slot`; a full row drops it.
void AddWith(Guest g, GuestAddr list, GuestAddr text, uint32_t slot) {
  auto& l = g.ref<UiTextBoxList>(list);
  int32_t n = l.count;
  // A count below 0 (never written so by the list) names no box either.
  if (n > UiTextBoxList::kBoxes - 1 || n < 0) return;
  GuestAddr box = Box(list, n);
  // SetText has to come before the request, because it resets the box's latch and would undo it.
  UiTextBox::SetText(g, box, text);
  rex::CallVirtual<void>(g, box, slot);
  l.count = n + 1;
}

// The request `slot` on every box in use; the count is read again before each.
void ForEachInUse(Guest g, GuestAddr list, uint32_t slot) {
  // The second test keeps the walk inside the row should the count exceed it.
  for (int32_t i = 0; i < g.ref<UiTextBoxList>(list).count && i < UiTextBoxList::kBoxes; ++i) {
    rex::CallVirtual<void>(g, Box(list, i), slot);
  }
}

}  // namespace

// --- the box ---------------------------------------------------------------------------------

void UiTextBox::Construct(Guest g, GuestAddr box) {
  // The box does not clear itself; the list has zeroed its memory before this call. The string
  // must exist before SetUpVisuals, which writes its terminator.
  g.ref<UiTextBox>(box).vtable = rex::ClassTableAddress(g, kUiTextBoxClass);
  StateLatchInit(g, AddrOf(box, &UiTextBox::state), kWidgetIdle);
  TimedCallbackSlot::Init(g, AddrOf(box, &UiTextBox::transitionFrames));
  stl::WString::Construct(g, AddrOf(box, &UiTextBox::text));
  SetVec2Default(g, AddrOf(box, &UiTextBox::position));
  TextObjectConstruct(g, AddrOf(box, &UiTextBox::label));
  QuadSpriteA::Construct(g, AddrOf(box, &UiTextBox::panelQuad));
  QuadSpriteD::Construct(g, AddrOf(box, &UiTextBox::frameQuad));
  SetUpVisuals(g, box);
}

// Reverse order of construction.
void UiTextBox::Destruct(Guest g, GuestAddr box) {
  g.ref<UiTextBox>(box).vtable = rex::ClassTableAddress(g, kUiTextBoxClass);
  QuadSprite::Destruct(g, AddrOf(box, &UiTextBox::frameQuad));
  QuadSprite::Destruct(g, AddrOf(box, &UiTextBox::panelQuad));
  TextObjectDestruct(g, AddrOf(box, &UiTextBox::label));
  stl::WString::Destruct(g, AddrOf(box, &UiTextBox::text));
}

void UiTextBox::SetUpVisuals(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  float one = g.f32(addr::kCoordHigh), z = g.f32(addr::kCoordLow), half = g.f32(addr::kHalf);
  float alpha = g.f32(ui::kPanelAlpha);
  // Emptied in place: its storage stays.
  b.text.length = 0u;
  // The terminator goes with the length, as the text is also handed on as a bare pointer without a
  // length.
  g.set_u16(stl::WString::Data(g, AddrOf(box, &UiTextBox::text)), 0);
  SetPair(b.position, z, z);
  // A box that has never held a text takes no room in the row.
  b.advance = z;

  b.label.layer = ui::kUiLayer;
  b.label.sortKey = ui::kOrderText;
  b.label.scaleX = one;
  b.label.scaleY = one;

  GuestAddr panel = AddrOf(box, &UiTextBox::panelQuad);
  b.panelQuad.header.layer = ui::kUiLayer;
  b.panelQuad.header.sortKey = ui::kOrderPanel;
  Set4Floats(g, ui::QuadColour(panel), z, z, z, alpha);
  SetBlendAlphaAt48(g, panel);
  SetPair(b.panelQuad.rectangle.scale, z, z);
  // A centred pivot makes `position` the middle of the quad, which is what the list's Draw
  // computes.
  SetPair(b.panelQuad.rectangle.pivot, half, half);
  b.baseAlpha = alpha;

  GuestAddr frame = AddrOf(box, &UiTextBox::frameQuad);
  b.frameQuad.header.layer = ui::kUiLayer;
  b.frameQuad.header.sortKey = ui::kOrderFrame;
  Set4Floats(g, ui::QuadColour(frame), one, one, one, z);
  SetBlendAdditiveAt48(g, frame);
  SetPair(b.frameQuad.rectangle.scale, z, z);
  SetPair(b.frameQuad.rectangle.pivot, half, half);
  b.frameQuad.width = one;
}

void UiTextBox::SetText(Guest g, GuestAddr box, GuestAddr text) {
  GuestAddr s = AddrOf(box, &UiTextBox::text), label = AddrOf(box, &UiTextBox::label);
  stl::WString::AssignText(g, s, text);
  // The label measures the text, so its scale must be set before this. If the text is 100 wide,
  // the padding 20 and the gap 8, the quads are 120 wide and the advance is 128.
  float width = AddS(ui::kTextBoxPadX, GetTextWidth(g, label, stl::WString::Data(g, s)));
  float height = AddS(ui::kTextBoxPadY, FontGetLineHeight(g, label));
  auto& b = g.ref<UiTextBox>(box);
  const Vec2 at = b.position;
  ui::PlaceQuad(b.frameQuad.rectangle, at, width, height);
  ui::PlaceQuad(b.panelQuad.rectangle, at, width, height);
  b.advance = AddS(ui::kTextBoxGap, width);
  // Needed when a box is reused. After Clear it may still be Active with only a pending close;
  // RequestState1 would then be refused and the new text would vanish with the old.
  StateLatchInit(g, AddrOf(box, &UiTextBox::state), kWidgetIdle);
}

void UiTextBox::RequestState1(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  // Only an Active box refuses; a closing or closed one turns back to opening.
  if (b.state.current != kWidgetActive) b.state.pending = kWidgetOpeningFromZero;
}

void UiTextBox::RequestState2(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  if (b.state.current != kWidgetActive) b.state.pending = kWidgetOpeningFromPreset;
}

void UiTextBox::RequestState3(Guest g, GuestAddr box) {
  // Goes to the open look without a movement; RunActive applies it on entry.
  g.ref<UiTextBox>(box).state.pending = kWidgetActive;
}

void UiTextBox::RequestState4(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  // As with the sprite pair, the test rests on the order of the states: closing and closed boxes
  // ignore the request.
  if (b.state.current < kWidgetClosing) b.state.pending = kWidgetClosing;
}

void UiTextBox::ForceState5(Guest g, GuestAddr box) {
  g.ref<UiTextBox>(box).state.pending = kWidgetClosed;
}

void UiTextBox::SetDrawLayer(Guest g, GuestAddr box, uint32_t layer) {
  auto& b = g.ref<UiTextBox>(box);
  b.label.layer = layer;
  b.panelQuad.header.layer = layer;
  b.frameQuad.header.layer = layer;
}

void UiTextBox::Update(Guest g, GuestAddr box) {
  ui::SettleStates(g, box, kSlotUpdateState, g.ref<UiTextBox>(box).state);
  TimedCallbackSlot::Invoke(g, AddrOf(box, &UiTextBox::transitionFrames));
}

uint32_t UiTextBox::UpdateState(Guest g, GuestAddr box) {
  // The five run slots must stay consecutive and in the order of states 1 to 5, since they are
  // counted up from the first.
  static constexpr uint32_t kStateSlots[5] = {
      kSlotRunOpeningFromZero, kSlotRunOpeningFromZero + 1, kSlotRunOpeningFromZero + 2,
      kSlotRunOpeningFromZero + 3, kSlotRunOpeningFromZero + 4};
  return ui::DispatchState(g, box, AddrOf(box, &UiTextBox::state), kStateSlots);
}

uint32_t UiTextBox::RunOpeningFromZero(Guest g, GuestAddr box) {
  return ui::RunPanelOpening<UiTextBox>(g, box, g.f32(addr::kCoordLow));
}

uint32_t UiTextBox::RunOpeningFromPreset(Guest g, GuestAddr box) {
  // Differs from the opening from zero in the start scale alone.
  return ui::RunPanelOpening<UiTextBox>(g, box, ui::kPresetStartScale);
}

uint32_t UiTextBox::RunActive(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  // Entry work only. A box added as shown has had no opening, so its quads still have scale 0
  // until this call.
  if (b.state.changed) ui::ShowPanelOpen(g, b);
  return 1;
}

uint32_t UiTextBox::RunClosing(Guest g, GuestAddr box) {
  return ui::RunPanelClosing<UiTextBox>(g, box);
}

uint32_t UiTextBox::RunClosed(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  // Needed because Draw still registers the quads of a closed box; a forced close reaches this
  // without a closing movement.
  if (b.state.changed) ui::ShowPanelClosed(g, b);
  return 1;
}

void UiTextBox::Draw(Guest g, GuestAddr box) {
  auto& b = g.ref<UiTextBox>(box);
  if (b.state.current == kWidgetIdle) return;
  // Copied at each Draw because the list moves `position` just before; the place given in SetText
  // is out of date by then.
  b.panelQuad.rectangle.position = b.position;
  ui::RefreshAndRegister(g, AddrOf(box, &UiTextBox::panelQuad));
  b.frameQuad.rectangle.position = b.position;
  ui::RefreshAndRegister(g, AddrOf(box, &UiTextBox::frameQuad));
  GuestAddr label = AddrOf(box, &UiTextBox::label);
  // Text appears only once the box is fully open, so it never stands outside a half-open panel.
  if (b.state.current == kWidgetActive && b.text.length != 0u) {
    // The colour is passed by guest address, so it needs guest stack memory, held until the end of
    // this block.
    rex::GuestStackFrame frame(g, sizeof(Vec4));
    float one = g.f32(addr::kCoordHigh);
    Set4Floats(g, frame.addr(), one, one, one, one);
    TextObjectDrawString(g, label, AddrOf(box, &UiTextBox::position), frame.addr(),
                         stl::WString::Data(g, AddrOf(box, &UiTextBox::text)),
                         kTextAlignCentre | kTextCentreVertically);
  }
  RegisterQuadListIfAny(g, label);
}

// --- the list --------------------------------------------------------------------------------

GuestAddr UiTextBoxList::Construct(Guest g, GuestAddr list) {
  GuestMemset(g.base, list, 0, sizeof(UiTextBoxList));
  g.ref<UiTextBoxList>(list).vtable = UiTextBoxList::kVTable;
  StateLatchInit(g, AddrOf(list, &UiTextBoxList::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(list, &UiTextBoxList::transitionFrames));
  for (int32_t i = 0; i < kBoxes; ++i) UiTextBox::Construct(g, Box(list, i));
  g.ref<UiTextBoxList>(list).count = 0;
  return list;
}

void UiTextBoxList::Destruct(Guest g, GuestAddr list) {
  g.ref<UiTextBoxList>(list).vtable = UiTextBoxList::kVTable;
  // Last box first, the reverse of construction.
  for (int32_t i = kBoxes - 1; i >= 0; --i) UiTextBox::Destruct(g, Box(list, i));
}

void UiTextBoxList::Clear(Guest g, GuestAddr list) {
  // Hiding must precede the reset: the walk is bounded by the count, and at 0 it would reach no
  // box.
  rex::CallVirtual<void>(g, list, kSlotHideAll);
  g.ref<UiTextBoxList>(list).count = 0;
}

void UiTextBoxList::Add(Guest g, GuestAddr list, GuestAddr text) {
  AddWith(g, list, text, UiTextBox::kSlotRequestState1);
}

void UiTextBoxList::AddShown(Guest g, GuestAddr list, GuestAddr text) {
  AddWith(g, list, text, UiTextBox::kSlotRequestState3);
}

// The box is measured and keeps its room in the row while closed; OpenAll or ReopenAll can bring
// it up later.
void UiTextBoxList::AddHidden(Guest g, GuestAddr list, GuestAddr text) {
  AddWith(g, list, text, UiTextBox::kSlotForceState5);
}

void UiTextBoxList::RemoveLast(Guest g, GuestAddr list) {
  auto& l = g.ref<UiTextBoxList>(list);
  int32_t n = l.count;
  if (n < 1) return;
  l.count = n - 1;
  // With a count of 3, box 2 closes and the count becomes 2. The box keeps its text and width
  // while it closes, but an Add in the meantime takes it over at once. The test skips a count
  // beyond the row.
  if (n - 1 < kBoxes) rex::CallVirtual<void>(g, Box(list, n - 1), UiTextBox::kSlotRequestState4);
}

// Nothing to prepare: sizes come from SetText and positions from Draw.
void UiTextBoxList::Prepare(Guest, GuestAddr) {}

// Boxes already Active ignore this, so it opens just those that are not.
void UiTextBoxList::OpenAll(Guest g, GuestAddr list) {
  ForEachInUse(g, list, UiTextBox::kSlotRequestState1);
}

void UiTextBoxList::ReopenAll(Guest g, GuestAddr list) {
  ForEachInUse(g, list, UiTextBox::kSlotRequestState2);
}

void UiTextBoxList::CloseAll(Guest g, GuestAddr list) {
  ForEachInUse(g, list, UiTextBox::kSlotRequestState4);
}

void UiTextBoxList::HideAll(Guest g, GuestAddr list) {
  ForEachInUse(g, list, UiTextBox::kSlotForceState5);
}

void UiTextBoxList::SetDrawLayer(Guest g, GuestAddr list, uint32_t layer) {
  // Unused boxes are included, since adding a text later does not set a layer.
  for (int32_t i = 0; i < kBoxes; ++i) {
    rex::CallVirtual<void>(g, Box(list, i), UiTextBox::kSlotSetDrawLayer, layer);
  }
}

void UiTextBoxList::UpdateAll(Guest g, GuestAddr list) {
  // Goes past the count so that a box just removed still runs its closing.
  for (int32_t i = 0; i < kBoxes; ++i) {
    rex::CallVirtual<void>(g, Box(list, i), UiTextBox::kSlotUpdate);
  }
}

void UiTextBoxList::Draw(Guest g, GuestAddr list) {
  float x = ui::kTextBoxRowX, half = g.f32(addr::kHalf);
  for (int32_t i = 0; i < kBoxes; ++i) {
    GuestAddr box = Box(list, i);
    auto& b = g.ref<UiTextBox>(box);
    // `x` is the left edge of the box's share and the position its middle, x + advance / 2. From
    // 100 with advances 60 and 40, the middles are 130 and 180. It is written before the box's
    // Draw, which copies it to the quads.
    SetPair(b.position, FmaddS(b.advance, half, x), ui::kTextBoxRowY);
    rex::CallVirtual<void>(g, box, UiTextBox::kSlotDraw);
    // Boxes in use come first, so a width left in a removed box cannot shift them.
    x = AddS(x, b.advance);
  }
}

}  // namespace qf
