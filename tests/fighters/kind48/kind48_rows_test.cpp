// Kind 48's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind48/fighter_kind48.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind48;
// The expected tables are written out a second time by hand and compared with the class's own, so
// a change to a single field of a row shows up. The window rows tie a gate number and an armed
// member to the slots that start a move; the arming rows tie a request code to the member and mask
// it arms. A code thus arms a member through one table, and the trigger methods later spend that
// member through the other. Each row names its fields in full, even those at rest, so a changed
// default cannot slip by.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Row order is part of what is checked. Timer B's row stands before timer A's, so with both armed
// and both gates open B's move starts first. The first two rows take the facing from the timer;
// the chord record and timer C rows leave it alone. A start of 0 means that no slot is called for
// that case.
TEST(Kind48Rows, EachTableWhole) {
  // clang-format off
  const WindowRow kind48TimerMoves[] = {
      {.gate = 1, .member = offsetof(K, timerB), .startBit1 = K::kSlotMove1Bit1, .startBit0 = K::kSlotMove1Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 0, .member = offsetof(K, timerA), .startBit1 = K::kSlotMove0Bit1, .startBit0 = K::kSlotMove0Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = offsetof(K, record), .startBit1 = 0, .startBit0 = 0, .startNone = K::kSlotMove2, .restoreFacing = false, .needs = 0,
       .record = WindowRow::kChordRecord, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = offsetof(K, timerC), .startBit1 = K::kSlotMove3Bit1, .startBit0 = K::kSlotMove3Bit0, .startNone = 0,
       .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotMove3Bit2, .flagBit1 = kNo, .flagBit0 = kNo,
       .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false,
       .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0,
       .setFacing = kNo},
  };
  // All four start fields name the same slot, so move 5 starts whatever the timer's button bits
  // are, even with none set. It has a table of its own because a separate trigger method,
  // TriggerMove5FromTimer, walks it.
  const WindowRow kind48TimerMove5[] = {
      {.gate = 5, .member = offsetof(K, timerD), .startBit1 = K::kSlotMove5, .startBit0 = K::kSlotMove5, .startNone = K::kSlotMove5,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotMove5, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // Codes that share a timer differ only in their mask: 100 and 101 both arm timer A, with 256 and
  // 512. Code 104 goes to the chord record and so has mask 0. Code 107 has a row, yet requesting
  // it arms nothing, because timer C's kind does not take mask 4096.
  const ArmingRow kind48Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, timerA), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, timerA), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, timerB), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, timerB), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kChordRecord, .offset = offsetof(K, record), .mask = 0, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, timerC), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(K, timerC), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 107, .member = ArmingRow::kTimer, .offset = offsetof(K, timerC), .mask = 4096, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, timerD), .mask = 1024, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // clang-format on
  ExpectRowsWhole(kKind48TimerMoves, kind48TimerMoves);
  // Kept apart from the first table, so a row moved from one to the other fails both comparisons.
  ExpectRowsWhole(kKind48TimerMove5, kind48TimerMove5);
  // A code without a row here, such as 108, arms nothing when requested.
  ExpectRowsWhole(kKind48Arming, kind48Arming);
}

}  // namespace
}  // namespace qf::test
