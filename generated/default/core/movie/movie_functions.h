// Function-table entries of the movie-player front end: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/movie/movie_player.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kMovieFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(MovieDraw),
    QF_ROUTINE_ENTRY(MovieRecordDelete),
});

}  // namespace qf
