// Kind 52's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind52/fighter_kind52.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind52;
// Marks a flag or facing field as unused. Zero cannot do that job, because used flag 0 and facing
// 0 are both real values; a row with setFacing = 0 turns the fighter to facing 0.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Spells out every field of the four tables, zeros included, so that a changed value or default
// shows up. An arming row links an event code to the member at an offset, and a window row reads
// the member at the same offset once its gate opens, so the two must agree on it. Event 105, for
// example, arms specialTimer3 with mask 0x200, which the ground check sees as bit 1 and answers
// with kSlotMove3. Event 102 picks between two records by its value, which is why its row alone
// has a second offset.
TEST(Kind52Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind52Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 0x100, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 0x200, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kPressRecord, .offset = offsetof(K, specialRecordR), .mask = 0, .ruledOffset = offsetof(K, specialRecordL),
       .alternateByValue = true, .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 0x100, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 0x200, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer3), .mask = 0x200, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kInverted},
      {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer2), .mask = 0x200, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, groupTimer7), .mask = 0x400, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(K, groupTimer6), .mask = 0x400, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // The row for specialRecordL stands ahead of the one for specialRecordR because both can be
  // pending behind gate 4 and the first one wins. Press records carry no side, so these rows set
  // facing 0 and 1 themselves. Timers 0, 3 and 2 take their facing from the stored side, and timer
  // 1 leaves it alone. The needs value of 2 on timers 3 and 2 is bit 1: without it the member
  // stays pending instead of being consumed. Only timer 3's row inverts the facing, undoing the
  // inversion made when event 105 armed it.
  const WindowRow kind52GroundSpecials[] = {
      {.gate = 4, .member = offsetof(K, specialRecordL), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMove4, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = 0},
      {.gate = 4, .member = offsetof(K, specialRecordR), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMove4, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = 1},
      {.gate = 0, .member = offsetof(K, specialTimer0), .startBit1 = K::kSlotMove0Bit1, .startBit0 = K::kSlotMove0Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, specialTimer1), .startBit1 = K::kSlotMove1Bit1, .startBit0 = K::kSlotMove1Bit0, .startNone = 0,
       .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = offsetof(K, specialTimer3), .startBit1 = K::kSlotMove3, .startBit0 = 0, .startNone = 0, .restoreFacing = true, .needs = 2,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = true, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = offsetof(K, specialTimer2), .startBit1 = K::kSlotMove2, .startBit0 = 0, .startNone = 0, .restoreFacing = true, .needs = 2,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // Only the two records and timer 0 can start a move in the air, and here each move has a used
  // flag. Both record rows name kAirFlag4, so starting from either side uses up the other. Their
  // passUnstarted lets the check go on to timer 0 after it discards a used record. On timer 0,
  // failUnstarted makes input that starts nothing answer 0, where the ground row for the same
  // timer answers 1.
  const WindowRow kind52AirSpecials[] = {
      {.gate = 5, .member = offsetof(K, specialRecordL), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMove4, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = K::kAirFlag4,
       .passUnstarted = true, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = 0},
      {.gate = 5, .member = offsetof(K, specialRecordR), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMove4, .restoreFacing = false,
       .needs = 0, .record = WindowRow::kPressRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = K::kAirFlag4,
       .passUnstarted = true, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = 1},
      {.gate = 0, .member = offsetof(K, specialTimer0), .startBit1 = K::kSlotMove0Bit1, .startBit0 = K::kSlotMove0Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = K::kAirFlag1, .flagBit0 = K::kAirFlag0,
       .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = true, .invertFacing = false,
       .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0,
       .setFacing = kNo},
  };
  // Every start field of a row names the same slot, so the move begins whichever bits are set, and
  // none at all will do. Bit 2 has to be filled in here: events 300 and 301 arm with mask 0x400,
  // which neither the bit 1 nor the bit 0 field covers. With kNo in all the flag fields, these
  // moves have no once-only limit.
  const WindowRow kind52SpecialMoves[] = {
      {.gate = 7, .member = offsetof(K, groupTimer7), .startBit1 = K::kSlotMoveGroup7, .startBit0 = K::kSlotMoveGroup7,
       .startNone = K::kSlotMoveGroup7, .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotMoveGroup7,
       .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false,
       .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false,
       .goOnCommand = 0, .setFacing = kNo},
      {.gate = 6, .member = offsetof(K, groupTimer6), .startBit1 = K::kSlotMoveGroup6, .startBit0 = K::kSlotMoveGroup6,
       .startNone = K::kSlotMoveGroup6, .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotMoveGroup6,
       .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false,
       .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false,
       .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind52Arming, kind52Arming);
  // Three members appear in both this table and the air one, so a change to how 4L, 4R or timer 0
  // starts on the ground should be weighed against its air row too.
  ExpectRowsWhole(kKind52GroundSpecials, kind52GroundSpecials);
  // The gate differs for the records, 5 here against 4 on the ground, but timer 0 has gate 0 in
  // both tables.
  ExpectRowsWhole(kKind52AirSpecials, kind52AirSpecials);
  // The class tests arm and step groupTimer7 and groupTimer6 but do not consume them, so this
  // comparison is what holds their gates, 7 and 6, and the slots they start.
  ExpectRowsWhole(kKind52SpecialMoves, kind52SpecialMoves);
}

}  // namespace
}  // namespace qf::test
