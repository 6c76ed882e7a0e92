// Kind 5's member rows, compared whole: timers A .. C, the chord record, then timers D .. G.
#include <gtest/gtest.h>

#include <tuple>

#include "fighters/kind05/fighter_kind05.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf {
inline auto Fields(const Kind05MemberRow& m) {
  return std::tuple(m.offset, int(m.member), m.variant);
}
}  // namespace qf

namespace qf::test {
namespace {

using M = Kind05MemberRow;

TEST(Kind05Rows, TheMembersWhole) {
  const Kind05MemberRow members[] = {
      {.offset = 1896, .member = M::kTimer, .variant = 0x820A9218},
      {.offset = 2032, .member = M::kTimer, .variant = 0x82089A90},
      {.offset = 2168, .member = M::kTimer, .variant = 0x82089A94},
      {.offset = 2304, .member = M::kChordRecord, .variant = 0},
      {.offset = 2380, .member = M::kTimer, .variant = 0x82089A90},
      {.offset = 2516, .member = M::kTimer, .variant = 0x82089A94},
      {.offset = 2652, .member = M::kTimer, .variant = 0x820A9218},
      {.offset = 2788, .member = M::kTimer, .variant = 0x8209B044},
  };
  ExpectRowsWhole(kKind05Members, members);
  EXPECT_EQ(kKind05FirstModeMember, 4u);  // D .. G take kind byte 3
}

}  // namespace
}  // namespace qf::test
