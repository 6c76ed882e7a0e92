// The rising popups' update (one routine over the rows of rising_popups.h) and their draws.
// Main thread only.
#include "world/effects/rising_popups.h"
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/effects/layered_draws.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::SubS;

constexpr int16_t kHold = 0;
constexpr int16_t kFade = 1;
// What the rise's velocity gains each frame (0.375).
constexpr int32_t kRiseSlowing = 0x6000;

bool StageEventRuns(Guest g) {
  return GameStateView(g).stageEvent != 0;
}

// A single-picture popup: the display placed, the sprite copied from it, one of them registered.
void DrawPicturePopup(Guest g, GuestAddr object, GuestAddr display, GuestAddr offset) {
  if (StageEventRuns(g)) return;
  PlaceDisplayMember(g, object, display, offset);
  const GuestAddr sprite = AddrOf(object, &SpriteEffectObject::sprite);
  CopyDisplayToSprite(g, display, sprite);
  g.ref<SpriteObjectA>(sprite).base.sortKey = EffectSortKey(g.ref<GameObject>(object));
  rex::CallVirtual<void>(g, sprite, Fighter::kSpriteSlotPrepareDraw);
  RegisterSpriteOrDisplay(g, sprite, display);
}

struct NumberRow {
  uint8_t Settings::*option;
  uint16_t display, offset;  // offset 0: none
  uint16_t sprites, count, firstX;
  GuestAddr gap;      // between sprites
  GuestAddr lastGap;  // before the last sprite, 0: the same gap
};

// A number popup: hidden by its option or a stage event; otherwise the display placed and the
// row of sprites laid out from its position at the display-to-sprite scale.
void DrawNumberPopup(Guest g, GuestAddr object, const NumberRow& row) {
  if ((g.ref<Settings>(GetSettings(g)).*row.option) == 0) return;
  if (StageEventRuns(g)) return;
  const GuestAddr display = object + row.display;
  PlaceDisplayMember(g, object, display, row.offset ? object + row.offset : 0);
  const DisplayObject& d = g.ref<DisplayObject>(display);
  const float k = g.f32(addr::kFloat82000E7C);
  const float sx = rex::ppc::MulS(k, d.scale.x), sy = rex::ppc::MulS(k, d.scale.y);
  const float y = d.position.y;
  float x = AddS(g.f32(object + row.firstX), d.position.x);
  const int32_t count = g.s32(object + row.count);
  const int32_t key = EffectSortKey(g.ref<GameObject>(object));
  for (int32_t i = 0; i < count; ++i) {
    const GuestAddr sprite = object + row.sprites + uint32_t(sizeof(SpriteObjectA)) * uint32_t(i);
    SpriteObjectA& s = g.ref<SpriteObjectA>(sprite);
    s.position.x = x;
    s.position.y = y;
    s.scale.x = sx;
    s.scale.y = sy;
    s.base.sortKey = key;
    rex::CallVirtual<void>(g, sprite, Fighter::kSpriteSlotPrepareDraw);
    const bool before_last = row.lastGap != 0 && i == count - 2;
    x = AddS(x, g.f32(before_last ? row.lastGap : row.gap));
  }
  if (!DisplayModeIs1(g)) {
    RegisterDrawable(g, display);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    RegisterDrawable(g, object + row.sprites + uint32_t(sizeof(SpriteObjectA)) * uint32_t(i));
  }
}

}  // namespace

void UpdateRisingPopup(Guest g, GuestAddr object, const popups::Popup& row) {
  StateLatchCommit(g, object + row.latch);
  StateLatch& latch = g.ref<StateLatch>(object + row.latch);
  TimedCallbackSlot& timer = g.ref<TimedCallbackSlot>(object + row.timer);
  switch (latch.current.get()) {
    case kHold:
      if (latch.changed) TimedCallbackSlot::Start(g, object + row.timer, row.hold);
      if (timer.count <= 0) latch.pending = int16_t(latch.current + 1);
      break;
    case kFade: {
      if (latch.changed) TimedCallbackSlot::Start(g, object + row.timer, row.fade);
      if (timer.count <= 0) {
        g.ref<GameObject>(object).finished = 1;
        return;
      }
      const float k = DivS(float(timer.count.get()), float(timer.total.get()));
      const float c1 = g.f32(addr::kCoordHigh), c2 = g.f32(addr::kCoordLow);
      g.ref<DisplayObject>(object + row.display).base.colourA[3] = FmaddS(SubS(c1, k), c2, k);
      break;
    }
    default:
      break;
  }
  TimedCallbackSlot::Invoke(g, object + row.timer);
  // The popups keep their rise speed in the body's y acceleration word (+40), where their
  // constructors start it; the velocity words are not theirs.
  BodyRecord& b = g.ref<GameObject>(object).body;
  const int32_t v = b.acceleration[1];
  const int32_t slowed = int32_t(uint32_t(v) + uint32_t(kRiseSlowing));
  b.acceleration[1] = slowed;
  b.position[1] = int32_t(uint32_t(b.position[1].get()) + uint32_t(v));
  if (slowed > row.speedLimit) b.acceleration[1] = row.speedLimit;
  if (row.count == 0) return;
  const int32_t count = g.s32(object + row.count);
  for (int32_t i = 0; i < count; ++i) {
    const GuestAddr sprite = object + row.sprites + uint32_t(sizeof(SpriteObjectA)) * uint32_t(i);
    SpriteObjectSetFrame(g, sprite, 0);
    SpriteObjectStepAnimation(g, sprite, 1);
  }
}

void EffectC24::Draw(Guest g, GuestAddr object) {
  DrawPicturePopup(g, object, AddrOf(object, &EffectC24::display), 0);
}

void EffectC27::Draw(Guest g, GuestAddr object) {
  DrawPicturePopup(g, object, AddrOf(object, &EffectC27::display),
                   AddrOf(object, &EffectC27::offset));
}

void EffectC25::Draw(Guest g, GuestAddr object) {
  DrawNumberPopup(g, object,
                  {&Settings::optionSwitchA, offsetof(EffectC25, display), 0,
                   offsetof(EffectC25, sprites), offsetof(EffectC25, count),
                   offsetof(EffectC25, firstX), addr::kFixedPitchWide, kNumberPopupLastGap});
}

void EffectC26::Draw(Guest g, GuestAddr object) {
  DrawNumberPopup(
      g, object,
      {&Settings::optionSwitchB, offsetof(EffectC26, display), offsetof(EffectC26, offset),
       offsetof(EffectC26, sprites), offsetof(EffectC26, count), offsetof(EffectC26, firstX),
       addr::kFloat820011E4, 0});
}

// No stage-event test: the popup over its owner shows during events too.
void EffectC53::Draw(Guest g, GuestAddr object) {
  const GuestAddr display = AddrOf(object, &EffectC53::display);
  PlaceDisplayMember(g, object, display, AddrOf(object, &EffectC53::offset));
  RegisterDrawable(g, display);
}

}  // namespace qf
