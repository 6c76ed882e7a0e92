// The per-class steps and complete updates of the effect classes: moving an effect, running its
// display animation and deciding when it is finished. None has a direct caller: each is bound to
// its class through the class's table (steps in slot 16, reached from the update templates;
// complete updates and draws in the registry's slots). Main thread only.
//
// Sixteen steps share one shape, a row each: run the row's display step on the display member
// (+916), finish when the row's done byte reads set (the effect keeps its last position), else
// move by the row's motion rule and, with a floor, finish below it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/display/countdown_fades.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_object.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The motion rules (16.16, 32-bit wrap-around; a mirrored x move is x - vx while the facing byte
// is set):
//   kM1 x, y, z by the velocity, x not mirrored;  kM2 mirrored x, y, z;  kM3 mirrored x, y;
//   kM4 the acceleration into the velocity first, then as kM3;  kM5 as kM4, and z too;
//   kM6 as kM4 with x not mirrored.
enum class EffectMotion : uint8_t { kNone, kM1, kM2, kM3, kM4, kM5, kM6 };

// Applies `motion` to the object; with `floor`, finishes it when its new y is below the floor
// height (greater than +8). Answers whether it finished.
bool MoveEffect(Guest g, GuestAddr object, EffectMotion motion, bool floor);

using DisplayStep = void (*)(Guest g, GuestAddr display);

struct DisplayDrivenStepRow {
  GuestAddr address;
  DisplayStep step;  // on the display member at +916
  uint16_t done;     // object offset of the display's done byte
  EffectMotion motion;
  bool floor;
};

namespace effect_rows {
inline constexpr uint16_t kDisplay = SpriteEffectObject::kDisplayMember;
// The display's looped flag (+220), the counters' wrap bytes (+236, +240) and the clamp's (+216).
inline constexpr uint16_t kDone1136 = kDisplay + kLoopedFlagAt220;
inline constexpr uint16_t kDone1152 = kDisplay + 236;
inline constexpr uint16_t kDone1156 = kDisplay + kLoopedFlagAt240;
inline constexpr uint16_t kDone1132 = kDisplay + 216;
static_assert(kDone1136 == 1136 && kDone1156 == 1156);
static_assert(kDisplay + DisplayObject20::kDone == kDone1132);
static_assert(kDisplay + DisplayObject21::kDone == kDone1136);
}  // namespace effect_rows

// The table animators and counters keep the names of the display module's own rows; the effect
// rows name them by address.
// clang-format off
inline constexpr DisplayDrivenStepRow kDisplayDrivenSteps[] = {
    {.address = 0x82448280, .step = &StepFrameAnimationJ,        .done = effect_rows::kDone1136, .motion = EffectMotion::kM1,   .floor = false},
    {.address = 0x82448308, .step = &StepFrameAnimationQ,        .done = effect_rows::kDone1136, .motion = EffectMotion::kM2,   .floor = false},
    {.address = 0x824483B0, .step = &StepFrameAnimationA,        .done = effect_rows::kDone1136, .motion = EffectMotion::kM3,   .floor = false},
    {.address = 0x82448448, .step = &StepFrameAnimationF,        .done = effect_rows::kDone1136, .motion = EffectMotion::kM2,   .floor = false},
    {.address = 0x824484F0, .step = &StepFrameAnimationA,        .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x82448538, .step = &StepFrameAnimationA,        .done = effect_rows::kDone1136, .motion = EffectMotion::kM3,   .floor = true},
    {.address = 0x824485C8, .step = &StepFrameCounterGlobalB,    .done = effect_rows::kDone1152, .motion = EffectMotion::kM3,   .floor = true},
    {.address = 0x82448658, .step = &StepFrameCounterGlobalC,    .done = effect_rows::kDone1152, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x824486A0, .step = &StepFrameAnimationD,        .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x824486E8, .step = &DisplayObject20::StepBurst, .done = effect_rows::kDone1132, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x82448730, .step = &DisplayObject21::StepBurst, .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x82448788, .step = &StepFrameAnimationO,        .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x824487D0, .step = &StepFrameAnimationL,        .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x82448818, .step = &StepFrameAnimationP,        .done = effect_rows::kDone1136, .motion = EffectMotion::kNone, .floor = false},
    {.address = 0x82448AC8, .step = &StepFrameCounterGlobalA,    .done = effect_rows::kDone1156, .motion = EffectMotion::kM4,   .floor = true},
    {.address = 0x82448DB8, .step = &StepFrameCounterClamp,      .done = effect_rows::kDone1132, .motion = EffectMotion::kNone, .floor = false},
};
// clang-format on
static_assert(std::size(kDisplayDrivenSteps) == 16);

