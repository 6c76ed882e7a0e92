// The transition panel (DisplayObject55): a panel sprite over a full-screen backdrop quad that
// fades in, settles and fades out through a small state machine. The system flow and the stage own
// one each: every frame they call Update, request showing and hiding with Show and Hide, watch
// IsShown, IsSteady and IsHidden, and, while they draw, call slot 9 and register the panel.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/drawing/render_states.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The panel's own cell (its anchor is the cell's).
inline constexpr GuestAddr kTransitionPanelCell = 0x829AE178;

struct DisplayObject55 {
  // The states of `latch`.
  enum State : int16_t {
    kHidden = 0,     // idle, before the first Show
    kFadingIn = 1,   // 20 frames: alpha and scale ease in, the backdrop at full alpha
    kSettling = 2,   // 60 frames: the backdrop eases to its resting alpha
    kShown = 3,      // steady until Hide
    kFadingOut = 4,  // 12 frames: the panel's alpha runs down from where it was
    kHiddenAfterUse = 5,
  };

  DisplayObject base;
  SpriteVertex panel[3];  // +160: the panel rectangle
  QuadSpriteA backdrop;   // +208: the full-screen quad behind the panel
  StateLatch latch;       // +356 (nine bytes)
  uint8_t pad366[2];
  TimedCallbackSlot countdown;  // +368: the state's frames
  be<float> savedAlpha;         // +384: the panel's alpha when fading out began
  uint8_t visible;              // +388: non-zero while the panel is shown
  uint8_t pad389[3];

  // The backdrop member in layer 11 behind the panel (key -99 before its -100), block 89.
  QF_STATIC_ROUTINE(0x82485638, GuestAddr, Construct, GuestAddr object);
  // Request showing (fading in) and hiding (fading out); both arm the latch, so the requested
  // state's entry runs at the next step even when it is the current state.
  QF_STATIC_ROUTINE(0x82481980, void, Show, GuestAddr object);
  QF_STATIC_ROUTINE(0x82481990, void, Hide, GuestAddr object);
  // 1 while settling or shown (states 2 and 3).
  QF_STATIC_ROUTINE(0x824819A8, uint32_t, IsShown, GuestAddr object);
  // 1 while shown and steady (state 3).
  QF_STATIC_ROUTINE(0x824819D0, uint32_t, IsSteady, GuestAddr object);
  // 1 once hidden again after use (state 5).
  QF_STATIC_ROUTINE(0x824819E8, uint32_t, IsHidden, GuestAddr object);
  // One step of the state machine: 1 when done for this frame, 0 when it moved to the next state.
  QF_STATIC_ROUTINE(0x82481A00, uint32_t, StepState, GuestAddr object);
  // One frame: steps until a state is done for the frame (every entry arms a positive count, so
  // this ends for every input), then ticks the countdown.
  QF_STATIC_ROUTINE(0x82485880, void, Update, GuestAddr object);
  // Slot 9: while visible, the panel rectangle and the backdrop's vertices, and the backdrop
  // registered for drawing.
  QF_STATIC_ROUTINE(0x82485810, void, UpdateGeometry, GuestAddr object);
};
static_assert(offsetof(DisplayObject55, panel) == kDisplayVertices);
static_assert(offsetof(DisplayObject55, backdrop) == 208);
static_assert(offsetof(DisplayObject55, latch) == 356);
static_assert(offsetof(DisplayObject55, countdown) == 368);
static_assert(offsetof(DisplayObject55, savedAlpha) == 384);
static_assert(offsetof(DisplayObject55, visible) == 388);
static_assert(sizeof(DisplayObject55) == 392);

}  // namespace qf
