#include "core/main_loop/present_frame.h"

#include "platform/d3d/d3d_device.h"

namespace qf {

// The device's present step hands the frame on; the host's frame limiter runs before it.
void PresentFrame(rex::PPCContext& ctx, uint8_t* base) {
  d3d::PresentFrame(ctx, base);
}

}  // namespace qf
