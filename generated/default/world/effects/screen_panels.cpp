// The unfolding panels' updates and shared draw, and the slide-in display's steps and draw.
// Main thread only.
#include "world/effects/screen_panels.h"
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/frame_animators.h"
#include "world/display/trig_ease.h"
#include "world/effects/layered_draws.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using rex::ppc::MulAddS;
using rex::ppc::SubS;
using rex::ppc::ToInt32;

// Runs panels through tables of timed states and slides another display into its resting place. A
// panel update commits the latch, finds the row of the current state, prepares the fields and
// timer on entry, then derives scale or alpha from the time left and asks for the next state at
// zero. The draw passes the display's values on to the sprite. The slide-in step moves the
// object's position words, which its own draw turns into screen coordinates; it starts and reads
// its timer but does not tick it. The panel offsets come from EffectC28 and serve all three panel
// classes, so their layouts must agree.
constexpr uint32_t kDisplay = offsetof(EffectC28, display);
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);
constexpr uint32_t kTimer = offsetof(EffectC28, timer);

// The entry's field stores of a timed step.
void EnterPanelStep(Guest g, GuestAddr object, const panels::State& s) {
  EffectC28& e = g.ref<EffectC28>(object);
  const float one = g.f32(addr::kCoordHigh), zero = g.f32(addr::kCoordLow);
  switch (s.step) {
    case panels::kUnfoldY:
      e.display.scale.x = one;
      e.display.scale.y = zero;
      break;
    case panels::kUnfoldX:
      // Alpha returns to full here, so a lowered value does not carry over into this unfolding.
      e.display.base.colourA[3] = one;
      e.display.scale.x = zero;
      e.display.scale.y = one;
      break;
    case panels::kHold:
    case panels::kFade:
    case panels::kFinish:
      break;
  }
  // The finish state never gets here, because the update returns before the entry work.
  TimedCallbackSlot::Start(g, object + kTimer, s.frames);
}

template <size_t N>
void UpdatePanel(Guest g, GuestAddr object, const panels::State (&states)[N]) {
  EffectC28& e = g.ref<EffectC28>(object);
  StateLatchCommit(g, AddrOf(object, &EffectC28::latch));
  const int16_t current = e.latch.current;
  // States compare unsigned: past the table only the tick runs.
  if (uint16_t(current) < N) {
    const panels::State& s = states[uint16_t(current)];
    // Ends the panel at once: this row's sound, picture change and timer are not used, and the
    // tick is skipped.
    if (s.step == panels::kFinish) {
      e.base.effect.object.finished = 1;
      return;
    }
    // Runs on the first update of a state. The timer must be started here before the ratio is read
    // below, or the first frame would use the countdown of the previous state.
    if (e.latch.changed) {
      if (s.soundAt == panels::kBeforeEntry) TriggerSoundEffect(g, s.sound, 0);
      if (s.secondPicture) SetAnimationIndex1(g, object + kDisplay);
      EnterPanelStep(g, object, s);
      if (s.secondPicture) SpriteObjectPlayAnimation(g, object + kSprite, panels::kSecondAnimation);
      if (s.soundAt == panels::kAfterEntry) TriggerSoundEffect(g, s.sound, 0);
    }
    const float one = g.f32(addr::kCoordHigh), zero = g.f32(addr::kCoordLow);
    const float ratio = GetProgressRatio(g, object + kTimer);
    switch (s.step) {
      case panels::kUnfoldY:
        // The ratio falls from 1 to 0, so the scale grows as one minus the ratio: 0.25 left gives
        // 0.75.
        e.display.scale.y = MulAddS(ratio, zero, SubS(one, ratio));
        break;
      case panels::kUnfoldX:
        e.display.scale.x = MulAddS(ratio, zero, SubS(one, ratio));
        break;
      case panels::kFade:
        // The reverse blend: alpha equals the ratio, so 0.25 left gives 0.25.
        e.display.base.colourA[3] = MulAddS(SubS(one, ratio), zero, ratio);
        break;
      case panels::kHold:
      case panels::kFinish:
        break;
    }
    if (s.soundAt == panels::kAtMark && e.timer.count == s.mark) {
      TriggerSoundEffect(g, s.sound, 0);
    }
    // The count is tested before the tick, so a state of 8 frames gets 9 updates, with counts 8
    // down to 0. The last one writes the end value, and the new state starts at the next update's
    // commit.
    if (e.timer.count <= 0) e.latch.pending = int16_t(current + 1);
  }
  TimedCallbackSlot::Invoke(g, object + kTimer);
}

}  // namespace

