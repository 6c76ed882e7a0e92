// Initialisers of the game's globals and the exit routines they register. The object pass of the
// start-up code runs each initialiser once, by its guest address, before GameMain; the runtime
// library runs the registered exit routines at exit, the last registered first. None takes an
// argument or answers anything that is read.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Colour palette ----------------------------------------------------------------------
// Eight Vec4 colours (white, black, red, green, blue, yellow, magenta, cyan) and the same eight
// packed. The three filled here; the others come from elsewhere.
inline constexpr GuestAddr kPaletteVec4Red = 0x8297C078;
inline constexpr GuestAddr kPaletteVec4Magenta = 0x8297C0B8;
inline constexpr GuestAddr kPalettePackedGreen = 0x8297C0E4;

inline constexpr GuestAddr kInitPaletteVec4RedEntry = 0x828ECF60;
inline constexpr GuestAddr kInitPaletteVec4MagentaEntry = 0x828ED000;
inline constexpr GuestAddr kInitPalettePackedGreenEntry = 0x828ED0B0;
void InitPaletteVec4Red(Guest g);
void InitPaletteVec4Magenta(Guest g);
void InitPalettePackedGreen(Guest g);

// --- Filter kernel sample records: the leading Vec2 of each record of two kernels ---------
inline constexpr GuestAddr kInitFilterKernelTable7x7Entry = 0x828ED1F0;
inline constexpr GuestAddr kInitFilterKernelTable15x15Entry = 0x828ED330;
void InitFilterKernelTable7x7(Guest g);
void InitFilterKernelTable15x15(Guest g);

// --- Service objects and their exit routines ---------------------------------------------
inline constexpr GuestAddr kQosStateLatch = 0x829A196C;
// The sound front-end's path string and spare vector (core/sound/sound_globals.h) come empty with
// the image; only their exit routines are registered here.

inline constexpr GuestAddr kRegisterSoundPathStringDestructorEntry = 0x828ED510;
inline constexpr GuestAddr kRegisterSoundVectorDestructorEntry = 0x828ED590;
inline constexpr GuestAddr kInitPrimaryRandomGeneratorEntry = 0x828ED5F8;
inline constexpr GuestAddr kInitQosStateLatchEntry = 0x828ED838;
inline constexpr GuestAddr kDestroySoundPathStringEntry = 0x82904960;
inline constexpr GuestAddr kDestroySoundVectorEntry = 0x82904A68;
void RegisterSoundPathStringDestructor(Guest g);
void RegisterSoundVectorDestructor(Guest g);
// Seeds the primary generator from the calendar clock.
void InitPrimaryRandomGenerator(Guest g);
void InitQosStateLatch(Guest g);
// Exit routines: the sound path string, the vector. (The named-buffer names and their exit routine
// are the named-buffer cache's, core/files/named_buffer_cache.h.)
void DestroySoundPathString(Guest g);
void DestroySoundVector(Guest g);

// --- The secondary random generator and a start-up word ---------------------------------
inline constexpr GuestAddr kStartupWord = 0x82A04CE8;
inline constexpr GuestAddr kInitSecondaryRandomGeneratorEntry = 0x828ED8F8;
inline constexpr GuestAddr kInitStartupWordEntry = 0x82904568;
// Seeds the secondary generator from the calendar clock.
void InitSecondaryRandomGenerator(Guest g);
// The start-up word is 1, whatever the image holds.
void InitStartupWord(Guest g);

// --- Cell tables and frame tables of the display objects ---------------------------------
inline constexpr GuestAddr kInitCellTableColumn8Entry = 0x828EDBD0;
inline constexpr GuestAddr kInitCellTableSingleEntry = 0x828EEBB0;
inline constexpr GuestAddr kInitCellTableGrid4x6Entry = 0x828EEFB8;
inline constexpr GuestAddr kInitCellTableComputed3Entry = 0x828EFAB0;
inline constexpr GuestAddr kInitCellTableGrid5x2Entry = 0x828EFC18;
inline constexpr GuestAddr kInitCellTableRow12Entry = 0x828F0228;
inline constexpr GuestAddr kInitFrameTable16Entry = 0x828F05D0;
void InitCellTableColumn8(Guest g);
void InitCellTableSingle(Guest g);
void InitCellTableGrid4x6(Guest g);
// Cells 1 and 2 have texture corners computed from the cell size.
void InitCellTableComputed3(Guest g);
void InitCellTableGrid5x2(Guest g);
void InitCellTableRow12(Guest g);
void InitFrameTable16(Guest g);

