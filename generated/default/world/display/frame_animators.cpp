/*
 * Advances the frame counters that display objects keep at fixed offsets, and starts or sets
 * animations directly. The timed steps count a word down, move the frame when it reaches 0 and
 * reload it; others move the frame at each call. At the limit a frame wraps to 0 or is held at the
 * last one, and several steps then raise a byte that owners can read. No step here lowers that
 * byte again.
 */
#include "world/display/frame_animators.h"

#include "core/initialisers/sprite_cell.h"
#include "core/records/settings.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddS;

// Entries are 8 bytes and frame records 12, so animation 1, frame 2 is read at that entry's frame
// list + 24. Nothing is range checked: the animation must exist and have frames.
GuestAddr FrameOf(Guest g, GuestAddr table, int32_t animation, int32_t frame) {
  const auto& entry = g.ref<AnimationTableEntry>(table + 8u * uint32_t(animation));
  return entry.frames + 12u * uint32_t(frame);
}

int32_t Limit(Guest g, GuestAddr word) {
  return int32_t(g.u32(word));
}

// The three-step counters: frame +228, timer +232, flag +236; a new frame every 3 steps.
void StepEveryThird(Guest g, GuestAddr display, GuestAddr limit) {
  // Counts down before testing, so a reload of 3 gives 2, 1, 0 and the frame moves on the third
  // step. A timer that starts at 0 moves it at once.
  int32_t timer = DecWrapping(int32_t(g.u32(display + 232)));
  g.set_u32(display + 232, uint32_t(timer));
  if (timer > 0) return;
  g.set_u32(display + 232, 3u);
  int32_t frame = IncWrapping(int32_t(g.u32(display + 228)));
  g.set_u32(display + 228, uint32_t(frame));
  if (frame >= Limit(g, limit)) {
    g.set_u32(display + 228, 0u);
    g.set_u8(display + 236, 1);
  }
}

void StepWrapping(Guest g, GuestAddr word) {
  int32_t v = IncWrapping(int32_t(g.u32(word)));
  // Compared before storing, so the limit itself is never written: with a limit of 4, 3 is
  // followed by 0.
  g.set_u32(word, v >= Limit(g, kWrapCounterLimit) ? 0u : uint32_t(v));
}

void StartAnimation(Guest g, GuestAddr display, int32_t animation) {
  constexpr GuestAddr kTable = 0x82013E00;  // DisplayObject30's (StepFrameAnimationI's row)
  auto& a = g.ref<DisplayAnimator>(display + kAnimatorAt208);
  a.animation = animation;
  a.frame = 0;
  // Gives the first frame its full duration. The table step loads a timer just when it advances,
  // so a leftover value would otherwise decide how long frame 0 stays.
  a.timer = g.ref<AnimationFrame>(FrameOf(g, kTable, animation, 0)).duration.get();
  g.set_u8(display + kLoopedFlagAt220, 0);
}
// Breaks the build if row 6 stops being class 30 with this table, because StartAnimation repeats
// the address by hand.
static_assert(kTableAnimators[6].table == 0x82013E00 && kTableAnimators[6].classNumber == 30);

}  // namespace

void StepCounterAndDrift(Guest g, GuestAddr display) {
  int32_t v = IncWrapping(int32_t(g.u32(display + 1124)));
  g.set_u32(display + 1124, v >= Limit(g, kDriftCounterLimit) ? 0u : uint32_t(v));
  // The floats do not restart when the counter wraps; the drift keeps adding up.
  g.set_f32(display + 1128, AddS(g.f32(display + 1128), g.f32(kSoundLevelStep)));
  g.set_f32(display + 1132, AddS(g.f32(display + 1132), g.f32(kDriftStepY)));
}

