// Function-table entries and class tables of stage types 21 to 33.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_21_33/stage_type_21.h"
#include "stages/types_21_33/stage_type_22.h"
#include "stages/types_21_33/stage_type_26.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_21_33/stage_type_33.h"

namespace qf {

inline constexpr auto kTypes21To33Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType21::Construct),
    QF_ROUTINE_ENTRY(StageType21Task1::Construct),
    QF_ROUTINE_ENTRY(StageType21::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType21::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType21::DispatchState),
    QF_ROUTINE_ENTRY(StageType21Task1::Step),
    QF_ROUTINE_ENTRY(StageType21::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType21Task1::Run),
    QF_ROUTINE_ENTRY(StageType22::Construct),
    QF_ROUTINE_ENTRY(StageType22::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType22::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType22::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType32::Construct),
    QF_ROUTINE_ENTRY(StageType32::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType32::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType32::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType33::Construct),
    QF_ROUTINE_ENTRY(StageType33::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType33::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType33::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType26::Construct),
    QF_ROUTINE_ENTRY(StageType26::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType26::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType26::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType26::DispatchState),
    QF_ROUTINE_ENTRY(StageType26::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType26Task1::Construct),
    QF_ROUTINE_ENTRY(StageType26Task1::Run),
    QF_ROUTINE_ENTRY(StageType26Task1::Step),
    QF_ROUTINE_ENTRY(StageType26Task2::Construct),
    QF_ROUTINE_ENTRY(StageType26Task2::Run),
    QF_ROUTINE_ENTRY(StageType26Task2::Step),
    QF_ROUTINE_ENTRY(StageType29::Construct),
    QF_ROUTINE_ENTRY(StageType29::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType29::AwaitArea3Clear),
    QF_ROUTINE_ENTRY(StageType29::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType29::DispatchState),
    QF_ROUTINE_ENTRY(StageType29::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType29Task1::Construct),
    QF_ROUTINE_ENTRY(StageType29Task1::Run),
    QF_ROUTINE_ENTRY(StageType29Task1::Step),
});

inline constexpr auto kTypes21To33Functions = rex::JoinFunctionLists(
    kTypes21To33Routines, rex::RowEntries<StageDataGetter, kStageType21Getters>(),
    rex::RowEntries<StageDataGetter, kStageType22Getters>(),
    rex::RowEntries<StageDataGetter, kStageType32Getters>(),
    rex::RowEntries<StageDataGetter, kStageType33Getters>(),
    rex::RowEntries<StageDataGetter, kStageType26Getters>(),
    rex::RowEntries<StageDataGetter, kStageType26TypeId>(),
    rex::RowEntries<StageDataGetter, kStageType29Getters>());
// Type 21: 8 and its 5 getters; type 22: 4 and 10; type 32: 4 and 5; type 33: 4 and 10.
// Type 26: 12, its 8 getters and its type id; type 29: 9 and its type id with 10 getters.
static_assert(kTypes21To33Functions.size() == 13 + 14 + 9 + 14 + 21 + 20);

inline constexpr auto kTypes21To33ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType21Class,
    &kStageType21Task1Class,
    &kStageType22Class,
    &kStageType32Class,
    &kStageType33Class,
    &kStageType26Class,
    &kStageType26Task1Class,
    &kStageType26Task2Class,
    &kStageType29Class,
    &kStageType29Task1Class,
});

}  // namespace qf
