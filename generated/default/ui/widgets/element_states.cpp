/*
 * Runs the per-frame state machine shared by the menu elements. SettleStates repeats an element's
 * state update until it answers done; an update built on DispatchState commits the latch and runs
 * the current state's operation. A transition operation takes its parameters from TransitionStep
 * and ends with FinishTransition, whose 0 brings another pass in which the new state is committed
 * within the same frame.
 */
#include "quillfang_pch.h"

#include "ui/widgets/element_states.h"

#include <cstring>
#include <utility>

#include "core/image_constants.h"
#include "core/shared/step_until_done.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/image.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "ui/widgets/widget_constants.h"

namespace qf::ui {

using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;

void RefreshAndRegister(Guest g, GuestAddr quad) {
  rex::CallVirtual<void>(g, quad, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, quad);
}

Transition TransitionStep(Guest g, const StateLatch& latch, TimedCallbackSlot& frames) {
  if (latch.changed != 0) {
    // Entering a state arms the countdown; this function never decrements it.
    frames.count = kTransitionFrames;
    frames.total = kTransitionFrames;
  }
  int32_t remaining = frames.count, total = frames.total;
  // With 6 of 12 frames left t is 0.5. A total of 0 must not reach the division.
  float t = total == 0 ? g.f32(addr::kCoordLow) : DivS(float(remaining), float(total));
  float s = RoundSingle(crt::Sin(g, double(MulS(kTransitionAngle, t))));
  return {t, s};
}

uint32_t FinishTransition(StateLatch& latch, const TimedCallbackSlot& frames, int16_t next) {
  if (frames.count < 1) {
    latch.pending = next;
    return 0;
  }
  return 1;
}

void SettleStates(Guest g, GuestAddr object, uint32_t update_state, const StateLatch& latch) {
  bool first_pass = true;
  StepUntilDone(rex::UiLog(), "a UI element's state update", [&] {
    // Only the low byte counts, so 0x100 would mean "not done".
    if (uint8_t(rex::CallVirtual<uint32_t>(g, object, update_state)) != 0) return true;
    // "Not done" promises another state; without one pending the answer came from an operation
    // that is not built (or misbehaves), and asking again would only spin.
    if (latch.pending == latch.current && !latch.first) {
      REX_LOG_ONCE(rex::UiLog(), warn,
                   "UI element 0x{:08X}: a state operation answered 'not done' without asking "
                   "for another state; the state update stops for this frame",
                   object);
      return true;
    }
    // A state update nothing answers commits nothing and answers "not done" to every pass.
    if (std::exchange(first_pass, false)) {
      // The object's first word is its table address, with four bytes to a slot: slot 3 is at
      // offset 12.
      const GuestAddr routine = g.u32(g.u32(object) + 4 * update_state);
      if (!rex::Answered(routine)) {
        REX_LOG_ONCE(rex::UiLog(), warn,
                     "UI element 0x{:08X}: its state update (0x{:08X}) is not built; the state "
                     "update stops for this frame",
                     object, routine);
        return true;
      }
    }
    return false;
  });
}

uint32_t DispatchState(Guest g, GuestAddr object, GuestAddr latch, const uint32_t (&slots)[5]) {
  // Committing first makes the state requested by the previous pass the one dispatched now.
  StateLatchCommit(g, latch);
  // As an unsigned value -1 becomes 65535, so the range test turns it away along with 0 and 6.
  uint16_t s = uint16_t(int16_t(g.ref<StateLatch>(latch).current));
  if (s < 1 || s > 5) return 1;
  return uint8_t(rex::CallVirtual<uint32_t>(g, object, slots[s - 1]));
}

}  // namespace qf::ui
