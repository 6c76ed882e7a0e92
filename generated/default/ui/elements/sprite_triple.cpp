/*
 * Gives the shared cursor-bar routines a stand-alone object to work on. Setup, colour steps and
 * drawing are passed on with the address of the bar, behind which the edges, colours, cycle
 * counters and visible flag lie in a widget's layout. The class itself adds the position, the
 * vertical growth, the layer and the order key. An owner constructs it, calls SetupVisuals for the
 * size, then steps and draws it.
 */
#include "quillfang_pch.h"

#include "ui/elements/sprite_triple.h"

#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

namespace {

// The block's base for the shared routines. Counted from here the edges lie at +148 and +272 and
// the visible flag at +436, so a field moved within the block breaks them.
GuestAddr Cursor(GuestAddr triple) {
  return AddrOf(triple, &UiSpriteTriple::cursorBar);
}

}  // namespace

GuestAddr UiSpriteTriple::Construct(Guest g, GuestAddr triple) {
  GuestMemset(g.base, triple, 0, sizeof(UiSpriteTriple));
  auto& t = g.ref<UiSpriteTriple>(triple);
  t.vtable = rex::ClassTableAddress(g, kUiSpriteTripleClass);
  QuadSpriteA::Construct(g, AddrOf(triple, &UiSpriteTriple::cursorBar));
  QuadSpriteC::Construct(g, AddrOf(triple, &UiSpriteTriple::cursorEdgeA));
  QuadSpriteC::Construct(g, AddrOf(triple, &UiSpriteTriple::cursorEdgeB));
  t.cursorCycleFrame = 0;
  t.cursorCycleIndex = 0;
  // The one cursor field whose starting value differs from the cleared memory.
  t.cursorVisible = 1;
  return triple;
}

void UiSpriteTriple::Destruct(Guest g, GuestAddr triple) {
  g.ref<UiSpriteTriple>(triple).vtable = rex::ClassTableAddress(g, kUiSpriteTripleClass);
  QuadSprite::Destruct(g, AddrOf(triple, &UiSpriteTriple::cursorEdgeB));
  QuadSprite::Destruct(g, AddrOf(triple, &UiSpriteTriple::cursorEdgeA));
  QuadSprite::Destruct(g, AddrOf(triple, &UiSpriteTriple::cursorBar));
}

GuestAddr UiSpriteTriple::Destroy(Guest g, GuestAddr triple, uint32_t flags) {
  Destruct(g, triple);
  if (flags & 1u) crt::OperatorDelete(g, triple);
  return triple;
}

void UiSpriteTriple::SetupVisuals(Guest g, GuestAddr triple, float width, float height,
                                  uint8_t shown) {
  // Guard and points belonging to this class, handed over so that the shared setup works on them.
  static constexpr CursorZeroPoints kZeros{ui::kTripleZeroPointGuard, ui::kTripleZeroPointA,
                                           ui::kTripleZeroPointB};
  SetupCursorBar(g, Cursor(triple), width, height, shown, kZeros);
}

// Moves the bar alone; the edges' positions are not written here.
void UiSpriteTriple::SetBarPosition(Guest g, GuestAddr triple, float x, float y) {
  ui::SetPair(g.ref<UiSpriteTriple>(triple).cursorBar.rectangle.position, x, y);
}

void UiSpriteTriple::SetBarScaleY(Guest g, GuestAddr triple, float scale) {
  g.ref<UiSpriteTriple>(triple).cursorBar.rectangle.scale.y = scale;
}

void UiSpriteTriple::StepAnimation(Guest g, GuestAddr triple) {
  static constexpr CursorPaletteCopy kPalette{ui::kTriplePaletteGuard, ui::kTriplePalette};
  auto& scale = g.ref<UiSpriteTriple>(triple).cursorBar.rectangle.scale;
  // Each call computes y * factor + addend, so the bar closes in on addend / (1 - factor) with
  // shrinking steps. Were they 0.8 and 0.2, a collapsed bar would go 0, 0.2, 0.36 and on towards
  // 1.
  scale.y = rex::ppc::FmaddS(scale.y, ui::kTripleGrowFactor, ui::kTripleGrowAddend);
  StepCursorColours(g, Cursor(triple), kPalette);
}

// No visibility test at this level: the flag lies in the block that is passed on.
void UiSpriteTriple::Draw(Guest g, GuestAddr triple) {
  DrawCursorQuads(g, Cursor(triple));
}

uint8_t UiSpriteTriple::GetCursorVisible(Guest g, GuestAddr triple) {
  return g.ref<UiSpriteTriple>(triple).cursorVisible;
}

void UiSpriteTriple::SetCursorVisible(Guest g, GuestAddr triple, uint8_t visible) {
  g.ref<UiSpriteTriple>(triple).cursorVisible = visible;
}

void UiSpriteTriple::SetDrawLayer(Guest g, GuestAddr triple, uint32_t layer) {
  auto& t = g.ref<UiSpriteTriple>(triple);
  t.cursorBar.header.layer = layer;
  t.cursorEdgeB.header.layer = layer;
  t.cursorEdgeA.header.layer = layer;
}

// Bar and edges get the same key, so the key does not order them among themselves.
void UiSpriteTriple::SetOrderKey(Guest g, GuestAddr triple, int32_t key) {
  auto& t = g.ref<UiSpriteTriple>(triple);
  t.cursorBar.header.sortKey = key;
  t.cursorEdgeB.header.sortKey = key;
  t.cursorEdgeA.header.sortKey = key;
}

}  // namespace qf
