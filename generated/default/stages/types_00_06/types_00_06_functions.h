// Function-table entries and class tables of stage types 0 to 6.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/wave_task_rows.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_00_controllers.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_01_controllers.h"
#include "stages/types_00_06/stage_type_02.h"
#include "stages/types_00_06/stage_type_03.h"
#include "stages/types_00_06/stage_type_04.h"
#include "stages/types_00_06/stage_type_05.h"
#include "stages/types_00_06/stage_type_06.h"
#include "stages/types_00_06/stage_type_06_controllers.h"

namespace qf {

inline constexpr auto kTypes00To06Functions = rex::JoinFunctionLists(
    kStageType00Functions, kStageType01Functions, kStageType04Functions, kStageType05Functions,
    kStageType02Functions, kStageType03Functions, kStageType06Functions,
    kFinishedTestEntries,  // every stage type's finished tests, entered here once
    kWaveFamilyEntries);   // the wave types' scripts and event tasks (5, 11, 28), entered here once

inline constexpr auto kTypes00To06ClassTables =
    rex::JoinClassLists(kStageType00ClassTables, kStageType01ClassTables, kStageType04ClassTables,
                        kStageType05ClassTables, kStageType02ClassTables, kStageType03ClassTables,
                        kStageType06ClassTables);

}  // namespace qf
