// Function-table entries of the platform stand-ins: the routines that guest data or translated
// code reaches by address.
#pragma once

#include <array>

#include "platform/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kPlatformFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(addr::kOperatorNew, crt::OperatorNew),
    QF_ENTRY(addr::kOperatorDelete, crt::OperatorDelete),
    QF_ENTRY(addr::kMemcpy, crt::Memcpy),
    QF_ENTRY(addr::kWcslen, crt::Wcslen),
    QF_ENTRY(addr::kAtexit, crt::Atexit),
});

}  // namespace qf
