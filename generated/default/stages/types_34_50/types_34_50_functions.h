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
#include "stages/types_34_50/thin_stage_rows.h"

namespace qf {

// Joins, at compile time, the per-class lists of stage types 34 to 50 into one list of function
// entries and one of class tables, so a class missing from either list is absent from that result.
// The thin stages' constructors, deleting destructors, clear checks and event methods come from
// their row table through the last argument: type 35's row gives four entries, type 38's only two.
// Naming one of these again in a class's own list would enter it twice.
inline constexpr auto kTypes34To50Functions = rex::JoinFunctionLists(
    kStageType34Functions, kStageType36Functions, kStageType37Functions, kStageType40Functions,
    kStageType48Functions, kStageType35Functions, kStageType38Functions, kStageType39Functions,
    kStageType41Functions, kStageType42And44Functions, kStageType47Functions, kStageType49Functions,
    kStageType50Functions, kStageType43And45Functions, kStageType46Functions,
    kThinStageEntries);  // the thin stages' family, entered here once

// Takes the same fifteen classes in the same order as the function list, so a new class has to be
// added to both. The thin family has no counterpart here because its shared list holds routines
// only; each thin class still brings its own tables.
inline constexpr auto kTypes34To50ClassTables = rex::JoinClassLists(
    kStageType34ClassTables, kStageType36ClassTables, kStageType37ClassTables,
    kStageType40ClassTables, kStageType48ClassTables, kStageType35ClassTables,
    kStageType38ClassTables, kStageType39ClassTables, kStageType41ClassTables,
    kStageType42And44ClassTables, kStageType47ClassTables, kStageType49ClassTables,
    kStageType50ClassTables, kStageType43And45ClassTables, kStageType46ClassTables);

}  // namespace qf
