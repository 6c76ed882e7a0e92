// Function-table entries and class tables of stage types 21 to 33.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_21_33/stage_type_21.h"
#include "stages/types_21_33/stage_type_22.h"
#include "stages/types_21_33/stage_type_23.h"
#include "stages/types_21_33/stage_type_24.h"
#include "stages/types_21_33/stage_type_25.h"
#include "stages/types_21_33/stage_type_26.h"
#include "stages/types_21_33/stage_type_27.h"
#include "stages/types_21_33/stage_type_28.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_30.h"
#include "stages/types_21_33/stage_type_31.h"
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
    QF_ROUTINE_ENTRY(StageType23::Construct),
    QF_ROUTINE_ENTRY(StageType23Task1::Construct),
    QF_ROUTINE_ENTRY(StageType23Task2::Construct),
    QF_ROUTINE_ENTRY(StageType23::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType23::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType23::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType23::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType23Task1::Step),
    QF_ROUTINE_ENTRY(StageType23Task2::Step),
    QF_ROUTINE_ENTRY(StageType23Task1::Run),
    QF_ROUTINE_ENTRY(StageType23Task2::Run),
    QF_ROUTINE_ENTRY(StageType23::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType24::Construct),
    QF_ROUTINE_ENTRY(StageType24Task1::Construct),
    QF_ROUTINE_ENTRY(StageType24Task2::Construct),
    QF_ROUTINE_ENTRY(StageType24Task3::Construct),
    QF_ROUTINE_ENTRY(StageType24::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType24::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType24::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType24::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType24Task1::Step),
    QF_ROUTINE_ENTRY(StageType24Task2::Step),
    QF_ROUTINE_ENTRY(StageType24Task3::Step),
    QF_ROUTINE_ENTRY(StageType24::DispatchState),
    QF_ROUTINE_ENTRY(StageType24Task1::Run),
    QF_ROUTINE_ENTRY(StageType24Task2::Run),
    QF_ROUTINE_ENTRY(StageType24Task3::Run),
    QF_ROUTINE_ENTRY(StageType24::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType27::Construct),
    QF_ROUTINE_ENTRY(StageType27::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType27::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType27::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType27::FinishStage),
    QF_ROUTINE_ENTRY(StageType27::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType27Task1::Construct),
    QF_ROUTINE_ENTRY(StageType27Task1::Run),
    QF_ROUTINE_ENTRY(StageType27Task1::Step),
    QF_ROUTINE_ENTRY(RollFromPlayerFighterSum),
    QF_ROUTINE_ENTRY(StageType28::Construct),
    QF_ROUTINE_ENTRY(StageType28::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType28::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType28::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType28::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType28::SpawnWaveFighters),
    QF_ROUTINE_ENTRY(StageType28Task1::Construct),
    QF_ROUTINE_ENTRY(StageType28Task1::Run),
    QF_ROUTINE_ENTRY(StageType28Task1::Step),
    QF_ROUTINE_ENTRY(StageType28Task2::Construct),
    QF_ROUTINE_ENTRY(StageType28Task2::Run),
    QF_ROUTINE_ENTRY(StageType28Task2::Step),
    QF_ROUTINE_ENTRY(StageType25::Construct),
    QF_ROUTINE_ENTRY(StageType25Task1::Construct),
    QF_ROUTINE_ENTRY(StageType25Task2::Construct),
    QF_ROUTINE_ENTRY(StageType25Task3::Construct),
    QF_ROUTINE_ENTRY(StageType25::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType25::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType25::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType25Task1::Step),
    QF_ROUTINE_ENTRY(StageType25::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType25::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType25Task1::Run),
    QF_ROUTINE_ENTRY(StageType25Task2::Step),
    QF_ROUTINE_ENTRY(StageType25Task3::Step),
    QF_ROUTINE_ENTRY(StageType25Controller::Update),
    QF_ROUTINE_ENTRY(StageType25::CreateController),
    QF_ROUTINE_ENTRY(StageType25Task2::Run),
    QF_ROUTINE_ENTRY(StageType25Task3::Run),
    QF_ROUTINE_ENTRY(StageType25::AdvanceEvents),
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
    QF_ROUTINE_ENTRY(StageType30::Construct),
    QF_ROUTINE_ENTRY(StageType30Task2::Construct),
    QF_ROUTINE_ENTRY(StageType30::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType30::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType30Task1::Construct),
    QF_ROUTINE_ENTRY(StageType30Task1::Step),
    QF_ROUTINE_ENTRY(StageType30Task2::Step),
    QF_ROUTINE_ENTRY(StageType30::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType30Task1::Run),
    QF_ROUTINE_ENTRY(StageType30Task2::Run),
    QF_ROUTINE_ENTRY(StageType30::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType31::Construct),
    QF_ROUTINE_ENTRY(StageType31Task1::Construct),
    QF_ROUTINE_ENTRY(StageType31Task2::Construct),
    QF_ROUTINE_ENTRY(StageType31::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType31::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType31Task1::Step),
    QF_ROUTINE_ENTRY(StageType31Task2::Step),
    QF_ROUTINE_ENTRY(StageType31::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType31Task1::Run),
    QF_ROUTINE_ENTRY(StageType31Task2::Run),
    QF_ROUTINE_ENTRY(StageType31::AdvanceEvents),
});

