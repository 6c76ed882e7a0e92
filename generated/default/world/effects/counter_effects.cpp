// The counter and clock effects: one digit display each at a fixed place on screen, following a
// game-state number. They never finish; the scene's teardown deletes them. Main thread only.
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_object.h"

namespace qf {
namespace {

constexpr uint32_t kDisplay = offsetof(EffectB23, display);
static_assert(offsetof(EffectB24, display) == kDisplay);

// The member, built by the caller, placed: layer 8, sort key 0, the fixed place, unit scale.
void PlaceCounterDisplay(Guest g, GuestAddr object) {
  DisplayObject& d = g.ref<DisplayObject>(object + kDisplay);
  d.base.layer = kCounterEffectLayer;
  d.base.sortKey = 0;
  d.position.x = g.f32(kCounterEffectX);
  d.position.y = g.f32(kCounterEffectY);
  float unit = g.f32(addr::kCoordHigh);
  d.scale.x = unit;
  d.scale.y = unit;
}

void DrawCounterDisplay(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object + kDisplay, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, object + kDisplay);
}

}  // namespace

GuestAddr EffectB23::Construct(Guest g, GuestAddr object) {
  EffectObject::Construct(g, object);
  g.ref<EffectB23>(object).effect.object.base.vtable = kVTable;
  ConstructDisplayClass<8>(g, object + kDisplay);
  PlaceCounterDisplay(g, object);
  g.ref<EffectB23>(object).shown = 0;
  DisplayObject8::SetNumber(g, object + kDisplay, 0);
  return object;
}

// The shown value rolls one unit a frame toward the defeat count, either way. A count that is off
// (all ones) is followed all the same and shows as the display's maximum.
void EffectB23::Update(Guest g, GuestAddr object) {
  uint32_t target = GameStateView(g).defeatCount;
  EffectB23& e = g.ref<EffectB23>(object);
  uint32_t shown = e.shown;
  if (shown == target) return;
  shown = shown < target ? shown + 1 : shown - 1;
  e.shown = shown;
  DisplayObject8::SetNumber(g, object + kDisplay, shown);
}

void EffectB23::Draw(Guest g, GuestAddr object) {
  DrawCounterDisplay(g, object);
}

GuestAddr EffectB24::Construct(Guest g, GuestAddr object) {
  EffectObject::Construct(g, object);
  g.ref<EffectB24>(object).effect.object.base.vtable = kVTable;
  ConstructDisplayClass<9>(g, object + kDisplay);
  PlaceCounterDisplay(g, object);
  DisplayObject9::SetClockTime(g, object + kDisplay, GameStateView(g).arenaClock);
  return object;
}

void EffectB24::Update(Guest g, GuestAddr object) {
  DisplayObject9::SetClockTime(g, object + kDisplay, GameStateView(g).arenaClock);
}

// Hidden while a stage event runs.
void EffectB24::Draw(Guest g, GuestAddr object) {
  if (GameStateView(g).stageEvent == 0) DrawCounterDisplay(g, object);
}

}  // namespace qf
