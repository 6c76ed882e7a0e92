// Function-table entries and class tables of the presentation screen (scene 12).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/presentation/presentation_layer.h"
#include "scenes/presentation/scene12.h"

namespace qf {

// Gathers the presentation screen's guest function entry and its class tables, base and derived,
// into two compile-time arrays.
inline constexpr auto kPresentationFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene12::Create),
});

// Holds pointers to tables defined in the included headers; the length follows from the list, so a
// new class needs only its row.
inline constexpr auto kPresentationClassTables = std::to_array<const rex::ClassTable*>({
    &kScene12Class,
    &kPresentationLayerClass,
    &kPresentationLayerAClass,
    &kPresentationLayerBClass,
    &kPresentationLayerCClass,
    &kPresentationLayerDClass,
    &kPresentationLayerEClass,
});

}  // namespace qf
