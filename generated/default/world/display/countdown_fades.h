// Countdown fades: DisplayObject43 shrinks its picture and a second factor toward an end value as
// its countdown runs out; DisplayObject56 stretches in (4 steps), then fades, shrinks and slides
// (16 steps) on a state latch, drawn as a pair of rectangles mirrored through its position. The
// countdowns are TimedCallbackSlots whose callback lowers the mark. (DisplayObject44's mirrored
// pair is in fade_spin_effects.h.) Guest main thread only.
#pragma once

#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

struct DisplayObject56 {
  DisplayObject base;
  uint8_t mirrored[48];  // +160: rectangle 0, mirrored in both axes
  uint8_t plain[48];     // +208: rectangle 1
  uint8_t done;          // +256
  uint8_t pad257[3];
  Vec2 offset;       // +260: added to the cell's anchor
  Vec2 scaleFactor;  // +268: times the object's scale
  be<float> alpha;   // +276: copied to the colour alpha by the placement
  StateLatch latch;  // +280: 0 stretch in, 1 fade out, 2 done
  uint8_t pad290[2];
  TimedCallbackSlot slot;  // +292

  static constexpr int32_t kStretchFrames = 4;
  static constexpr int32_t kFadeFrames = 16;

  // Virtual: the two rectangles of its cell, the first with both flips set; the flips end at 0.
  QF_STATIC_ROUTINE(0x8247E8B0, void, PlaceMirroredRectPair, GuestAddr display);
  // One pass of the state machine: 0 when it has just asked for the next state, else 1.
  QF_STATIC_ROUTINE(0x8247EA38, uint32_t, StepState, GuestAddr display);
  // The state machine until it settles, then one tick of the countdown (not raised to its floor).
  QF_STATIC_ROUTINE(0x82484598, void, Step, GuestAddr display);
};
static_assert(offsetof(DisplayObject56, done) == 256);
static_assert(offsetof(DisplayObject56, offset) == 260);
static_assert(offsetof(DisplayObject56, scaleFactor) == 268);
static_assert(offsetof(DisplayObject56, alpha) == 276);
static_assert(offsetof(DisplayObject56, latch) == 280);
static_assert(offsetof(DisplayObject56, slot) == 292);
static_assert(sizeof(DisplayObject56) == 308);

}  // namespace qf
