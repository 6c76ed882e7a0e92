// Function-table entries and class tables of stage types 0 to 6.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_00_06/stage_type01.h"
#include "stages/types_00_06/stage_type01_controller.h"
#include "stages/types_00_06/stage_type02.h"
#include "stages/types_00_06/stage_type04.h"

namespace qf {

inline constexpr auto kTypes00To06Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType01::Construct),
    QF_ROUTINE_ENTRY(StageType01Task1::Construct),
    QF_ROUTINE_ENTRY(StageType01::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType01::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType01::RunPhase1),
    QF_ROUTINE_ENTRY(StageType01::CreateStageController),
    QF_ROUTINE_ENTRY(StageType01::RunSlotCommand),
    QF_ROUTINE_ENTRY(StageType01Task1::Step),
    QF_ROUTINE_ENTRY(StageType01Controller49::Update),
    QF_ROUTINE_ENTRY(StageType01Task1::Run),
    QF_ROUTINE_ENTRY(StageType01::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType04::Construct),
    QF_ROUTINE_ENTRY(StageType04::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType04::RunPhase0),
    QF_ROUTINE_ENTRY(StageType04::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType02::Construct),
    QF_ROUTINE_ENTRY(StageType02Task2::Construct),
    QF_ROUTINE_ENTRY(StageType02::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType02::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType02::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType02::RunSlotCommand),
    QF_ROUTINE_ENTRY(StageType02Task1::Step),
    QF_ROUTINE_ENTRY(StageType02Task2::Step),
    QF_ROUTINE_ENTRY(StageType02Task1::Run),
    QF_ROUTINE_ENTRY(StageType02Task2::Run),
    QF_ROUTINE_ENTRY(StageType02::AdvanceEvents),
});

inline constexpr auto kTypes00To06Functions = rex::JoinFunctionLists(
    kTypes00To06Routines, rex::RowEntries<StageDataGetter, kStageType01Getters>(),
    rex::RowEntries<StageDataGetter, kStageType04Getters>(),
    rex::RowEntries<StageDataGetter, kStageType02Getters>(),
    rex::RowEntries<TaskFinishedTest, kStageType02FinishedTests>());

inline constexpr auto kTypes00To06ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType01Class,
    &kStageType01Task1Class,
    &kStageType01Controller49Class,
    &kStageType04Class,
    &kStageType02Class,
    &kStageType02Task1Class,
    &kStageType02Task2Class,
});

}  // namespace qf
