#include "src/app/program_function_table.h"

#include <set>

#include <gtest/gtest.h>

#include "rex/ppc/image.h"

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

TEST(FunctionTable, ImageDescriptionHasThisProgramsValues) {
  EXPECT_EQ(kImageInfo.code_base, 0x82410000u);
  EXPECT_EQ(kImageInfo.code_size, 0x004FAB3Cu);
  EXPECT_EQ(kImageInfo.image_base, 0x82000000u);
  EXPECT_EQ(kImageInfo.image_size, 0x00A50000u);
  EXPECT_EQ(kImageInfo.function_table, kFunctionTable);
  EXPECT_EQ(kImageInfo.init_guest_crt_heap, 0);
  EXPECT_EQ(kImageInfo.post_setup_hook, nullptr);
}

}  // namespace
}  // namespace qf::test
