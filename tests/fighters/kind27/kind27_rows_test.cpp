// Kind 27's member, window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>

#include "fighters/kind27/fighter_kind27.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind27;
// Fills the three flag fields and setFacing in each window row below, so a row that sets no flag
// and forces no facing says so by name. The attribute keeps the build free of an unused warning if
// the rows that mention it go away.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Expected rows are spelled out field by field, with nothing left to a default, so a change to any
// listed field of a table has to be repeated here on purpose. Designated initialisers must follow
// the declaration order of the row type. In kind 27's rows two codes may share a member and differ
// only in the mask: 102 and 103 both name member 2, at 1884 + 2 * 136 = 2156, with 256 and 512.
// Codes 100 and 107 carry both bits at once, 768 = 256 + 512.
TEST(Kind27Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind27Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = Kind27Member(0), .mask = 768, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = Kind27Member(1), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = Kind27Member(2), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = Kind27Member(2), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kTimer, .offset = Kind27Member(3), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = Kind27Member(4), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 106, .member = ArmingRow::kTimer, .offset = Kind27Member(4), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 107, .member = ArmingRow::kTimer, .offset = Kind27Member(5), .mask = 768, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 300, .member = ArmingRow::kTimer, .offset = Kind27Member(6), .mask = 1024, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 301, .member = ArmingRow::kTimer, .offset = Kind27Member(7), .mask = 1024, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // The same ten codes as kind 27, but each offset points at kind 28's own fields, never at the
  // eight members in its embedded kind 27 body. Codes 100 and 107 go to chord records, whose rows
  // carry mask 0 because the record is primed without a button bit. Timers shared by two codes are
  // told apart by the mask: 105 arms timersK[3] with 0x100 and 106 arms it with 0x200.
  const ArmingRow kind28Arming[] = {
      {.code = 100, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind28, chordA), .mask = 0, .ruledOffset = 0,
       .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 0 * sizeof(SequenceTimer), .mask = 0x100,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .mask = 0x100,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .mask = 0x200,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 2 * sizeof(SequenceTimer), .mask = 0x200,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .mask = 0x100,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .mask = 0x200,
       .ruledOffset = 0, .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 107, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind28, chordB), .mask = 0, .ruledOffset = 0,
       .alternateByValue = false, .value = ArmingRow::kGiven},
      {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, k4), .mask = 0x400, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, k5), .mask = 0x400, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // K3 has a table of its own because the special check asks its gates in the order 6, 4, 5, 0, 3,
  // 1, and chord B's gate 5 falls between K3 and the K0 to K2 rows. With needs 0 the row accepts
  // whatever bits are held: 3 starts the Bit1 move, 1 the Bit0 move, and 0 resets the timer and
  // reports success without starting a move.
  const WindowRow kind28MoveK3[] = {
      {.gate = 4, .member = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK3Bit1,
       .startBit0 = FighterKind28::kSlotMoveK3Bit0, .startNone = 0, .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0,
       .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false,
       .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false,
       .goOnCommand = 0, .setFacing = kNo},
  };
  // Row order is the order of trial, so the gates run 0, 3, 1 and must not be sorted. A row whose
  // needs bit is absent leaves its timer pending and the next row is tried: K0 armed with bits 2
  // fails needs 1, so a K1 armed with 3 starts its Bit1 move instead. K2 needs bit value 2, which
  // is why its startBit0 can stay 0. K0 and K2 also take the facing stored with the input, while
  // K1 leaves it alone.
  const WindowRow kind28MovesK0ToK2[] = {
      {.gate = 0, .member = offsetof(FighterKind28, timersK) + 0 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK0,
       .startBit0 = FighterKind28::kSlotMoveK0, .startNone = 0, .restoreFacing = true, .needs = 1, .record = WindowRow::kTimer, .startBit2 = 0,
       .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false,
       .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false,
       .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK1Bit1,
       .startBit0 = FighterKind28::kSlotMoveK1Bit0, .startNone = 0, .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0,
       .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false,
       .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false,
       .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(FighterKind28, timersK) + 2 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK2, .startBit0 = 0,
       .startNone = 0, .restoreFacing = true, .needs = 2, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo,
       .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false,
       .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0,
       .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind27Arming, kind27Arming);
  // This compares data only. What arming does to the members is covered by the kind 28 class test,
  // where event 107, for example, leaves chord B's count and total at 9.
  ExpectRowsWhole(kKind28Arming, kind28Arming);
  ExpectRowsWhole(kKind28MoveK3, kind28MoveK3);
  // A pending K0 with its bit wins over a pending K1 or K2 when their gates are open together, so
  // swapping rows changes play even if each row stays correct.
  ExpectRowsWhole(kKind28MovesK0ToK2, kind28MovesK0ToK2);
}

// The kind bytes go with the arming masks: members 0 and 5, armed with 768, get 1; members 6 and
// 7, armed with 1024, get 3 and cannot be armed by their codes until that byte is set. Members 2
// and 6 share the table 0x820A9218, so the offset, not the table address, tells members apart.
TEST(Kind27Rows, TheMembersWhole) {
  // Member i at +1884 + 136 i: its table and the kind byte the set-up gives it (0: left as built).
  // clang-format off
  const KindMemberRow members[] = {
      {.member = KindMemberRow::kTimer, .offset = 1884, .variant = 0x82244D2C, .mask = 0, .count = 0, .maskB = 0, .kind = 1},
      {.member = KindMemberRow::kTimer, .offset = 2020, .variant = 0x82089A90, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = KindMemberRow::kTimer, .offset = 2156, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = KindMemberRow::kTimer, .offset = 2292, .variant = 0x820CE88C, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = KindMemberRow::kTimer, .offset = 2428, .variant = 0x8209B044, .mask = 0, .count = 0, .maskB = 0, .kind = 0},
      {.member = KindMemberRow::kTimer, .offset = 2564, .variant = 0x820F1ABC, .mask = 0, .count = 0, .maskB = 0, .kind = 1},
      {.member = KindMemberRow::kTimer, .offset = 2700, .variant = 0x820A9218, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
      {.member = KindMemberRow::kTimer, .offset = 2836, .variant = 0x820B5B74, .mask = 0, .count = 0, .maskB = 0, .kind = 3},
  };
  // clang-format on
  ExpectRowsWhole(kKind27Members, members);
}

}  // namespace
}  // namespace qf::test
