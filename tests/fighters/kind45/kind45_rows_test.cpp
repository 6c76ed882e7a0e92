// Kind 45's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind45/fighter_kind45.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind45;
// Flag fields hold bit numbers, and 0 is a real one, so "no flag" needs its own value. The same
// goes for setFacing, where 0 is a valid facing.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Each expected row spells out its fields, even those that are 0 or false, so a changed default
// shows up too. In the arming rows, mask 256 ends up as button bit value 1 and 512 as 2. Code 106
// has a row of its own for timer 2, which means that it is dropped by the timer's kind and not by
// its absence from the table.
TEST(Kind45Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind45Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer0), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer1), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer2), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer2), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(K, specialTimer2), .mask = 4096, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // The row order is the order of the checks: timer 1, then 0, then 2. It decides which move wins
  // when several windows are open, so the rows can't be sorted. The gate numbers 0, 2 and 1 don't
  // follow the timer numbers. Only timer 2 has a start for bit 2, and only it leaves the facing
  // alone. With startNone 0, a window without bits calls no slot.
  const WindowRow kind45Windows[] = {
      {.gate = 0, .member = offsetof(K, specialTimer1), .startBit1 = K::kSlotTimer1Bit1, .startBit0 = K::kSlotTimer1Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = offsetof(K, specialTimer0), .startBit1 = K::kSlotTimer0Bit1, .startBit0 = K::kSlotTimer0Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, specialTimer2), .startBit1 = K::kSlotTimer2Bit1, .startBit0 = K::kSlotTimer2Bit0, .startNone = 0,
       .restoreFacing = false, .needs = 0, .record = WindowRow::kTimer, .startBit2 = K::kSlotTimer2Bit2, .flagBit1 = kNo, .flagBit0 = kNo,
       .flagNone = kNo, .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false,
       .pairGate = false, .gate2 = 0, .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0,
       .setFacing = kNo},
  };
  // This row uses the same gate, timer and slots as timer 0's row above, but adds the once-guards:
  // flagBit1 = 1 and flagBit0 = 0 are bit numbers, recorded in the fighter's flagWord as 0x02 and
  // 0x01. failUnstarted makes the check answer 0 when both moves are used up.
  const WindowRow kind45FlaggedWindow[] = {
      {.gate = 2, .member = offsetof(K, specialTimer0), .startBit1 = K::kSlotTimer0Bit1, .startBit0 = K::kSlotTimer0Bit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = 1, .flagBit0 = 0, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = true, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind45Arming, kind45Arming);
  // The two window tables are compared separately because different checks walk them:
  // TryStartSpecialMove takes the three rows, TryStartFlaggedSpecialMove the single one.
  ExpectRowsWhole(kKind45Windows, kind45Windows);
  ExpectRowsWhole(kKind45FlaggedWindow, kind45FlaggedWindow);
}

// The constructors with their sequence members (the unused member places too).
TEST(Kind45Rows, TheConstructorsWhole) {
  // Each constructor row has six member places. The fighter fills three and the controller none;
  // the rest are compared as empty, so an added member would fail the test. The offsets are plain
  // numbers instead of offsetof, which pins the layout itself: 1884, 2020 and 2156 are 136 apart,
  // and another 136 gives 2292, the size of the object. A field inserted before the timers would
  // leave these numbers wrong.
  constexpr KindMemberRow kNone = {
      .member = KindMemberRow::kNone, .offset = 0, .variant = 0, .mask = 0, .count = 0};
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind45::Construct", .address = 0x8254F480, .table = 0x822393C0, .bytes = 2292, .base = &Fighter::Construct, .cueSlot = 0,
       .members = {{{.member = KindMemberRow::kTimer, .offset = 1884, .variant = SequenceTimerVariantA::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2020, .variant = SequenceTimerVariantC::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2156, .variant = SequenceTimerVariantD::kVTable, .mask = 0, .count = 0},
                    kNone,
                    kNone,
                    kNone}}},
      {.name = "ControllerKind32::Construct", .address = 0x8254F440, .table = 0x8223938C, .bytes = 80, .base = &FighterController::Construct, .cueSlot = 0,
       .members = {{kNone, kNone, kNone, kNone, kNone, kNone}}},
  };
  // clang-format on
  ExpectRowsWhole(kKind45Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
