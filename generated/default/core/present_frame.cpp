/*
 * Defines PresentFrame, which takes the raw PPC context and memory base.
 */
#include "generated/default/core/present_frame.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(void, PresentFrame, rex::PPCContext& ctx, uint8_t* base)

}  // namespace qf
