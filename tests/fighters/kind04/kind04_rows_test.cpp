// Kind 4's member rows, compared whole: the two direction records, then the ten timers.
#include <gtest/gtest.h>

#include <tuple>

#include "fighters/kind04/fighter_kind04.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf {
inline auto Fields(const Kind04MemberRow& m) {
  return std::tuple(m.offset, int(m.member), m.variant, m.mask, m.count);
}
}  // namespace qf

namespace qf::test {
namespace {

using M = Kind04MemberRow;

TEST(Kind04Rows, TheMembersWhole) {
  // clang-format off
  const Kind04MemberRow members[] = {
      {.offset = 2020, .member = M::kPressRecord, .variant = 0, .mask = 8, .count = 4},
      {.offset = 2088, .member = M::kPressRecord, .variant = 0, .mask = 4, .count = 4},
      {.offset = 2156, .member = M::kTimer, .variant = 0x820A9218, .mask = 0, .count = 0},
      {.offset = 2292, .member = M::kTimer, .variant = 0x82089A94, .mask = 0, .count = 0},
      {.offset = 2428, .member = M::kTimer, .variant = 0x82089A90, .mask = 0, .count = 0},
      {.offset = 2564, .member = M::kTimer, .variant = 0x82089A94, .mask = 0, .count = 0},
      {.offset = 2700, .member = M::kTimer, .variant = 0x820CE88C, .mask = 0, .count = 0},
      {.offset = 2836, .member = M::kTimer, .variant = 0x82089A90, .mask = 0, .count = 0},
      {.offset = 2972, .member = M::kTimer, .variant = 0x82089A90, .mask = 0, .count = 0},
      {.offset = 3108, .member = M::kTimer, .variant = 0x820CE888, .mask = 0, .count = 0},
      {.offset = 3244, .member = M::kTimer, .variant = 0x820A9218, .mask = 0, .count = 0},
      {.offset = 3380, .member = M::kTimer, .variant = 0x82089A94, .mask = 0, .count = 0},
  };
  // clang-format on
  ExpectRowsWhole(kKind04Members, members);
  EXPECT_EQ(kKind04FirstModeMember, 8u);  // T6 .. T9 take kind byte 3
}

}  // namespace
}  // namespace qf::test
