// The labels of the pause menu's command lists: an input symbol and a localized input name from
// two text tables of the image, joined by a separator. Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Image tables of the command labels: u32 pointers to zero-ended wide strings (0: no text).
// The symbol table is indexed by the first input code; the name table holds one pointer per
// language, each to a table indexed by the second input code.
inline constexpr GuestAddr kLabelSymbolTable = 0x829142C0;
inline constexpr GuestAddr kLabelNameTables = 0x829150FC;
// The wide string between a symbol and a name.
inline constexpr GuestAddr kLabelSeparator = 0x820173A0;

// Empties the wide string `out` (its storage stays) and fills it with the symbol of
// `symbol_index`, the separator and the current language's name of `name_index`; the separator
// only when both are present. The move records keep both codes as bytes, and callers pass them
// zero-extended.
void ComposeLabelText(Guest g, GuestAddr out, uint32_t symbol_index, uint32_t name_index);

}  // namespace qf
