// Kind 33's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind33/fighter_kind33.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind33;
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

TEST(Kind33Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind33Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, memberA), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, memberA), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, memberB), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  const WindowRow kind33Windows[] = {
      {.gate = 0, .member = offsetof(K, memberA), .startBit1 = K::kSlotMemberABit1, .startBit0 = K::kSlotMemberABit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, memberB), .startBit1 = K::kSlotMemberB, .startBit0 = 0, .startNone = 0, .restoreFacing = false, .needs = 0x02,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind33Arming, kind33Arming);
  ExpectRowsWhole(kKind33Windows, kind33Windows);
}

}  // namespace
}  // namespace qf::test
