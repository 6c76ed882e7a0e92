// Colour faders: a 228-byte record that owns one QuadSpriteA and moves its colour from a start
// colour to a target colour over a number of updates. The game keeps two screen faders (index 1
// is the one scenes fade around their transitions, index 0 a lower one); the stage, its banner and
// message window and some effects embed faders of their own.
#pragma once

#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Fader {
  be<float> colour[4];  // +0 current
  be<float> start[4];   // +16
  be<float> target[4];  // +32
  StateLatch latch;     // +48: 0 fresh, 1 fading, 2 settled
  uint8_t pad58[2];
  TimedCallbackSlot countdown;  // +60
  uint8_t idle;                 // +76: 1 while no timed fade runs
  uint8_t pad77[3];
  QuadSpriteA quad;  // +80
};
static_assert(offsetof(Fader, latch) == 48);
static_assert(offsetof(Fader, countdown) == 60);
static_assert(offsetof(Fader, idle) == 76);
static_assert(offsetof(Fader, quad) == 80);
static_assert(sizeof(Fader) == 228);

inline constexpr int16_t kFaderFresh = 0;
inline constexpr int16_t kFaderFading = 1;
inline constexpr int16_t kFaderSettled = 2;

QF_ROUTINE(0x82415540, GuestAddr, FaderInit, GuestAddr fader);
// Steps the state machine until it answers non-zero, then ticks the countdown.
QF_ROUTINE(0x82415440, void, FaderUpdate, GuestAddr fader);
// 0 when the step asked for a new state and must run again, 1 otherwise.
uint32_t FaderStateStep(Guest g, GuestAddr fader);
// Registers the quad with the current colour while the alpha is above kCoordLow.
QF_ROUTINE(0x82415130, void, FaderSubmitQuad, GuestAddr fader);
QF_ROUTINE(0x824151B0, void, FaderFadeToClear, GuestAddr fader, int32_t frames);
QF_ROUTINE(0x82415248, void, FaderFadeToColour, GuestAddr fader, int32_t frames, float red,
           float green, float blue, float alpha);
QF_ROUTINE(0x82415310, void, FaderSetDrawLayer, GuestAddr fader, uint32_t layer);
QF_ROUTINE(0x82415318, void, FaderSetSortKey, GuestAddr fader, int32_t key);

// count / total of a countdown slot in single precision; kCoordLow when total is 0.
QF_ROUTINE(0x82414FF8, float, GetProgressRatio, GuestAddr slot);

// The screen faders. Requests take the frame count first and the fader index (0 or 1) second; an
// index outside the table is refused with a log line (and reads as idle).
void ScreenFadersCreate(Guest g);
void ScreenFadersUpdate(Guest g);
void ScreenFadersSubmit(Guest g);
QF_ROUTINE(0x824153B0, void, ScreenFadeToClear, int32_t frames, uint32_t index);
QF_ROUTINE(0x824153C8, void, ScreenFadeToColour, int32_t frames, uint32_t index, float red,
           float green, float blue, float alpha);
void ScreenFadeToColourDefault(Guest g, int32_t frames, uint32_t index, float alpha);
void ScreenFadeToInitialColour(Guest g, int32_t frames, uint32_t index, float alpha);
QF_ROUTINE(0x82415048, uint8_t, ScreenFaderIsIdle, uint32_t index);

}  // namespace qf
