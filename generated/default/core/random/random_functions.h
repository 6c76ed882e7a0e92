// Function-table entries of the random generators: the next-value slot, the seeding from the
// clock and the time seed, the primary generator's access and the block checksum.
#pragma once

#include <array>

#include "core/random/primary_random.h"
#include "core/random/random_generator.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kRandomFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(GetTimeSeed),
    QF_ROUTINE_ENTRY(RandomGeneratorNext),
    QF_ROUTINE_ENTRY(SeedGeneratorFromTime),
    QF_ROUTINE_ENTRY(ComputeBlockChecksum),
    QF_ROUTINE_ENTRY(PrimaryRandomTimeSeed),
    QF_ROUTINE_ENTRY(SetPrimaryRandomSeed),
    QF_ROUTINE_ENTRY(RandomBelowPrimary),
    QF_ROUTINE_ENTRY(RandomFloatPrimary),
});

}  // namespace qf
