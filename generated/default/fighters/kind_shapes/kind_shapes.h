// The shapes the per-kind fighter classes share, in one header for a kind to include: the base
// slots, the shared timer variants and the calls on a fighter's table (kind_slots.h), the timer
// variants one kind brings and others take (timer_variants.h), the start rows (kind_starts.h),
// the sequence members with their arming and follow-up windows (kind_members.h), the movement
// (kind_motion.h), the charges, beams and shots (kind_attacks.h), the computer players' duels
// (kind_duels.h) and the hand-overs to a successor (kind_hand_overs.h). Main thread only; no
// locks.
#pragma once

#include "fighters/kind_shapes/kind_attacks.h"
#include "fighters/kind_shapes/kind_duels.h"
#include "fighters/kind_shapes/kind_hand_overs.h"
#include "fighters/kind_shapes/kind_members.h"
#include "fighters/kind_shapes/kind_motion.h"
#include "fighters/kind_shapes/kind_slots.h"
#include "fighters/kind_shapes/kind_starts.h"
#include "fighters/kind_shapes/timer_variants.h"
