// Kind 51's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind51/fighter_kind51.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind51;
// Stands for a flag column that sets nothing. It needs a value of its own because 0 is a real flag
// here: timer A's special-check row has flagBit0 = 0, so writing 0 for "none" would name that
// flag.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// The expected rows are written out by hand with their zero and false columns too, so a changed
// default in a row type can't slip through unseen. C++20 designators must follow declaration
// order, so new or moved fields have to be placed in the same order here. In the arming rows codes
// 100 and 101 share timer A, and 105 and 106 share timer E, each pair split by mask 256 or 512.
// Timer C has the 512 row alone, and the two records carry mask 0.
TEST(Kind51Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind51Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, timerA), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, timerA), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kChordRecord, .offset = offsetof(K, recordB), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, timerC), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kPressRecord, .offset = offsetof(K, recordD), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, timerE), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(K, timerE), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // Rows run from member A to member E, not by gate number: timer E has gate 2 yet stands last,
  // after gates 3 and 4. That order decides which armed member goes first, as the special-move
  // test expects B, C, D, E once A is spent. Timer rows choose a start by bit 1 or bit 0, while
  // the record rows have no bits and use startNone. Timer A alone restores the facing, and timer C
  // alone has needs = 2, which keeps it armed when bit 1 is absent.
  const WindowRow kind51Windows[] = {
      {.gate = 0, .member = offsetof(K, timerA), .startBit1 = K::kSlotMoveA1, .startBit0 = K::kSlotMoveA0, .startNone = 0, .restoreFacing = true,
       .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, recordB), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMoveB, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kChordRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = offsetof(K, timerC), .startBit1 = K::kSlotMoveC, .startBit0 = 0, .startNone = 0, .restoreFacing = false, .needs = 2,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 4, .member = offsetof(K, recordD), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMoveD, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = offsetof(K, timerE), .startBit1 = K::kSlotMoveE1, .startBit0 = K::kSlotMoveE0, .startNone = 0, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // Members A to D keep the gates and starts of the window rows, but three things differ:
  // passUnstarted is true throughout, timer C's needs drops from 2 to 0, and the starts carry
  // flags. Bit 0 of A gives flag 0, bit 1 of A gives 1, B gives 2, C gives 3 and D gives 4. Timer
  // E has no row here, so an E move can't come from this table.
  const WindowRow kind51SpecialChecks[] = {
      {.gate = 0, .member = offsetof(K, timerA), .startBit1 = K::kSlotMoveA1, .startBit0 = K::kSlotMoveA0, .startNone = 0, .restoreFacing = true,
       .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = 1, .flagBit0 = 0, .flagNone = kNo, .passUnstarted = true, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, recordB), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMoveB, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kChordRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = 2, .passUnstarted = true, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = offsetof(K, timerC), .startBit1 = K::kSlotMoveC, .startBit0 = 0, .startNone = 0, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = 3, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = true, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 4, .member = offsetof(K, recordD), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMoveD, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = 4, .passUnstarted = true, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind51Arming, kind51Arming);
  // The fighter's own table is the first argument and the copy above the second, so a deliberate
  // change to a row has to be made in both places.
  ExpectRowsWhole(kKind51Windows, kind51Windows);
  // Compared apart from the window rows because the two tables look alike: four rows here against
  // five there, with the same gates and starts for A to D. An edit meant for one is easily made in
  // the other, and this pair of checks shows which one moved.
  ExpectRowsWhole(kKind51SpecialChecks, kind51SpecialChecks);
}

}  // namespace
}  // namespace qf::test
