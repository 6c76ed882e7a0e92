// Kind 29's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind29/fighter_kind29.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind29;
// Holds literal copies of kind 29's arming rows, window rows and constructor row and compares the
// real tables with them through ExpectRowsWhole. The first test covers the tables that arm a timer
// on an event code and then let an armed timer start a move, the second covers the construction of
// the six timers. The tables meet in the member offsets, which are those of the timer array that
// starts at 1884. Nothing here runs a fighter, so a deliberate change to a table has to be
// repeated in its copy.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Offsets rise by 136, the size of one timer, so the timer index is (offset - 1884) / 136: 2428
// gives 544 / 136 = 4. Codes 200 and 201 share that timer and differ only in their mask, 256
// against 512, while the other codes each have a timer to themselves.
TEST(Kind29Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind29Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = 1884, .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = 2020, .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = 2156, .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 103, .member = ArmingRow::kTimer, .offset = 2292, .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 200, .member = ArmingRow::kTimer, .offset = 2428, .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 201, .member = ArmingRow::kTimer, .offset = 2428, .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 300, .member = ArmingRow::kTimer, .offset = 2564, .mask = 1024, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // The gates are crossed in pairs: timers 0, 1, 2 and 3 take gates 1, 0, 3 and 2. Rows with needs
  // 2 start only through startBit1, and rows with needs 1 name the same slot for both bits, so a
  // timer 3 holding bits 3 still starts its one move. Only timers 0 and 1 restore the facing.
  const WindowRow kind29Specials[] = {
      {.gate = 1, .member = 1884, .startBit1 = K::kSlotTimer0Move, .startBit0 = 0, .startNone = 0, .restoreFacing = true, .needs = 2,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 0, .member = 2020, .startBit1 = K::kSlotTimer1Move, .startBit0 = K::kSlotTimer1Move, .startNone = 0, .restoreFacing = true, .needs = 1,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 3, .member = 2156, .startBit1 = K::kSlotTimer2Move, .startBit0 = 0, .startNone = 0, .restoreFacing = false, .needs = 2,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 2, .member = 2292, .startBit1 = K::kSlotTimer3Move, .startBit0 = K::kSlotTimer3Move, .startNone = 0, .restoreFacing = false,
       .needs = 1, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false,
       .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind29Arming, kind29Arming);
  // Four rows against seven arming codes: timers 4 and 5 have no window row, and their moves start
  // through TryStartFlaggedSpecialMove and TryStartTimer5Move instead.
  ExpectRowsWhole(kKind29Specials, kind29Specials);
}

// The constructors with their sequence members (the unused member places too).
TEST(Kind29Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind29::Construct", .address = 0x825558A8, .table = 0x82264218, .bytes = 2700, .base = &Fighter::Construct, .cueSlot = 0,
       .members = {{{.member = KindMemberRow::kTimer, .offset = 1884, .variant = SequenceTimerVariantA::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2020, .variant = SequenceTimerVariantA::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2156, .variant = SequenceTimerVariantB::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2292, .variant = SequenceTimerVariantB::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2428, .variant = SequenceTimerVariantB::kVTable, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2564, .variant = SequenceTimerVariantA::kVTable, .mask = 0, .count = 0}}}},
  };
  // clang-format on
  ExpectRowsWhole(kKind29Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
