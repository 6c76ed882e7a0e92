/*
 * Plays a sprite through its owner's step list with a small state machine. Update repeats
 * StepSequence until it answers 1, then invokes the countdown slot and steps the animation. Choose
 * turns a step's duration into one of three playing states, and a finished step advances the index
 * and goes back to Choose within the same Update. A scale wobble and an allocator for 8-byte
 * records stand beside the playback and do not depend on it.
 */
#include "quillfang_pch.h"

#include "core/shared/step_until_done.h"
#include "ui/elements/stateful_sprite.h"

#include "core/containers/guest_containers.h"
#include "core/maths/vector_routines.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"

namespace qf {

namespace {

uint32_t StepCount(Guest g, GuestAddr sprite) {
  return GuestVectorCount(g, AddrOf(sprite, &StatefulSprite::steps), sizeof(SequenceStep));
}

// Entering a playing state: the step's animation from its start frame, looping or not.
void StartStep(Guest g, GuestAddr sprite, const SequenceStep& step, uint8_t looping) {
  // The animation is started before the frame is set, since `startFrame` counts within the new
  // animation.
  SpriteObjectRestartAnimation(g, sprite, step.animation);
  SpriteObjectSetFrame(g, sprite, step.startFrame);
  g.ref<StatefulSprite>(sprite).sprite.base.loop = looping;
}

// A step without `autoResume` stays on its hold frame until something else releases it.
void ResumeIfHeld(Guest g, GuestAddr sprite, const SequenceStep& step) {
  if (step.autoResume && g.ref<StatefulSprite>(sprite).sprite.base.hold) {
    SpriteObjectResumeHold(g, sprite);
  }
}

int32_t Advance(StatefulSprite& s, uint32_t count) {
  uint32_t next = s.stepIndex + 1u;
  // In a list of three, index 2 gives 3 and wraps to 0. A list of one step returns to itself by
  // way of Choose, so it is entered afresh.
  s.stepIndex = next >= count ? 0u : next;
  s.state.pending = kSequenceChoose;
  return 0;
}

}  // namespace

GuestAddr StatefulSprite::Construct(Guest g, GuestAddr sprite) {
  GuestMemset(g.base, sprite, 0, sizeof(StatefulSprite));
  SpriteObject::Construct(g, sprite);
  StateLatchInit(g, AddrOf(sprite, &StatefulSprite::state), kSequenceIdle);
  TimedCallbackSlot::Init(g, AddrOf(sprite, &StatefulSprite::frames));
  auto& s = g.ref<StatefulSprite>(sprite);
  s.steps = stl::Vector{};
  s.stepIndex = 0u;
  s.phase = 0u;
  return sprite;
}

void StatefulSprite::Destruct(Guest g, GuestAddr sprite) {
  VectorFreeStorage(g, AddrOf(sprite, &StatefulSprite::steps));
  // Flag 0 tears the sprite down without freeing its memory, which belongs to the owner.
  SpriteObjectA::DeletingDestructor(g, sprite, 0);
}

void StatefulSprite::Update(Guest g, GuestAddr sprite) {
  // With no steps the latch is not committed either: a pending request waits until the list is
  // filled.
  if (StepCount(g, sprite) == 0) return;
  StepUntilDone(rex::UiLog(), "a stateful sprite's sequence",
                [&] { return StepSequence(g, sprite) != 0; });
  TimedCallbackSlot::Invoke(g, AddrOf(sprite, &StatefulSprite::frames));
  SpriteObjectStepAnimation(g, sprite, 0);
}

int32_t StatefulSprite::StepSequence(Guest g, GuestAddr sprite) {
  StateLatchCommit(g, AddrOf(sprite, &StatefulSprite::state));
  auto& s = g.ref<StatefulSprite>(sprite);
  const uint32_t count = StepCount(g, sprite);
  const int16_t state = s.state.current;
  if (state == kSequenceIdle) {
    // An index written while the state stays idle is lost here; the owner has to request a playing
    // state along with it.
    s.stepIndex = 0u;
    return 1;
  }
  // The empty-list test protects the read of the step below when this is called other than through
  // Update.
  if (state < kSequenceChoose || state > kSequenceTimed || count == 0) return 1;
  if (s.stepIndex >= count) {
    // Playback started past the end of the list: the owner's index is taken as the first step.
    REX_LOG_ONCE(rex::UiLog(), warn,
                 "stateful sprite 0x{:08X}: step {} of a list of {} requested; starting at step 0",
                 sprite, uint32_t(s.stepIndex), count);
    s.stepIndex = 0u;
  }
  const SequenceStep step = g.ref<SequenceStep>(s.steps.first + s.stepIndex * sizeof(SequenceStep));
  const bool entering = s.state.changed != 0;
  switch (state) {
    case kSequenceChoose: {
      int16_t d = step.duration;
      // For example -1 loops for ever, 0 plays to the end and 30 runs for 30 frames.
      s.state.pending = d < 0 ? kSequenceForever : d == 0 ? kSequenceToEnd : kSequenceTimed;
      return 0;
    }
    case kSequenceToEnd:
      if (entering) {
        StartStep(g, sprite, step, 0);
        // Returns before `finished` is looked at, so the new animation gets its first step before
        // its end is tested.
        return 1;
      }
      ResumeIfHeld(g, sprite, step);
      if (g.ref<StatefulSprite>(sprite).sprite.base.finished) return Advance(s, count);
      return 1;
    case kSequenceForever:
      if (entering) {
        StartStep(g, sprite, step, 1);
        return 1;
      }
      ResumeIfHeld(g, sprite, step);
      return 1;
    default:  // kSequenceTimed
      if (entering) {
        StartStep(g, sprite, step, 1);
        s.frames.count = int32_t(step.duration);
        s.frames.total = int32_t(step.duration);
        return 1;
      }
      ResumeIfHeld(g, sprite, step);
      // With the slot taking one off per Update, a duration of 3 is entered at 3, is seen at 2 and
      // 1, and advances at 0: three frames shown.
      if (s.frames.count < 1) return Advance(s, count);
      return 1;
  }
}

void StatefulSprite::StepWobble(Guest g, GuestAddr sprite) {
  auto& s = g.ref<StatefulSprite>(sprite);
  uint32_t phase = s.phase;
  int32_t s1 = int16_t(uint16_t(SinFromTable(g, int32_t(phase & 1023u))));
  // Half a turn away from the first sine, so one axis stretches while the other shrinks.
  int32_t s2 = int16_t(uint16_t(SinFromTable(g, int32_t((phase - 512u) & 1023u))));
  auto scale = [](int32_t sine) {
    // 256 stands for a scale of 1.0: a sine of 16384 gives 272, or 1.0625, and -16384 gives 240,
    // or 0.9375.
    return rex::ppc::MulS(float(256 + rex::ppc::DivS32(sine, 1024)), ui::kWobbleScaleUnit);
  };
  s.sprite.scale.x = scale(s1);
  s.sprite.scale.y = scale(s2);
  // Stored unmasked: the 32-bit wrap falls on a multiple of 1024, so the wave has no break there.
  s.phase = phase + 32u;
}

GuestAddr AllocateArray8(Guest g, GuestAddr, uint32_t count) {
  if (count == 0) return 0;
  // 0x1FFFFFFF * 8 is 0xFFFFFFF8 and still fits; one record more would wrap to a request for 0
  // bytes.
  if (count > 0x1FFFFFFFu) {
    REX_LOG_ONCE(rex::UiLog(), warn, "an array of {} 8-byte records was asked for; none given",
                 count);
    return 0;
  }
  GuestAddr block = crt::OperatorNew(g, count * 8u);
  if (!block) {
    REX_LOG_ONCE(rex::UiLog(), warn, "no memory for an array of {} 8-byte records", count);
  }
  return block;
}

}  // namespace qf
