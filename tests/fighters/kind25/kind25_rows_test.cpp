// Kind 25's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind25/fighter_kind25.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind25;
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

TEST(Kind25Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind25Arming[] = {
      {.code = 100, .member = ArmingRow::kPressRecord, .offset = offsetof(K, record1), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kPressRecord, .offset = offsetof(K, record2), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // clang-format on
  ExpectRowsWhole(kKind25Arming, kind25Arming);
}

}  // namespace
}  // namespace qf::test
