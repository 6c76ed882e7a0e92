// The kinds' movement: the step along the facing and the point ahead, the fall step and the
// airborne tail, the jump, the steered hover and the leap that lands. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/guest.h"

namespace qf {

// x moved by `speed` towards the side the fighter faces.
void MoveForward(Guest g, GuestAddr f, int32_t speed);
// The x of the point `units` (per unit of `scale`, 8.8) in front of the fighter: x - dir * scale *
// units, dir = 2 * facing - 1, in wrapping arithmetic.
int32_t PointAhead(const BodyRecord& b, uint32_t scale, uint32_t units);

// One step of a fall or jump: x moved by vx toward the side the fighter faces, vy += ay, y += vy.
void FallStep(Guest g, GuestAddr fighter);
// The tail of an airborne update on a frame that does not advance: the fall step; then input word
// 2's bit 0x01 with the jump allowance (+238) set ends in the air follow-up (slot 62), and y at or
// below the ground line in the landing (slot 64), each answering 0; else 1.
uint32_t RunAirborneTail(Guest g, GuestAddr fighter);

// The kinds' jump (a start stored the arc): the animation alone up to frame `still_frames`, then
// the arc (braked by accX while rising, the fall gravity once it falls) and the landing.
uint32_t RunKindJump(Guest g, GuestAddr fighter, int32_t still_frames);

// The steered flight: from sequence step `first_step` up to the step in +44, input bit 0x01
// steers up and 0x02 down by 0.5 within 4.0 and the fighter moves; it is never below its floor;
// at the sequence's end it leaves (slot 63) in the air or lands (slot 64). 1 while it goes on.
uint32_t RunSteeredHover(Guest g, GuestAddr fighter, int32_t first_step);
// One frame of a leap's arc: rising, the x speed braked by the x acceleration (a speed not above
// 0 stays 0) and x moved; falling, the fall gravity 0.1875. At or past the floor, when slot 246
// allows it, the landing: on the floor, slot 247, the landing count +242 one up, a trio of dust
// and sound 28. True when it landed.
bool LeapFallAndLand(Guest g, GuestAddr fighter);

}  // namespace qf
