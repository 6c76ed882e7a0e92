// Function-table entries and class tables of stage types 34 to 50.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_34_50/stage_type_34.h"
#include "stages/types_34_50/stage_type_35.h"
#include "stages/types_34_50/stage_type_36.h"
#include "stages/types_34_50/stage_type_37.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_39.h"
#include "stages/types_34_50/stage_type_40.h"
#include "stages/types_34_50/stage_type_41.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_43_45.h"
#include "stages/types_34_50/stage_type_46.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_34_50/stage_type_48.h"
#include "stages/types_34_50/stage_type_49.h"
#include "stages/types_34_50/stage_type_50.h"

namespace qf {

// The constructors of stage type 50 against their CreateStage rows.
static_assert(kStageClassRows[50].size == sizeof(StageType50) &&
              kStageClassRows[50].constructor == StageType50::ConstructAddress);

inline constexpr auto kTypes34To50Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType34::Construct),
    QF_ROUTINE_ENTRY(StageType34Task1::Construct),
    QF_ROUTINE_ENTRY(StageType34Task2::Construct),
    QF_ROUTINE_ENTRY(StageType34::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType34::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType34::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType34Task2::Step),
    QF_ROUTINE_ENTRY(StageType34::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType34Task1::Step),
    QF_ROUTINE_ENTRY(StageType34Task2::Run),
    QF_ROUTINE_ENTRY(StageType34::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType34Task1::Run),
    QF_ROUTINE_ENTRY(StageType36::Construct),
    QF_ROUTINE_ENTRY(StageType36Task1::Construct),
    QF_ROUTINE_ENTRY(StageType36::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType36::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType36Task1::Step),
    QF_ROUTINE_ENTRY(StageType36::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType36Task1::Run),
    QF_ROUTINE_ENTRY(StageType36::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType37::Construct),
    QF_ROUTINE_ENTRY(StageType37::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType37::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType37Task1::Construct),
    QF_ROUTINE_ENTRY(StageType37Task1::Step),
    QF_ROUTINE_ENTRY(StageType37::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType37Task1::Run),
    QF_ROUTINE_ENTRY(StageType37::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType40::Construct),
    QF_ROUTINE_ENTRY(StageType40Task1::Construct),
    QF_ROUTINE_ENTRY(StageType40::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType40::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType40Task1::Step),
    QF_ROUTINE_ENTRY(StageType40::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType40Task1::Run),
    QF_ROUTINE_ENTRY(StageType48::Construct),
    QF_ROUTINE_ENTRY(StageType48Task1::Construct),
    QF_ROUTINE_ENTRY(StageType48::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType48::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType48Task1::Step),
    QF_ROUTINE_ENTRY(StageType48::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType48Task1::Run),
    QF_ROUTINE_ENTRY(StageType35::Construct),
    QF_ROUTINE_ENTRY(StageType35::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType35::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType35::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType38::Construct),
    QF_ROUTINE_ENTRY(StageType38::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType39::Construct),
    QF_ROUTINE_ENTRY(StageType39::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType39::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType39::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType41::Construct),
    QF_ROUTINE_ENTRY(StageType41::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType42And44::Construct),
    QF_ROUTINE_ENTRY(StageType42And44::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType47::Construct),
    QF_ROUTINE_ENTRY(StageType47::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType47::CheckStageClear),
    QF_ROUTINE_ENTRY(StageType47::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType49::Construct),
    QF_ROUTINE_ENTRY(StageType49::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType50::Construct),
    QF_ROUTINE_ENTRY(StageType50Task1::Construct),
    QF_ROUTINE_ENTRY(StageType50Task2::Construct),
    QF_ROUTINE_ENTRY(StageType50::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType50::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType50::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType50Task2::Step),
    QF_ROUTINE_ENTRY(StageType50::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType50Task1::Step),
    QF_ROUTINE_ENTRY(StageType50Task2::Run),
    QF_ROUTINE_ENTRY(StageType50::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType50Task1::Run),
    QF_ROUTINE_ENTRY(StageType43And45::Construct),
    QF_ROUTINE_ENTRY(StageType43And45Task1::Construct),
    QF_ROUTINE_ENTRY(StageType43And45::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType43And45::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType43And45::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType43And45Task1::Step),
    QF_ROUTINE_ENTRY(StageType43And45::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType43And45Task1::Run),
    QF_ROUTINE_ENTRY(StageType46::Construct),
    QF_ROUTINE_ENTRY(StageType46::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType46::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType46Task1::Construct),
    QF_ROUTINE_ENTRY(StageType46Task1::Step),
    QF_ROUTINE_ENTRY(StageType46Task1::Run),
    QF_ROUTINE_ENTRY(StageType46::AdvanceEvents),
});
// Type 34: 12; type 36: 8; type 37: 8; type 40: 7; type 48: 7; the types without events: 20;
// type 50: 12; types 43 and 45: 8; type 46: 7.
static_assert(kTypes34To50Routines.size() == 89);

