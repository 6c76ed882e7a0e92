// Kind 1's member rows, compared whole: each member's offset, shape, table and record arguments.
#include <gtest/gtest.h>

#include <tuple>

#include "fighters/kind01/fighter_kind01.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf {
inline auto Fields(const Kind01MemberRow& m) {
  return std::tuple(m.offset, int(m.member), m.variant, m.maskA, m.maskB);
}
}  // namespace qf

namespace qf::test {
namespace {

using M = Kind01MemberRow;

TEST(Kind01Rows, TheMembersWhole) {
  // clang-format off
  const Kind01MemberRow members[] = {
      {.offset = 1884, .member = M::kTimer, .variant = 0x82089A90, .maskA = 0, .maskB = 0},
      {.offset = 2020, .member = M::kTimer, .variant = 0x820A9218, .maskA = 0, .maskB = 0},
      {.offset = 2156, .member = M::kTimer, .variant = 0x82089A94, .maskA = 0, .maskB = 0},
      {.offset = 2292, .member = M::kTimer, .variant = 0x820FFBA4, .maskA = 0, .maskB = 0},
      {.offset = 2428, .member = M::kChordRecord, .variant = 0, .maskA = 256, .maskB = 512},
      {.offset = 2504, .member = M::kTimer, .variant = 0x82089A94, .maskA = 0, .maskB = 0},
      {.offset = 2640, .member = M::kPressRecord, .variant = 0, .maskA = 512, .maskB = 4},
      {.offset = 2708, .member = M::kPressRecord, .variant = 0, .maskA = 256, .maskB = 2},
      {.offset = 2776, .member = M::kPressRecord, .variant = 0, .maskA = 256, .maskB = 3},
      {.offset = 2844, .member = M::kTimer, .variant = 0x82089A90, .maskA = 0, .maskB = 0},
      {.offset = 2980, .member = M::kTimer, .variant = 0x820A9218, .maskA = 0, .maskB = 0},
      {.offset = 3116, .member = M::kTimer, .variant = 0x82089A94, .maskA = 0, .maskB = 0},
      {.offset = 3252, .member = M::kTimer, .variant = 0x820B5B70, .maskA = 0, .maskB = 0},
      {.offset = 3388, .member = M::kTimer, .variant = 0x820B5B74, .maskA = 0, .maskB = 0},
  };
  // clang-format on
  ExpectRowsWhole(kKind01Members, members);
  EXPECT_EQ(kKind01FirstModeMember, 9u);  // W6 .. W10 take kind byte 3
}

}  // namespace
}  // namespace qf::test
