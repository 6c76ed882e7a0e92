/*
 * Requests only change bits in a shared word; the frozen state itself changes in the frame step or
 * at once in a clear. The step must therefore run once per frame for requests to take effect and
 * for the counters to be right.
 */
#include "core/main_loop/display_flags.h"

#include "core/input/player_slots.h"

namespace qf {

void DisplayFlagsInit(Guest g) {
  g.set_u16(kDisplayFlagsWord, 0);
  g.set_u32(kDisplayFrameCounter, 0);
  g.set_u32(kDisplayRunningFrameCounter, 0);
}

void DisplayFlagsClear(Guest g) {
  g.set_u16(kDisplayFlagsWord, 0);
}

void DisplayFlagsSetModeOne(Guest g) {
  // The mask empties bits 1 and 2, so adding 2 cannot carry into other bits.
  g.set_u16(kDisplayFlagsWord, uint16_t((g.u16(kDisplayFlagsWord) & 0xFFF9) + 2));
}

void DisplayFlagsSetModeTwo(Guest g) {
  g.set_u16(kDisplayFlagsWord, uint16_t((g.u16(kDisplayFlagsWord) & 0xFFF9) + 4));
}

uint32_t DisplayFlagsAnyOf0And3(Guest g) {
  return (g.u16(kDisplayFlagsWord) & 9) ? 1 : 0;
}

uint32_t DisplayFlagsNoneOf0And3(Guest g) {
  return (g.u16(kDisplayFlagsWord) & 9) ? 0 : 1;
}

void DisplayFlagsFrameStep(Guest g) {
  uint16_t word = g.u16(kDisplayFlagsWord);
  if (word & 2) {
    word = uint16_t((word & ~3u) | 1u);
    g.set_u16(kDisplayFlagsWord, word);
    ResetPadOutputLevels(g);
  } else if (word & 4) {
    word = uint16_t(word & ~7u);
    g.set_u16(kDisplayFlagsWord, word);
  }
  g.set_u32(kDisplayFrameCounter, g.u32(kDisplayFrameCounter) + 1);
  // Tests the updated word, so a frame whose step applies a freeze is not counted as running.
  if (!(word & 9)) g.set_u32(kDisplayRunningFrameCounter, g.u32(kDisplayRunningFrameCounter) + 1);
}

}  // namespace qf
