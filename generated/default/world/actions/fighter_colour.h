// Image data of the fighter's colour fade, darkening factor and sprite draw. The darkening while
// down multiplies by kPulseFactor (world/display names that float) and adds kDownDarkeningAddend;
// while not down it multiplies by the image's float at 0x8200F544 and adds the one at 0x82000D98.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::GuestAddr;

// u8 per fighter kind 0 .. 56: 0 keeps that kind from darkening while down in game mode 0.
inline constexpr GuestAddr kDownDarkeningKinds = 0x82011A88;
inline constexpr GuestAddr kDownDarkeningAddend = 0x82011A80;  // float
// Flash levels per frame left of the burst cooldown and of the wait timer (floats).
inline constexpr GuestAddr kBurstFlashStep = 0x82011AC8;
inline constexpr GuestAddr kWaitFlashStep = 0x82011AC4;

}  // namespace qf
