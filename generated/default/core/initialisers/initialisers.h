// Initialisers of the game's globals and the exit routines they register. The object pass of the
// start-up code runs each initialiser once, by its guest address, before GameMain; the runtime
// library runs the registered exit routines at exit, the last registered first. None takes an
// argument or answers anything that is read.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Colour palette ----------------------------------------------------------------------
// Eight Vec4 colours (white, black, red, green, blue, yellow, magenta, cyan) and the same eight
// packed. The three filled here; the others come from elsewhere.
inline constexpr GuestAddr kPaletteVec4Red = 0x8297C078;
inline constexpr GuestAddr kPaletteVec4Magenta = 0x8297C0B8;
inline constexpr GuestAddr kPalettePackedGreen = 0x8297C0E4;

QF_ROUTINE(0x828ECF60, void, InitPaletteVec4Red);
QF_ROUTINE(0x828ED000, void, InitPaletteVec4Magenta);
QF_ROUTINE(0x828ED0B0, void, InitPalettePackedGreen);

// --- Filter kernel sample records: the leading Vec2 of each record of two kernels ---------
QF_ROUTINE(0x828ED1F0, void, InitFilterKernelTable7x7);
QF_ROUTINE(0x828ED330, void, InitFilterKernelTable15x15);

// --- Service objects and their exit routines ---------------------------------------------
inline constexpr GuestAddr kQosStateLatch = 0x829A196C;
// The sound front-end's path string and spare vector (core/sound/sound_globals.h) come empty with
// the image; only their exit routines are registered here.

QF_ROUTINE(0x828ED510, void, RegisterSoundPathStringDestructor);
QF_ROUTINE(0x828ED590, void, RegisterSoundVectorDestructor);
// Seeds the primary generator from the calendar clock.
QF_ROUTINE(0x828ED5F8, void, InitPrimaryRandomGenerator);
QF_ROUTINE(0x828ED838, void, InitQosStateLatch);
// Exit routines: the sound path string, the vector. (The named-buffer names and their exit routine
// are the named-buffer cache's, core/files/named_buffer_cache.h.)
QF_ROUTINE(0x82904960, void, DestroySoundPathString);
QF_ROUTINE(0x82904A68, void, DestroySoundVector);

// --- The secondary random generator and a start-up word ---------------------------------
inline constexpr GuestAddr kStartupWord = 0x82A04CE8;
// Seeds the secondary generator from the calendar clock.
QF_ROUTINE(0x828ED8F8, void, InitSecondaryRandomGenerator);
// The start-up word is 1, whatever the image holds.
QF_ROUTINE(0x82904568, void, InitStartupWord);

// --- Cell tables and frame tables of the display objects ---------------------------------
QF_ROUTINE(0x828EDBD0, void, InitCellTableColumn8);
QF_ROUTINE(0x828EEBB0, void, InitCellTableSingle);
QF_ROUTINE(0x828EEFB8, void, InitCellTableGrid4x6);
// Cells 1 and 2 have texture corners computed from the cell size.
QF_ROUTINE(0x828EFAB0, void, InitCellTableComputed3);
QF_ROUTINE(0x828EFC18, void, InitCellTableGrid5x2);
QF_ROUTINE(0x828F0228, void, InitCellTableRow12);
QF_ROUTINE(0x828F05D0, void, InitFrameTable16);

QF_ROUTINE(0x828F0800, void, InitDisplayObject25CellTable);
QF_ROUTINE(0x828F1390, void, InitSheetCellTable4x2);
QF_ROUTINE(0x828F2298, void, InitDisplayObject29CellTable);
QF_ROUTINE(0x828F2680, void, InitDisplayObject30CellTable);
QF_ROUTINE(0x828F3778, void, InitDisplayObject33CellTable);
QF_ROUTINE(0x828F5F68, void, InitDisplayObject46VariantCellTable);
QF_ROUTINE(0x828F6FE8, void, InitDisplayObject48CellTable);

QF_ROUTINE(0x828F1790, void, InitFrameTable4);
QF_ROUTINE(0x828F2028, void, InitFrameTable18);
QF_ROUTINE(0x828F4530, void, InitFrameTable17);
QF_ROUTINE(0x828F5490, void, InitFrameTable8);

QF_ROUTINE(0x828F61F0, void, InitEffectC31CellTable);
QF_ROUTINE(0x828F6888, void, InitCounterGlyphCellTable);
QF_ROUTINE(0x828F7F88, void, InitNumberGlyphCellTableMode1);

// --- Start-up handles, vectors and the exit routines of globals ---------------------------
inline constexpr GuestAddr kSlotPassVec2 = 0x829CC944;
// Both floats the image's default component.
QF_ROUTINE(0x82900B48, void, InitSlotPassVec2);
// The current scene's handle, empty; registers its destruction at exit.
QF_ROUTINE(0x82900748, void, InitCurrentSceneHandle);
QF_ROUTINE(0x82904D00, void, DestroyCurrentSceneHandleAtExit);
// The 32 fighter slot handles of GameState, built empty; registers their destruction at exit.
QF_ROUTINE(0x82900828, void, RegisterGameStateSlotHandles);
// The same handles destroyed, the last first.
QF_ROUTINE(0x82904D10, void, DestroyGameStateSlotHandlesAtExit);
// The six graphics resource nodes {0, 0, 1}; registers their release at exit.
QF_ROUTINE(0x828ECCD8, void, InitGraphicsNodes);
// Each of the six graphics resource nodes, the last first, as ReleaseResourceNode treats one: its
// resource to the deferred list its kind names, the node {0, 0, 1}.
QF_ROUTINE(0x82904800, void, ReleaseGraphicsNodesAtExit);

}  // namespace qf
