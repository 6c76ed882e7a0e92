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
#include "rex/ppc/routine.h"

namespace qf {

// These rows pair with the declarations in initialisers.h: a routine declared there with
// QF_ROUTINE needs its row here as well. Exit routines are listed beside the initialisers because
// they too are called by guest address: RegisterSoundVectorDestructor only registers, and
// DestroySoundVector is reached later through the exit list. The order of rows is neither the
// start-up order, which the image's table sets, nor address order: InitGraphicsNodes, at the
// lowest address 0x828ECCD8, stands next to last. std::to_array takes the length from the rows, so
// there is no count to keep in step.
inline constexpr auto kNamedInitialisers = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(InitPaletteVec4Red),
    QF_ROUTINE_ENTRY(InitPaletteVec4Magenta),
    QF_ROUTINE_ENTRY(InitPalettePackedGreen),
    QF_ROUTINE_ENTRY(InitFilterKernelTable7x7),
    QF_ROUTINE_ENTRY(InitFilterKernelTable15x15),
    QF_ROUTINE_ENTRY(RegisterSoundPathStringDestructor),
    QF_ROUTINE_ENTRY(RegisterSoundVectorDestructor),
    QF_ROUTINE_ENTRY(InitPrimaryRandomGenerator),
    QF_ROUTINE_ENTRY(InitQosStateLatch),
    QF_ROUTINE_ENTRY(InitSecondaryRandomGenerator),
    QF_ROUTINE_ENTRY(InitStartupWord),
    QF_ROUTINE_ENTRY(InitCellTableColumn8),
    QF_ROUTINE_ENTRY(InitCellTableSingle),
    QF_ROUTINE_ENTRY(InitCellTableGrid4x6),
    QF_ROUTINE_ENTRY(InitCellTableComputed3),
    QF_ROUTINE_ENTRY(InitCellTableGrid5x2),
    QF_ROUTINE_ENTRY(InitCellTableRow12),
    QF_ROUTINE_ENTRY(InitFrameTable16),
    QF_ROUTINE_ENTRY(InitDisplayObject25CellTable),
    QF_ROUTINE_ENTRY(InitSheetCellTable4x2),
    QF_ROUTINE_ENTRY(InitFrameTable4),
    QF_ROUTINE_ENTRY(InitFrameTable18),
    QF_ROUTINE_ENTRY(InitDisplayObject29CellTable),
    QF_ROUTINE_ENTRY(InitDisplayObject30CellTable),
    QF_ROUTINE_ENTRY(InitDisplayObject33CellTable),
    QF_ROUTINE_ENTRY(InitFrameTable17),
    QF_ROUTINE_ENTRY(InitFrameTable8),
    QF_ROUTINE_ENTRY(InitDisplayObject46VariantCellTable),
    QF_ROUTINE_ENTRY(InitEffectC31CellTable),
    QF_ROUTINE_ENTRY(InitCounterGlyphCellTable),
    QF_ROUTINE_ENTRY(InitDisplayObject48CellTable),
    QF_ROUTINE_ENTRY(InitNumberGlyphCellTableMode1),
    QF_ROUTINE_ENTRY(DestroySoundPathString),
    QF_ROUTINE_ENTRY(DestroySoundVector),
    QF_ROUTINE_ENTRY(InitSlotPassVec2),
    QF_ROUTINE_ENTRY(InitCurrentSceneHandle),
    QF_ROUTINE_ENTRY(DestroyCurrentSceneHandleAtExit),
    QF_ROUTINE_ENTRY(DestroyGameStateSlotHandlesAtExit),
    QF_ROUTINE_ENTRY(ReleaseGraphicsNodesAtExit),
    QF_ROUTINE_ENTRY(InitGraphicsNodes),
    QF_ROUTINE_ENTRY(RegisterGameStateSlotHandles),
});

// Joins seventeen lists at compile time: the named rows above and one kEntries from each of
// sixteen table or service headers. Including such a header adds nothing by itself; its kEntries
// must also be an argument here, or its initialisers have no row in the joined list. Each list has
// the same name, so the namespace tells them apart, and that need not match the file name:
// init::derived_floats comes from derived_float_rows.h. As examples of what a list brings,
// quad_tables_1 gives eight rows and quad_tables_2 seven.
inline constexpr auto kInitialisersFunctions = rex::JoinFunctionLists(
    kNamedInitialisers, init::quad_tables_1::kEntries, init::quad_tables_2::kEntries,
    init::quad_tables_3::kEntries, init::quad_tables_4::kEntries, init::frame_lists_1::kEntries,
    init::frame_lists_2::kEntries, init::frame_lists_3::kEntries, init::frame_lists_4::kEntries,
    init::number_glyph_table::kEntries, init::text_quad_table::kEntries,
    init::scene7_tables::kEntries, init::derived_floats::kEntries, init::startup_copies::kEntries,
    init::wide_glyph_table::kEntries, init::exit_routines::kEntries,
    init::service_globals::kEntries);

}  // namespace qf
