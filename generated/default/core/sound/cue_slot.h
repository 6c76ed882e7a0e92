// Cue slots and the cue dispatcher: every sound the game plays is a cue found by name in one of
// the 45 sound-bank slots. A caller that wants to stop or level a sound later hands a CueSlot (12
// bytes, embedded in scenes, stages, fighters and attack objects, or on the heap for the music);
// fire-and-forget sounds hand none. Main thread only; nothing here reaches the engine before the
// sound mode is ready.
#pragma once

#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Empty: no cue, no variable, level at the top of the range.
QF_ROUTINE(0x824234D0, void, CueSlotInit, GuestAddr slot);
// Stops (flags 1) and destroys the held cue and empties the slot; nothing for 0 or an empty slot.
QF_ROUTINE(0x82423380, void, CueStopAndRelease, GuestAddr slot);
// The destructor of an embedded slot: stops and destroys the cue, leaves the word as it is.
QF_ROUTINE(0x824234F0, void, CueStopAndReleaseB, GuestAddr slot);

struct CueSlot {
  be<uint32_t> cue;            // the engine cue held, 0 = none
  be<uint16_t> variableIndex;  // the cue's level variable, 0xFFFF = none
  uint8_t pad[2];
  be<float> level;  // the level last applied through CueSlotSetLevel

  // Stops the cue (flags 1) and destroys it like CueStopAndReleaseB, then frees the slot with
  // operator delete when bit 0 of `flags` is set.
  static constexpr auto& DeletingDestructor = DeleteThrough<&CueStopAndReleaseB>;
};
static_assert(offsetof(CueSlot, variableIndex) == 4);
static_assert(offsetof(CueSlot, level) == 8);
static_assert(sizeof(CueSlot) == 12);

// Plays the cue `name` from bank slot `bank_slot`, or from the first loaded sound bank (in record
// order) that knows it; into `holder` when it is not 0. 1 when a cue was started; 0 before the
// sound mode is ready or when no bank knows the name (the holder is then left untouched).
QF_ROUTINE(0x82424CA8, uint32_t, CueDispatcher, GuestAddr name, uint32_t bank_slot,
           GuestAddr holder);
// Voice or system sound `id` (0..366) from bank slot 0.
QF_ROUTINE(0x82425098, uint32_t, RequestSoundById, int32_t id, GuestAddr holder);
// Sound effect `id` (0..1202) through the sound-effect table; 0 for a silent effect.
QF_ROUTINE(0x82425108, uint32_t, PlaySoundEffectById, int32_t id, GuestAddr holder);

// Looks up the held cue's variable `name`; nothing for an empty slot.
QF_ROUTINE(0x82423550, void, CueSlotBindVariable, GuestAddr slot, GuestAddr name);
// Sets the held cue's level variable to the value of `level` (below) and remembers the level;
// nothing for an empty slot or a cue without the variable. The level is not clamped.
QF_ROUTINE(0x824239C8, void, CueSlotSetLevel, GuestAddr slot, float level);

// The variable value of a level L: (A - L)·C + L·B with A, B, C the image's level constants,
// each step rounded to single and the last one fused.
float CueLevelValue(Guest g, float level);

}  // namespace qf
