// Function-table entries and class tables of stage types 51 to 65.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_51_65/stage_type_51.h"
#include "stages/types_51_65/stage_type_52.h"
#include "stages/types_51_65/stage_type_53.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_55.h"
#include "stages/types_51_65/stage_type_56.h"
#include "stages/types_51_65/stage_type_57.h"
#include "stages/types_51_65/stage_type_58.h"
#include "stages/types_51_65/stage_type_59.h"
#include "stages/types_51_65/stage_type_60.h"
#include "stages/types_51_65/stage_type_61.h"
#include "stages/types_51_65/stage_type_62.h"
#include "stages/types_51_65/stage_type_63.h"
#include "stages/types_51_65/stage_type_64.h"
#include "stages/types_51_65/stage_type_65.h"

namespace qf {

// Built at compile time from the fifteen per-type lists, each named once. Types do not stand in
// numeric order here: 54 follows 59, and 65 comes before 60 and 63. A type's entries reach this
// table only through its own list, so a new routine belongs in that list and a new type needs a
// line here.
inline constexpr auto kTypes51To65Functions = rex::JoinFunctionLists(
    kStageType51Functions, kStageType52Functions, kStageType53Functions, kStageType55Functions,
    kStageType57Functions, kStageType59Functions, kStageType54Functions, kStageType58Functions,
    kStageType56Functions, kStageType62Functions, kStageType64Functions, kStageType61Functions,
    kStageType65Functions, kStageType60Functions, kStageType63Functions);

// Keeps the order of the function list above, so the two can be compared name by name; a type
// added to one belongs in the other as well. The elements are pointers to class tables: type 65,
// for example, brings three, for its stage class and its two event tasks.
inline constexpr auto kTypes51To65ClassTables =
    rex::JoinClassLists(kStageType51ClassTables, kStageType52ClassTables, kStageType53ClassTables,
                        kStageType55ClassTables, kStageType57ClassTables, kStageType59ClassTables,
                        kStageType54ClassTables, kStageType58ClassTables, kStageType56ClassTables,
                        kStageType62ClassTables, kStageType64ClassTables, kStageType61ClassTables,
                        kStageType65ClassTables, kStageType60ClassTables, kStageType63ClassTables);

}  // namespace qf
