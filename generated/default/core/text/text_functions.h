// Function-table entries of text (formatting into standard strings): the routines that guest data
// or guest code reaches by address.
#pragma once

#include <array>

#include "core/text/font_table.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kTextFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(kFormatNarrowStringEntry, FormatNarrowStringEntry),
    QF_RAW_ENTRY(kFormatWideStringEntry, FormatWideStringEntry),
    QF_ENTRY(0x82417340, FontGetLineHeight),
    QF_ENTRY(0x82418408, TextObjectConstruct),
    QF_ENTRY(0x82418540, TextObjectDestruct),
});

}  // namespace qf
