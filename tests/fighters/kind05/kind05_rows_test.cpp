// Kind 5's member rows, compared whole: timers A .. C, the chord record, then timers D .. G.
#include <gtest/gtest.h>

#include "fighters/kind05/fighter_kind05.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using M = KindMemberRow;

// Compares every field of all eight rows in order, so a moved, reordered or retyped member fails
// here. Timers lie 136 bytes apart (1896, 2032, 2168), the chord record takes the next 136 step at
// 2304, and timer D follows 76 bytes later at 2380. The chord row alone carries masks, 256 and
// 512. The timers before it have kind 0, those after it kind 3.
TEST(Kind05Rows, TheMembersWhole) {
  // clang-format off
  const KindMemberRow members[] = {
      {.member = M::kTimer, .offset = 1896, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2032, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2168, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kChordRecord, .offset = 2304, .variant = 0, .mask = 256, .count = 0, .maskB = 512, .kind = 0},
      {.member = M::kTimer, .offset = 2380, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 2516, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 2652, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 2788, .variant = 0x8209B044, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
  };
  // clang-format on
  ExpectRowsWhole(kKind05Members, members);
}

}  // namespace
}  // namespace qf::test
