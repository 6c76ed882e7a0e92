// Kind 4's member rows, compared whole: the two direction records, then the ten timers.
#include <gtest/gtest.h>

#include "fighters/kind04/fighter_kind04.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using M = KindMemberRow;

// Compares the class's member table kKind04Members with a literal copy, so a changed offset, mask,
// table word, kind or row order fails without a fighter being built. The two press records lie 68
// bytes apart and the timers 136, so timer i is at 2156 + 136 * i and the last at 2156 + 1224 =
// 3380. Adding or resizing a member shifts the rows after it. The last four timers carry kind 3,
// the mode ConfigureTimers gives them, while a newly constructed timer holds 0.
TEST(Kind04Rows, TheMembersWhole) {
  // clang-format off
  const KindMemberRow members[] = {
      {.member = M::kPressRecord, .offset = 2020, .variant = 0, .mask = 8, .count = 4, .maskB = 0, .kind = 0},
      {.member = M::kPressRecord, .offset = 2088, .variant = 0, .mask = 4, .count = 4, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2156, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2292, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2428, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2564, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2700, .variant = 0x820CE88C, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2836, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2972, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3108, .variant = 0x820CE888, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3244, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3380, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
  };
  // clang-format on
  ExpectRowsWhole(kKind04Members, members);
}

}  // namespace
}  // namespace qf::test
