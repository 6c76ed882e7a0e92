// The growth into view that stage types 62 and 64 give the kind-55 fighter of slot 8: an effect
// held by the fighter while it is set on the window centre and scaled up over 64 frames. Guest main
// thread only.
#pragma once

#include "rex/ppc/guest.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// One frame of the growth, B counting the frames from 0. On the first frame (B is 0) an effect on
// the fighter's draw layer - 4 at the target centre is held in the fighter's +384 (0 when none was
// made), sound 619 plays, and the fighter is set on the centre at depth 0 with every box list
// (+176 the centre, +184 its ground height). Every frame B + 1 and the scale 4 B (1.0 after 64
// frames). True on the frame B reaches 64 or more.
bool GrowIntoView(Guest g, const SlotCommandCall& c);

}  // namespace qf
