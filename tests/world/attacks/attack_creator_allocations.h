// Every attack creator: name, guest address, the bytes the object is allocated with (its class's
// size as the creators' and the classes' tables give it), and what the second argument is (the
// emit or template block, the source object, or a plain value). AttackObject05's creator is left
// out: no table gives that class's size.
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

inline constexpr std::array<CreatorAllocation, 41> kCreatorAllocations{{
    {"CreateAttackObject01FromTemplate", 0x82464960, 1032, kBlock},
    {"CreateAttackObject01", 0x82464A20, 1032, kBlock},
    {"CreateAttackObject02FromTemplate", 0x82464A80, 1032, kBlock},
    {"CreateAttackObject02", 0x82464B00, 1032, kBlock},
    {"CreateAttackObject03", 0x82464B60, 1172, kBlock},
    {"CreateAttackObject04", 0x82464BC0, 1172, kBlock},
    {"CreateAttackObject06", 0x82464C80, 1032, kBlock},
    {"CreateAttackObject07", 0x82464CE0, 1320, kBlock},
    {"CreateAttackObject08", 0x82464D40, 2332, kBlock},
    {"CreateAttackObject09", 0x82464D98, 1320, kBlock},
    {"CreateAttackObject10", 0x82464DF8, 428, kBlock},
    {"CreateAttackObject11", 0x82464E58, 1284, kBlock},
    {"CreateAttackObject12", 0x82464EB8, 1176, kValue},
    {"CreateAttackObject13", 0x82464F28, 428, kBlock},
    {"CreateAttackObject14", 0x82464F88, 1176, kBlock},
    {"CreateAttackObject15", 0x82464FE8, 1176, kValue},
    {"CreateAttackObject16", 0x824650A0, 420, kValue},
    {"CreateAttackObject17", 0x82465128, 420, kValue},
    {"CreateAttackObject18", 0x824651A0, 1036, kBlock},
    {"CreateAttackObject19", 0x82465200, 1176, kValue},
    {"CreateAttackObject20", 0x82465278, 1180, kValue},
    {"CreateAttackObject21", 0x824652F0, 1228, kValue},
    {"CreateAttackObject22", 0x82465368, 1192, kBlock},
    {"CreateAttackObject23", 0x824653C8, 1200, kValue},
    {"CreateAttackObject24", 0x82465478, 1172, kBlock},
    {"CreateAttackObject25", 0x824654D8, 1172, kValue},
    {"CreateAttackObject26", 0x82465568, 1172, kValue},
    {"CreateAttackObject27", 0x82465608, 1172, kValue},
    {"CreateAttackObject28", 0x824656A8, 1192, kValue},
    {"CreateAttackObject29", 0x82465718, 420, kValue},
    {"CreateAttackObject30", 0x824657B0, 1172, kBlock},
    {"CreateAttackObject31", 0x82465810, 420, kValue},
    {"CreateAttackObject32", 0x82465888, 1172, kSource},
    {"CreateAttackObject33", 0x82465928, 448, kSource},
    {"CreateAttackObject34", 0x82465A30, 448, kSource},
    {"CreateAttackObject35", 0x82465B40, 448, kSource},
    {"CreateAttackObject36", 0x82465C38, 1168, kValue},
    {"CreateAttackObject37", 0x82465CD8, 448, kBlock},
    {"CreateAttackObject38", 0x82465D38, 448, kBlock},
    {"CreateAttackObject39", 0x82468BB0, 888, kValue},
    {"CreateAttackObject40", 0x82468E48, 888, kValue},
}};

}  // namespace qf::test
