/*
 * Runs fixed-start rows on the caller's register context and memory base; StartAction16 uses the
 * row of action 169, despite its name.
 */
#include "quillfang_pch.h"

#include "fighters/kind35/fighter_kind35.h"

#include "rex/ppc/routine.h"
#include "world/actions/fixed_starts.h"

namespace qf {

void FighterKind35::StartAction161(PPCContext& ctx, uint8_t* base) {
  rex::GuestEntry<&FixedStart<kFixedStartRows, kFixedStart161Row>::Run>(ctx, base);
}

void FighterKind35::StartAction16(PPCContext& ctx, uint8_t* base) {
  rex::GuestEntry<&FixedStart<kFixedStartRows, kFixedStart169Row>::Run>(ctx, base);
}

}  // namespace qf
