// The short timed effects that owners restart and step by direct calls: DisplayObject44 shrinks,
// fades and spins one picture; DisplayObject45 and DisplayObject47 do the same with a mirrored
// pair turning in opposite senses; DisplayObject46 throws twenty sparks outward (its reset and
// step; its layout is in display_placement.h). Progress is the embedded countdown slot's mark
// over its length: the slot's callback lowers the mark, the steps only tick it (and raise it back
// to the slot's floor). A step sets the finished byte once the mark is 0 or below and keeps
// running when called after that; the owner stops calling. Guest main thread only.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/display_rows.h"

namespace qf {

// Every effect restarts at a mark and length of 32.
inline constexpr int32_t kFadeSpinFrames = 32;

// One rotated picture drawn as a mirrored and a plain quad (see countdown_fades.h).
struct DisplayObject44 {
  DisplayObject base;
  uint8_t quads[2 * 64];  // +160: the mirrored quad, then the plain one
  uint8_t finished;       // +288
  uint8_t pad289[3];
  Vec2 scaleFactor;        // +292: times the object's scale
  be<float> alpha;         // +300: with selector 0
  be<float> angle;         // +304: of both quads
  TimedCallbackSlot slot;  // +308
  uint8_t direction;       // +324: 0 turns the angle up, any other value down
  uint8_t selector;        // +325: the constructor's r4, picks the cell and alpha
  uint8_t pad326[2];

  QF_STATIC_ROUTINE(0x8247EF90, void, ResetFadeSpin, GuestAddr display);
  // Virtual: the pair of quads of one cell at the same scale and angle; the flips end at 0.
  QF_STATIC_ROUTINE(0x8247EDA8, void, PlaceMirroredPair, GuestAddr display);
};
static_assert(offsetof(DisplayObject44, finished) == 288);
static_assert(offsetof(DisplayObject44, scaleFactor) == 292);
static_assert(offsetof(DisplayObject44, alpha) == 300);
static_assert(offsetof(DisplayObject44, angle) == 304);
static_assert(offsetof(DisplayObject44, slot) == 308);
static_assert(offsetof(DisplayObject44, direction) == 324);
static_assert(offsetof(DisplayObject44, selector) == 325);
static_assert(sizeof(DisplayObject44) == 328);

// The mirrored pair of two angles; DisplayObject47 is laid out the same.
struct DisplayObject45 {
  DisplayObject base;
  uint8_t quads[2 * 64];  // +160
  uint8_t finished;       // +288
  uint8_t pad289[3];
  Vec2 scaleFactor;         // +292
  be<float> alpha;          // +300
  be<float> mirroredAngle;  // +304
  be<float> plainAngle;     // +308
  TimedCallbackSlot slot;   // +312
  uint8_t direction;        // +328
  uint8_t mode;             // +329: the constructor's flag byte
  uint8_t pad330[2];

  // Also DisplayObject47's reset.
  QF_STATIC_ROUTINE(0x8247F1F0, void, ResetFadeSpin, GuestAddr display);
};
static_assert(offsetof(DisplayObject45, finished) == 288);
static_assert(offsetof(DisplayObject45, mirroredAngle) == 304);
static_assert(offsetof(DisplayObject45, plainAngle) == 308);
static_assert(offsetof(DisplayObject45, slot) == 312);
static_assert(offsetof(DisplayObject45, direction) == 328);
static_assert(offsetof(DisplayObject45, mode) == 329);
static_assert(sizeof(DisplayObject45) == 332);
static_assert(offsetof(DisplayObject44, scaleFactor) == offsetof(DisplayObject45, scaleFactor) &&
              offsetof(DisplayObject44, alpha) == offsetof(DisplayObject45, alpha) &&
              offsetof(DisplayObject44, angle) == offsetof(DisplayObject45, mirroredAngle));

// The three fade-spin steps, one shape: tick the slot, t = its progress; scale factors
// (one - t) x end + t; alpha t x S + B x (one - t); the angle(s) turned by D; finished at a mark
// of 0 or below. `DisplayObjectN::StepFadeSpin`.
struct FadeSpinStep {
  GuestAddr address;
  uint16_t slot;       // the countdown slot
  uint16_t direction;  // the turn byte
  bool pair;           // a second angle at +308, turned the other way
  GuestAddr scaleEnd;  // float: the scale factors' value at t = 0
  uint8_t classNumber;
};
// clang-format off
inline constexpr FadeSpinStep kFadeSpinSteps[] = {
    {.address = 0x8247EFD8, .slot = 308, .direction = 324, .pair = false, .scaleEnd = addr::kKernelFactor,         .classNumber = 44},
    {.address = 0x8247F238, .slot = 312, .direction = 328, .pair = true,  .scaleEnd = comp::kBlurRectNear,         .classNumber = 45},
    {.address = 0x8247F7F0, .slot = 312, .direction = 328, .pair = true,  .scaleEnd = addr::kProfilerDisplayScale, .classNumber = 47},
};
// clang-format on
static_assert(std::size(kFadeSpinSteps) == 3);
static_assert(kFadeSpinSteps[0].slot == offsetof(DisplayObject44, slot) &&
              kFadeSpinSteps[0].direction == offsetof(DisplayObject44, direction));
static_assert(kFadeSpinSteps[1].slot == offsetof(DisplayObject45, slot) &&
              kFadeSpinSteps[1].direction == offsetof(DisplayObject45, direction));
static_assert(kFadeSpinSteps[2].slot == kFadeSpinSteps[1].slot &&
              kFadeSpinSteps[2].direction == kFadeSpinSteps[1].direction);

void StepFadeSpin(Guest g, GuestAddr display, const FadeSpinStep& row);
inline void RunDisplayRow(Guest g, GuestAddr display, const FadeSpinStep& row) {
  StepFadeSpin(g, display, row);
}
// DisplayObject44::StepFadeSpin, DisplayObject45::StepFadeSpin and DisplayObject47::StepFadeSpin,
// for the owners that step them by direct calls.
QF_ROW_ROUTINE(DisplayObject44StepFadeSpin, DisplayRow, kFadeSpinSteps, 0);
QF_ROW_ROUTINE(DisplayObject45StepFadeSpin, DisplayRow, kFadeSpinSteps, 1);
QF_ROW_ROUTINE(DisplayObject47StepFadeSpin, DisplayRow, kFadeSpinSteps, 2);

// The burst of DisplayObject46 (fields in display_placement.h).
struct DisplayObject46Burst {
  static constexpr uint32_t kFinished = 1440;  // u8
  static constexpr uint32_t kAlpha = 1612;     // f32
  static constexpr uint32_t kAngles = 1616;    // twenty f32
  static constexpr uint32_t kSpeeds = 1696;    // twenty f32
  static constexpr uint32_t kCells = 1776;     // twenty s32, 1 to 6
  static constexpr uint32_t kSpare = 1872;     // u8 the reset clears
  static constexpr uint32_t kSparks = 20;
};

}  // namespace qf
