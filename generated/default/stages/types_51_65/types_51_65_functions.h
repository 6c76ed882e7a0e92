// Function-table entries and class tables of stage types 51 to 65.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/types_51_65/stage_type_51.h"
#include "stages/types_51_65/stage_type_52.h"
#include "stages/types_51_65/stage_type_53.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_55.h"
#include "stages/types_51_65/stage_type_56.h"
#include "stages/types_51_65/stage_type_57.h"
#include "stages/types_51_65/stage_type_58.h"
#include "stages/types_51_65/stage_type_59.h"
#include "stages/types_51_65/stage_type_61.h"
#include "stages/types_51_65/stage_type_62.h"
#include "stages/types_51_65/stage_type_64.h"
#include "stages/types_51_65/stage_type_65.h"
#include "stages/types_51_65/type56_finished_tests.h"

namespace qf {

inline constexpr auto kTypes51To65Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StageType51::Construct),
    QF_ROUTINE_ENTRY(StageType51::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType52::Construct),
    QF_ROUTINE_ENTRY(StageType52Task1::Construct),
    QF_ROUTINE_ENTRY(StageType52::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType52::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType52::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType52Task1::Step),
    QF_ROUTINE_ENTRY(StageType52::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType52Task1::Run),
    QF_ROUTINE_ENTRY(StageType53::Construct),
    QF_ROUTINE_ENTRY(StageType53::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType53::FinishWaves),
    QF_ROUTINE_ENTRY(StageType53::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType55::Construct),
    QF_ROUTINE_ENTRY(StageType55::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType55::FinishWaves),
    QF_ROUTINE_ENTRY(StageType55::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType57::Construct),
    QF_ROUTINE_ENTRY(StageType57::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType57::FinishWaves),
    QF_ROUTINE_ENTRY(StageType57::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType59::Construct),
    QF_ROUTINE_ENTRY(StageType59::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType59::FinishWaves),
    QF_ROUTINE_ENTRY(StageType59::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType54::Construct),
    QF_ROUTINE_ENTRY(StageType54Task1::Construct),
    QF_ROUTINE_ENTRY(StageType54Task2::Construct),
    QF_ROUTINE_ENTRY(StageType54Task3::Construct),
    QF_ROUTINE_ENTRY(StageType54::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType54::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType54::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType54::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType54::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType54Task1::Step),
    QF_ROUTINE_ENTRY(StageType54Task2::Step),
    QF_ROUTINE_ENTRY(StageType54Task3::Step),
    QF_ROUTINE_ENTRY(StageType54Task1::Run),
    QF_ROUTINE_ENTRY(StageType54Task2::Run),
    QF_ROUTINE_ENTRY(StageType54Task3::Run),
    QF_ROUTINE_ENTRY(StageType54::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType58::Construct),
    QF_ROUTINE_ENTRY(StageType58Task1::Construct),
    QF_ROUTINE_ENTRY(StageType58Task2::Construct),
    QF_ROUTINE_ENTRY(StageType58::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType58::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType58Task2::Step),
    QF_ROUTINE_ENTRY(StageType58::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType58::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType58Task1::Step),
    QF_ROUTINE_ENTRY(StageType58Task2::Run),
    QF_ROUTINE_ENTRY(StageType58Task1::Run),
    QF_ROUTINE_ENTRY(StageType58::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType56::Construct),
    QF_ROUTINE_ENTRY(StageType56Task1::Construct),
    QF_ROUTINE_ENTRY(StageType56Task2::Construct),
    QF_ROUTINE_ENTRY(StageType56Task3::Construct),
    QF_ROUTINE_ENTRY(StageType56::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType56::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType56::SpawnEventTask3),
    QF_ROUTINE_ENTRY(StageType56::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType56::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType56Task1::Step),
    QF_ROUTINE_ENTRY(StageType56Task2::Step),
    QF_ROUTINE_ENTRY(StageType56Task3::Step),
    QF_ROUTINE_ENTRY(StageType56Task1::Run),
    QF_ROUTINE_ENTRY(StageType56Task2::Run),
    QF_ROUTINE_ENTRY(StageType56Task3::Run),
    QF_ROUTINE_ENTRY(StageType56::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType62::Construct),
    QF_ROUTINE_ENTRY(StageType62Task1::Construct),
    QF_ROUTINE_ENTRY(StageType62Task2::Construct),
    QF_ROUTINE_ENTRY(StageType62::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType62::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType62::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType62::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType62Task1::Step),
    QF_ROUTINE_ENTRY(StageType62Task2::Step),
    QF_ROUTINE_ENTRY(StageType62Task1::Run),
    QF_ROUTINE_ENTRY(StageType62Task2::Run),
    QF_ROUTINE_ENTRY(StageType62::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType64::Construct),
    QF_ROUTINE_ENTRY(StageType64::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType64::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType64Task1::Construct),
    QF_ROUTINE_ENTRY(StageType64Task1::Step),
    QF_ROUTINE_ENTRY(StageType64::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType64Task1::Run),
    QF_ROUTINE_ENTRY(StageType64::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType61::Construct),
    QF_ROUTINE_ENTRY(StageType61Task1::Construct),
    QF_ROUTINE_ENTRY(StageType61Task2::Construct),
    QF_ROUTINE_ENTRY(StageType61::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType61::FinishWaves),
    QF_ROUTINE_ENTRY(StageType61::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType61Task2::Step),
    QF_ROUTINE_ENTRY(StageType61::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType61::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType61Task1::Step),
    QF_ROUTINE_ENTRY(StageType61Task2::Run),
    QF_ROUTINE_ENTRY(StageType61Task1::Run),
    QF_ROUTINE_ENTRY(StageType61::AdvanceEvents),
    QF_ROUTINE_ENTRY(StageType65::Construct),
    QF_ROUTINE_ENTRY(StageType65Task1::Construct),
    QF_ROUTINE_ENTRY(StageType65Task2::Construct),
    QF_ROUTINE_ENTRY(StageType65::DeletingDestructor),
    QF_ROUTINE_ENTRY(StageType65::SpawnEventTask2),
    QF_ROUTINE_ENTRY(StageType65::SpawnEventTask1),
    QF_ROUTINE_ENTRY(StageType65::RunSlotCommands),
    QF_ROUTINE_ENTRY(StageType65Task1::Step),
    QF_ROUTINE_ENTRY(StageType65Task2::Step),
    QF_ROUTINE_ENTRY(StageType65Task1::Run),
    QF_ROUTINE_ENTRY(StageType65Task2::Run),
    QF_ROUTINE_ENTRY(StageType65::AdvanceEvents),
});
static_assert(kTypes51To65Routines.size() == 26 + 16 + 12 + 16 + 12 + 8 + 13 + 12);

