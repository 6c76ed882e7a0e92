// The debug-hook notice: one line of the image's text near the bottom of the screen while the
// debug-hook flag is set.
#include "quillfang_pch.h"

#include <cmath>

#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_routines.h"
#include "scenes/gameplay/debug_hook_notice.h"

namespace qf {

using rex::Guest;

void DrawDebugHookNotice(Guest g) {
  if (GetDebugHookFlag(g) == 0) return;
  float scale = g.f32(addr::kOne);
  Set2Floats(g, GetTextScale(g), scale, scale);
  SetFrameModeTwo(g);
  float h = GetTextLineHeight(g);
  // bottom - h x factor, one fused rounding
  float y = std::fmaf(-h, g.f32(addr::kKernelFactor), g.f32(addr::kScreenHeight));
  Set2Floats(g, GetTextOrigin(g), g.f32(addr::kScreenCentreX), y);
  PrintTextFormatted(g, kDebugHookNoticeText);
}

}  // namespace qf
