// Exit routines of global vectors and the initialisers that do nothing but register one: each row
// is its own routine at its own guest address. The runtime library's exit list runs the exit
// routines, the last registered first.
#pragma once

#include <array>

#include "core/drawing/graphics_area.h"
#include "core/initialisers/service_globals.h"
#include "core/initialisers/table_initialiser.h"
#include "core/sound/sound_globals.h"
#include "core/system/notification_pump.h"
#include "core/system/platform_request.h"

namespace qf::init::exit_routines {

// The collision box lists 1 to 5 (vectors of box records).
inline constexpr GuestAddr kBoxList1 = 0x829CC950;
inline constexpr GuestAddr kBoxList2 = 0x829CC960;
inline constexpr GuestAddr kBoxList3 = 0x829CC970;
inline constexpr GuestAddr kBoxList4 = 0x829CC980;
inline constexpr GuestAddr kBoxList5 = 0x829CC990;

inline constexpr std::array<VectorTeardown, 14> kVectorTeardowns{{
    {0x829045B0, gfx::kDeferredReleaseList},
    {0x82904608, gfx::kDeferredDeleteList},
    {0x82904660, gfx::kDeferredLateReleaseList},
    {0x829046B8, gfx::kDeferredGpuFreeList},
    {0x829049B8, kWaveBanks},
    {0x82904A10, kStreamingFiles},
    {0x82904AC0, kWaveBankList},
    {0x82904C50, kNotificationListenerList},
    {0x82904CA8, kSessionRequestList},
    {0x82904D30, kBoxList1},
    {0x82904D88, kBoxList2},
    {0x82904DE0, kBoxList3},
    {0x82904E38, kBoxList4},
    {0x82904E90, kBoxList5},
}};

inline constexpr std::array<ExitRegistration, 15> kExitRegistrations{{
    {0x828ECD98, 0x829045B0},
    {0x828ECDA8, 0x82904608},
    {0x828ECDB8, 0x82904660},
    {0x828ECDC8, 0x829046B8},
    {0x828ED500, DestroySoundFolderAddress},
    {0x828ED520, 0x829049B8},
    {0x828ED530, 0x82904AC0},
    {0x828ED580, 0x82904A10},
    {0x828ED848, 0x82904C50},
    {0x828ED868, 0x82904CA8},
    {0x82900B58, 0x82904D30},
    {0x82900B68, 0x82904D88},
    {0x82900B78, 0x82904DE0},
    {0x82900B88, 0x82904E38},
    {0x82900B98, 0x82904E90},
}};

// Every registration names one of the teardowns (or the sound folder's release).
constexpr bool RegistrationsNameTeardowns() {
  for (const ExitRegistration& r : kExitRegistrations) {
    bool found = r.exitRoutine == DestroySoundFolderAddress;
    for (const VectorTeardown& t : kVectorTeardowns) found |= t.exitRoutine == r.exitRoutine;
    if (!found) return false;
  }
  return true;
}
static_assert(RegistrationsNameTeardowns());

inline constexpr auto kEntries =
    rex::JoinFunctionLists(rex::RowEntries<TeardownVectorAtExit, kVectorTeardowns>(),
                           rex::RowEntries<RegisterExitRoutine, kExitRegistrations>());

}  // namespace qf::init::exit_routines
