// Function-table entries of the initialisers of the game's globals and of their exit routines: the
// start-up code reaches each through the image's initialiser table, the runtime library's exit
// list reaches the exit routines. The initialisers that only fill a table bring their entries with
// their descriptions.
#pragma once

#include <array>

#include "core/initialisers/derived_float_rows.h"
#include "core/initialisers/exit_routines.h"
#include "core/initialisers/frame_lists_1.h"
#include "core/initialisers/frame_lists_2.h"
#include "core/initialisers/frame_lists_3.h"
#include "core/initialisers/frame_lists_4.h"
#include "core/initialisers/initialisers.h"
#include "core/initialisers/number_glyph_table.h"
#include "core/initialisers/quad_tables_1.h"
#include "core/initialisers/quad_tables_2.h"
#include "core/initialisers/quad_tables_3.h"
#include "core/initialisers/quad_tables_4.h"
#include "core/initialisers/scene7_tables.h"
#include "core/initialisers/service_globals.h"
#include "core/initialisers/startup_copies.h"
#include "core/initialisers/text_quad_table.h"
#include "core/initialisers/wide_glyph_table.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kNamedInitialisers = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kInitPaletteVec4RedEntry, InitPaletteVec4Red),
    QF_ENTRY(kInitPaletteVec4MagentaEntry, InitPaletteVec4Magenta),
    QF_ENTRY(kInitPalettePackedGreenEntry, InitPalettePackedGreen),
    QF_ENTRY(kInitFilterKernelTable7x7Entry, InitFilterKernelTable7x7),
    QF_ENTRY(kInitFilterKernelTable15x15Entry, InitFilterKernelTable15x15),
    QF_ENTRY(kRegisterSoundPathStringDestructorEntry, RegisterSoundPathStringDestructor),
    QF_ENTRY(kRegisterSoundVectorDestructorEntry, RegisterSoundVectorDestructor),
    QF_ENTRY(kInitPrimaryRandomGeneratorEntry, InitPrimaryRandomGenerator),
    QF_ENTRY(kInitQosStateLatchEntry, InitQosStateLatch),
    QF_ENTRY(kInitSecondaryRandomGeneratorEntry, InitSecondaryRandomGenerator),
    QF_ENTRY(kInitStartupWordEntry, InitStartupWord),
    QF_ENTRY(kInitCellTableColumn8Entry, InitCellTableColumn8),
    QF_ENTRY(kInitCellTableSingleEntry, InitCellTableSingle),
    QF_ENTRY(kInitCellTableGrid4x6Entry, InitCellTableGrid4x6),
    QF_ENTRY(kInitCellTableComputed3Entry, InitCellTableComputed3),
    QF_ENTRY(kInitCellTableGrid5x2Entry, InitCellTableGrid5x2),
    QF_ENTRY(kInitCellTableRow12Entry, InitCellTableRow12),
    QF_ENTRY(kInitFrameTable16Entry, InitFrameTable16),
    QF_ENTRY(kInitDisplayObject25CellTableEntry, InitDisplayObject25CellTable),
    QF_ENTRY(kInitSheetCellTable4x2Entry, InitSheetCellTable4x2),
    QF_ENTRY(kInitFrameTable4Entry, InitFrameTable4),
    QF_ENTRY(kInitFrameTable18Entry, InitFrameTable18),
    QF_ENTRY(kInitDisplayObject29CellTableEntry, InitDisplayObject29CellTable),
    QF_ENTRY(kInitDisplayObject30CellTableEntry, InitDisplayObject30CellTable),
    QF_ENTRY(kInitDisplayObject33CellTableEntry, InitDisplayObject33CellTable),
    QF_ENTRY(kInitFrameTable17Entry, InitFrameTable17),
    QF_ENTRY(kInitFrameTable8Entry, InitFrameTable8),
    QF_ENTRY(kInitDisplayObject46VariantCellTableEntry, InitDisplayObject46VariantCellTable),
    QF_ENTRY(kInitEffectC31CellTableEntry, InitEffectC31CellTable),
    QF_ENTRY(kInitCounterGlyphCellTableEntry, InitCounterGlyphCellTable),
    QF_ENTRY(kInitDisplayObject48CellTableEntry, InitDisplayObject48CellTable),
    QF_ENTRY(kInitNumberGlyphCellTableMode1Entry, InitNumberGlyphCellTableMode1),
    QF_ENTRY(kDestroySoundPathStringEntry, DestroySoundPathString),
    QF_ENTRY(kDestroySoundVectorEntry, DestroySoundVector),
    QF_ENTRY(kInitSlotPassVec2Entry, InitSlotPassVec2),
    QF_ENTRY(kInitCurrentSceneHandleEntry, InitCurrentSceneHandle),
    QF_ENTRY(kDestroyCurrentSceneHandleAtExitEntry, DestroyCurrentSceneHandleAtExit),
    QF_ENTRY(kDestroyGameStateSlotHandlesAtExitEntry, DestroyGameStateSlotHandlesAtExit),
    QF_ENTRY(kReleaseGraphicsNodesAtExitEntry, ReleaseGraphicsNodesAtExit),
    QF_ENTRY(kInitGraphicsNodesEntry, InitGraphicsNodes),
    QF_ENTRY(kRegisterGameStateSlotHandlesEntry, RegisterGameStateSlotHandles),
});

inline constexpr auto kInitialisersFunctions = rex::JoinFunctionLists(
    kNamedInitialisers, init::quad_tables_1::kEntries, init::quad_tables_2::kEntries,
    init::quad_tables_3::kEntries, init::quad_tables_4::kEntries, init::frame_lists_1::kEntries,
    init::frame_lists_2::kEntries, init::frame_lists_3::kEntries, init::frame_lists_4::kEntries,
    init::number_glyph_table::kEntries, init::text_quad_table::kEntries,
    init::scene7_tables::kEntries, init::derived_floats::kEntries, init::startup_copies::kEntries,
    init::wide_glyph_table::kEntries, init::exit_routines::kEntries,
    init::service_globals::kEntries);

}  // namespace qf
