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

// Gathers what the stage type headers declare into two compile-time constants, one of function
// entries and one of class tables. Each type's header builds its own pair of lists, and a type
// counts here only if both joins name it. Both joins take the thirteen types in the same order,
// which is not numeric: 32 and 33 follow 22. The roll routine is wrapped in a one-element array
// because it is joined as a list of its own.
inline constexpr auto kTypes21To33Functions = rex::JoinFunctionLists(
    kStageType21Functions, kStageType22Functions, kStageType32Functions, kStageType33Functions,
    kStageType23Functions, kStageType24Functions, kStageType27Functions, kStageType28Functions,
    kStageType25Functions, kStageType26Functions, kStageType29Functions, kStageType30Functions,
    kStageType31Functions,
    std::to_array<rex::GuestFunctionRecord>({QF_ROUTINE_ENTRY(RollFromPlayerFighterSum)}));

// Holds pointers to the class tables, not copies; types 32 and 33 give one each.
inline constexpr auto kTypes21To33ClassTables =
    rex::JoinClassLists(kStageType21ClassTables, kStageType22ClassTables, kStageType32ClassTables,
                        kStageType33ClassTables, kStageType23ClassTables, kStageType24ClassTables,
                        kStageType27ClassTables, kStageType28ClassTables, kStageType25ClassTables,
                        kStageType26ClassTables, kStageType29ClassTables, kStageType30ClassTables,
                        kStageType31ClassTables);

}  // namespace qf
