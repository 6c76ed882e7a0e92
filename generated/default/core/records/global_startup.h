// Start-up initialisation of every global record, and the routines that keep the saved progress
// record in step with the play. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Image tables these routines read.
inline constexpr GuestAddr kKindProgressCodes = 0x82016E60;  // s16 per fighter kind
inline constexpr GuestAddr kRefreshedSlots = 0x8201806C;     // 3 slot numbers
inline constexpr GuestAddr kStageTypeProgressBytes = 0x82914890;

// Every global record to its start-up contents, in a fixed order; once, before the first scene.
QF_ROUTINE(0x8249B7C0, void, InitGlobalsAtStartup);
// The run state of GameState into the progress record's tail; with `refresh`, the listed slots'
// records first take their fighters' experience and level.
QF_ROUTINE(0x8249A200, void, StoreRunStateInProgress, GuestAddr progress, uint8_t refresh);
// A fighter kind met or beaten: its award, its progress bit (from difficulty 1 on) and the
// awards of the counts.
QF_ROUTINE(0x8249A3B0, void, MarkKindInBitSet, GuestAddr progress, int32_t kind);
// 1 when the profile enables none of the unlocked characters (RecordEnablesNoUnlockedCharacter).
QF_ROUTINE(0x8249A1D0, uint32_t, HasAnyProgressBitSet, GuestAddr profile);

}  // namespace qf
