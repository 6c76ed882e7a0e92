// What the developer pages' updates share: the pad bits of the operating pad, the gate check that
// opens every update, the wrapping cursor and the fighter of a game-state slot.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::debug_page {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kLeftRightBits = 0xCC;
inline constexpr uint32_t kRightBits = 0x88;
inline constexpr uint32_t kUpDownBits = 0x33;
inline constexpr uint32_t kDownBits = 0x22;

// +1 when a Right bit is among the newly pressed bits, else -1.
int32_t Direction(uint32_t pressed);
// The three gates through the page's table (slots 7, 9, 8), stopping at the first that answers 0;
// true when all three answered non-zero (the page may edit this frame).
bool GatesPass(Guest g, GuestAddr page);
// Up / Down move the page's cursor over lines 0 .. lines - 1, wrapping; true when it moved.
bool MoveCursor(Guest g, GuestAddr page, uint32_t pressed, int16_t lines);
// The fighter that the game state's handle of `slot` gives; 0 for none or a slot past 31.
GuestAddr PageSlotFighter(Guest g, uint32_t slot);

}  // namespace qf::debug_page
