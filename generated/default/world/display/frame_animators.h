// The frame animators of the animated display classes. Owners step them once a frame by direct
// call, then read the looped flag or the frame to end an effect, hold a pose or pick per-frame
// data; the placement methods turn the frame into vertices. Each class has its own copy of the
// table step with its table, field base and end rule built in (rows below); counter-only classes
// count against limit words of the image. Guest main thread only.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/initialisers/sprite_cell.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_rows.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The animator record at its base: +208 in most classes, +224 in the four-vertex ones.
struct DisplayAnimator {
  be<int32_t> animation;  // row of the class's animation table
  be<int32_t> frame;
  be<int32_t> timer;  // steps left before the next frame
};
static_assert(sizeof(DisplayAnimator) == 12);
inline constexpr uint32_t kAnimatorAt208 = 208;
inline constexpr uint32_t kAnimatorAt224 = 224;
// The looped flag: +220 behind the +208 animator, +240 behind the +224 one (its +236 is a float of
// the class). Set at the end of the animation, never cleared by a step.
inline constexpr uint32_t kLoopedFlagAt220 = 220;
inline constexpr uint32_t kLoopedFlagAt240 = 240;
// Per-object option of two classes: K holds a frame of duration 255 while it is set, P wraps
// instead of holding.
inline constexpr uint32_t kAnimatorOption = 221;
inline constexpr int32_t kPauseDuration = 255;

// Limit words of the counter steps (s32 in the image).
inline constexpr GuestAddr kDriftCounterLimit = 0x82013C2C;
inline constexpr GuestAddr kClampCounterLimit = 0x82013C30;
// Also the cell count of the DisplayObject10/11 block.
inline constexpr GuestAddr kWrapCounterLimit = 0x82013C34;
inline constexpr GuestAddr kCounterLimitB = 0x82013C38;
inline constexpr GuestAddr kCounterLimitC = 0x82013C3C;
inline constexpr GuestAddr kCounterLimitA = 0x82013C40;
// Per-step drift of DisplayObject1's second float (its first is kSoundLevelStep's word).
inline constexpr GuestAddr kDriftStepY = 0x82012374;

enum class AnimationEnd : uint8_t {
  kWrap,          // frame 0, looped flag 1
  kWrapNoFlag,    // frame 0
  kHold,          // the last frame again, looped flag 1
  kHoldPause255,  // hold; a frame of duration 255 waits while the option byte is set
  kHoldOrWrap,    // hold, or wrap while the option byte is set; looped flag 1
};

struct TableAnimator {
  GuestAddr address;
  uint32_t base;  // kAnimatorAt208 or kAnimatorAt224
  GuestAddr table;
  AnimationEnd end;
  uint8_t classNumber;  // the display class whose animator it steps
};
// clang-format off
inline constexpr TableAnimator kTableAnimators[] = {
    {.address = 0x8247B2E0, .base = 208, .table = 0x82013C78, .end = AnimationEnd::kWrap,         .classNumber = 22},  // StepFrameAnimationA
    {.address = 0x8247B358, .base = 208, .table = 0x82013C94, .end = AnimationEnd::kWrap,         .classNumber = 23},  // StepFrameAnimationF
    {.address = 0x8247B440, .base = 208, .table = 0x82013DD0, .end = AnimationEnd::kWrapNoFlag,   .classNumber = 26},  // StepFrameAnimationB
    {.address = 0x8247B4B0, .base = 224, .table = 0x82013DDC, .end = AnimationEnd::kWrapNoFlag,   .classNumber = 27},  // StepFrameAnimationC
    {.address = 0x8247B520, .base = 208, .table = 0x82013DE8, .end = AnimationEnd::kWrap,         .classNumber = 28},  // StepFrameAnimationG
    {.address = 0x8247B598, .base = 224, .table = 0x82013DF4, .end = AnimationEnd::kHold,         .classNumber = 29},  // StepFrameAnimationH
    {.address = 0x8247B668, .base = 208, .table = 0x82013E00, .end = AnimationEnd::kHold,         .classNumber = 30},  // StepFrameAnimationI
    {.address = 0x8247B6E0, .base = 208, .table = 0x82013E20, .end = AnimationEnd::kHold,         .classNumber = 32},  // StepFrameAnimationJ
    {.address = 0x8247B758, .base = 208, .table = 0x82013E2C, .end = AnimationEnd::kHoldPause255, .classNumber = 33},  // StepFrameAnimationK
    {.address = 0x8247B7E8, .base = 208, .table = 0x82013E38, .end = AnimationEnd::kWrap,         .classNumber = 34},  // StepFrameAnimationE
    {.address = 0x8247B860, .base = 208, .table = 0x82013E64, .end = AnimationEnd::kHold,         .classNumber = 35},  // StepFrameAnimationD
    {.address = 0x8247B8D8, .base = 208, .table = 0x82013E78, .end = AnimationEnd::kHold,         .classNumber = 36},  // StepFrameAnimationL
    {.address = 0x8247B950, .base = 224, .table = 0x82013E84, .end = AnimationEnd::kHold,         .classNumber = 37},  // StepFrameAnimationM
    {.address = 0x8247B9C8, .base = 224, .table = 0x82013E90, .end = AnimationEnd::kHold,         .classNumber = 38},  // StepFrameAnimationN
    {.address = 0x8247BA40, .base = 208, .table = 0x82013E9C, .end = AnimationEnd::kHold,         .classNumber = 39},  // StepFrameAnimationO
    {.address = 0x8247BAB8, .base = 208, .table = 0x82013EA8, .end = AnimationEnd::kHoldOrWrap,   .classNumber = 40},  // StepFrameAnimationP
    {.address = 0x8247BB40, .base = 208, .table = 0x82013EB4, .end = AnimationEnd::kHold,         .classNumber = 42},  // StepFrameAnimationQ
};
// clang-format on
constexpr bool TableAnimatorsAreWellFormed() {
  for (const auto& r : kTableAnimators) {
    if (r.base != kAnimatorAt208 && r.base != kAnimatorAt224) return false;
    // Animation tables lie in the image's .rdata run of the animators' tables.
    if (r.table < 0x82013C78 || r.table > 0x82013EB4) return false;
  }
  for (size_t i = 1; i < std::size(kTableAnimators); ++i) {
    if (kTableAnimators[i].table <= kTableAnimators[i - 1].table) return false;
  }
  return true;
}
static_assert(std::size(kTableAnimators) == 17);
static_assert(TableAnimatorsAreWellFormed());