inline constexpr auto kTypes21To33Functions = rex::JoinFunctionLists(
    kTypes21To33Routines, rex::RowEntries<StageDataGetter, kStageType21Getters>(),
    rex::RowEntries<StageDataGetter, kStageType22Getters>(),
    rex::RowEntries<StageDataGetter, kStageType32Getters>(),
    rex::RowEntries<StageDataGetter, kStageType33Getters>(),
    rex::RowEntries<StageDataGetter, kStageType23Getters>(),
    rex::RowEntries<StageDataGetter, kStageType24Getters>(),
    rex::RowEntries<StageDataGetter, kStageType25Getters>(),
    rex::RowEntries<StageDataGetter, kStageType26Getters>(),
    rex::RowEntries<StageDataGetter, kStageType26TypeId>(),
    rex::RowEntries<StageDataGetter, kStageType27Getters>(),
    rex::RowEntries<StageDataGetter, kStageType28Getters>(),
    rex::RowEntries<StageDataGetter, kStageType29Getters>(),
    rex::RowEntries<StageDataGetter, kStageType30Getters>(),
    rex::RowEntries<DeletingDestructorRow, kStageType30Destructor>(),
    rex::RowEntries<StageDataGetter, kStageType31Getters>(),
    rex::RowEntries<DeletingDestructorRow, kStageType31Destructor>());
// Type 21: 8 and its 5 getters; type 22: 4 and 10; type 32: 4 and 5; type 33: 4 and 10; type 23:
// 12 and 9; type 24: 16 and 8; type 25: 18 and its 9 getters; type 26: 12, its 8 getters and its
// type id; type 27: 9 and its 11 getters; type 28: 13 and 9; type 29: 9 and its type id with 10
// getters; type 30: 11, its destructor row and 4 getters; type 31: 11, its destructor row and 12
// getters.
static_assert(kTypes21To33Functions.size() ==
              13 + 14 + 9 + 14 + 21 + 24 + 27 + 21 + 20 + 22 + 20 + 16 + 24);

inline constexpr auto kTypes21To33ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType21Class,           &kStageType21Task1Class, &kStageType22Class,
    &kStageType32Class,           &kStageType33Class,      &kStageType23Class,
    &kStageType23Task1Class,      &kStageType23Task2Class, &kStageType24Class,
    &kStageType24Task1Class,      &kStageType24Task2Class, &kStageType24Task3Class,
    &kStageType27Class,           &kStageType27Task1Class, &kStageType28Class,
    &kStageType28Task1Class,      &kStageType28Task2Class, &kStageType25Class,
    &kStageType25Task1Class,      &kStageType25Task2Class, &kStageType25Task3Class,
    &kStageType25ControllerClass, &kStageType26Class,      &kStageType26Task1Class,
    &kStageType26Task2Class,      &kStageType29Class,      &kStageType29Task1Class,
    &kStageType30Class,           &kStageType30Task1Class, &kStageType30Task2Class,
    &kStageType31Class,           &kStageType31Task1Class, &kStageType31Task2Class,
});

}  // namespace qf