inline constexpr GuestAddr kInitDisplayObject25CellTableEntry = 0x828F0800;
inline constexpr GuestAddr kInitSheetCellTable4x2Entry = 0x828F1390;
inline constexpr GuestAddr kInitDisplayObject29CellTableEntry = 0x828F2298;
inline constexpr GuestAddr kInitDisplayObject30CellTableEntry = 0x828F2680;
inline constexpr GuestAddr kInitDisplayObject33CellTableEntry = 0x828F3778;
inline constexpr GuestAddr kInitDisplayObject46VariantCellTableEntry = 0x828F5F68;
inline constexpr GuestAddr kInitDisplayObject48CellTableEntry = 0x828F6FE8;
void InitDisplayObject25CellTable(Guest g);
void InitSheetCellTable4x2(Guest g);
void InitDisplayObject29CellTable(Guest g);
void InitDisplayObject30CellTable(Guest g);
void InitDisplayObject33CellTable(Guest g);
void InitDisplayObject46VariantCellTable(Guest g);
void InitDisplayObject48CellTable(Guest g);

inline constexpr GuestAddr kInitFrameTable4Entry = 0x828F1790;
inline constexpr GuestAddr kInitFrameTable18Entry = 0x828F2028;
inline constexpr GuestAddr kInitFrameTable17Entry = 0x828F4530;
inline constexpr GuestAddr kInitFrameTable8Entry = 0x828F5490;
void InitFrameTable4(Guest g);
void InitFrameTable18(Guest g);
void InitFrameTable17(Guest g);
void InitFrameTable8(Guest g);

inline constexpr GuestAddr kInitEffectC31CellTableEntry = 0x828F61F0;
inline constexpr GuestAddr kInitCounterGlyphCellTableEntry = 0x828F6888;
inline constexpr GuestAddr kInitNumberGlyphCellTableMode1Entry = 0x828F7F88;
void InitEffectC31CellTable(Guest g);
void InitCounterGlyphCellTable(Guest g);
void InitNumberGlyphCellTableMode1(Guest g);

// --- Start-up handles, vectors and the exit routines of globals ---------------------------
inline constexpr GuestAddr kSlotPassVec2 = 0x829CC944;
inline constexpr GuestAddr kInitSlotPassVec2Entry = 0x82900B48;
inline constexpr GuestAddr kInitCurrentSceneHandleEntry = 0x82900748;
inline constexpr GuestAddr kDestroyCurrentSceneHandleAtExitEntry = 0x82904D00;
inline constexpr GuestAddr kDestroyGameStateSlotHandlesAtExitEntry = 0x82904D10;
inline constexpr GuestAddr kReleaseGraphicsNodesAtExitEntry = 0x82904800;
inline constexpr GuestAddr kInitGraphicsNodesEntry = 0x828ECCD8;
inline constexpr GuestAddr kRegisterGameStateSlotHandlesEntry = 0x82900828;
// Both floats the image's default component.
void InitSlotPassVec2(Guest g);
// The current scene's handle, empty; registers its destruction at exit.
void InitCurrentSceneHandle(Guest g);
void DestroyCurrentSceneHandleAtExit(Guest g);
// The 32 fighter slot handles of GameState, built empty; registers their destruction at exit.
void RegisterGameStateSlotHandles(Guest g);
// The same handles destroyed, the last first.
void DestroyGameStateSlotHandlesAtExit(Guest g);
// The six graphics resource nodes {0, 0, 1}; registers their release at exit.
void InitGraphicsNodes(Guest g);
// Each of the six graphics resource nodes, the last first, as ReleaseResourceNode treats one: its
// resource to the deferred list its kind names, the node {0, 0, 1}.
void ReleaseGraphicsNodesAtExit(Guest g);

}  // namespace qf
