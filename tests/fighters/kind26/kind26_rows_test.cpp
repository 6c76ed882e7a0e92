// Kind 26's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind26/fighter_kind26.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind26;
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

TEST(Kind26Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind26Arming[] = {
      {.code = K::kArmCode, .member = ArmingRow::kTimer, .offset = offsetof(K, timer), .mask = K::kArmMask, .ruledOffset = 0,
       .alternateByValue = false, .value = ArmingRow::kGiven},
  };
  // clang-format on
  ExpectRowsWhole(kKind26Arming, kind26Arming);
}

}  // namespace
}  // namespace qf::test
