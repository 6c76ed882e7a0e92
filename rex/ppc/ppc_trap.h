// Host handler of guest trap instructions (tw/td and the service traps). Logs under "cpu" and
// returns; a trap never stops the program.
#pragma once

#include <cstdint>
#include <limits>

#include "rex/ppc/context.h"
#include "rex/ppc/numeric.h"

void ppc_trap(rex::PPCContext& ctx, uint8_t* base, uint16_t type);

namespace rex::ppc {

// Trap type of the guest compiler's divide checks.
inline constexpr uint16_t kDivideCheckTrap = 0;

// Divisions that the guest compiler guards with divide checks: a zero divisor, and for the
// signed form INT_MIN / -1, raise the trap, which is logged, and execution goes on with 0.
inline int32_t CheckedDivS32(PPCContext& ctx, uint8_t* base, int32_t a, int32_t b) {
  if (b == 0 || (b == -1 && a == std::numeric_limits<int32_t>::min())) {
    ppc_trap(ctx, base, kDivideCheckTrap);
  }
  return DivS32(a, b);
}
inline uint32_t CheckedDivU32(PPCContext& ctx, uint8_t* base, uint32_t a, uint32_t b) {
  if (b == 0) ppc_trap(ctx, base, kDivideCheckTrap);
  return DivU32(a, b);
}

}  // namespace rex::ppc
