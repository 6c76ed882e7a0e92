// Kind 25's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind25/fighter_kind25.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind25;
// The attribute keeps the compiler from warning when no row in this file names the constant, and
// the unnamed namespace keeps it private to this file.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// Codes 100 and 101 arm the two press records with a zero mask. Codes 102 to 105 cover two timers
// with two masks each: 103 is specialTimer0 with 512, 104 is specialTimer1 with 256. Offsets come
// from offsetof, so these expectations follow a member that moves within the class. The
// constructor rows further down spell theirs as numbers instead and have to be edited by hand
// after a layout change. Those numbers also fit together: the records lie 68 bytes apart, the
// timers 136, and 2156 + 136 gives the 2292 bytes of the whole class.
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

// The constructors with their sequence members (the unused member places too): two press records
// (masks 1 and 2, two presses each), then two timers of their own tables.
TEST(Kind25Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind25::Construct", .address = 0x82545C60, .table = 0x82207CE0, .bytes = 2292, .base = &Fighter::Construct, .cueSlot = 0,
       .members = {{{.member = KindMemberRow::kPressRecord, .offset = 1884, .variant = 0, .mask = 1, .count = 2},
                    {.member = KindMemberRow::kPressRecord, .offset = 1952, .variant = 0, .mask = 2, .count = 2},
                    {.member = KindMemberRow::kTimer, .offset = 2020, .variant = 0x820CE88C, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2156, .variant = 0x82089A90, .mask = 0, .count = 0},
                    kNoMember,
                    kNoMember}}},
      {.name = "ControllerKind23::Construct", .address = 0x82545C20, .table = 0x82207CA8, .bytes = 80, .base = &FighterController::Construct, .cueSlot = 0,
       .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind25Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
