// Host handler of guest trap instructions (tw/td and the service traps). Logs under "cpu" and
// returns; a trap never stops the program.
#pragma once

#include <cstdint>

#include "rex/ppc/context.h"

void ppc_trap(rex::PPCContext& ctx, uint8_t* base, uint16_t type);
