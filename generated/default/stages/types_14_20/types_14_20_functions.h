// Function-table entries and class tables of stage types 14 to 20.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_14_20/stage_type_14.h"

namespace qf {

inline constexpr auto kTypes14To20Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType14::Construct),
    QF_ROUTINE_ENTRY(StageType14Task1::Construct),
    QF_ROUTINE_ENTRY(StageType14Task2::Construct),
    QF_ROUTINE_ENTRY(StageType14Task3::Construct),
    QF_ROUTINE_ENTRY(StageType14::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType14::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType14::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType14::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType14::CreateController),
    QF_ROUTINE_ENTRY(StageType14::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType14Task1::Step),
    QF_ROUTINE_ENTRY(StageType14Task2::Step),
    QF_ROUTINE_ENTRY(StageType14Task3::Step),
    QF_ROUTINE_ENTRY(StageType14::UpdateController),
    QF_ROUTINE_ENTRY(StageType14::ControllerStep),
    QF_ROUTINE_ENTRY(StageType14Task1::Run),
    QF_ROUTINE_ENTRY(StageType14Task2::Run),
    QF_ROUTINE_ENTRY(StageType14Task3::Run),
    QF_ROUTINE_ENTRY(StageType14::AdvanceEvents),
});
static_assert(kTypes14To20Routines.size() == 19);

inline constexpr auto kTypes14To20Functions = rex::JoinFunctionLists(
    kTypes14To20Routines, rex::RowEntries<StageDataGetter, kStageType14Getters>());

inline constexpr auto kTypes14To20ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType14Class,
    &kStageType14Task1Class,
    &kStageType14Task2Class,
    &kStageType14Task3Class,
    &kStageType14ControllerKind49Class,
});

}  // namespace qf
