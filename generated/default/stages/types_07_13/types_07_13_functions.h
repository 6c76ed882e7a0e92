// Function-table entries and class tables of stage types 7 to 13.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"
#include "stages/types_07_13/stage_type_09.h"
#include "stages/types_07_13/stage_type_10.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_07_13/stage_type_12.h"
#include "stages/types_07_13/stage_type_13.h"

namespace qf {

// The constructors of stage type 11 against their CreateStage rows.
static_assert(kStageClassRows[11].size == sizeof(StageType11) &&
              kStageClassRows[11].constructor == StageType11::ConstructAddress);

inline constexpr auto kTypes07To13Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType07::Construct),
    QF_ROUTINE_ENTRY(StageType07Task1::Construct),
    QF_ROUTINE_ENTRY(StageType07::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType07::WaitForFieldClear),
    QF_ROUTINE_ENTRY(StageType07::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType07::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType07Task1::Step),
    QF_ROUTINE_ENTRY(StageType07::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType07Task1::Run),
    QF_ROUTINE_ENTRY(StageType08::Construct),
    QF_ROUTINE_ENTRY(StageType08::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType08::WaitForFieldClear),
    QF_ROUTINE_ENTRY(StageType08::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType09::Construct),
    QF_ROUTINE_ENTRY(StageType09Task1::Construct),
    QF_ROUTINE_ENTRY(StageType09Task2::Construct),
    QF_ROUTINE_ENTRY(StageType09Task3::Construct),
    QF_ROUTINE_ENTRY(StageType09::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType09::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType09Task3::Step),
    QF_ROUTINE_ENTRY(StageType09::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType09::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType09::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType09Task1::Step),
    QF_ROUTINE_ENTRY(StageType09Task2::Step),
    QF_ROUTINE_ENTRY(StageType09Task3::Run),
    QF_ROUTINE_ENTRY(StageType09Task1::Run),
    QF_ROUTINE_ENTRY(StageType09Task2::Run),
    QF_ROUTINE_ENTRY(StageType09::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType10::Construct),
    QF_ROUTINE_ENTRY(StageType10Task8::Construct),
    QF_ROUTINE_ENTRY(StageType10Task1::Construct),
    QF_ROUTINE_ENTRY(StageType10::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType10::SpawnEventTask8),
    QF_ROUTINE_ENTRY(StageType10Task8::Step),
    QF_ROUTINE_ENTRY(StageType10::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType10::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType10Task8::Run),
    QF_ROUTINE_ENTRY(StageType10Task1::Step),
    QF_ROUTINE_ENTRY(StageType10ControllerKind49::Think),
    QF_ROUTINE_ENTRY(StageType10ControllerKind49::Step),
    QF_ROUTINE_ENTRY(StageType10::CreateStageController),
    QF_ROUTINE_ENTRY(StageType10Task1::Run),
    QF_ROUTINE_ENTRY(StageType10::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType11::Construct),
    QF_ROUTINE_ENTRY(StageType11::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType11SpawnWave),
    QF_ROUTINE_ENTRY(StageType11::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType11Task1::Construct),
    QF_ROUTINE_ENTRY(StageType11Task1::Step),
    QF_ROUTINE_ENTRY(StageType11Task2::Construct),
    QF_ROUTINE_ENTRY(StageType11Task2::Step),
    QF_ROUTINE_ENTRY(StageType11::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType11::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType11Task1::Run),
    QF_ROUTINE_ENTRY(StageType11Task2::Run),
    QF_ROUTINE_ENTRY(StageType11::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType12::Construct),
    QF_ROUTINE_ENTRY(StageType12Task1::Construct),
    QF_ROUTINE_ENTRY(StageType12Task2::Construct),
    QF_ROUTINE_ENTRY(StageType12Task3::Construct),
    QF_ROUTINE_ENTRY(StageType12::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType12::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType12ControllerKind50::Construct),
    QF_ROUTINE_ENTRY(StageType12::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType12::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType12::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType12Task1::Step),
    QF_ROUTINE_ENTRY(StageType12Task2::Step),
    QF_ROUTINE_ENTRY(StageType12Task3::Step),
    QF_ROUTINE_ENTRY(StageType12Controller::StepRetreat),
    QF_ROUTINE_ENTRY(StageType12Controller::Think),
    QF_ROUTINE_ENTRY(StageType12Controller::StepGaugeFloor),
    QF_ROUTINE_ENTRY(StageType12::CreateStageController),
    QF_ROUTINE_ENTRY(StageType12Task1::Run),
    QF_ROUTINE_ENTRY(StageType12Task2::Run),
    QF_ROUTINE_ENTRY(StageType12Task3::Run),
    QF_ROUTINE_ENTRY(StageType12::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType13::Construct),
    QF_ROUTINE_ENTRY(StageType13Task1::Construct),
    QF_ROUTINE_ENTRY(StageType13Task2::Construct),
    QF_ROUTINE_ENTRY(StageType13::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType13::WaitForFieldClear),
    QF_ROUTINE_ENTRY(StageType13::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType13::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType13::CreateStageController),
    QF_ROUTINE_ENTRY(StageType13::InterpretSlotCommands),
    QF_ROUTINE_ENTRY(StageType13Task1::Step),
    QF_ROUTINE_ENTRY(StageType13Task2::Step),
    QF_ROUTINE_ENTRY(StageType13ControllerKind49::StepRetreat),
    QF_ROUTINE_ENTRY(StageType13Task1::Run),
    QF_ROUTINE_ENTRY(StageType13Task2::Run),
    QF_ROUTINE_ENTRY(StageType13::AdvanceEvents),
});

inline constexpr auto kTypes07To13Functions = rex::JoinFunctionLists(
    kTypes07To13Routines, rex::RowEntries<StageDataGetter, kStageType07Getters>(),
    rex::RowEntries<StageDataGetter, kStageType08Getters>(),
    rex::RowEntries<StageDataGetter, kStageType09Getters>(),
    rex::RowEntries<StageDataGetter, kStageType10Getters>(),
    rex::RowEntries<StageDataGetter, kStageType11Getters>(),
    rex::RowEntries<StageDataGetter, kStageType12Getters>(),
    rex::RowEntries<StageDataGetter, kStageType13Getters>(),
    rex::RowEntries<TaskFinishedTest, kTypes07To13FinishedTests>());

inline constexpr auto kTypes07To13ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType07Class,
    &kStageType07Task1Class,
    &kStageType08Class,
    &kStageType09Class,
    &kStageType09Task1Class,
    &kStageType09Task2Class,
    &kStageType09Task3Class,
    &kStageType10Class,
    &kStageType10Task8Class,
    &kStageType10Task1Class,
    &kStageType10ControllerKind49Class,
    &kStageType11Class,
    &kStageType11Task1Class,
    &kStageType11Task2Class,
    &kStageType12Class,
    &kStageType12Task1Class,
    &kStageType12Task2Class,
    &kStageType12Task3Class,
    &kStageType12ControllerKind49Class,
    &kStageType12ControllerKind50Class,
    &kStageType13Class,
    &kStageType13Task1Class,
    &kStageType13Task2Class,
    &kStageType13ControllerKind49Class,
});

}  // namespace qf
