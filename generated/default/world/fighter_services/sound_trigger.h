// Sound-effect requests of the world: every object, stage and scene asks for an effect by id
// here. Nothing is requested while the game state's mute byte is set, and an id that has just
// started waits four world steps (its byte of the registry's cooldown table, which the registry
// counts down) before it can start again, so that duplicates of one frame collapse into one sound.
// The hit sound of heavy impacts also starts the screen shake of the play counters. Main thread
// only; no locks.
#pragma once

#include <cstdint>

#include "core/sound/cue_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kSoundCooldownSteps = 4;

// Plays `id` into `cue_slot` (or none) unless muted or cooling down; the cooldown restarts
// whatever the request gave. An id outside the table is ignored, with one log line per id.
QF_ROUTINE(0x8243F0A0, void, TriggerSoundEffect, int32_t id, GuestAddr cue_slot);
// Starts the screen shake (amplitude strength / 2 in 16.16 over `frames`) and, with `sound`, the
// hit sound of the fighter's kind or of the strength (the strength tiers also ask for the end
// sound of the shake). Frames 0 does nothing at all.
QF_ROUTINE(0x8243F430, void, PlayHitSound, GuestAddr fighter, int32_t strength, int16_t frames,
           uint8_t sound);
// The kind's own hit sound, or 0 when the kind takes the strength tiers.
int32_t KindHitSound(uint8_t kind);

}  // namespace qf
