// Function-table entries of the resource packs and the localized text lookup.
#pragma once

#include <array>

#include "core/packs/block_accessor_rows.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers the guest-callable routines of the packs and the text lookup into one compile-time list
// for the function table. Routines with a body of their own are listed by name, while the block
// accessors and text getters come from row tables, one instantiated template per row. A new
// routine of the first sort needs a line here; a new accessor or getter needs only its row.
inline constexpr auto kPackRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(InitResourcePackHandle),
    QF_ROUTINE_ENTRY(LoadStartupResources),
    QF_ROUTINE_ENTRY(LoadLanguagePackFile),
    QF_ROUTINE_ENTRY(LoadFileIntoSlot),
    QF_ROUTINE_ENTRY(RunResourcePackLoader),
    QF_ROUTINE_ENTRY(ResourcePackLoaderStep),
    QF_ROUTINE_ENTRY(FindMemberBlob),
    QF_ROUTINE_ENTRY(LoadPackMemberSync),
    QF_ROUTINE_ENTRY(FreeLoadedResources),
    QF_ROUTINE_ENTRY(GetBlockAfter100),
    QF_ROUTINE_ENTRY(GetFirstWordOfMember),
    QF_ROUTINE_ENTRY(GetFirstWordOfBlockAt16),
    QF_ROUTINE_ENTRY(GetFirstWordOfBlockAt20),
    QF_ROUTINE_ENTRY(SetFlagByteOfBlockAt16),
    QF_ROUTINE_ENTRY(SetFlagByteOfOwner),
    QF_ROUTINE_ENTRY(GetByteAt56),
    // The four table getters among the text getters.
    QF_ROUTINE_ENTRY(GetTextTableEntry8A),
    QF_ROUTINE_ENTRY(GetTextTableEntry8BC),
    QF_ROUTINE_ENTRY(GetStageTypeRecord12),
    QF_ROUTINE_ENTRY(GetStageTypeWord),
});

// With 20 named routines, 101 block accessors and 306 text getters, the joined list has 427
// entries.
inline constexpr auto kPacksFunctions = rex::JoinFunctionLists(
    kPackRoutines, rex::RowEntries<GetBlockRow, block_accessors::kBlockAccessors>(),
    rex::RowEntries<TextGetterRow, text_getters::kTextGetters>());

}  // namespace qf
