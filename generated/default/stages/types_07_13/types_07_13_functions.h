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

// Joins the function lists of stage types 7 to 13 into one compile-time list, and their class
// tables into a second. The two lists are built separately, so a type added to one has to be added
// to the other as well.
inline constexpr auto kTypes07To13Functions = rex::JoinFunctionLists(
    kStageType07Functions, kStageType08Functions, kStageType09Functions, kStageType10Functions,
    kStageType11Functions, kStageType12Functions, kStageType13Functions);

// Kept in the same type order as the functions above, which makes a type left out of either easy
// to spot.
inline constexpr auto kTypes07To13ClassTables =
    rex::JoinClassLists(kStageType07ClassTables, kStageType08ClassTables, kStageType09ClassTables,
                        kStageType10ClassTables, kStageType11ClassTables, kStageType12ClassTables,
                        kStageType13ClassTables);

}  // namespace qf
