// The frame's repeat of a step "until it is done": a machine whose states chain, each answering 0
// as it moves on, runs to the state that answers 1 in the same frame; one that never settles is
// stopped, and says so once.
#include "core/shared/step_until_done.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>

namespace qf::test {
namespace {

TEST(StepUntilDone, ChainedStatesRunToTheirEndInOneFrame) {
  std::ostringstream out;
  spdlog::logger log("steps", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
  // A state table of 40 states, each passing to the next with 0; the last answers 1.
  constexpr int kStates = 40;
  int state = 0, passes = 0;
  auto step = [&] {
    ++passes;
    return state == kStates - 1 ? true : (++state, false);
  };
  EXPECT_TRUE(StepUntilDone(log, "the chained table", step));
  EXPECT_EQ(state, kStates - 1);
  EXPECT_EQ(passes, kStates);
  EXPECT_TRUE(out.str().empty());

  // A machine that never answers 1 is stopped for the frame, every frame, and reported at most
  // once (once per call site in the process).
  for (int frame = 0; frame < 2; ++frame) {
    passes = 0;
    EXPECT_FALSE(StepUntilDone(log, "the endless table", [&] { return ++passes, false; }));
    EXPECT_EQ(passes, kMaxStepPasses);
  }
  EXPECT_EQ(out.str().find("did not settle"), out.str().rfind("did not settle"));
}

}  // namespace
}  // namespace qf::test
