#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// Block A (0x829AAEE0, two floats) and block B (0x829AB3B0, eighteen floats, just before the
// cell tables); the other words of both blocks are filled elsewhere.
constexpr DerivedFloat kSum = {0x829AAEE4, Add(At(0x8200DE18), At(0x8291203C))};
constexpr DerivedFloat kProductA = {0x829AB3BC, Mul(At(0x8200FAF4), At(0x829120D8))};
constexpr DerivedFloat kNegationA = {0x829AB3C8, Negate(At(0x829123AC))};
constexpr DerivedFloat kNegationB = {0x829AB3E0, Negate(At(0x829125BC))};
constexpr DerivedFloat kProductB = {0x829AB3EC, Mul(At(0x8200FAF4), At(0x829126B4))};
constexpr DerivedFloat kDifference = {0x829AB3F0, Sub(At(0x829126FC), At(0x820121C8))};

}  // namespace

void InitDerivedSum(Guest g) {
  StoreDerivedFloat(g, kSum);
}
void InitDerivedProductA(Guest g) {
  StoreDerivedFloat(g, kProductA);
}
void InitDerivedNegationA(Guest g) {
  StoreDerivedFloat(g, kNegationA);
}
void InitDerivedNegationB(Guest g) {
  StoreDerivedFloat(g, kNegationB);
}
void InitDerivedProductB(Guest g) {
  StoreDerivedFloat(g, kProductB);
}
void InitDerivedDifference(Guest g) {
  StoreDerivedFloat(g, kDifference);
}

}  // namespace qf