void StepFrameCounterWrapA(Guest g, GuestAddr display) {
  StepWrapping(g, display + 228);
}
void StepFrameCounterWrapB(Guest g, GuestAddr display) {
  StepWrapping(g, display + 356);
}
void StepFrameCounterGlobalB(Guest g, GuestAddr display) {
  StepEveryThird(g, display, kCounterLimitB);
}
void StepFrameCounterGlobalC(Guest g, GuestAddr display) {
  StepEveryThird(g, display, kCounterLimitC);
}

void StepFrameCounterGlobalA(Guest g, GuestAddr display) {
  // Copied before the timer test, so on a step that changes the frame +232 still holds the old
  // one; the next step makes them equal.
  g.set_u32(display + 232, g.u32(display + 228));
  int32_t timer = DecWrapping(int32_t(g.u32(display + 236)));
  g.set_u32(display + 236, uint32_t(timer));
  if (timer > 0) return;
  int32_t frame = IncWrapping(int32_t(g.u32(display + 228)));
  g.set_u32(display + 228, uint32_t(frame));
  g.set_u32(display + 236, 4u);
  if (frame >= Limit(g, kCounterLimitA)) {
    g.set_u32(display + 228, 0u);
    g.set_u8(display + 240, 1);
  }
}

void StepFrameCounterLatchC(Guest g, GuestAddr display) {
  int32_t timer = DecWrapping(int32_t(g.u32(display + 212)));
  g.set_u32(display + 212, uint32_t(timer));
  if (timer > 0) return;
  // A reload of 1 runs out on the next step, so the frame changes at every step; a larger starting
  // timer delays the first change alone.
  g.set_u32(display + 212, 1u);
  int32_t frame = IncWrapping(int32_t(g.u32(display + 208)));
  g.set_u32(display + 208, uint32_t(frame));
  if (frame >= 2) {
    g.set_u8(display + 216, 1);
    g.set_u32(display + 208, 0u);
  }
}

void StepFrameCounterClamp(Guest g, GuestAddr display) {
  int32_t frame = IncWrapping(int32_t(g.u32(display + 208)));
  g.set_u32(display + 208, uint32_t(frame));
  int32_t limit = Limit(g, kClampCounterLimit);
  if (frame >= limit) {
    // With a limit of 5, frame 4 steps to 5 and is put back to 4. The flag thus rises one step
    // after the last frame is reached, and is written again on each later step.
    g.set_u32(display + 208, uint32_t(DecWrapping(limit)));
    g.set_u8(display + 216, 1);
  }
}

void StepDelayedFrameCounter18(Guest g, GuestAddr display) {
  int32_t delay = IncWrapping(int32_t(g.u32(display + 212)));
  g.set_u32(display + 212, uint32_t(delay));
  // From zeroed words, the first step just waits, frame 17 is reached on step 18, and step 19
  // raises the flag.
  if (delay <= 1) return;
  int32_t frame = IncWrapping(int32_t(g.u32(display + 208)));
  g.set_u32(display + 208, uint32_t(frame));
  if (frame >= 18) {
    g.set_u32(display + 208, 17u);
    g.set_u8(display + 216, 1);
  }
}

void StartFrameAnimation0(Guest g, GuestAddr display) {
  StartAnimation(g, display, 0);
}
void StartFrameAnimation1(Guest g, GuestAddr display) {
  StartAnimation(g, display, 1);
}

// These setters write the index word alone; no timer or flag is touched.
void SetAnimationIndex0(Guest g, GuestAddr display) {
  g.set_u32(display + 208, 0u);
}
void SetAnimationIndex1(Guest g, GuestAddr display) {
  g.set_u32(display + 208, 1u);
}
void SetAnimationIndex2(Guest g, GuestAddr display) {
  g.set_u32(display + 208, 2u);
}
void SetAnimationIndex3(Guest g, GuestAddr display) {
  g.set_u32(display + 208, 3u);
}

void ClearWordAt356(Guest g, GuestAddr display) {
  g.set_u32(display + 356, 0u);
}

}  // namespace qf
