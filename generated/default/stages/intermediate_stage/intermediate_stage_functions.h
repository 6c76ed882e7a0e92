// Function-table entries and class table of the intermediate stage class.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/intermediate_stage/closing_events.h"
#include "stages/intermediate_stage/event8_task.h"
#include "stages/intermediate_stage/intermediate_stage.h"

namespace qf {

// Gathers the routines and class tables of the intermediate stage, its event tasks 13 to 17 and
// its special event task into two compile-time arrays. The first joins the entries
// StageClassEntries makes from the listed classes with routines named one by one, and the second
// points at the classes' table objects.
inline constexpr auto kIntermediateStageFunctions = rex::JoinFunctionLists(
    StageClassEntries<IntermediateStage, IntermediateStageEventTask13, IntermediateStageEventTask14,
                      IntermediateStageEventTask15, IntermediateStageEventTask16,
                      IntermediateStageEventTask17, IntermediateStageSpecialEventTask>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(IntermediateStage::Construct),
        QF_ROUTINE_ENTRY(IntermediateStage::Destruct),
        QF_ROUTINE_ENTRY(IntermediateStage::DeletingDestructor),
        QF_ROUTINE_ENTRY(IntermediateStage::SpawnSpecialEventTask),
        QF_ROUTINE_ENTRY(IntermediateStage::CheckSlot8FinishAction),
        QF_ROUTINE_ENTRY(IntermediateStageSpecialEventTask::Construct),
        QF_ROUTINE_ENTRY(IntermediateStageSpecialEventTask::DrawSelectedMember),
    }));

// The same seven classes stand here in the same order as in the StageClassEntries list above; the
// entries are pointers, so no table is copied.
inline constexpr auto kIntermediateStageClassTables = std::to_array<const rex::ClassTable*>({
    &kIntermediateStageClass,
    &kIntermediateStageEventTask13Class,
    &kIntermediateStageEventTask14Class,
    &kIntermediateStageEventTask15Class,
    &kIntermediateStageEventTask16Class,
    &kIntermediateStageEventTask17Class,
    &kIntermediateStageSpecialEventTaskClass,
});

}  // namespace qf
