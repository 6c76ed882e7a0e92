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

inline constexpr auto kIntermediateStageFunctions = rex::JoinFunctionLists(
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(IntermediateStage::Construct),
        QF_ROUTINE_ENTRY(IntermediateStage::Destruct),
        QF_ROUTINE_ENTRY(IntermediateStage::DeletingDestructor),
        QF_ROUTINE_ENTRY(IntermediateStage::SpawnSpecialEventTask),
        QF_ROUTINE_ENTRY(IntermediateStage::CheckSlot8FinishAction),
        QF_ROUTINE_ENTRY(IntermediateStageEventTask13::Step),
        QF_ROUTINE_ENTRY(IntermediateStageEventTask14::Step),
        QF_ROUTINE_ENTRY(IntermediateStageEventTask15::Step),
        QF_ROUTINE_ENTRY(IntermediateStageEventTask16::Step),
        QF_ROUTINE_ENTRY(IntermediateStageEventTask17::Step),
        QF_ROUTINE_ENTRY(IntermediateStageSpecialEventTask::Construct),
        QF_ROUTINE_ENTRY(IntermediateStageSpecialEventTask::DrawSelectedMember),
        QF_ROUTINE_ENTRY(IntermediateStageSpecialEventTask::Step),
    }),
    rex::RowEntries<EventSpawner, IntermediateStage::kClosingSpawners>(),
    rex::RowEntries<SlotCommandInterpreter, IntermediateStage::kInterpreter>(),
    rex::RowEntries<EventTaskConstruct, IntermediateStageEventTask13::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageEventTask13::kRows>(),
    rex::RowEntries<EventTaskConstruct, IntermediateStageEventTask14::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageEventTask14::kRows>(),
    rex::RowEntries<EventTaskConstruct, IntermediateStageEventTask15::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageEventTask15::kRows>(),
    rex::RowEntries<EventTaskConstruct, IntermediateStageEventTask16::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageEventTask16::kRows>(),
    rex::RowEntries<EventTaskConstruct, IntermediateStageEventTask17::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageEventTask17::kRows>(),
    rex::RowEntries<EventTaskRun, IntermediateStageSpecialEventTask::kRows>());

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
