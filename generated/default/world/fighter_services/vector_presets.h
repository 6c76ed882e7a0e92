// Three-float vectors of effect and attack objects filled from constants of the game image: one
// of seven fixed triples, or an entry of one of the byte palettes scaled to floats.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kPaletteScale = 0x8200DFF0;
inline constexpr uint32_t kPaletteEntries = 16;
// Byte palettes 0 .. 11 (three unsigned bytes an entry); 0: no table, the vector is (1, 1, 1).
inline constexpr GuestAddr kPaletteTables[12] = {0x8200DFF4, 0x8200DFC0, 0x8200DF90, 0x8200DF60,
                                                 0x8200DF30, 0x8200DF00, 0x8200DED0, 0,
                                                 0,          0,          0,          0x8200DF30};

// Presets 0 .. 6; any other number (unsigned) leaves the vector as it is. `object` is not read.
QF_ROUTINE(0x8243F8D0, void, SetVec3Preset, GuestAddr object, uint32_t preset, GuestAddr vector);
// Entry `entry` (taken into 0 .. 15) of palette `palette` times the palette scale; palettes
// without a table give (1, 1, 1). `object` is not read.
QF_ROUTINE(0x8243F9B0, void, SetVec3FromPalette, GuestAddr object, uint32_t palette, int32_t entry,
           GuestAddr vector);

}  // namespace qf
