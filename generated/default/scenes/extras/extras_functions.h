// Function-table entries and class tables of the extras screen (scene 13).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/extras/scene13.h"

namespace qf {

inline constexpr auto kExtrasFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene13::Create),
});

inline constexpr auto kExtrasClassTables = std::to_array<const rex::ClassTable*>({
    &kScene13Class,
});

}  // namespace qf
