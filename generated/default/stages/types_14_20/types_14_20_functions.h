// Function-table entries and class tables of stage types 14 to 20.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_14_20/stage_type_15.h"
#include "stages/types_14_20/stage_type_16.h"
#include "stages/types_14_20/stage_type_17.h"
#include "stages/types_14_20/stage_type_18.h"
#include "stages/types_14_20/stage_type_19.h"
#include "stages/types_14_20/stage_type_20.h"

namespace qf {

// The constructors of stage type 14 against their CreateStage rows.
static_assert(kStageClassRows[14].size == sizeof(StageType14) &&
              kStageClassRows[14].constructor == StageType14::ConstructAddress);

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
    QF_ROUTINE_ENTRY(StageType15::Construct),
    QF_ROUTINE_ENTRY(StageType15Task1::Construct),
    QF_ROUTINE_ENTRY(StageType15Task2::Construct),
    QF_ROUTINE_ENTRY(StageType15Task3::Construct),
    QF_ROUTINE_ENTRY(StageType15::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType15::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType15::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType15::CreateController),
    QF_ROUTINE_ENTRY(StageType15Task1::Step),
    QF_ROUTINE_ENTRY(StageType15Task2::Step),
    QF_ROUTINE_ENTRY(StageType15::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType15::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType15Task1::Run),
    QF_ROUTINE_ENTRY(StageType15Task3::Step),
    QF_ROUTINE_ENTRY(StageType15Task2::Run),
    QF_ROUTINE_ENTRY(StageType15Task3::Run),
    QF_ROUTINE_ENTRY(StageType15::UpdateController),
    QF_ROUTINE_ENTRY(StageType15::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType16::Construct),
    QF_ROUTINE_ENTRY(StageType16Task1::Construct),
    QF_ROUTINE_ENTRY(StageType16Task2::Construct),
    QF_ROUTINE_ENTRY(StageType16Task3::Construct),
    QF_ROUTINE_ENTRY(StageType16::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType16::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType16::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType16::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType16::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType16Task1::Run),
    QF_ROUTINE_ENTRY(StageType16Task2::Step),
    QF_ROUTINE_ENTRY(StageType16Task3::Step),
    QF_ROUTINE_ENTRY(StageType16::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType16Task2::Run),
    QF_ROUTINE_ENTRY(StageType16Task3::Run),
    QF_ROUTINE_ENTRY(StageType17::Construct),
    QF_ROUTINE_ENTRY(StageType17Task1::Construct),
    QF_ROUTINE_ENTRY(StageType17Task2::Construct),
    QF_ROUTINE_ENTRY(StageType17Task3::Construct),
    QF_ROUTINE_ENTRY(StageType17::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType17::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType17::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType17Task1::Step),
    QF_ROUTINE_ENTRY(StageType17::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType17::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType17Task1::Run),
    QF_ROUTINE_ENTRY(StageType17Task2::Step),
    QF_ROUTINE_ENTRY(StageType17Task3::Step),
    QF_ROUTINE_ENTRY(StageType17Task2::Run),
    QF_ROUTINE_ENTRY(StageType17Task3::Run),
    QF_ROUTINE_ENTRY(StageType17::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType19::Construct),
    QF_ROUTINE_ENTRY(StageType19Task1::Construct),
    QF_ROUTINE_ENTRY(StageType19Task2::Construct),
    QF_ROUTINE_ENTRY(StageType19Task3::Construct),
    QF_ROUTINE_ENTRY(StageType19::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType19::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType19::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType19::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType19::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType19Task1::Step),
    QF_ROUTINE_ENTRY(StageType19Task2::Step),
    QF_ROUTINE_ENTRY(StageType19Task3::Step),
    QF_ROUTINE_ENTRY(StageType19Task1::Run),
    QF_ROUTINE_ENTRY(StageType19Task2::Run),
    QF_ROUTINE_ENTRY(StageType19Task3::Run),
    QF_ROUTINE_ENTRY(StageType19::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType18::Construct),
    QF_ROUTINE_ENTRY(StageType18Task1::Construct),
    QF_ROUTINE_ENTRY(StageType18Task2::Construct),
    QF_ROUTINE_ENTRY(StageType18::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType18::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType18::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType18Task1::Step),
    QF_ROUTINE_ENTRY(StageType18Task2::Step),
    QF_ROUTINE_ENTRY(StageType18::DispatchState),
    QF_ROUTINE_ENTRY(StageType18Task1::Run),
    QF_ROUTINE_ENTRY(StageType18Task2::Run),
    QF_ROUTINE_ENTRY(StageType18::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType20::Construct),
    QF_ROUTINE_ENTRY(StageType20Task1::Construct),
    QF_ROUTINE_ENTRY(StageType20Task2::Construct),
    QF_ROUTINE_ENTRY(StageType20::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType20::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType20ControllerKind50::Construct),
    QF_ROUTINE_ENTRY(StageType20::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType20::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType20Task1::Step),
    QF_ROUTINE_ENTRY(StageType20Task2::Step),
    QF_ROUTINE_ENTRY(StageType20::UpdateController),
    QF_ROUTINE_ENTRY(StageType20::ControllerStep49),
    QF_ROUTINE_ENTRY(StageType20::ControllerStep50),
    QF_ROUTINE_ENTRY(StageType20::CreateController),
    QF_ROUTINE_ENTRY(StageType20Task1::Run),
    QF_ROUTINE_ENTRY(StageType20Task2::Run),
    QF_ROUTINE_ENTRY(StageType20::AdvanceEvents),
});
// Type 14: 19; type 15: 18 besides its 11 getters; type 16: 15 besides its 10 getters and its
// 2 finished tests; type 17: 16 besides its 11 getters; type 19: 16 besides its 7 getters; type
// 18: 12 besides its 9 getters; type 20: 17 besides its 8 getters.
static_assert(kTypes14To20Routines.size() == 19 + 18 + 15 + 16 + 16 + 12 + 17);

