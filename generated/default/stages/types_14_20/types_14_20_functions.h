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

// Joins the function entries and the class tables of seven stage types at compile time into one
// constant each, both taking the types in the same order, with 19 ahead of 18.
inline constexpr auto kTypes14To20Functions = rex::JoinFunctionLists(
    kStageType14Functions, kStageType15Functions, kStageType16Functions, kStageType17Functions,
    kStageType19Functions, kStageType18Functions, kStageType20Functions);

// Being constexpr, the join needs parts that are themselves usable in constant expressions; being
// inline, it stays one object however many sources include this header.
inline constexpr auto kTypes14To20ClassTables =
    rex::JoinClassLists(kStageType14ClassTables, kStageType15ClassTables, kStageType16ClassTables,
                        kStageType17ClassTables, kStageType19ClassTables, kStageType18ClassTables,
                        kStageType20ClassTables);

}  // namespace qf
