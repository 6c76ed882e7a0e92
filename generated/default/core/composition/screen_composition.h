// The full-screen passes the drawing core calls into: the screen composition pass that runs
// between draw layers 6 and 7, the composition context that graphics initialisation builds, and
// the Gaussian weight tables it fills once at start-up.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The composition pass of every frame (DrawDispatch calls it after layer 6).
void DrawScreenComposition(Guest g);
// Constructs the 304-byte CompositionContext in `context` with its start values; result: the
// context.
GuestAddr CompositionContextConstruct(Guest g, GuestAddr context);
// Gives the parameter floats of the context (+68 to +120) their start constants again.
void CompositionContextReset(Guest g, GuestAddr context);
// The blur weight tables of the seven Gaussian kernels.
void BuildGaussianKernels(Guest g);

}  // namespace qf
