// Function-table entries and class tables of stage types 0 to 6.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_00_06/stage_type00.h"
#include "stages/types_00_06/stage_type00_controllers.h"
#include "stages/types_00_06/stage_type01.h"
#include "stages/types_00_06/stage_type01_controller.h"
#include "stages/types_00_06/stage_type02.h"
#include "stages/types_00_06/stage_type03.h"
#include "stages/types_00_06/stage_type04.h"
#include "stages/types_00_06/stage_type05.h"
#include "stages/types_00_06/stage_type06.h"
#include "stages/types_00_06/stage_type06_controllers.h"

namespace qf {

inline constexpr auto kTypes00To06Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType00::Construct),
    QF_ROUTINE_ENTRY(StageType00::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType00::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType00::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType00::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType00::UpdateBattlePhase),
    QF_ROUTINE_ENTRY(StageType00::CreateStageController),
    QF_ROUTINE_ENTRY(StageType00::RunSlotCommand),
    QF_ROUTINE_ENTRY(StageType00Task1::Run),
    QF_ROUTINE_ENTRY(StageType00Task1::Step),
    QF_ROUTINE_ENTRY(StageType00Task2::Construct),
    QF_ROUTINE_ENTRY(StageType00Task2::Run),
    QF_ROUTINE_ENTRY(StageType00Task2::Step),
    QF_ROUTINE_ENTRY(StageType00Task3::Construct),
    QF_ROUTINE_ENTRY(StageType00Task3::Run),
    QF_ROUTINE_ENTRY(StageType00Task3::Step),
    QF_ROUTINE_ENTRY(StageType00Controller49::Update),
    QF_ROUTINE_ENTRY(StageType00Controller50::Construct),
    QF_ROUTINE_ENTRY(StageType00Controller50::Update),
    QF_ROUTINE_ENTRY(StageType00Controller51::Construct),
    QF_ROUTINE_ENTRY(StageType00Controller51::Update),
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
    QF_ROUTINE_ENTRY(StageType05::Construct),
    QF_ROUTINE_ENTRY(StageType05::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType05::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType05::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType05::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType05::SpawnWave),
    QF_ROUTINE_ENTRY(StageType05Task1::Construct),
    QF_ROUTINE_ENTRY(StageType05Task1::Run),
    QF_ROUTINE_ENTRY(StageType05Task1::Step),
    QF_ROUTINE_ENTRY(StageType05Task2::Construct),
    QF_ROUTINE_ENTRY(StageType05Task2::Run),
    QF_ROUTINE_ENTRY(StageType05Task2::Step),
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
    QF_ROUTINE_ENTRY(StageType03::CreateStageController),
    QF_ROUTINE_ENTRY(StageType03::RunSlotCommand),
    QF_ROUTINE_ENTRY(StageType03Controller49::Update),
    QF_ROUTINE_ENTRY(StageType06::RunSlotCommand),
    QF_ROUTINE_ENTRY(StageType06Controller49::Construct),
    QF_ROUTINE_ENTRY(StageType06Controller49::Update),
    QF_ROUTINE_ENTRY(StageType06Controller49::RunState),
    QF_ROUTINE_ENTRY(StageType06Controller50::Construct),
    QF_ROUTINE_ENTRY(StageType06Controller50::Update),
    QF_ROUTINE_ENTRY(StageType06Controller50::RunState),
    QF_ROUTINE_ENTRY(StageType06::CreateStageController),
});

inline constexpr auto kTypes00To06Functions = rex::JoinFunctionLists(
    kTypes00To06Routines, rex::RowEntries<StageDataGetter, kStageType00Getters>(),
    rex::RowEntries<StageDataGetter, kStageType01Getters>(),
    rex::RowEntries<StageDataGetter, kStageType02Getters>(),
    rex::RowEntries<StageDataGetter, kStageType04Getters>(),
    rex::RowEntries<StageDataGetter, kStageType05Getters>(),
    rex::RowEntries<TaskFinishedTest, kTypes00To06FinishedTests>());

inline constexpr auto kTypes00To06ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType00Class,
    &kStageType00Task1Class,
    &kStageType00Task2Class,
    &kStageType00Task3Class,
    &kStageType00Controller49Class,
    &kStageType00Controller50Class,
    &kStageType00Controller51Class,
    &kStageType01Class,
    &kStageType01Task1Class,
    &kStageType01Controller49Class,
    &kStageType04Class,
    &kStageType05Class,
    &kStageType05Task1Class,
    &kStageType05Task2Class,
    &kStageType02Class,
    &kStageType02Task1Class,
    &kStageType02Task2Class,
    &kStageType03Class,
    &kStageType03Controller49Class,
    &kStageType06Class,
    &kStageType06Controller49Class,
    &kStageType06Controller50Class,
});

}  // namespace qf