inline constexpr auto kTypes34To50Functions = rex::JoinFunctionLists(
    kTypes34To50Routines, rex::RowEntries<TaskFinishedTest, kTypes34To50FinishedTests>(),
    rex::RowEntries<StageDataGetter, kStageType34Getters>(),
    rex::RowEntries<StageDataGetter, kStageType36Getters>(),
    rex::RowEntries<StageDataGetter, kStageType37Getters>(),
    rex::RowEntries<StageDataGetter, kStageType40Getters>(),
    rex::RowEntries<StageDataGetter, kStageType48Getters>(),
    rex::RowEntries<TaskFinishedTest, kStageType48FinishedTests>(),
    rex::RowEntries<StageDataGetter, kStageType35Getters>(),
    rex::RowEntries<StageDataGetter, kStageType38Getters>(),
    rex::RowEntries<StageDataGetter, kStageType39Getters>(),
    rex::RowEntries<StageDataGetter, kStageType41Getters>(),
    rex::RowEntries<StageDataGetter, kStageType42And44Getters>(),
    rex::RowEntries<StageDataGetter, kStageType47Getters>(),
    rex::RowEntries<StageDataGetter, kStageType49Getters>(),
    rex::RowEntries<StageDataGetter, kStageType50Getters>(),
    rex::RowEntries<StageDataGetter, kStageType43And45Getters>(),
    rex::RowEntries<TaskFinishedTest, kStageType43And45FinishedTests>(),
    rex::RowEntries<StageDataGetter, kStageType46Getters>());
// Type 34: 12 routines, its task's finished test and its 3 getters; type 36: 8 routines and its 3
// getters; type 37: 8 routines and its 5 getters; type 40: 7 routines and its 3 getters; type 48:
// 7 routines, its getter and its task's finished test. The types without events: 20 routines and
// 38 getters (58). Type 50: 12 routines, its event-1 task's finished test and its 2 getters (15).
// Types 43 and 45: 8 routines, the type id and 5 getters and the task's finished test; type 46: 7
// routines and its 3 getters.
static_assert(kTypes34To50Functions.size() == 16 + 11 + 13 + 10 + 9 + 58 + 15 + 15 + 10);

inline constexpr auto kTypes34To50ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType34Class,      &kStageType34Task1Class,      &kStageType34Task2Class,
    &kStageType36Class,      &kStageType36Task1Class,      &kStageType37Class,
    &kStageType37Task1Class, &kStageType40Class,           &kStageType40Task1Class,
    &kStageType48Class,      &kStageType48Task1Class,      &kStageType35Class,
    &kStageType38Class,      &kStageType39Class,           &kStageType41Class,
    &kStageType42And44Class, &kStageType47Class,           &kStageType49Class,
    &kStageType50Class,      &kStageType50Task1Class,      &kStageType50Task2Class,
    &kStageType43And45Class, &kStageType43And45Task1Class, &kStageType46Class,
    &kStageType46Task1Class,
});

}  // namespace qf
