// The per-pad output records of the input layer: four 12-byte records whose first byte enables the
// pad's output and whose two floats at +4 and +8 are the output levels sent to it every frame; and
// the four pads' button-binding words (15 per pad) that the settings fill.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

inline constexpr rex::GuestAddr kPadOutputRecords = 0x82990FD0;
inline constexpr uint32_t kPadOutputRecordSize = 12;

// Sets both output levels of every pad to the image's kCoordLow; the first word of each record is
// left alone.
void DisplayBlockReset(rex::Guest g);

// The enable byte of a pad's output record; a pad of 4 or more changes nothing.
void SetPadOutputFlag(rex::Guest g, uint32_t pad, uint8_t flag);
// Binding word `index` (0..14) of a pad; a pad of 4 or more changes nothing, any other index is
// refused with a log line.
void SetPadButtonWord(rex::Guest g, uint32_t pad, uint32_t index, uint32_t value);

}  // namespace qf
