// Exit routines of global vectors and the initialisers that do nothing but register one: each row
// is its own routine at its own guest address. The runtime library's exit list runs the exit
// routines, the last registered first.
#pragma once

#include <array>

#include "core/drawing/graphics_area.h"
#include "core/initialisers/table_initialiser.h"
#include "core/sound/sound_globals.h"

namespace qf::init::exit_routines {

// The collision box lists 1 to 4 (vectors of box records; list 5 follows at 0x829CC990).
inline constexpr GuestAddr kBoxList1 = 0x829CC950;
inline constexpr GuestAddr kBoxList2 = 0x829CC960;
inline constexpr GuestAddr kBoxList3 = 0x829CC970;
inline constexpr GuestAddr kBoxList4 = 0x829CC980;

inline constexpr std::array<VectorTeardown, 8> kVectorTeardowns{{
    {0x829045B0, gfx::kDeferredReleaseList},
    {0x82904608, gfx::kDeferredDeleteList},
    {0x829049B8, kWaveBanks},
    {0x82904AC0, kWaveBankList},
    {0x82904D30, kBoxList1},
    {0x82904D88, kBoxList2},
    {0x82904DE0, kBoxList3},
    {0x82904E38, kBoxList4},
}};

inline constexpr std::array<ExitRegistration, 6> kExitRegistrations{{
    {0x828ED520, 0x829049B8},
    {0x828ED530, 0x82904AC0},
    {0x82900B58, 0x82904D30},
    {0x82900B68, 0x82904D88},
    {0x82900B78, 0x82904DE0},
    {0x82900B88, 0x82904E38},
}};

// Every registration names one of the teardowns.
constexpr bool RegistrationsNameTeardowns() {
  for (const ExitRegistration& r : kExitRegistrations) {
    bool found = false;
    for (const VectorTeardown& t : kVectorTeardowns) found |= t.exit_routine == r.exit_routine;
    if (!found) return false;
  }
  return true;
}
static_assert(RegistrationsNameTeardowns());

inline constexpr auto kEntries =
    rex::JoinFunctionLists(FamilyEntries<TeardownVectorAtExit, kVectorTeardowns>(),
                           FamilyEntries<RegisterExitRoutine, kExitRegistrations>());

}  // namespace qf::init::exit_routines
