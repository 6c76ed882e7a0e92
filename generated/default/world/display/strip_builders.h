// The two strip geometries of slot 9 (`UpdateGeometry`) that owners call before registering the
// object: DisplayObject1's wave ribbon (30 cross-sections that pulse and sway along the object's
// angle) and DisplayObject2's rotated bar (start cap, seven body cross-sections, end cap). Both
// keep no state and rewrite their vertices from the object's fields on every call. Single
// precision; fused only where the game fuses.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

struct DisplayObject1 {
  DisplayObject base;
  uint8_t ribbon[60 * 16];  // +160: 30 cross-sections of two vertices
  be<float> angle;          // +1120
  be<uint32_t> style;       // +1124: cell of the style table; the owner keeps it in range
  be<float> vOffset;        // +1128
  be<float> phase;          // +1132: the wave's phase at the ribbon's start

  static constexpr uint32_t kSections = 30;
  QF_STATIC_ROUTINE(0x8247C0B8, void, BuildWaveRibbon, GuestAddr display);
};
static_assert(offsetof(DisplayObject1, angle) == 1120);
static_assert(offsetof(DisplayObject1, style) == 1124);
static_assert(offsetof(DisplayObject1, vOffset) == 1128);
static_assert(offsetof(DisplayObject1, phase) == 1132);

struct DisplayObject2 {
  DisplayObject base;
  uint8_t strip[9 * 32];  // +160: records of two vertices (eight in display mode 1)
  be<float> angle;        // +448
  uint8_t startCap;       // +452: 0 draws the start cap behind the start point
  uint8_t pad453[3];

  static constexpr uint32_t kBodySections = 7;
  QF_STATIC_ROUTINE(0x8247C318, void, BuildBarStrip, GuestAddr display);
};
static_assert(offsetof(DisplayObject2, angle) == 448);
static_assert(offsetof(DisplayObject2, startCap) == 452);

}  // namespace qf
