// A runtime's answers for addresses outside the indirect-call table are its own: a runtime made
// where an earlier one lay does not get the answers the threads kept for that one.
#include <gtest/gtest.h>

#include <optional>

#include "rex/ppc/guest.h"
#include "rex/runtime.h"

namespace qf::test {
namespace {

// Past the indirect-call table: answered from the runtime's map and the thread's kept answers.
constexpr uint32_t kOutsideTheTable = 0x90000010;

void AnswerSeven(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 7;
}

uint64_t CallThrough(rex::Runtime& rt, uint32_t target) {
  rex::PPCContext ctx{};
  EXPECT_TRUE(rt.InitContext(ctx));
  ctx.r3.u64 = 99;
  rex::CallIndirect(ctx, rt.base(), target);
  rt.FreeContextStack(ctx);
  return ctx.r3.u64;
}

TEST(RuntimeFunctions, ARuntimeAtAnEarlierOnesAddressAnswersForItself) {
  std::optional<rex::Runtime> rt;
  rt.emplace();
  const rex::Runtime* first = &*rt;
  rt->RegisterFunction(kOutsideTheTable, &AnswerSeven);
  EXPECT_EQ(CallThrough(*rt, kOutsideTheTable), 7u);
  rt.reset();
  rt.emplace();
  ASSERT_EQ(&*rt, first);
  EXPECT_EQ(rt->LookupFunction(kOutsideTheTable), nullptr);
  EXPECT_EQ(CallThrough(*rt, kOutsideTheTable), 0u);  // not built in this one
}

}  // namespace
}  // namespace qf::test