// An animation table entry with frames to show: a count above 0 and a frame list.
inline bool HasFrames(const AnimationTableEntry& entry) {
  return entry.count > 0 && entry.frames != 0;
}

// Integer steps wrap as the guest's 32-bit adds do.
constexpr int32_t IncWrapping(int32_t v) {
  return int32_t(uint32_t(v) + 1u);
}
constexpr int32_t DecWrapping(int32_t v) {
  return int32_t(uint32_t(v) - 1u);
}

// Inline, so that each row's step has its table and end rule built in, as the game's copies do.
// The animator, its flag and option are fields of the object's record, reached from the record's
// host address as its views reach theirs (the owner's next call on the object shares it). The
// animation's entry is found once a step; its frame list is read after the end rule's writes.
[[gnu::always_inline]] inline void StepTableAnimator(Guest g, GuestAddr display,
                                                     const TableAnimator& row) {
  uint8_t* record = &g.ref<uint8_t>(display);
  auto& a = *reinterpret_cast<DisplayAnimator*>(record + row.base);
  uint8_t& flag = record[row.base == kAnimatorAt208 ? kLoopedFlagAt220 : kLoopedFlagAt240];
  const uint8_t& option = record[kAnimatorOption];
  int32_t timer = a.timer;
  if (row.end == AnimationEnd::kHoldPause255 && timer == kPauseDuration) {
    if (option) return;
    timer = 0;  // released: the next frame starts in this same step
  }
  timer = DecWrapping(timer);
  a.timer = timer;
  if (timer > 0) return;
  int32_t frame = IncWrapping(a.frame);
  a.frame = frame;
  const auto& entry = g.ref<AnimationTableEntry>(row.table + 8u * uint32_t(a.animation.get()));
  int32_t count = entry.count;
  if (frame >= count) {
    switch (row.end) {
      case AnimationEnd::kWrap:
        frame = 0;
        flag = 1;
        break;
      case AnimationEnd::kWrapNoFlag:
        frame = 0;
        break;
      case AnimationEnd::kHold:
      case AnimationEnd::kHoldPause255:
        frame = DecWrapping(count);
        flag = 1;
        break;
      case AnimationEnd::kHoldOrWrap:
        frame = DecWrapping(count);
        flag = 1;
        if (option) frame = 0;
        break;
    }
    a.frame = frame;
  }
  // An animation without frames reads no frame: its timer is 0, as a frame of zeros would give,
  // so the next step runs the end rule again.
  if (!HasFrames(entry)) {
    a.timer = 0;
    return;
  }
  // The timer comes from the frame that is current after the end rule.
  a.timer = g.ref<AnimationFrame>(entry.frames + 12u * uint32_t(frame)).duration.get();
}

