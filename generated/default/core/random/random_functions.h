// Function-table entries of the random generators: the next-value slot, the seeding from the
// clock and the time seed, the primary generator's access and the block checksum.
#pragma once

#include <array>

#include "core/random/primary_random.h"
#include "core/random/random_generator.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kRandomFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kGetTimeSeedEntry, GetTimeSeed),
    QF_ENTRY(kRandomGeneratorNextEntry, RandomGeneratorNext),
    QF_ENTRY(kSeedGeneratorFromTimeEntry, SeedGeneratorFromTime),
    QF_ENTRY(0x82429D68, ComputeBlockChecksum),
    QF_ENTRY(0x82429E70, PrimaryRandomTimeSeed),
    QF_ENTRY(0x82429F28, SetPrimaryRandomSeed),
    QF_ENTRY(0x82429F38, RandomBelowPrimary),
    QF_ENTRY(0x82429F48, RandomFloatPrimary),
});

}  // namespace qf
