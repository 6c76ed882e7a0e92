// Kind 1's member rows, compared whole: each member's offset, shape, table and record arguments.
#include <gtest/gtest.h>

#include "fighters/kind01/fighter_kind01.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using M = KindMemberRow;

// Compares the whole of kKind01Members with a literal list, row by row in order, so a changed
// offset, table address or argument shows up here. A row fills in just the fields its shape uses:
// timers give a variant and a kind, the chord record two masks, the press records a mask and a
// count, and the rest stay 0. The offsets climb without overlap: a timer is followed 136 bytes
// later by the next member (1884 to 2020), the chord record 76 later (2428 to 2504), a press
// record 68 later (2640 to 2708). Moving one member therefore shifts those behind it.
TEST(Kind01Rows, TheMembersWhole) {
  // clang-format off
  const KindMemberRow members[] = {
      {.member = M::kTimer, .offset = 1884, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2020, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2156, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2292, .variant = 0x820FFBA4, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kChordRecord, .offset = 2428, .variant = 0, .mask = 256, .count = 0, .maskB = 512, .kind = 0},
      {.member = M::kTimer, .offset = 2504, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = M::kPressRecord, .offset = 2640, .variant = 0, .mask = 512, .count = 4, .maskB = 0, .kind = 0},
      {.member = M::kPressRecord, .offset = 2708, .variant = 0, .mask = 256, .count = 2, .maskB = 0, .kind = 0},
      {.member = M::kPressRecord, .offset = 2776, .variant = 0, .mask = 256, .count = 3, .maskB = 0, .kind = 0},
      {.member = M::kTimer, .offset = 2844, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 2980, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3116, .variant = 0x82089A94, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3252, .variant = 0x820B5B70, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = M::kTimer, .offset = 3388, .variant = 0x820B5B74, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
  };
  // clang-format on
  ExpectRowsWhole(kKind01Members, members);
}

}  // namespace
}  // namespace qf::test
