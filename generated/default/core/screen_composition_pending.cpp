// The composition pass, its context and the Gaussian kernels come with the sprite and composition
// work; until then the drawing core reaches these.
#include "quillfang_pch.h"

#include "core/screen_composition.h"

namespace qf {

QF_PLACEHOLDER(void, DrawScreenComposition, Guest g)
QF_PLACEHOLDER(GuestAddr, CompositionContextConstruct, Guest g, GuestAddr context)
QF_PLACEHOLDER(void, CompositionContextReset, Guest g, GuestAddr context)
QF_PLACEHOLDER(void, BuildGaussianKernels, Guest g)

}  // namespace qf
