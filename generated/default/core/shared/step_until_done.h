// The frame's repeat of a step routine that the game calls "until it is done": the state machines
// of the sequence recognisers, the stage and its scenes, the message window and the fighters'
// command dispatch run their step again in the same frame while it answers 0.
#pragma once

#include <spdlog/spdlog.h>

#include "rex/log_once.h"

namespace qf {

// Passes of one repeat in one frame before it is given up for that frame.
inline constexpr int kMaxStepPasses = 10000;

// Calls `step` until it answers true (done for the frame). A machine that never does (bad data, or
// an entry of the image that is not built and answers 0) is stopped after kMaxStepPasses passes
// with one line on `log` for `what` per call site. A step that finds its routine not built answers
// true itself, after saying so, and the frame goes on. Answers false when the repeat was stopped.
template <class Step>
bool StepUntilDone(spdlog::logger& log, const char* what, Step step) {
  for (int pass = 0; pass < kMaxStepPasses; ++pass) {
    if (step()) return true;
  }
  REX_LOG_ONCE(log, warn, "{} did not settle in {} passes; stopped for this frame", what,
               kMaxStepPasses);
  return false;
}
// The same with the log named by its getter (rex::StageLog), asked only when the repeat is
// stopped, and the repeat inlined where it is called: a repeat that runs many times a frame and
// mostly settles on its first pass pays for neither a call nor the log.
template <class Step>
[[gnu::always_inline]] inline bool StepUntilDone(spdlog::logger& (*log)(), const char* what,
                                                 Step step) {
  for (int pass = 0; pass < kMaxStepPasses; ++pass) {
    if (step()) [[likely]] {
      return true;
    }
  }
  REX_LOG_ONCE(log(), warn, "{} did not settle in {} passes; stopped for this frame", what,
               kMaxStepPasses);
  return false;
}

}  // namespace qf
