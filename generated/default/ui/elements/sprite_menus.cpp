/*
 * Advances the pictures of three sprite menus by one frame, with extra motion chosen by the
 * selected item. The chosen effect first changes wobble, position or display objects, and then all
 * the menu's pictures are updated, whatever the selection. The decorated menu also runs one
 * countdown, shared by its swing and its timed effect, and steps it after the pictures.
 */
#include "quillfang_pch.h"

#include <type_traits>

#include "ui/elements/sprite_menus.h"

#include "core/drawing/fader.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"
#include "world/display/menu_effects.h"
#include "world/display/trig_ease.h"

namespace qf {

namespace {

// Pictures lie 580 bytes apart from +1876 on, so picture 2 is at 1876 + 2 * 580 = 3036. The index
// is not checked.
template <class Menu>
GuestAddr SpriteAt(GuestAddr menu, uint32_t i) {
  return AddrOf(menu, &Menu::sprites) + i * sizeof(StatefulSprite);
}

template <class Menu>
void UpdateAll(Guest g, GuestAddr menu) {
  // Taken from the member array: 4, 6 or 8 pictures by menu type.
  constexpr uint32_t kCount = std::extent_v<decltype(Menu::sprites)>;
  for (uint32_t i = 0; i < kCount; ++i) StatefulSprite::Update(g, SpriteAt<Menu>(menu, i));
}

template <class Menu>
void WobblePair(Guest g, GuestAddr menu) {
  StatefulSprite::StepWobble(g, SpriteAt<Menu>(menu, 1));
  StatefulSprite::StepWobble(g, SpriteAt<Menu>(menu, 2));
}

int32_t Selected(Guest g, GuestAddr menu) {
  return g.ref<Widget>(menu).selectedIndex;
}

// The swing: every 40 frames both pictures turn round; in between each eases from one end to the
// other by the countdown's progress.
void Swing(Guest g, GuestAddr menu) {
  auto& m = g.ref<DecoratedMenuWidget>(menu);
  GuestAddr timer = AddrOf(menu, &DecoratedMenuWidget::effectTimer);
  if (m.effectTimer.count < 1) {
    m.effectTimer.count = ui::kSwingFrames;
    m.effectTimer.total = ui::kSwingFrames;
    for (uint32_t i : {1u, 2u}) {
      StatefulSprite& s = m.sprites[i];
      // Each picture keeps its own phase, so two with different phases move in opposite
      // directions.
      s.phase = s.phase == 0u ? 1u : 0u;
    }
  }
  // Read after the restart above, so a new pass begins from the full count of 40.
  float t = GetProgressRatio(g, timer);
  float a = g.f32(ui::kSwingOffsetA), b = g.f32(ui::kSwingOffsetB);
  for (uint32_t i : {1u, 2u}) {
    StatefulSprite& s = m.sprites[i];
    s.sprite.position.x = s.phase == 0u ? TrigEaseLerp(g, a, b, t) : TrigEaseLerp(g, b, a, t);
  }
}

void CircleEffect(Guest g, GuestAddr menu) {
  auto& m = g.ref<DecoratedMenuWidget>(menu);
  if (m.sprites[1].sprite.base.animation != ui::kCircleEffectAnimation) {
    // Clearing the flag makes the next showing of the animation draw new offsets and reset the
    // quads.
    m.circleEffectStarted = 0;
    return;
  }
  GuestAddr circle = AddrOf(menu, &DecoratedMenuWidget::circleEffect);
  GuestAddr quads = AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads);
  // Without this flag the effect would start over on each frame.
  if (m.circleEffectStarted == 0) {
    m.circleEffectStarted = 1;
    RandomOffsetPair(g, circle);
    DisplayObject45::ResetFadeSpin(g, quads);  // also DisplayObject47's reset
  }
  DisplayObject46::StepBurst(g, circle);
  DisplayObject47StepFadeSpin(g, quads);
}

void TimedEffect(Guest g, GuestAddr menu) {
  auto& m = g.ref<DecoratedMenuWidget>(menu);
  GuestAddr a = AddrOf(menu, &DecoratedMenuWidget::timedEffectA);
  GuestAddr b = AddrOf(menu, &DecoratedMenuWidget::timedEffectB);
  // Both objects are reset in the same frame, once per 120-frame countdown, which keeps them in
  // step.
  if (m.effectTimer.count < 1) {
    m.effectTimer.count = ui::kTimedEffectFrames;
    m.effectTimer.total = ui::kTimedEffectFrames;
    DisplayObject44::ResetFadeSpin(g, a);
    DisplayObject45::ResetFadeSpin(g, b);
  }
  DisplayObject44StepFadeSpin(g, a);
  DisplayObject45StepFadeSpin(g, b);
}

}  // namespace

void FourSpriteMenuWidget::UpdateSprites(Guest g, GuestAddr menu) {
  int32_t selected = Selected(g, menu);
  if (selected == 4) {
    WobblePair<FourSpriteMenuWidget>(g, menu);
  } else if (selected == 7) {
    Vec2& at = g.ref<FourSpriteMenuWidget>(menu).sprites[1].sprite.position;
    float y = rex::ppc::SubS(at.y, g.f32(addr::kCoordHigh));
    // A y equal to the limit stays; below it the picture lands exactly on the wrap value, and the
    // overshoot is dropped.
    at.y = y < g.f32(ui::kScrollWrapLimit) ? g.f32(ui::kScrollWrapTo) : y;
  }
  UpdateAll<FourSpriteMenuWidget>(g, menu);
}

void SixSpriteMenuWidget::UpdateSprites(Guest g, GuestAddr menu) {
  UpdateAll<SixSpriteMenuWidget>(g, menu);
}

void DecoratedMenuWidget::UpdateDecorations(Guest g, GuestAddr menu) {
  int32_t selected = Selected(g, menu);
  switch (selected) {
    case 0:
      WobblePair<DecoratedMenuWidget>(g, menu);
      break;
    case 2:
      Swing(g, menu);
      break;
    case 4:
      CircleEffect(g, menu);
      break;
    case 5:
      TimedEffect(g, menu);
      break;
    default:
      break;
  }
  UpdateAll<DecoratedMenuWidget>(g, menu);
  // Runs for every selection, also for items that have no effect.
  TimedCallbackSlot::Invoke(g, AddrOf(menu, &DecoratedMenuWidget::effectTimer));
  // Placed after the update so that a frame changed by it counts at once. Only y differs: 300 on
  // frame 0, 320 on the others.
  if (selected == 2) {
    StatefulSprite& s = g.ref<DecoratedMenuWidget>(menu).sprites[4];
    bool zero = s.sprite.base.frame == 0;
    s.sprite.position.x = zero ? ui::kFrameZeroOffsetX : ui::kOtherFrameOffsetX;
    s.sprite.position.y = zero ? ui::kFrameZeroOffsetY : ui::kOtherFrameOffsetY;
  }
}

}  // namespace qf
