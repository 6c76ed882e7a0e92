// Function-table entries of the random generators: the next-value slot, the seeding from the
// clock and the time seed.
#pragma once

#include <array>

#include "core/random/random_generator.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kRandomFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kGetTimeSeedEntry, GetTimeSeed),
    QF_ENTRY(kRandomGeneratorNextEntry, RandomGeneratorNext),
    QF_ENTRY(kSeedGeneratorFromTimeEntry, SeedGeneratorFromTime),
});

}  // namespace qf
