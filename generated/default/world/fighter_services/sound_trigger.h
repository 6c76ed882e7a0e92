// Sound-effect requests of the world: every object, stage and scene asks for an effect by id
// through TriggerSoundEffect (declared in core/sound/effect_requests.h, its body here), and the hit
// sound of heavy impacts, which also starts the screen shake of the play counters. Main thread
// only; no locks.
#pragma once

#include <cstdint>

#include "core/sound/cue_slot.h"
#include "core/sound/effect_requests.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Starts the screen shake (amplitude strength / 2 in 16.16 over `frames`) and, with `sound`, the
// hit sound of the fighter's kind or of the strength (the strength tiers also ask for the end
// sound of the shake). Frames 0 does nothing at all.
QF_ROUTINE(0x8243F430, void, PlayHitSound, GuestAddr fighter, int32_t strength, int16_t frames,
           uint8_t sound);
// The kind's own hit sound, or 0 when the kind takes the strength tiers.
int32_t KindHitSound(uint8_t kind);

}  // namespace qf
