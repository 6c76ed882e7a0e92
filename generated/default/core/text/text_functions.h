// Function-table entries of text (formatting into standard strings, building display texts,
// comparing strings): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/text/font_table.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kTextFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(kFormatNarrowStringEntry, FormatNarrowStringEntry),
    QF_RAW_ENTRY(kFormatWideStringEntry, FormatWideStringEntry),
    QF_ENTRY(0x82417340, FontGetLineHeight),
    QF_ENTRY(0x82418408, TextObjectConstruct),
    QF_ENTRY(0x82418540, TextObjectDestruct),
    QF_ENTRY(0x82427DA0, StringsEqual),
    QF_ENTRY(0x824286B8, AppendGroupedNumber),
    QF_ENTRY(0x82428850, AppendFrameCountAsTime),
    QF_ENTRY(0x824288D0, MultiByteToWideString),
});

}  // namespace qf