template <const auto& Rows, size_t I>
struct DisplayDrivenStep {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) {
    constexpr const DisplayDrivenStepRow& row = Rows[I];
    row.step(g, object + SpriteEffectObject::kDisplayMember);
    if (g.u8(object + row.done) != 0) {
      g.ref<GameObject>(object).finished = 1;
      return;
    }
    // A row without motion or floor has nothing left to do (MoveEffect would change nothing).
    if constexpr (row.motion != EffectMotion::kNone || row.floor) {
      MoveEffect(g, object, row.motion, row.floor);
    }
  }
};

// The rows by their names, for the classes' tables and the tests.
QF_ROW_ROUTINE(DriftWhileAnimatingStep, DisplayDrivenStep, kDisplayDrivenSteps, 0);
QF_ROW_ROUTINE(MoveWhileAnimatingStep, DisplayDrivenStep, kDisplayDrivenSteps, 1);
QF_ROW_ROUTINE(MoveWhileAnimatingStepXY, DisplayDrivenStep, kDisplayDrivenSteps, 2);
QF_ROW_ROUTINE(MoveWhileAnimatingStepB, DisplayDrivenStep, kDisplayDrivenSteps, 3);
QF_ROW_ROUTINE(AnimateOnceStepA, DisplayDrivenStep, kDisplayDrivenSteps, 4);
QF_ROW_ROUTINE(FallWhileAnimatingStepA, DisplayDrivenStep, kDisplayDrivenSteps, 5);
QF_ROW_ROUTINE(FallWhileAnimatingStepB, DisplayDrivenStep, kDisplayDrivenSteps, 6);
QF_ROW_ROUTINE(AnimateOnceStepB, DisplayDrivenStep, kDisplayDrivenSteps, 7);
QF_ROW_ROUTINE(AnimateOnceStepC, DisplayDrivenStep, kDisplayDrivenSteps, 8);
QF_ROW_ROUTINE(AnimateOnceStepD, DisplayDrivenStep, kDisplayDrivenSteps, 9);
QF_ROW_ROUTINE(AnimateOnceStepE, DisplayDrivenStep, kDisplayDrivenSteps, 10);
QF_ROW_ROUTINE(AnimateOnceStepF, DisplayDrivenStep, kDisplayDrivenSteps, 11);
QF_ROW_ROUTINE(AnimateOnceStepG, DisplayDrivenStep, kDisplayDrivenSteps, 12);
QF_ROW_ROUTINE(AnimateOnceStepH, DisplayDrivenStep, kDisplayDrivenSteps, 13);
QF_ROW_ROUTINE(FallWhileAnimatingStepC, DisplayDrivenStep, kDisplayDrivenSteps, 14);
QF_ROW_ROUTINE(AnimateOnceStepI, DisplayDrivenStep, kDisplayDrivenSteps, 15);

// The complete updates of the classes whose display member is at +388 (no sprite): the member's
// step, finished when its done byte reads set, else the effective scales.
struct DisplayScaleUpdateRow {
  GuestAddr address;
  DisplayStep step;  // on the member at +388
  uint16_t done;     // object offset of the member's done byte
};
inline constexpr uint16_t kDisplayAt388 = sizeof(EffectObject);
inline constexpr DisplayScaleUpdateRow kDisplayScaleUpdates[] = {
    {0x82448860, &DisplayObject56::Step, kDisplayAt388 + offsetof(DisplayObject56, done)},
    {0x824488E8, &DisplayObject43::StepFade, kDisplayAt388 + DisplayObject43::kDone},
};
static_assert(kDisplayScaleUpdates[0].done == 644 && kDisplayScaleUpdates[1].done == 596);

template <const auto& Rows, size_t I>
struct DisplayScaleUpdate {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) {
    constexpr const DisplayScaleUpdateRow& row = Rows[I];
    row.step(g, object + kDisplayAt388);
    if (g.u8(object + row.done) != 0) {
      g.ref<GameObject>(object).finished = 1;
      return;
    }
    UpdateEffectScales(g, object);
  }
};
QF_ROW_ROUTINE(AnimateAndScaleUpdateA, DisplayScaleUpdate, kDisplayScaleUpdates, 0);
QF_ROW_ROUTINE(AnimateAndScaleUpdateB, DisplayScaleUpdate, kDisplayScaleUpdates, 1);

