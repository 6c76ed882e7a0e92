// The one way the game asks for a sound effect by id: nothing is requested while the game state's
// mute byte is set, and an id that has just started waits kSoundCooldownSteps world steps (its
// byte of the registry's cooldown table, which the registry counts down) before it can start
// again, so that duplicates of one frame collapse into one sound. Declared here, below the records
// and the world that call it; the body reads the game state and lives with the world's sound
// services (world/fighter_services/sound_trigger.cpp). Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kSoundCooldownSteps = 4;

// Plays `id` into `cue_slot` (or none) unless muted or cooling down; the cooldown restarts
// whatever the request gave. An id outside the table is ignored, with one log line per id.
QF_ROUTINE(0x8243F0A0, void, TriggerSoundEffect, int32_t id, GuestAddr cue_slot);

}  // namespace qf
