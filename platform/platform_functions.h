// Function-table entries of the platform stand-ins: the routines that guest data or translated
// code reaches by address.
#pragma once

#include <array>

#include "platform/audio/xact3.h"
#include "platform/audio/xaudio2.h"
#include "platform/crt/crt.h"
#include "platform/crt/crt_exit.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/library_initialisers.h"
#include "platform/net/xnet.h"
#include "platform/net/xsession.h"
#include "platform/xam/xawards.h"
#include "platform/xam/xconfig.h"
#include "platform/xam/xstring_verify.h"
#include "platform/xapi/xtime.h"
#include "rex/ppc/function_table.h"

namespace qf {

// Pairs guest addresses with the host routines that stand in for the code there, gathering the C
// runtime, string, graphics, console, audio and network modules into one compile-time list.
// kPlatformFunctions below then joins these rows with the library initialisers. The address
// constant and the routine in a row must belong together, since guest code picks its target by
// address. The session library needs just two rows, NetworkSessionStartup and OnlineStartup,
// because its other calls go through the virtual tables of objects the service hands out.
// std::to_array counts the rows, so adding one needs no size changed.
inline constexpr auto kPlatformRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(addr::kOperatorNew, crt::OperatorNew),
    QF_ENTRY(addr::kOperatorDelete, crt::OperatorDelete),
    QF_ENTRY(addr::kMemcpy, crt::Memcpy),
    QF_ENTRY(addr::kWcslen, crt::Wcslen),
    QF_ENTRY(addr::kSin, crt::Sin),
    QF_ENTRY(addr::kCos, crt::Cos),
    QF_ENTRY(addr::kAtan2, crt::Atan2),
    QF_ENTRY(addr::kFloor, crt::Floor),
    QF_ENTRY(addr::kClearWordPair, crt::ClearWordPair),
    QF_ENTRY(addr::kAtexit, crt::Atexit),
    QF_ENTRY(addr::kFatalErrorStop, crt::FatalErrorStop),
    QF_ENTRY(addr::kWStringAssign, stl::WStringAssignEntry),
    QF_ENTRY(addr::kWStringAppend, stl::WStringAppendEntry),
    QF_ENTRY(addr::kWStringAppendString, stl::WStringAppendStringEntry),
    QF_ENTRY(addr::kWStringTidy, stl::WStringTidyEntry),
    QF_ENTRY(addr::kWordVectorPushBack, stl::WordVectorPushBack),
    QF_ENTRY(addr::kD3DPresent, d3d::D3DDevice_Present),
    QF_ENTRY(addr::kD3DDrawVerticesUP, d3d::D3DDevice_DrawVerticesUP),
    QF_ENTRY(addr::kD3DSetSrcBlend, d3d::D3DDevice_SetSrcBlend),
    QF_ENTRY(addr::kD3DSetDestBlend, d3d::D3DDevice_SetDestBlend),
    QF_ENTRY(addr::kD3DSetBlendOp, d3d::D3DDevice_SetBlendOp),
    QF_ENTRY(addr::kD3DSetScaledFloatState16, d3d::D3DDevice_SetScaledFloatState16),
    QF_ENTRY(addr::kD3DSetScaledFloatState16Pair, d3d::D3DDevice_SetScaledFloatState16Pair),
    QF_ENTRY(addr::kXGetLanguage, xapi::XGetLanguage),
    QF_ENTRY(addr::kGetConsoleLocale, xapi::GetConsoleLocale),
    QF_ENTRY(addr::kGetLocalTime, xapi::GetLocalTime),
    QF_ENTRY(addr::kRequestAwardB0008, xapi::RequestAwardB0008),
    QF_ENTRY(addr::kRequestAwardB0071, xapi::RequestAwardB0071),
    QF_ENTRY(addr::kXStringVerify, xapi::XStringVerify),
    QF_ENTRY(addr::kXact3CreateEngine, xact3::XACT3CreateEngine),
    QF_ENTRY(addr::kNetworkSessionStartup, xsession::NetworkSessionStartup),
    QF_ENTRY(addr::kOnlineStartup, xsession::OnlineStartup),
    QF_ENTRY(addr::kXSessionGetDetails, xnet::XSessionGetDetails),
    QF_ENTRY(addr::kXAudio2Create, xaudio2::XAudio2Create),
});

// The initialisers become entries straight from their own table, kLibraryInitialisers, passed as a
// template argument, so a change there reaches this list without a second edit. A plain routine
// belongs in kPlatformRoutines instead. Both inputs must stay constant expressions, or this
// constexpr join stops compiling.
inline constexpr auto kPlatformFunctions = rex::JoinFunctionLists(
    kPlatformRoutines,
    rex::RowEntries<platform_init::LibraryInitialiser, platform_init::kLibraryInitialisers>());

}  // namespace qf
