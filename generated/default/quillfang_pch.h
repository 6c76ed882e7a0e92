// The shared header of the translated game: guest types, memory access, calls, the trap handler
// and the placeholder macro. Every source file of the translated game includes it first.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/placeholder.h"
#include "rex/ppc/ppc_trap.h"
#include "rex/ppc/sync.h"
#include "rex/xstatus.h"

namespace qf {
using rex::AddrOf;
using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::PPCContext;
}  // namespace qf