// The steps and updates of their own shape.
// Life +80; M4 with a floor; then the display's table step K (StepFrameAnimationP).
QF_ROUTINE(0x82448A20, void, TimedFallStep, GuestAddr object);
// Life +80; the last sixteen frames shrink +52 by a sixteenth; M5 with a floor.
QF_ROUTINE(0x82448CF8, void, ShrinkingFallStep, GuestAddr object);
// Life +80; shrink; vertical motion only; the display member at +924 stepped (StepFrameAnimationE).
QF_ROUTINE(0x82449380, void, ShrinkingVerticalStep, GuestAddr object);
// Life +78 only: finished when it reaches 0 or less.
QF_ROUTINE(0x82448F00, void, TimedStep, GuestAddr object);
// Life +78; +52 grows by 16 a frame; the sprite held on frame 1.
QF_ROUTINE(0x82448970, void, GrowingSpriteUpdate, GuestAddr object);
// Life +80; +52 grows by +44; the sprite at +584 held on frame 5.
QF_ROUTINE(0x82448E00, void, GrowingTrailUpdate, GuestAddr object);
// Swings around the target point (+36 .. +44) with speeds up to 3.0, aiming an eighth of the
// distance higher; ends with its display animation (StepFrameAnimationP).
QF_ROUTINE(0x82448B78, void, HomingArcStep, GuestAddr object);
// Life +80; shrink; swings around the target with speeds up to 8.0; ends on arrival (every axis
// within 32.0).
QF_ROUTINE(0x82449198, void, HomingShrinkStep, GuestAddr object);
// Slot 22, then slot 11 (non-zero ends it); falls, bounces once at two thirds of its speed, ends
// at its second landing.
QF_ROUTINE(0x82449068, void, BounceStep, GuestAddr object);
// Display step L (StepFrameAnimationI); at its end a random facing and a random one of
// animations 13 and 14; slow growth up to 512. Never finishes its effect.
QF_ROUTINE(0x82449410, void, RandomLoopStep, GuestAddr object);
// The fader effect (656 bytes): a colour fader that fades in as constructed, holds and fades out;
// its draw submits the fader.
struct EffectC34 {
  static constexpr GuestAddr kVTable = 0x8200FD98;
  EffectObject effect;
  Fader fader;          // +388: its idle byte (+464) is set when a fade has completed
  be<int32_t> fadeIn;   // +616: frames (the creator block's +110)
  be<int32_t> hold;     // +620: frames; a negative hold keeps the picture for good
  be<int32_t> fadeOut;  // +624: frames
  StateLatch latch;     // +628
  uint8_t pad638[2];
  TimedCallbackSlot timer;  // +640

  QF_STATIC_ROUTINE(0x824494C8, void, Draw, GuestAddr object);
  // Wait for the fade-in, hold, fade out to clear and finish: 0 when it asked for the next state
  // (its update runs it again at once), 1 when the frame's work is done.
  QF_STATIC_ROUTINE(0x8244DEF0, uint32_t, StepPhase, GuestAddr object);
};
static_assert(offsetof(EffectC34, fader) == 388);
static_assert(offsetof(EffectC34, fader) + offsetof(Fader, idle) == 464);
static_assert(offsetof(EffectC34, fadeIn) == 616);
static_assert(offsetof(EffectC34, hold) == 620);
static_assert(offsetof(EffectC34, fadeOut) == 624);
static_assert(offsetof(EffectC34, latch) == 628);
static_assert(offsetof(EffectC34, timer) == 640);
static_assert(sizeof(EffectC34) == 656);

// The picture effect that fades its own alpha in, holds and fades it out (460 bytes).
struct EffectC38 {
  static constexpr GuestAddr kVTable = 0x8200FE90;
  EffectObject effect;
  Handle owner;           // +388: may be empty
  be<int32_t> offset[2];  // +396: the point's offset from the projected position
  be<int32_t> fadeIn;     // +404: frames (the creator block's +110)
  be<int32_t> hold;       // +408: (+108)
  be<int32_t> fadeOut;    // +412: (+112)
  StateLatch latch;       // +416
  uint8_t pad426[2];
  TimedCallbackSlot timer;  // +428
  Vec2 point;               // +444: screen point
  be<float> alpha;          // +452: the strength; the image's 0.0 is the rest value
  uint8_t hadOwner;         // +456: 1 when it was built with an owner
  uint8_t pad457[3];

  // A phase of length 0 is skipped in the frame it is entered; 0 when it asked for the next
  // state, 1 when the frame's work is done.
  QF_STATIC_ROUTINE(0x8244DD30, uint32_t, StepPhase, GuestAddr object);
};
static_assert(offsetof(EffectC38, owner) == 388);
static_assert(offsetof(EffectC38, offset) == 396);
static_assert(offsetof(EffectC38, fadeIn) == 404);
static_assert(offsetof(EffectC38, point) == 444);
static_assert(offsetof(EffectC38, hadOwner) == 456);
static_assert(offsetof(EffectC38, latch) == 416);
static_assert(offsetof(EffectC38, timer) == 428);
static_assert(offsetof(EffectC38, alpha) == 452);
static_assert(sizeof(EffectC38) == 460);
// The sprite of the EffectC52 layout that GrowingTrailUpdate steps.
inline constexpr uint32_t kGrowingTrailSprite = 584;
// The display member of the subsystem-20 layout that ShrinkingVerticalStep steps.
inline constexpr uint32_t kShrinkingVerticalDisplay = 924;

// RandomLoopStep's two animations, and the cap of its growth.
inline constexpr int32_t kRandomLoopAnimations[2] = {14, 13};  // by the draw's low bit
inline constexpr int32_t kRandomLoopGrowthCap = 511;

}  // namespace qf
