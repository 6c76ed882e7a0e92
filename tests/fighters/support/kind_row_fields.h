// The kinds' window, arming and member rows as tuples of every field, so that a test compares a row
// whole against the values it writes out (the defaulted fields too).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <tuple>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"

namespace qf::test {

inline auto Fields(const WindowRow& r) {
  return std::tuple(r.gate, r.member, r.startBit1, r.startBit0, r.startNone, r.restoreFacing,
                    int(r.needs), int(r.record), r.startBit2, int(r.flagBit1), int(r.flagBit0),
                    int(r.flagNone), r.passUnstarted, r.options, r.stillUnlessRuled,
                    r.failUnstarted, r.invertFacing, r.pairGate, r.gate2, r.perBitGates, r.gateBit1,
                    r.gateBit0, r.flagsUntested, int(r.goOnCommand), int(r.setFacing));
}
inline auto Fields(const ArmingRow& r) {
  return std::tuple(r.code, int(r.member), r.offset, r.mask, r.ruledOffset, r.alternateByValue,
                    int(r.value));
}

inline auto Fields(const KindMemberRow& m) {
  return std::tuple(int(m.member), m.offset, m.variant, m.mask, m.count, m.maskB, int(m.kind));
}
inline auto Fields(const KindConstructRow& r) {
  return std::tuple(std::string(r.name), r.address, r.table, r.bytes,
                    reinterpret_cast<const void*>(r.base), r.cueSlot, Fields(r.members[0]),
                    Fields(r.members[1]), Fields(r.members[2]), Fields(r.members[3]),
                    Fields(r.members[4]), Fields(r.members[5]));
}

// An unused member place, and a row of them (a class without sequence members).
inline constexpr KindMemberRow kNoMember = {.member = KindMemberRow::kNone,
                                            .offset = 0,
                                            .variant = 0,
                                            .mask = 0,
                                            .count = 0,
                                            .maskB = 0,
                                            .kind = 0};
inline constexpr std::array<KindMemberRow, 6> kNoMembers = {kNoMember, kNoMember, kNoMember,
                                                            kNoMember, kNoMember, kNoMember};

// Each row of `rows` whole against `expected`, row by row.
template <class Rows, class Row, size_t N>
void ExpectRowsWhole(const Rows& rows, const Row (&expected)[N]) {
  ASSERT_EQ(std::size(rows), N);
  for (size_t i = 0; i < N; ++i) EXPECT_EQ(Fields(rows[i]), Fields(expected[i])) << "row " << i;
}

}  // namespace qf::test
