// Function-table entries of the resource packs and the localized text lookup.
#pragma once

#include <array>

#include "core/packs/block_accessor_rows.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kPackRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8249B740, InitResourcePackHandle),
    QF_ENTRY(0x8249C6F8, LoadStartupResources),
    QF_ENTRY(0x8249C650, LoadLanguagePackFile),
    QF_ENTRY(0x8249C360, LoadFileIntoSlot),
    QF_ENTRY(0x8249C320, RunResourcePackLoader),
    QF_ENTRY(0x8249BD80, ResourcePackLoaderStep),
    QF_ENTRY(0x8249BAC0, FindMemberBlob),
    QF_ENTRY(0x8249C5B8, LoadPackMemberSync),
    QF_ENTRY(0x8249BCF0, FreeLoadedResources),
    QF_ENTRY(0x8249A150, GetBlockAfter100),
    QF_ENTRY(0x82496F78, GetFirstWordOfMember),
    QF_ENTRY(0x82496F90, GetFirstWordOfBlockAt16),
    QF_ENTRY(0x82496FA8, GetFirstWordOfBlockAt20),
    QF_ENTRY(0x82496F48, SetFlagByteOfBlockAt16),
    QF_ENTRY(0x82496F60, SetFlagByteOfOwner),
    QF_ENTRY(0x82496F40, GetByteAt56),
    // The four table getters among the text getters.
    QF_ENTRY(kGetTextTableEntry8AEntry, GetTextTableEntry8A),
    QF_ENTRY(kGetTextTableEntry8BCEntry, GetTextTableEntry8BC),
    QF_ENTRY(kGetStageTypeRecord12Entry, GetStageTypeRecord12),
    QF_ENTRY(kGetStageTypeWordEntry, GetStageTypeWord),
});

inline constexpr auto kPacksFunctions =
    rex::JoinFunctionLists(kPackRoutines, rex::RowEntries<GetBlockRow, block_accessors::kBlockAccessors>(),
                           rex::RowEntries<TextGetterRow, text_getters::kTextGetters>());

}  // namespace qf
