// Slot commands that stage types 60, 61 and 63 carry out alike under their own numbers: the lines
// a principal fighter says by its role, and the walk off to the right in action 23. Guest main
// thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "stages/shape/stage_type_shape.h"

namespace qf::party {

// The command used up (A = 1); while the stage's window is idle the lines `lead`, then lead + role
// for roles 1 to 5, then `close` (0: none) are queued. With a busy window the lines are lost.
// Answers 1.
int32_t SayRoleLines(Guest g, const SlotCommandCall& c, uint32_t lead, uint32_t close);

// Off to the right in action 23 at 4.0 per frame, for good (the command stays). Slot 0's call
// (role 0) first turns toward slot 1's fighter and keeps to it while that one is less than 128.0
// to its right; without a fighter in slot 1 it goes at once. The action, the facing and the speed
// are written only on the frame action 23 starts.
int32_t LeaveRightInAction23(Guest g, const SlotCommandCall& c);

}  // namespace qf::party
