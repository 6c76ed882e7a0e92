/*
 * Each getter of a global record is called through its guest address and must answer the fixed
 * address of its record; two of the records are also read through their host-side getters.
 */
#include "core/records/global_records.h"

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using GlobalRecords = CoreTest;

TEST_F(GlobalRecords, EachGetterAnswersItsRecordThroughItsAddress) {
  // getter, record, from the table of the global records.
  struct Row {
    uint32_t getter, record;
  } rows[] = {{0x82495da0, 0x829cbba8}, {0x82495db0, 0x829caaf0}, {0x82495dc0, 0x829caa08},
              {0x82495dd0, 0x829bf1d0}, {0x82495de0, 0x829b27f0}, {0x82495df0, 0x829cbfe8},
              {0x82495e00, 0x829b27cc}, {0x82495e10, 0x829b2498}, {0x82495e20, 0x829b2478},
              {0x82495e30, 0x829cc79c}, {0x82495e40, 0x829cc7d8}, {0x82495e50, 0x82913d0c}};
  for (const auto& r : rows) {
    for (int call = 0; call < 2; ++call) {
      // The register holds junk before each call, so the expected address must have been written
      // by the getter, and the second round shows that the answer does not change between calls.
      g().ctx.r3.u64 = 0xDEADBEEF;
      runtime().LookupFunction(r.getter)(g().ctx, base());
      EXPECT_EQ(g().ctx.r3.u64, r.record) << std::hex << r.getter;
    }
  }
  EXPECT_EQ(GetGameState(g()), 0x829cbfe8u);
  EXPECT_EQ(GetResourcePack(g()), 0x829cc79cu);
}

}  // namespace
}  // namespace qf::test
