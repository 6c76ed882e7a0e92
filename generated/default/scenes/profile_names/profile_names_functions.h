// Function-table entries and class tables of the profile name screen (scene 14).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/profile_names/scene14.h"

namespace qf {

inline constexpr auto kProfileNamesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene14::Create),
});

inline constexpr auto kProfileNamesClassTables = std::to_array<const rex::ClassTable*>({
    &kScene14Class,
    &kProfileConfirmPageClass,
});

}  // namespace qf
