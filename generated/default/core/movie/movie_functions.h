// Function-table entries of the movie-player front end: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/movie/movie_player.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kMovieRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(MovieDraw),
});

// The movie record's deleting destructor: rows {address, destructor}.
inline constexpr DeletingDestructorOf kMovieDeletingDestructors[] = {
    {0x824193C0, &MovieRecordDestroy},
};

inline constexpr auto kMovieFunctions = rex::JoinFunctionLists(
    kMovieRoutines, rex::RowEntries<DeletingDestructorRow, kMovieDeletingDestructors>());

inline constexpr auto kMovieClassTables = std::to_array<const rex::ClassTable*>({
    &kMovieRecordClass,
});

}  // namespace qf