inline constexpr auto kTypes51To65Functions = rex::JoinFunctionLists(
    kTypes51To65Routines, rex::RowEntries<TaskFinishedTest, kTypes51To65FinishedTests>(),
    rex::RowEntries<StageDataGetter, kStageType51Getters>(),
    rex::RowEntries<StageDataGetter, kStageType52Getters>(),
    rex::RowEntries<StageDataGetter, kStageType53Getters>(),
    rex::RowEntries<StageDataGetter, kStageType54Getters>(),
    rex::RowEntries<StageDataGetter, kStageType58Getters>(),
    rex::RowEntries<StageDataGetter, kStageType55Getters>(),
    rex::RowEntries<StageDataGetter, kStageType56Getters>(),
    rex::RowEntries<StageDataGetter, kStageType57Getters>(),
    rex::RowEntries<StageDataGetter, kStageType59Getters>(),
    rex::RowEntries<StageDataGetter, kStageType61Getters>(),
    rex::RowEntries<StageDataGetter, kStageType62Getters>(),
    rex::RowEntries<StageDataGetter, kStageType64Getters>(),
    rex::RowEntries<StageDataGetter, kStageType65Getters>());

// One table a line (the list is long enough for the column layout).
// clang-format off
inline constexpr auto kTypes51To65ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType51Class,
    &kStageType52Class,
    &kStageType52Task1Class,
    &kStageType53Class,
    &kStageType55Class,
    &kStageType56Class,
    &kStageType56Task1Class,
    &kStageType56Task2Class,
    &kStageType56Task3Class,
    &kStageType57Class,
    &kStageType59Class,
    &kStageType54Class,
    &kStageType54Task1Class,
    &kStageType54Task2Class,
    &kStageType54Task3Class,
    &kStageType58Class,
    &kStageType58Task1Class,
    &kStageType58Task2Class,
    &kStageType62Class,
    &kStageType62Task1Class,
    &kStageType62Task2Class,
    &kStageType64Class,
    &kStageType64Task1Class,
    &kStageType61Class,
    &kStageType61Task1Class,
    &kStageType61Task2Class,
    &kStageType65Class,
    &kStageType65Task1Class,
    &kStageType65Task2Class,
});
// clang-format on

}  // namespace qf
