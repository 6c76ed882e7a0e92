#include "src/app/program_function_table.h"

#include <bit>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "rex/ppc/image.h"
#include "rex/runtime.h"

namespace qf::test {
namespace {

TEST(FunctionTable, SortedEndedByZeroWithNoHostPointerTwice) {
  std::set<rex::GuestFunction> hosts;
  size_t n = 0;
  uint64_t last = 0;
  for (const rex::GuestFunctionRecord* r = kFunctionTable; r->guest; ++r, ++n) {
    EXPECT_GT(r->guest, last);
    EXPECT_GE(r->guest, rex::kCodeBase);
    EXPECT_NE(r->host, nullptr);
    EXPECT_TRUE(hosts.insert(r->host).second) << std::hex << r->guest;
    last = r->guest;
  }
  EXPECT_EQ(n, kFunctionCount);
  EXPECT_EQ(kFunctionTable[n].host, nullptr);
}

// The runtime takes the program's image description as fitting the layout the translated code was
// built for, and answers every entry of the table at its guest address; the host sets up no guest
// C-runtime heap.
TEST(FunctionTable, TheRuntimeTakesTheImageDescriptionAndAnswersEveryEntry) {
  rex::Runtime runtime;
  ASSERT_TRUE(runtime.Setup(kImageInfo));
  // Where an indirect call to `guest` finds its routine: the table slot, else the runtime.
  auto answer = [&runtime](uint32_t guest) {
    rex::GuestFunction fn = nullptr;
    const uint32_t slot = rex::IndirectSlotIndex(guest);
    if (slot < rex::kIndirectSlots)
      std::memcpy(&fn, runtime.base() + rex::IndirectSlotOffset(slot), sizeof fn);
    return fn ? fn : runtime.LookupFunction(guest);
  };
  for (const rex::GuestFunctionRecord* r = kFunctionTable; r->guest; ++r)
    ASSERT_EQ(answer(uint32_t(r->guest)), r->host) << std::hex << r->guest;
  EXPECT_EQ(runtime.crt_heap_base(), 0u);
}

}  // namespace
}  // namespace qf::test
