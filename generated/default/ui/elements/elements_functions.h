// Function-table entries of the menus' small elements: the routines that guest code reaches by
// address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/sprite_triple.h"
#include "ui/elements/stateful_sprite.h"
#include "ui/elements/text_box_list.h"

namespace qf {

inline constexpr auto kElementsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(UiSpriteTriple::Construct),
    QF_ROUTINE_ENTRY(UiSpriteTriple::Destruct),
    QF_ROUTINE_ENTRY(UiSpriteTriple::SetupVisuals),
    QF_ROUTINE_ENTRY(UiSpriteTriple::SetBarPosition),
    QF_ROUTINE_ENTRY(AllocateArray8),
});

inline constexpr auto kElementsClassTables = std::to_array<const rex::ClassTable*>({
    &kUiSpritePairClass,
    &kUiSpriteTripleClass,
    &kUiTextBoxClass,
    &kUiTextBoxListClass,
});

}  // namespace qf
