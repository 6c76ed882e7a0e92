/*
 * Names three sound routines through the placeholder macro; each takes only the guest.
 */
#include "quillfang_pch.h"

#include "core/sound/sound.h"

namespace qf {

QF_PLACEHOLDER(void, SoundInit, Guest g)
QF_PLACEHOLDER(void, SoundFrameUpdate, Guest g)
QF_PLACEHOLDER(void, SeedJitterRandomFromTime, Guest g)

}  // namespace qf
