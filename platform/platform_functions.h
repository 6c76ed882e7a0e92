// Function-table entries of the platform stand-ins: the routines that guest data or translated
// code reaches by address.
#pragma once

#include <array>

#include "platform/crt.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kPlatformFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(addr::kOperatorNew, crt::OperatorNew),
    QF_ENTRY(addr::kOperatorDelete, crt::OperatorDelete),
    QF_ENTRY(addr::kMemcpy, crt::Memcpy),
    QF_ENTRY(addr::kWcslen, crt::Wcslen),
    QF_ENTRY(addr::kAtexit, crt::Atexit),
    QF_ENTRY(addr::kD3DPresent, d3d::D3DDevice_Present),
    QF_ENTRY(addr::kD3DDrawVerticesUP, d3d::D3DDevice_DrawVerticesUP),
    QF_ENTRY(addr::kD3DSetSrcBlend, d3d::D3DDevice_SetSrcBlend),
    QF_ENTRY(addr::kD3DSetDestBlend, d3d::D3DDevice_SetDestBlend),
    QF_ENTRY(addr::kD3DSetBlendOp, d3d::D3DDevice_SetBlendOp),
    QF_ENTRY(addr::kD3DSetScaledFloatState16, d3d::D3DDevice_SetScaledFloatState16),
    QF_ENTRY(addr::kD3DSetScaledFloatState16Pair, d3d::D3DDevice_SetScaledFloatState16Pair),
});

}  // namespace qf