[[gnu::always_inline]] inline void RunDisplayRow(Guest g, GuestAddr object,
                                                 const TableAnimator& row) {
  StepTableAnimator(g, object, row);
}
QF_ROW_ROUTINE(StepFrameAnimationA, DisplayRow, kTableAnimators, 0);
QF_ROW_ROUTINE(StepFrameAnimationF, DisplayRow, kTableAnimators, 1);
QF_ROW_ROUTINE(StepFrameAnimationB, DisplayRow, kTableAnimators, 2);
QF_ROW_ROUTINE(StepFrameAnimationC, DisplayRow, kTableAnimators, 3);
QF_ROW_ROUTINE(StepFrameAnimationG, DisplayRow, kTableAnimators, 4);
QF_ROW_ROUTINE(StepFrameAnimationH, DisplayRow, kTableAnimators, 5);
QF_ROW_ROUTINE(StepFrameAnimationI, DisplayRow, kTableAnimators, 6);
QF_ROW_ROUTINE(StepFrameAnimationJ, DisplayRow, kTableAnimators, 7);
QF_ROW_ROUTINE(StepFrameAnimationK, DisplayRow, kTableAnimators, 8);
QF_ROW_ROUTINE(StepFrameAnimationE, DisplayRow, kTableAnimators, 9);
QF_ROW_ROUTINE(StepFrameAnimationD, DisplayRow, kTableAnimators, 10);
QF_ROW_ROUTINE(StepFrameAnimationL, DisplayRow, kTableAnimators, 11);
QF_ROW_ROUTINE(StepFrameAnimationM, DisplayRow, kTableAnimators, 12);
QF_ROW_ROUTINE(StepFrameAnimationN, DisplayRow, kTableAnimators, 13);
QF_ROW_ROUTINE(StepFrameAnimationO, DisplayRow, kTableAnimators, 14);
QF_ROW_ROUTINE(StepFrameAnimationP, DisplayRow, kTableAnimators, 15);
QF_ROW_ROUTINE(StepFrameAnimationQ, DisplayRow, kTableAnimators, 16);

// --- Counters without a table -----------------------------------------------------------------

// DisplayObject1: counter +1124 wrapping at kDriftCounterLimit; floats +1128 and +1132 drift.
QF_ROUTINE(0x8247B030, void, StepCounterAndDrift, GuestAddr object);
// +228 (DisplayObject10) or +356 (DisplayObject11) + 1, back to 0 at kWrapCounterLimit.
QF_ROUTINE(0x8247B170, void, StepFrameCounterWrapA, GuestAddr object);
QF_ROUTINE(0x8247B198, void, StepFrameCounterWrapB, GuestAddr object);
// A new frame +228 every 3 steps (timer +232); at the limit frame 0 and byte +236 = 1.
QF_ROUTINE(0x8247B1C0, void, StepFrameCounterGlobalB, GuestAddr object);
QF_ROUTINE(0x8247B208, void, StepFrameCounterGlobalC, GuestAddr object);
// +232 keeps the frame of the previous step; a new frame +228 every 4 steps (timer +236); at the
// limit frame 0 and byte +240 = 1.
QF_ROUTINE(0x8247B250, void, StepFrameCounterGlobalA, GuestAddr object);
// Frame +208 alternates 0, 1 (timer +212); byte +216 = 1 at each return to 0.
QF_ROUTINE(0x8247B2A0, void, StepFrameCounterLatchC, GuestAddr object);
// Frame +208 + 1, held at limit - 1 with byte +216 = 1.
QF_ROUTINE(0x8247B3D0, void, StepFrameCounterClamp, GuestAddr object);
// Waits one step (+212 is never reset), then frame +208 + 1 a step, held at 17 with +216 = 1.
QF_ROUTINE(0x8247B400, void, StepDelayedFrameCounter18, GuestAddr object);

// --- Start and set ----------------------------------------------------------------------------

// DisplayObject30: animation 0 / 1 of its table from its first frame, looped flag cleared.
QF_ROUTINE(0x8247B610, void, StartFrameAnimation0, GuestAddr object);
QF_ROUTINE(0x8247B638, void, StartFrameAnimation1, GuestAddr object);
// DisplayObject48: its cell index +208.
QF_ROUTINE(0x8247BC28, void, SetAnimationIndex0, GuestAddr object);
QF_ROUTINE(0x8247BC38, void, SetAnimationIndex1, GuestAddr object);
QF_ROUTINE(0x8247BC48, void, SetAnimationIndex2, GuestAddr object);
QF_ROUTINE(0x8247BC58, void, SetAnimationIndex3, GuestAddr object);
// DisplayObject53: its value word +356.
QF_ROUTINE(0x8247BCD8, void, ClearWordAt356, GuestAddr object);

}  // namespace qf
