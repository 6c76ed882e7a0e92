// The one effect of the decorated menu's display objects that no built routine plainly answers:
// the menu starts its circle effect by drawing two random floats, scaled by constants, into a
// pair of offsets of its DisplayObject46, while the class's own burst reset draws sixty values (a
// jitter, a speed and a cell for each of twenty sparks) and sets the offsets to the default. It
// stands in here until the two are matched.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

void RandomOffsetPair(Guest g, GuestAddr object);

}  // namespace qf