inline constexpr auto kTypes14To20Functions = rex::JoinFunctionLists(
    kTypes14To20Routines, rex::RowEntries<StageDataGetter, kStageType14Getters>(),
    rex::RowEntries<StageDataGetter, kStageType15Getters>(),
    rex::RowEntries<StageDataGetter, kStageType16Getters>(),
    rex::RowEntries<StageDataGetter, kStageType17Getters>(),
    rex::RowEntries<StageDataGetter, kStageType19Getters>(),
    rex::RowEntries<StageDataGetter, kStageType18Getters>(),
    rex::RowEntries<StageDataGetter, kStageType20Getters>(),
    rex::RowEntries<TaskFinishedTest, kTypes14To20FinishedTests>());

inline constexpr auto kTypes14To20ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType14Class,
    &kStageType14Task1Class,
    &kStageType14Task2Class,
    &kStageType14Task3Class,
    &kStageType14ControllerKind49Class,
    &kStageType15Class,
    &kStageType15Task1Class,
    &kStageType15Task2Class,
    &kStageType15Task3Class,
    &kStageType15ControllerKind49Class,
    &kStageType16Class,
    &kStageType16Task1Class,
    &kStageType16Task2Class,
    &kStageType16Task3Class,
    &kStageType17Class,
    &kStageType17Task1Class,
    &kStageType17Task2Class,
    &kStageType17Task3Class,
    &kStageType19Class,
    &kStageType19Task1Class,
    &kStageType19Task2Class,
    &kStageType19Task3Class,
    &kStageType18Class,
    &kStageType18Task1Class,
    &kStageType18Task2Class,
    &kStageType20Class,
    &kStageType20Task1Class,
    &kStageType20Task2Class,
    &kStageType20ControllerKind49Class,
    &kStageType20ControllerKind50Class,
});

}  // namespace qf
