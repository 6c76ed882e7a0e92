// Kind 26's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind26/fighter_kind26.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind26;
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

TEST(Kind26Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind26Arming[] = {
      {.code = K::kArmCode, .member = ArmingRow::kTimer, .offset = offsetof(K, timer), .mask = K::kArmMask, .ruledOffset = 0,
       .alternateByValue = false, .value = ArmingRow::kGiven},
  };
  // clang-format on
  ExpectRowsWhole(kKind26Arming, kind26Arming);
}

// The constructors with their members (the unused member places too): the looping sound's cue
// slot, then one timer of its own table.
TEST(Kind26Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind26::Construct", .address = 0x8254C308, .table = 0x822249A0, .bytes = 2040, .base = &Fighter::Construct, .cueSlot = 1884,
       .members = {{{.member = KindMemberRow::kTimer, .offset = 1904, .variant = 0x820B5B74, .mask = 0, .count = 0},
                    kNoMember, kNoMember, kNoMember, kNoMember, kNoMember}}},
      {.name = "ControllerKind31::Construct", .address = 0x8254C2C8, .table = 0x82224964, .bytes = 80, .base = &FighterController::Construct, .cueSlot = 0,
       .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind26Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
