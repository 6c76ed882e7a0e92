// Function-table entries of stage types 51 to 65.
#pragma once

#include "rex/ppc/function_table.h"
#include "stages/types_51_65/type56_finished_tests.h"

namespace qf {

inline constexpr auto kTypes51To65Functions =
    rex::RowEntries<TaskFinishedTest, kTypes51To65FinishedTests>();

}  // namespace qf
