// Function-table entries of text (formatting into standard strings, building display texts,
// comparing strings): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/text/font_table.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kTextFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(kFormatNarrowStringEntry, FormatNarrowStringEntry),
    QF_RAW_ENTRY(kFormatWideStringEntry, FormatWideStringEntry),
    QF_ROUTINE_ENTRY(FontGetLineHeight),
    QF_ROUTINE_ENTRY(TextObjectGetFont),
    QF_ROUTINE_ENTRY(GetTextWidth),
    QF_ROUTINE_ENTRY(TextSetScaleAndMeasure),
    QF_ROUTINE_ENTRY(RegisterQuadListIfAny),
    QF_ROUTINE_ENTRY(TextObjectDrawString),
    QF_ROUTINE_ENTRY(TextObjectConstruct),
    QF_ROUTINE_ENTRY(TextObjectDestruct),
    QF_ROUTINE_ENTRY(StringsEqual),
    QF_ROUTINE_ENTRY(AppendGroupedNumber),
    QF_ROUTINE_ENTRY(AppendFrameCountAsTime),
    QF_ROUTINE_ENTRY(MultiByteToWideString),
});

inline constexpr auto kTextClassTables = std::to_array<const rex::ClassTable*>({
    &kTextObjectClass,
});

}  // namespace qf
