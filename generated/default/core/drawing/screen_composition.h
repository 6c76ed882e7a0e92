// The full-screen passes the drawing core calls into: the screen composition pass that runs
// between draw layers 6 and 7 and the Gaussian weight tables graphics initialisation fills once at
// start-up. Declared here, below the composition that builds them (core/composition/
// screen_composition.cpp, with the context of composition_context.h).
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The composition pass of every frame (DrawDispatch calls it after layer 6).
void DrawScreenComposition(Guest g);
// The blur weight tables of the seven Gaussian kernels.
void BuildGaussianKernels(Guest g);

}  // namespace qf
