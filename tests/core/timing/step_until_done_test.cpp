// The frame's repeat of a step "until it is done": a machine whose states chain, each answering 0
// as it moves on, runs to the state that answers 1 in the same frame; one that never settles is
// stopped, and says so once.
#include "core/shared/step_until_done.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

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
}

std::ostringstream g_named_out;
spdlog::logger& NamedLog() {
  static spdlog::logger log("named steps",
                            std::make_shared<spdlog::sinks::ostream_sink_st>(g_named_out));
  return log;
}

TEST(StepUntilDone, ANeverSettlingStepStopsAfterTheSamePassesThroughEitherLog) {
  std::ostringstream out;
  spdlog::logger log("steps", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
  // One endless step through the logger's form and the getter's form: stopped for the frame after
  // exactly kMaxStepPasses passes, every frame, and reported at most once (once per call site).
  int passes = 0;
  auto endless = [&] { return ++passes, false; };
  struct Form {
    const char* name;
    std::function<bool()> run;
    std::ostringstream& log;
  };
  const Form forms[] = {
      {"the logger", [&] { return StepUntilDone(log, "the endless table", endless); }, out},
      {"the getter", [&] { return StepUntilDone(NamedLog, "the endless table", endless); },
       g_named_out},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    for (int frame = 0; frame < 2; ++frame) {
      passes = 0;
      EXPECT_FALSE(form.run());
      EXPECT_EQ(passes, kMaxStepPasses);
    }
    const std::string said = form.log.str();
    EXPECT_NE(said.find("did not settle in 10000 passes"), std::string::npos);
    EXPECT_EQ(said.find("did not settle"), said.rfind("did not settle"));
  }
}

}  // namespace
}  // namespace qf::test
