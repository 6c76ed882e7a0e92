// Kind 33's window and arming rows, each compared whole.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind33/controller_kind17.h"
#include "fighters/kind33/fighter_kind33.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using K = FighterKind33;
// Fills the flag cells and setFacing in the window rows below, for the places where a row names no
// flag.
[[maybe_unused]] constexpr uint8_t kNo = WindowRow::kNoFlag;

// The expected rows name each field, including those left at 0 or false, and are compared whole
// with the class's own tables. A change to a row in the class therefore has to be repeated here.
TEST(Kind33Rows, EachTableWhole) {
  // clang-format off
  const ArmingRow kind33Arming[] = {
      {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, memberA), .mask = 256, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, memberA), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
      {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, memberB), .mask = 512, .ruledOffset = 0, .alternateByValue = false,
       .value = ArmingRow::kGiven},
  };
  // Member A starts one of two slots by its flag bits, while member B has a single start that
  // needs bit 0x02. That matches the arming rows: code 102 arms member B with mask 512, the mask
  // that sets flag 2 in member A for code 101. Only member A's row gives the facing back after the
  // start.
  const WindowRow kind33Windows[] = {
      {.gate = 0, .member = offsetof(K, memberA), .startBit1 = K::kSlotMemberABit1, .startBit0 = K::kSlotMemberABit0, .startNone = 0,
       .restoreFacing = true, .needs = 0, .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo,
       .passUnstarted = false, .options = 0, .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0,
       .perBitGates = false, .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
      {.gate = 1, .member = offsetof(K, memberB), .startBit1 = K::kSlotMemberB, .startBit0 = 0, .startNone = 0, .restoreFacing = false, .needs = 0x02,
       .record = WindowRow::kTimer, .startBit2 = 0, .flagBit1 = kNo, .flagBit0 = kNo, .flagNone = kNo, .passUnstarted = false, .options = 0,
       .stillUnlessRuled = false, .failUnstarted = false, .invertFacing = false, .pairGate = false, .gate2 = 0, .perBitGates = false,
       .gateBit1 = {0, 0}, .gateBit0 = {0, 0}, .flagsUntested = false, .goOnCommand = 0, .setFacing = kNo},
  };
  // clang-format on
  ExpectRowsWhole(kKind33Arming, kind33Arming);
  // The order of the rows counts too: member A at gate 0 comes before member B at gate 1.
  ExpectRowsWhole(kKind33Windows, kind33Windows);
}

// The constructors with their members (the unused member places too): the cue slot, two timers of
// their own tables; the controller the stages also build directly.
TEST(Kind33Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow fighter[] = {
      {.name = "FighterKind33::Construct", .address = 0x825477E8, .table = 0x82212FE0, .bytes = 2172, .base = &Fighter::Construct, .cueSlot = 1884,
       .members = {{{.member = KindMemberRow::kTimer, .offset = 1900, .variant = 0x82089A90, .mask = 0, .count = 0},
                    {.member = KindMemberRow::kTimer, .offset = 2036, .variant = 0x820A9218, .mask = 0, .count = 0},
                    kNoMember, kNoMember, kNoMember, kNoMember}}},
  };
  // The controller adds no members and no cue slot to its base, so its row differs from the base
  // only in the class table it installs.
  const KindConstructRow controller[] = {
      {.name = "ControllerKind17::Construct", .address = 0x825477A8, .table = 0x82212FAC, .bytes = 80, .base = &FighterController::Construct, .cueSlot = 0,
       .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind33Constructors, fighter);
  // The offsets and sizes in these rows depend on each other. The fighter's two timers lie 136
  // bytes apart, at 1900 and 2036, and another 136 gives its size of 2172, so a field added to the
  // class shifts the numbers after it.
  ExpectRowsWhole(kControllerKind17Constructors, controller);
}

}  // namespace
}  // namespace qf::test
