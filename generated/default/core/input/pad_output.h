// The per-pad output records of the input layer: four 12-byte records whose two floats at +4 and
// +8 are the output levels sent to each pad every frame.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

inline constexpr rex::GuestAddr kPadOutputRecords = 0x82990FD0;
inline constexpr uint32_t kPadOutputRecordSize = 12;

// Sets both output levels of every pad to the image's kCoordLow; the first word of each record is
// left alone.
void DisplayBlockReset(rex::Guest g);

}  // namespace qf
