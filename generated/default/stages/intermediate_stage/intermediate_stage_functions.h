// Function-table entries and class table of the intermediate stage class.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/intermediate_stage/intermediate_stage.h"

namespace qf {

inline constexpr auto kIntermediateStageFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(IntermediateStage::Construct),
    QF_ROUTINE_ENTRY(IntermediateStage::Destruct),
    QF_ROUTINE_ENTRY(IntermediateStage::DeletingDestructor),
    QF_ROUTINE_ENTRY(IntermediateStage::InterpretSlotCommands),
});

inline constexpr auto kIntermediateStageClassTables = std::to_array<const rex::ClassTable*>({
    &kIntermediateStageClass,
});

}  // namespace qf
