// Kind 23's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind23/fighter_kind23.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind23;
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

TEST(Kind23Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind23Arming[] = {
      {.code = 100, .member = ArmingRow::kPressRecord, .offset = offsetof(K, inputRecord), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, member), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, member), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, member), .mask = 4096, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  const WindowRow kind23Windows[] = {
      {.gate = 1, .member = offsetof(K, inputRecord), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotRecordMove, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = true, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = offsetof(K, member), .startBit1 = K::kSlotMemberBit1, .startBit0 = K::kSlotMemberBit0, .startNone = 0,
       .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotMemberBit2, .flagBit1 = kNo, .flagBit0 = kNo,
       .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false,
       .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0,
       .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind23Arming, kind23Arming);
  ExpectRowsWhole(kKind23Windows, kind23Windows);
}

}  // namespace
}  // namespace qf::test
