// The attack creators as their table lists them: name, guest address, the bytes the object is
// allocated with, and what the second argument is (the emit or template block, the source object,
// or a plain value). Taken mechanically from the table.
#pragma once

#include <array>
#include <cstdint>

namespace qf::test {

enum SecondArgument { kBlock, kSource, kValue };
struct CreatorAllocation {
  const char* name;
  uint32_t address;
  uint32_t bytes;
  SecondArgument second;
};

inline constexpr std::array<CreatorAllocation, 23> kCreatorAllocations{{
    {"CreateAttackObject01FromTemplate", 0x82464960, 1032, kBlock},
    {"CreateAttackObject02", 0x82464B00, 1032, kBlock},
    {"CreateAttackObject03", 0x82464B60, 1172, kBlock},
    {"CreateAttackObject07", 0x82464CE0, 1320, kBlock},
    {"CreateAttackObject08", 0x82464D40, 2332, kBlock},
    {"CreateAttackObject10", 0x82464DF8, 428, kBlock},
    {"CreateAttackObject11", 0x82464E58, 1284, kBlock},
    {"CreateAttackObject12", 0x82464EB8, 1176, kValue},
    {"CreateAttackObject14", 0x82464F88, 1176, kBlock},
    {"CreateAttackObject16", 0x824650A0, 420, kValue},
    {"CreateAttackObject17", 0x82465128, 420, kValue},
    {"CreateAttackObject18", 0x824651A0, 1036, kBlock},
    {"CreateAttackObject19", 0x82465200, 1176, kValue},
    {"CreateAttackObject22", 0x82465368, 1192, kBlock},
    {"CreateAttackObject25", 0x824654D8, 1172, kValue},
    {"CreateAttackObject26", 0x82465568, 1172, kValue},
    {"CreateAttackObject29", 0x82465718, 420, kValue},
    {"CreateAttackObject31", 0x82465810, 420, kValue},
    {"CreateAttackObject33", 0x82465928, 448, kSource},
    {"CreateAttackObject35", 0x82465B40, 448, kSource},
    {"CreateAttackObject37", 0x82465CD8, 448, kBlock},
    {"CreateAttackObject39", 0x82468BB0, 888, kValue},
    {"CreateAttackObject40", 0x82468E48, 888, kValue},
}};

}  // namespace qf::test
