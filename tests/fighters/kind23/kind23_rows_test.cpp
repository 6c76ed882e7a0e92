// Kind 23's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind23/fighter_kind23.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind23;
// Shorthand for the rows' no-flag value, so that unused flag fields can still be spelled out.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Every field is written out, even those that are off, so a changed default in the row types shows
// up as a difference. An arming row maps a move code to what it arms: 100 restarts inputRecord,
// 101 to 103 address member under a mask. The row for 103 belongs to the table although the kind
// byte does not admit its mask 4096.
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
  // The record's row, under gate 1, has a single start slot, and stillUnlessRuled makes it wait
  // while a direction is held unless the rule option is on. The timer's row, under gate 2, chooses
  // among three slots by flag bit; its startNone is 0, so with no bit set there is no slot to
  // call.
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

// The constructors with their sequence members (the unused member places too).
TEST(Kind23Rows, TheConstructorsWhole) {
  // A constructor row has six member places, and the unused ones must match this blank row. In
  // FighterKind23 the timer is the last member: from 1952 it has 136 bytes up to the object's end
  // at 2088.
  constexpr KindMemberRow kNone = {
      .member = KindMemberRow::kNone, .offset = 0, .variant = 0, .mask = 0, .count = 0};
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind23::Construct", .address = 0x82549E68, .table = 0x8221CF00, .bytes = 2088, .base = &Fighter::Construct, .cueSlot = 0,
       .members = {{{.member = KindMemberRow::kPressRecord, .offset = 1884, .variant = 0, .mask = 256, .count = 4},
                    {.member = KindMemberRow::kTimer, .offset = 1952, .variant = SequenceTimerVariantD::kVTable, .mask = 0, .count = 0},
                    kNone,
                    kNone,
                    kNone,
                    kNone}}},
      {.name = "ControllerKind16::Construct", .address = 0x82549E28, .table = 0x8221CECC, .bytes = 80, .base = &FighterController::Construct, .cueSlot = 0,
       .members = {{kNone, kNone, kNone, kNone, kNone, kNone}}},
  };
  // clang-format on
  ExpectRowsWhole(kKind23Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
