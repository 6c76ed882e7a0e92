// The effects of the decorated menu's four display objects (classes 46, 47, 44 and 45), as the
// menu's own description names them; that description gives them no address, so they stand in
// here until the display objects' effects are matched to them.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The circle effect: its random pair of offsets (class 46), then its points each frame.
void RandomOffsetPair(Guest g, GuestAddr object);
void ComputeCirclePoints(Guest g, GuestAddr object);
// The 32-frame effect record restarted (classes 47 and 45; class 44's layout), and stepped.
void DisplayObjectResetEffect(Guest g, GuestAddr object);
void DisplayObjectRestartEffect(Guest g, GuestAddr object);
void DisplayObjectDrawQuadsA(Guest g, GuestAddr object);
void DisplayObjectStepEffectA(Guest g, GuestAddr object);
void DisplayObjectStepEffectB(Guest g, GuestAddr object);

}  // namespace qf