void EffectC28::Update(Guest g, GuestAddr object) {
  UpdatePanel(g, object, panels::kEffectC28);
}
void EffectC29::Update(Guest g, GuestAddr object) {
  UpdatePanel(g, object, panels::kEffectC29);
}
void EffectC30::Update(Guest g, GuestAddr object) {
  UpdatePanel(g, object, panels::kEffectC30);
}

void EffectC28::Draw(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object + kDisplay, GraphicsObject::kSlotUpdateVertices);
  // Copied on each draw so that the unfolding scale reaches the sprite too, through the panels'
  // own factor.
  CopyDisplayToSprite(g, object + kDisplay, object + kSprite, kPanelSpriteScale);
  rex::CallVirtual<void>(g, object + kSprite, Fighter::kSpriteSlotPrepareDraw);
  RegisterSpriteOrDisplay(g, object + kSprite, object + kDisplay);
}

uint32_t EffectC51::StepSlideIn(Guest g, GuestAddr object) {
  constexpr int16_t kWait = 0, kSlide = 1, kRest = 2;
  EffectC51& e = g.ref<EffectC51>(object);
  StateLatchCommit(g, AddrOf(object, &EffectC51::latch));
  BodyRecord& b = e.effect.object.body;
  const int16_t current = e.latch.current;
  const auto advance = [&] {
    // The change takes effect at the next commit. The step returns 0 on an update that asks for a
    // new state and 1 on the others.
    e.latch.pending = int16_t(current + 1);
    return 0u;
  };
  switch (uint16_t(current)) {
    case kWait:
      if (e.latch.changed) TimedCallbackSlot::Start(g, AddrOf(object, &EffectC51::timer), e.wait);
      return e.timer.count <= 0 ? advance() : 1u;
    case kSlide: {
      if (e.latch.changed) {
        TimedCallbackSlot::Start(g, AddrOf(object, &EffectC51::timer), kSlideFrames);
      }
      // From the start position (ratio 1) to the resting one (ratio 0); the words as plain
      // integers, the results truncated and saturated.
      const float ratio = GetProgressRatio(g, AddrOf(object, &EffectC51::timer));
      for (int i = 0; i < 2; ++i) {
        b.position[i] = ToInt32(
            TrigEaseLerp(g, float(b.velocity[i].get()), float(b.acceleration[i].get()), ratio));
      }
      return e.timer.count >= 1 ? 1u : advance();
    }
    case kRest:
      if (e.latch.changed) {
        // Sets the exact resting words once. The slide went through floats, which cannot hold
        // every integer above 24 bits: 16777217 would come back as 16777216.
        b.position[0] = b.velocity[0].get();
        b.position[1] = b.velocity[1].get();
      }
      return 1;
    default:
      return 1;
  }
}

void EffectC51::Draw(Guest g, GuestAddr object) {
  EffectC51& e = g.ref<EffectC51>(object);
  const GameObject& o = e.effect.object;
  // The integer parts (upper halves) of the 16.16 words, as signed screen pixels.
  e.display.position.x = float(int16_t(uint32_t(o.body.position[0].get()) >> 16));
  // The cast restores the sign that the unsigned shift drops: 0xFFFF8000 gives -1, not 65535.
  e.display.position.y = float(int16_t(uint32_t(o.body.position[1].get()) >> 16));
  e.display.base.sortKey = EffectSortKey(o);
  rex::CallVirtual<void>(g, AddrOf(object, &EffectC51::display),
                         GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, AddrOf(object, &EffectC51::display));
}

}  // namespace qf
