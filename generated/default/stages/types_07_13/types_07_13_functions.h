// Function-table entries of stage types 7 to 13.
#pragma once

#include "rex/ppc/function_table.h"
#include "stages/types_07_13/task_finished_tests.h"

namespace qf {

inline constexpr auto kTypes07To13Functions =
    rex::RowEntries<TaskFinishedTest, kTypes07To13FinishedTests>();

}  // namespace qf
